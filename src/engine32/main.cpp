// startora-engine32: the launcher's 32-bit engine bridge. The desktop database engine is a
// 32-bit library and the launcher a 64-bit program, which cannot load it; this program loads
// it, reads one request per line on its standard input, makes the engine call and writes one
// answer line on its standard output (the format is in launch/BridgeWire.h). When its input
// ends it ends whatever it started in the engine and exits.
//
// Plain Win32 and C++, no Qt, linked statically so that it needs no DLL beside it.

#include "AnsiText.h"
#include "EngineApi.h"

#include "launch/BridgeWire.h"

#include <windows.h>

#include <fcntl.h>
#include <io.h>

#include <cctype>
#include <cstdio>
#include <cstring>
#include <map>
#include <string>
#include <vector>

namespace {

using BridgeWire::Refused;

struct Engine
{
    HMODULE library = nullptr;
    EngineApi::DbiInitFn init = nullptr;
    EngineApi::DbiExitFn exit = nullptr;
    EngineApi::DbiAddAliasFn addAlias = nullptr;
    EngineApi::DbiDeleteAliasFn deleteAlias = nullptr;
    EngineApi::DbiCfgSaveFn cfgSave = nullptr;
    EngineApi::DbiOpenCfgInfoListFn openCfgInfoList = nullptr;
    EngineApi::DbiSetToBeginFn setToBegin = nullptr;
    EngineApi::DbiGetNextRecordFn getNextRecord = nullptr;
    EngineApi::DbiModifyRecordFn modifyRecord = nullptr;
};

std::string lastErrorText(DWORD error)
{
    char buffer[512] = {};
    const DWORD size = FormatMessageA(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
                                      nullptr, error, 0, buffer, sizeof buffer, nullptr);
    std::string text(buffer, size);
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r' || text.back() == ' '))
        text.pop_back();
    return "error " + std::to_string(error) + (text.empty() ? "" : ": " + text);
}

// The folders the engine's installation names in the registry, in order.
std::vector<std::string> engineFolders(std::string& why)
{
    HKEY key = nullptr;
    LONG status =
        RegOpenKeyExA(HKEY_LOCAL_MACHINE, EngineApi::RegistryKey, 0, KEY_QUERY_VALUE, &key);
    if (status != ERROR_SUCCESS) {
        why = std::string("the registry has no HKLM\\") + EngineApi::RegistryKey;
        return {};
    }
    DWORD type = 0;
    DWORD size = 0;
    status = RegQueryValueExA(key, EngineApi::RegistryValue, nullptr, &type, nullptr, &size);
    std::string value;
    if (status == ERROR_SUCCESS && (type == REG_SZ || type == REG_EXPAND_SZ) && size > 0) {
        value.assign(size, '\0');
        status = RegQueryValueExA(key, EngineApi::RegistryValue, nullptr, &type,
                                  reinterpret_cast<BYTE*>(value.data()), &size);
        value.resize(std::strlen(value.c_str()));
    }
    RegCloseKey(key);
    if (status != ERROR_SUCCESS || value.empty()) {
        why = std::string("the registry value ") + EngineApi::RegistryValue + " is missing";
        return {};
    }
    if (type == REG_EXPAND_SZ) {
        char expanded[4096] = {};
        const DWORD length = ExpandEnvironmentStringsA(value.c_str(), expanded, sizeof expanded);
        if (length > 0 && length <= sizeof expanded)
            value = expanded;
    }
    std::vector<std::string> folders;
    std::size_t start = 0;
    while (start <= value.size()) {
        std::size_t end = value.find(';', start);
        if (end == std::string::npos)
            end = value.size();
        std::string folder = value.substr(start, end - start);
        while (!folder.empty() && folder.front() == ' ')
            folder.erase(folder.begin());
        while (!folder.empty() && (folder.back() == ' ' || folder.back() == '\\'))
            folder.pop_back();
        if (!folder.empty())
            folders.push_back(folder);
        start = end + 1;
    }
    if (folders.empty())
        why = std::string("the registry value ") + EngineApi::RegistryValue + " names no folder";
    return folders;
}

// Only a full path: "C:\..." or "\\server\...". A relative one would be looked for from the
// current folder, where anything could lie.
bool isFullPath(const std::string& path)
{
    if (path.size() >= 3 && std::isalpha(static_cast<unsigned char>(path[0])) && path[1] == ':' &&
        path[2] == '\\')
        return true;
    return path.size() >= 3 && path[0] == '\\' && path[1] == '\\';
}

template <typename Fn> bool resolve(HMODULE library, const char* name, Fn& fn, std::string& why)
{
    fn = reinterpret_cast<Fn>(reinterpret_cast<void*>(GetProcAddress(library, name)));
    if (!fn)
        why = std::string("the engine library has no ") + name;
    return fn != nullptr;
}

// Loads the engine by full path from the folders the registry names, never through the DLL
// search path: a library planted in the current folder or on PATH would run inside the bridge.
bool loadEngine(Engine& engine, std::string& why)
{
    // The engine's own DLLs are looked for beside it (LOAD_WITH_ALTERED_SEARCH_PATH); the
    // current folder is taken out of the search for them.
    SetDllDirectoryA("");
    const std::vector<std::string> folders = engineFolders(why);
    for (const std::string& folder : folders) {
        if (!isFullPath(folder))
            continue;
        const std::string path = folder + "\\" + EngineApi::LibraryName;
        const DWORD attributes = GetFileAttributesA(path.c_str());
        if (attributes == INVALID_FILE_ATTRIBUTES || (attributes & FILE_ATTRIBUTE_DIRECTORY))
            continue;
        HMODULE library = LoadLibraryExA(path.c_str(), nullptr, LOAD_WITH_ALTERED_SEARCH_PATH);
        if (!library) {
            why = path + " cannot be loaded: " + lastErrorText(GetLastError());
            continue;
        }
        Engine loaded;
        loaded.library = library;
        if (resolve(library, "DbiInit", loaded.init, why) &&
            resolve(library, "DbiExit", loaded.exit, why) &&
            resolve(library, "DbiAddAlias", loaded.addAlias, why) &&
            resolve(library, "DbiDeleteAlias", loaded.deleteAlias, why) &&
            resolve(library, "DbiCfgSave", loaded.cfgSave, why) &&
            resolve(library, "DbiOpenCfgInfoList", loaded.openCfgInfoList, why) &&
            resolve(library, "DbiSetToBegin", loaded.setToBegin, why) &&
            resolve(library, "DbiGetNextRecord", loaded.getNextRecord, why) &&
            resolve(library, "DbiModifyRecord", loaded.modifyRecord, why)) {
            engine = loaded;
            return true;
        }
        FreeLibrary(library);
    }
    if (why.empty())
        why = std::string("no ") + EngineApi::LibraryName + " in the folders of " +
              EngineApi::RegistryValue;
    return false;
}

class Bridge
{
public:
    // Answers one request; the answer ends with "\n".
    std::string handle(const std::vector<std::string>& request);
    // Ends every start of the engine that was not ended.
    void endAll();

private:
    std::string refuse(const std::string& why) const
    {
        return std::string(Refused) + " " + BridgeWire::escape(why) + "\n";
    }
    static std::string answer(EngineApi::Result code, const std::vector<std::string>& fields = {})
    {
        std::string line = BridgeWire::codeText(code);
        for (const std::string& field : fields)
            line += " " + BridgeWire::escape(field);
        return line + "\n";
    }
    static EngineApi::Handle cursor(const std::string& text, bool& ok)
    {
        const auto value = BridgeWire::parseHandle(text);
        ok = value.has_value();
        return ok ? reinterpret_cast<EngineApi::Handle>(static_cast<std::uintptr_t>(*value))
                  : nullptr;
    }

