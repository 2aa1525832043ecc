// A stand-in for the desktop database engine, for the bridge's tests: a 32-bit IDAPI32.DLL with
// the functions the bridge calls, stdcall, under their plain names. It keeps a configuration of
// aliases and the Paradox driver's INIT list, read from "fake-engine.cfg" beside it; it appends
// every call with its arguments and result to "fake-engine.log"; and after every change it
// writes the whole configuration to "fake-engine.state", in the form of the .cfg file.
//
// fake-engine.cfg, one entry a line, fields separated by tabs:
//   alias  <name>  <driver>  <parameters>       an alias that exists
//   node   <name>  <value>                      a node of \DRIVERS\PARADOX\INIT, in order
//   fail   <function>  <call>  <hex code>       that call of the function (counted from 1;
//                                               0 = every call) answers the code, doing nothing
//   hang   <function>  <call>                   that call never returns
//   exit   <function>  <call>                   that call ends the process, as if killed

#include "EngineApi.h"

#include <windows.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

using EngineApi::Handle;
using EngineApi::Result;

namespace {

// The engine's codes as its public documentation and public programs give them.
constexpr Result EndOfTable = 0x2202;
constexpr Result ObjectNotFound = 0x2208;
constexpr Result InvalidParameter = 0x2702;
constexpr Result InvalidHandle = 0x2706;
constexpr Result NameNotUnique = 0x2719;
constexpr Result NotInitialized = 0x2A06;
constexpr Result ReadOnly = 0x2A0B;

struct Alias
{
    std::string name;
    std::string driver;
    std::string params;
};

struct Node
{
    std::string name;
    std::string value;
};

struct Rule
{
    std::string kind;
    std::string function;
    int call = 0;
    Result code = 0;
};

struct Cursor
{
    bool writable = false;
    int position = -1;
};

struct Fake
{
    bool loaded = false;
    std::string folder;
    std::vector<Alias> aliases;
    std::vector<Node> nodes;
    std::vector<Rule> rules;
    std::map<std::string, int> calls;
    int starts = 0;
    std::vector<std::unique_ptr<Cursor>> cursors;
};

Fake& fake()
{
    static Fake instance;
    return instance;
}

std::vector<std::string> splitTabs(const std::string& line)
{
    std::vector<std::string> fields;
    std::size_t start = 0;
    for (;;) {
        const std::size_t end = line.find('\t', start);
        fields.push_back(
            line.substr(start, end == std::string::npos ? std::string::npos : end - start));
        if (end == std::string::npos)
            return fields;
        start = end + 1;
    }
}

bool sameName(const std::string& a, const std::string& b)
{
    return a.size() == b.size() && _stricmp(a.c_str(), b.c_str()) == 0;
}

void load()
{
    Fake& f = fake();
    if (f.loaded)
        return;
    f.loaded = true;
    HMODULE self = nullptr;
    GetModuleHandleExA(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS |
                           GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                       reinterpret_cast<LPCSTR>(&load), &self);
    char path[MAX_PATH] = {};
    GetModuleFileNameA(self, path, MAX_PATH);
    f.folder = path;
    f.folder.erase(f.folder.find_last_of('\\') + 1);

    std::ifstream in(f.folder + "fake-engine.cfg", std::ios::binary);
    std::string line;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        const std::vector<std::string> fields = splitTabs(line);
        if (fields[0] == "alias" && fields.size() == 4)
            f.aliases.push_back({fields[1], fields[2], fields[3]});
        else if (fields[0] == "node" && fields.size() == 3)
            f.nodes.push_back({fields[1], fields[2]});
        else if ((fields[0] == "fail" && fields.size() == 4) ||
                 ((fields[0] == "hang" || fields[0] == "exit") && fields.size() == 3))
            f.rules.push_back(
                {fields[0], fields[1], std::atoi(fields[2].c_str()),
                 Result(fields.size() == 4 ? std::strtoul(fields[3].c_str(), nullptr, 16) : 0)});
    }
}

void log(const std::string& line)
{
    std::ofstream out(fake().folder + "fake-engine.log", std::ios::binary | std::ios::app);
    out << line << "\r\n";
}

void saveState()
{
    const Fake& f = fake();
    std::ofstream out(f.folder + "fake-engine.state", std::ios::binary | std::ios::trunc);
    for (const Alias& alias : f.aliases)
        out << "alias\t" << alias.name << '\t' << alias.driver << '\t' << alias.params << "\r\n";
    for (const Node& node : f.nodes)
        out << "node\t" << node.name << '\t' << node.value << "\r\n";
}

std::string quoted(const char* text)
{
    return text ? "\"" + std::string(text) + "\"" : "NULL";
}

