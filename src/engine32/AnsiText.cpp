#include "AnsiText.h"

#include <windows.h>

namespace {

std::wstring wide(const std::string& text, UINT codePage, DWORD flags, bool& ok)
{
    ok = true;
    if (text.empty())
        return {};
    const int size =
        MultiByteToWideChar(codePage, flags, text.data(), int(text.size()), nullptr, 0);
    if (size <= 0) {
        ok = false;
        return {};
    }
    std::wstring out(std::size_t(size), L'\0');
    MultiByteToWideChar(codePage, flags, text.data(), int(text.size()), out.data(), size);
    return out;
}

} // namespace

std::optional<std::string> toAnsi(const std::string& utf8)
{
    bool ok = false;
    std::wstring text = wide(utf8, CP_UTF8, MB_ERR_INVALID_CHARS, ok);
    if (!ok)
        return std::nullopt;
    const UINT codePage = GetACP();
    // Windows set to UTF-8 as its ANSI code page takes the text as it came.
    if (codePage == CP_UTF8 || text.empty())
        return utf8;
    for (wchar_t& c : text) {
        switch (c) {
        case 0x0218:
            c = 0x015E;
            break;
        case 0x0219:
            c = 0x015F;
            break;
        case 0x021A:
            c = 0x0162;
            break;
        case 0x021B:
            c = 0x0163;
            break;
        default:
            break;
        }
    }
    BOOL usedDefault = FALSE;
    const int size = WideCharToMultiByte(codePage, WC_NO_BEST_FIT_CHARS, text.data(),
                                         int(text.size()), nullptr, 0, nullptr, &usedDefault);
    if (size <= 0 || usedDefault)
        return std::nullopt;
    std::string out(std::size_t(size), '\0');
    WideCharToMultiByte(codePage, WC_NO_BEST_FIT_CHARS, text.data(), int(text.size()), out.data(),
                        size, nullptr, &usedDefault);
    if (usedDefault)
        return std::nullopt;
    return out;
}

std::string fromAnsi(const std::string& ansi)
{
    bool ok = false;
    const std::wstring text = wide(ansi, CP_ACP, 0, ok);
    if (!ok || text.empty())
        return {};
    const int size = WideCharToMultiByte(CP_UTF8, 0, text.data(), int(text.size()), nullptr, 0,
                                         nullptr, nullptr);
    std::string out(std::size_t(size > 0 ? size : 0), '\0');
    if (size > 0)
        WideCharToMultiByte(CP_UTF8, 0, text.data(), int(text.size()), out.data(), size, nullptr,
                            nullptr);
    return out;
}