    Engine m_engine;
    bool m_loaded = false;
    // Starts of the engine (the session's and the configuration functions') not yet ended.
    int m_starts = 0;
    // The record each list last read, kept whole: a change writes back the engine's own
    // description, type and flag with the new value.
    std::map<std::uint32_t, EngineApi::CfgDesc> m_records;
};

std::string fieldText(const char* field, std::size_t capacity)
{
    return fromAnsi(std::string(field, strnlen(field, capacity)));
}

bool sameNameAscii(const std::string& a, const std::string& b)
{
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        char x = a[i];
        char y = b[i];
        if (x >= 'a' && x <= 'z')
            x = char(x - 'a' + 'A');
        if (y >= 'a' && y <= 'z')
            y = char(y - 'a' + 'A');
        if (x != y)
            return false;
    }
    return true;
}

std::string Bridge::handle(const std::vector<std::string>& request)
{
    namespace W = BridgeWire;
    const std::string& verb = request.front();
    const std::size_t count = request.size() - 1;

    if (verb == W::ConfigMode && count == 0) {
        std::string why;
        if (!m_loaded && !(m_loaded = loadEngine(m_engine, why)))
            return refuse(why);
        const EngineApi::Result code = m_engine.init(nullptr);
        if (code == EngineApi::Ok)
            ++m_starts;
        return answer(code);
    }
    if (!m_loaded)
        return refuse("the engine was not started");

    if (verb == W::DeleteAlias && count == 1) {
        const auto name = toAnsi(request[1]);
        if (!name)
            return refuse("the alias name does not fit the code page");
        return answer(m_engine.deleteAlias(nullptr, name->c_str()));
    }
    if (verb == W::AddStandardAlias && count == 3) {
        const auto name = toAnsi(request[1]);
        const auto folder = toAnsi(request[2]);
        const auto driver = toAnsi(request[3]);
        if (!name || !driver)
            return refuse("the alias name does not fit the code page");
        if (!folder)
            return refuse("the folder " + request[2] + " does not fit the code page");
        // Parameters are "NAME:VALUE" pairs separated by ";"; a value holding ";" is quoted,
        // and a quote cannot be written inside one (nor is it allowed in a Windows path).
        if (folder->find('"') != std::string::npos)
            return refuse("the folder " + request[2] + " holds a quote");
        const std::string params =
            "PATH:" + (folder->find(';') == std::string::npos ? *folder : "\"" + *folder + "\"");
        return answer(
            m_engine.addAlias(nullptr, name->c_str(), driver->c_str(), params.c_str(), TRUE));
    }
    if (verb == W::SaveConfigFile && count == 0)
        return answer(m_engine.cfgSave(nullptr, nullptr, TRUE));
    if ((verb == W::Close || verb == W::DbiExit) && count == 0) {
        const EngineApi::Result code = m_engine.exit();
        if (code == EngineApi::Ok && m_starts > 0)
            --m_starts;
        if (m_starts == 0)
            m_records.clear();
        return answer(code);
    }
    if (verb == W::DbiInit && count == 0) {
        const EngineApi::Result code = m_engine.init(nullptr);
        if (code == EngineApi::Ok)
            ++m_starts;
        return answer(code);
    }
    if (verb == W::DbiOpenCfgInfoList && count == 3) {
        const int mode = request[1] == W::ReadOnly    ? EngineApi::ReadOnly
                         : request[1] == W::ReadWrite ? EngineApi::ReadWrite
                                                      : -1;
        const int scope = request[2] == W::Persistent ? EngineApi::Persistent
                          : request[2] == W::Session  ? EngineApi::Session
                          : request[2] == W::All      ? EngineApi::All
                                                      : -1;
        const auto path = toAnsi(request[3]);
        if (mode < 0 || scope < 0 || !path)
            return refuse("bad request");
        EngineApi::Handle list = nullptr;
        const EngineApi::Result code =
            m_engine.openCfgInfoList(nullptr, mode, scope, path->c_str(), &list);
        if (code != EngineApi::Ok)
            return answer(code);
        return answer(code, {W::handleText(std::uint32_t(reinterpret_cast<std::uintptr_t>(list)))});
    }
    if (verb == W::DbiSetToBegin && count == 1) {
        bool ok = false;
        const EngineApi::Handle list = cursor(request[1], ok);
        if (!ok)
            return refuse("bad request");
        return answer(m_engine.setToBegin(list));
    }
    if (verb == W::DbiGetNextRecord && count == 2) {
        bool ok = false;
        const EngineApi::Handle list = cursor(request[1], ok);
        const int lock = request[2] == W::NoLock      ? EngineApi::NoLock
                         : request[2] == W::ReadLock  ? EngineApi::ReadLock
                         : request[2] == W::WriteLock ? EngineApi::WriteLock
                                                      : -1;
        if (!ok || lock < 0)
            return refuse("bad request");
        EngineApi::CfgDesc record{};
        const EngineApi::Result code = m_engine.getNextRecord(list, lock, &record, nullptr);
        if (code != EngineApi::Ok)
            return answer(code);
        m_records[*W::parseHandle(request[1])] = record;
        return answer(code, {fieldText(record.nodeName, sizeof record.nodeName),
                             fieldText(record.value, sizeof record.value)});
    }
    if (verb == W::DbiModifyRecord && count == 4) {
        bool ok = false;
        const EngineApi::Handle list = cursor(request[1], ok);
        if (!ok || (request[4] != W::Yes && request[4] != W::No))
            return refuse("bad request");
        const auto found = m_records.find(*W::parseHandle(request[1]));
        if (found == m_records.end())
            return refuse("no record was read on this list");
        EngineApi::CfgDesc record = found->second;
        const auto name = toAnsi(request[2]);
        if (!name ||
            !sameNameAscii(*name, std::string(record.nodeName,
                                              strnlen(record.nodeName, sizeof record.nodeName))))
            return refuse("the record changed is not the one last read");
        const auto value = toAnsi(request[3]);
        if (!value)
            return refuse("the value " + request[3] + " does not fit the code page");
        if (value->size() >= sizeof record.value)
            return refuse("the value " + request[3] + " is longer than the engine holds");
        std::memset(record.value, 0, sizeof record.value);
        std::memcpy(record.value, value->data(), value->size());
        return answer(m_engine.modifyRecord(list, &record, request[4] == W::Yes ? TRUE : FALSE));
    }
    return refuse("bad request");
}

void Bridge::endAll()
{
    while (m_loaded && m_starts > 0) {
        m_engine.exit();
        --m_starts;
    }
}

} // namespace

int main()
{
    // Bytes as they are: no CR added before "\n", no CR LF folded on input.
    _setmode(_fileno(stdin), _O_BINARY);
    _setmode(_fileno(stdout), _O_BINARY);

    Bridge bridge;
    std::string line;
    bool tooLong = false;
    int c = 0;
    while ((c = std::fgetc(stdin)) != EOF) {
        if (c != '\n') {
            if (line.size() < BridgeWire::MaxLineBytes)
                line += char(c);
            else
                tooLong = true;
            continue;
        }
        std::string reply;
        const auto request = tooLong ? std::nullopt : BridgeWire::split(line);
        if (!request || request->empty())
            reply = std::string(Refused) + " " + BridgeWire::escape("bad request") + "\n";
        else
            reply = bridge.handle(*request);
        std::fwrite(reply.data(), 1, reply.size(), stdout);
        std::fflush(stdout);
        line.clear();
        tooLong = false;
    }
    bridge.endAll();
    return 0;
}