std::string hex(std::uintptr_t value)
{
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "%lx", static_cast<unsigned long>(value));
    return buffer;
}

std::string handleText(const void* handle)
{
    return handle ? hex(reinterpret_cast<std::uintptr_t>(handle)) : "NULL";
}

// Counts the call and applies the test's rule for it, if any: true with the code to answer when
// the call is to fail.
bool ruled(const char* function, const std::string& args, Result& code)
{
    load();
    Fake& f = fake();
    const int call = ++f.calls[function];
    for (const Rule& rule : f.rules) {
        if (rule.function != function || (rule.call != 0 && rule.call != call))
            continue;
        if (rule.kind == "hang") {
            log(std::string(function) + "(" + args + ") hangs");
            Sleep(INFINITE);
        }
        if (rule.kind == "exit") {
            log(std::string(function) + "(" + args + ") ends the process");
            ExitProcess(3);
        }
        code = rule.code;
        return true;
    }
    return false;
}

Result done(const char* function, const std::string& args, Result code)
{
    char text[8];
    std::snprintf(text, sizeof text, "%04x", unsigned(code));
    log(std::string(function) + "(" + args + ") = " + text);
    return code;
}

Cursor* cursorOf(Handle handle)
{
    for (const auto& cursor : fake().cursors)
        if (cursor.get() == handle)
            return cursor.get();
    return nullptr;
}

} // namespace

