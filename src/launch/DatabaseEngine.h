#pragma once

#include "launch/ConfigNode.h"

#include <QString>

#include <cstdint>

// The database engine as the launch uses it: its default session, which keeps the aliases and
// saves the configuration, and the low-level configuration functions through which the Paradox
// driver's network control folder is changed. The session operations throw Error when the
// engine refuses; the configuration functions return Ok (zero) or the code of the fault.
class DatabaseEngine
{
public:
    using Result = std::uint16_t;
    using Handle = std::uint32_t;

    static constexpr Result Ok = 0;
    static constexpr Result CannotStart = 1;
    static constexpr Result NotInitialized = 2;
    static constexpr Result InvalidHandle = 3;
    static constexpr Result NoSuchNode = 4;
    static constexpr Result EndOfList = 5;
    static constexpr Result NoCurrentRecord = 6;
    static constexpr Result ReadOnlyList = 7;
    static constexpr Result InvalidNode = 8;
    static constexpr Result WriteFailed = 9;
    static constexpr Result NotSupported = 10;
    static constexpr Handle NoHandle = 0;

    // Which configuration an operation sees: the one kept in the configuration file, the
    // session's own, or both.
    enum class ConfigScope
    {
        Persistent,
        Session,
        All
    };
    enum class OpenMode
    {
        ReadOnly,
        ReadWrite
    };
    enum class RecordLock
    {
        None,
        Read,
        Write
    };

    virtual ~DatabaseEngine();

    // The default session.
    // Reading the mode makes the session active, starting the engine when needed; throws Error
    // when the engine cannot be started.
    virtual ConfigScope ConfigMode() = 0;
    // Removing an alias that does not exist is no error.
    virtual void DeleteAlias(const QString& name) = 0;
    virtual void AddStandardAlias(const QString& name, const QString& path,
                                  const QString& driver) = 0;
    // Writes the persistent configuration, aliases included, to the configuration file.
    virtual void SaveConfigFile() = 0;
    virtual void Close() = 0;

    // The configuration functions. Each DbiInit that succeeds is matched by one DbiExit, which
    // also drops the lists still open.
    virtual Result DbiInit() = 0;
    virtual Result DbiOpenCfgInfoList(OpenMode mode, ConfigScope scope, const QString& path,
                                      Handle& list) = 0;
    virtual Result DbiSetToBegin(Handle list) = 0;
    // Anything but Ok, the end of the list included, ends a walk.
    virtual Result DbiGetNextRecord(Handle list, RecordLock lock, ConfigNode& node) = 0;
    // Replaces the value of the record last read with the node's value.
    virtual Result DbiModifyRecord(Handle list, const ConfigNode& node, bool releaseLock) = 0;
    virtual Result DbiExit() = 0;
};
