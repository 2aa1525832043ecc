#pragma once

// The part of the desktop database engine's interface that the bridge calls, written from the
// engine's public documentation (the function reference at
// http://nknabe.dk/database/bde32help/ : DbiInit, DbiExit, DbiAddAlias, DbiDeleteAlias,
// DbiCfgSave, DbiOpenCfgInfoList, DbiSetToBegin, DbiGetNextRecord, DbiModifyRecord, CFGDesc,
// eLockType; and "How to change NET DIR programmatically so it persists",
// http://edn.embarcadero.com/article/23231). Every function is stdcall and returns a 16-bit
// result; the library exports them under their plain names.

#include <windows.h>

#include <cstddef>
#include <cstdint>

namespace EngineApi {

using Result = std::uint16_t;
using Handle = void*; // a cursor (hDBICur) or a configuration (hDBICfg); the bridge passes
                      // no configuration handle, which means the session's configuration.

constexpr Result Ok = 0;

// Enumerations are passed as 32-bit stack slots, as every argument of a stdcall function is.
// DBIOpenMode: dbiREADWRITE, dbiREADONLY.
constexpr int ReadWrite = 0;
constexpr int ReadOnly = 1;
// CFGMode: cfgPersistent, cfgSession, cfgAll.
constexpr int Persistent = 0;
constexpr int Session = 1;
constexpr int All = 2;
// DBILockType: dbiNOLOCK, dbiWRITELOCK, dbiREADLOCK (the read lock is the third).
constexpr int NoLock = 0;
constexpr int WriteLock = 1;
constexpr int ReadLock = 2;

// The configuration descriptor CFGDesc, packed: szNodeName DBINAME (32), szDescription (128),
// iDataType UINT16, szValue [DBIMAXSCFLDLEN] (128), bHasSubnodes BOOL (16 bits).
#pragma pack(push, 1)
struct CfgDesc
{
    char nodeName[32];
    char description[128];
    std::uint16_t dataType;
    char value[128];
    std::int16_t hasSubnodes;
};
#pragma pack(pop)
static_assert(sizeof(CfgDesc) == 292);
static_assert(offsetof(CfgDesc, value) == 162);

using DbiInitFn = Result(WINAPI*)(void* env);
using DbiExitFn = Result(WINAPI*)();
using DbiAddAliasFn = Result(WINAPI*)(Handle cfg, const char* alias, const char* driverType,
                                      const char* params, BOOL persistent);
using DbiDeleteAliasFn = Result(WINAPI*)(Handle cfg, const char* alias);
using DbiCfgSaveFn = Result(WINAPI*)(Handle cfg, const char* file, BOOL save32);
using DbiOpenCfgInfoListFn = Result(WINAPI*)(Handle cfg, int openMode, int configMode,
                                             const char* path, Handle* cursor);
using DbiSetToBeginFn = Result(WINAPI*)(Handle cursor);
using DbiGetNextRecordFn = Result(WINAPI*)(Handle cursor, int lock, void* record, void* props);
using DbiModifyRecordFn = Result(WINAPI*)(Handle cursor, void* record, BOOL freeLock);

// Where the engine records its folder: a list of folders separated by ";". A 32-bit program on
// 64-bit Windows reads the 32-bit view of the key without asking.
constexpr const char* RegistryKey = "SOFTWARE\\Borland\\Database Engine";
constexpr const char* RegistryValue = "DLLPATH";
constexpr const char* LibraryName = "IDAPI32.DLL";

} // namespace EngineApi