extern "C" {

Result WINAPI DbiInit(void* env)
{
    const std::string args = env ? "env" : "NULL";
    Result code = 0;
    if (ruled("DbiInit", args, code))
        return done("DbiInit", args, code);
    ++fake().starts;
    return done("DbiInit", args, EngineApi::Ok);
}

Result WINAPI DbiExit()
{
    Result code = 0;
    if (ruled("DbiExit", "", code))
        return done("DbiExit", "", code);
    Fake& f = fake();
    if (f.starts == 0)
        return done("DbiExit", "", NotInitialized);
    if (--f.starts == 0)
        f.cursors.clear();
    return done("DbiExit", "", EngineApi::Ok);
}

Result WINAPI DbiAddAlias(Handle cfg, const char* alias, const char* driver, const char* params,
                          BOOL persistent)
{
    const std::string args = handleText(cfg) + ", " + quoted(alias) + ", " + quoted(driver) + ", " +
                             quoted(params) + ", " + std::to_string(persistent);
    Result code = 0;
    if (ruled("DbiAddAlias", args, code))
        return done("DbiAddAlias", args, code);
    Fake& f = fake();
    if (f.starts == 0)
        return done("DbiAddAlias", args, NotInitialized);
    if (cfg || !alias || !*alias)
        return done("DbiAddAlias", args, InvalidParameter);
    for (const Alias& existing : f.aliases)
        if (sameName(existing.name, alias))
            return done("DbiAddAlias", args, NameNotUnique);
    f.aliases.push_back({alias, driver ? driver : "", params ? params : ""});
    saveState();
    return done("DbiAddAlias", args, EngineApi::Ok);
}

Result WINAPI DbiDeleteAlias(Handle cfg, const char* alias)
{
    const std::string args = handleText(cfg) + ", " + quoted(alias);
    Result code = 0;
    if (ruled("DbiDeleteAlias", args, code))
        return done("DbiDeleteAlias", args, code);
    Fake& f = fake();
    if (f.starts == 0)
        return done("DbiDeleteAlias", args, NotInitialized);
    if (cfg || !alias)
        return done("DbiDeleteAlias", args, InvalidParameter);
    for (auto it = f.aliases.begin(); it != f.aliases.end(); ++it) {
        if (sameName(it->name, alias)) {
            f.aliases.erase(it);
            saveState();
            return done("DbiDeleteAlias", args, EngineApi::Ok);
        }
    }
    return done("DbiDeleteAlias", args, ObjectNotFound);
}

Result WINAPI DbiCfgSave(Handle cfg, const char* file, BOOL save32)
{
    const std::string args = handleText(cfg) + ", " + quoted(file) + ", " + std::to_string(save32);
    Result code = 0;
    if (ruled("DbiCfgSave", args, code))
        return done("DbiCfgSave", args, code);
    if (fake().starts == 0)
        return done("DbiCfgSave", args, NotInitialized);
    saveState();
    return done("DbiCfgSave", args, EngineApi::Ok);
}

Result WINAPI DbiOpenCfgInfoList(Handle cfg, int openMode, int configMode, const char* path,
                                 Handle* cursor)
{
    const std::string args = handleText(cfg) + ", " + std::to_string(openMode) + ", " +
                             std::to_string(configMode) + ", " + quoted(path);
    Result code = 0;
    if (cursor)
        *cursor = nullptr;
    if (ruled("DbiOpenCfgInfoList", args, code))
        return done("DbiOpenCfgInfoList", args, code);
    Fake& f = fake();
    if (f.starts == 0)
        return done("DbiOpenCfgInfoList", args, NotInitialized);
    if (cfg || !cursor || !path ||
        (openMode != EngineApi::ReadWrite && openMode != EngineApi::ReadOnly))
        return done("DbiOpenCfgInfoList", args, InvalidParameter);
    if (_stricmp(path, "\\DRIVERS\\PARADOX\\INIT") != 0)
        return done("DbiOpenCfgInfoList", args, ObjectNotFound);
    auto opened = std::make_unique<Cursor>();
    opened->writable = openMode == EngineApi::ReadWrite;
    *cursor = opened.get();
    f.cursors.push_back(std::move(opened));
    return done("DbiOpenCfgInfoList", args + " -> " + handleText(*cursor), EngineApi::Ok);
}

Result WINAPI DbiSetToBegin(Handle handle)
{
    const std::string args = handleText(handle);
    Result code = 0;
    if (ruled("DbiSetToBegin", args, code))
        return done("DbiSetToBegin", args, code);
    Cursor* cursor = cursorOf(handle);
    if (!cursor)
        return done("DbiSetToBegin", args, InvalidHandle);
    cursor->position = -1;
    return done("DbiSetToBegin", args, EngineApi::Ok);
}

Result WINAPI DbiGetNextRecord(Handle handle, int lock, void* record, void* props)
{
    const std::string args = handleText(handle) + ", " + std::to_string(lock) + ", " +
                             (record ? "buffer" : "NULL") + ", " + (props ? "props" : "NULL");
    Result code = 0;
    if (ruled("DbiGetNextRecord", args, code))
        return done("DbiGetNextRecord", args, code);
    Cursor* cursor = cursorOf(handle);
    if (!cursor)
        return done("DbiGetNextRecord", args, InvalidHandle);
    const std::vector<Node>& nodes = fake().nodes;
    if (cursor->position + 1 >= int(nodes.size())) {
        cursor->position = int(nodes.size());
        return done("DbiGetNextRecord", args, EndOfTable);
    }
    ++cursor->position;
    if (record) {
        EngineApi::CfgDesc desc{};
        const Node& node = nodes[std::size_t(cursor->position)];
        std::strncpy(desc.nodeName, node.name.c_str(), sizeof desc.nodeName - 1);
        std::strncpy(desc.description, "stand-in node", sizeof desc.description - 1);
        desc.dataType = 0x1234;
        std::strncpy(desc.value, node.value.c_str(), sizeof desc.value - 1);
        desc.hasSubnodes = 0;
        std::memcpy(record, &desc, sizeof desc);
    }
    return done("DbiGetNextRecord", args, EngineApi::Ok);
}

Result WINAPI DbiModifyRecord(Handle handle, void* record, BOOL freeLock)
{
    std::string args = handleText(handle) + ", ";
    EngineApi::CfgDesc desc{};
    if (record) {
        std::memcpy(&desc, record, sizeof desc);
        args += "{" + quoted(std::string(desc.nodeName, strnlen(desc.nodeName, 32)).c_str()) +
                ", " + quoted(std::string(desc.value, strnlen(desc.value, 128)).c_str()) + "}";
    } else {
        args += "NULL";
    }
    args += ", " + std::to_string(freeLock);
    Result code = 0;
    if (ruled("DbiModifyRecord", args, code))
        return done("DbiModifyRecord", args, code);
    Cursor* cursor = cursorOf(handle);
    if (!cursor)
        return done("DbiModifyRecord", args, InvalidHandle);
    if (!cursor->writable)
        return done("DbiModifyRecord", args, ReadOnly);
    std::vector<Node>& nodes = fake().nodes;
    // The record must come back as it was handed out, apart from its value.
    if (!record || cursor->position < 0 || cursor->position >= int(nodes.size()) ||
        desc.dataType != 0x1234 || std::strcmp(desc.description, "stand-in node") != 0 ||
        !sameName(std::string(desc.nodeName, strnlen(desc.nodeName, 32)),
                  nodes[std::size_t(cursor->position)].name))
        return done("DbiModifyRecord", args, InvalidParameter);
    nodes[std::size_t(cursor->position)].value = std::string(desc.value, strnlen(desc.value, 128));
    saveState();
    return done("DbiModifyRecord", args, EngineApi::Ok);
}

} // extern "C"
