// A stand-in for a started program: it writes "<its own path>.ran" holding the number of
// arguments it was given, so a test can tell that and how it was started.
#include <windows.h>

#include <cstdio>
#include <string>

int wmain(int argc, wchar_t**)
{
    wchar_t path[MAX_PATH];
    const DWORD length = GetModuleFileNameW(nullptr, path, MAX_PATH);
    if (length == 0 || length >= MAX_PATH)
        return 1;
    const std::wstring marker = std::wstring(path, length) + L".ran";
    FILE* file = _wfopen(marker.c_str(), L"wb");
    if (!file)
        return 1;
    std::fprintf(file, "arguments=%d\n", argc - 1);
    return std::fclose(file) == 0 ? 0 : 1;
}
