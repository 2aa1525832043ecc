#pragma once

#include <QLibrary>
#include <QString>

#include <curl/curl.h>

// The entry points of libcurl that the downloads use, taken from the library at run time.
//
// libcurl and the two dozen libraries it pulls in (TLS, Kerberos, LDAP, SSH, IDN...) take
// longer to load and link than the launcher's window takes to appear, and nothing but a
// transfer needs them. So the program does not link libcurl: the first transfer loads it, on
// the thread that makes it, and the window never waits for it. Each entry point keeps
// libcurl's own signature (declared from <curl/curl.h>), so a call is checked as a linked one
// would be.
class CurlLibrary
{
public:
    // Loads the library of that file name, searched for the way the system searches for the
    // libraries a program links, and resolves every entry point below. loaded() is false, and
    // every entry point null, unless all of them were found.
    explicit CurlLibrary(const QString& fileName);
    CurlLibrary(const CurlLibrary&) = delete;
    CurlLibrary& operator=(const CurlLibrary&) = delete;

    // The libcurl the program was built against, loaded and initialised (curl_global_init)
    // once per run, by whichever thread asks first; null when it cannot be loaded or
    // initialised. It stays loaded for the rest of the run.
    static const CurlLibrary* instance();
    // That library's file name: libcurl's shared object name, or its DLL on Windows.
    static QString systemFileName();

    bool loaded() const { return m_loaded; }
    // Why loading failed; empty once loaded.
    QString errorString() const { return m_error; }

#define STARTORA_CURL_ENTRY_POINTS(X)                                                              \
    X(global_init)                                                                                 \
    X(free)                                                                                        \
    X(easy_init)                                                                                   \
    X(easy_cleanup)                                                                                \
    X(easy_setopt)                                                                                 \
    X(easy_getinfo)                                                                                \
    X(multi_init)                                                                                  \
    X(multi_cleanup)                                                                               \
    X(multi_add_handle)                                                                            \
    X(multi_remove_handle)                                                                         \
    X(multi_perform)                                                                               \
    X(multi_info_read)                                                                             \
    X(multi_poll)                                                                                  \
    X(url)                                                                                         \
    X(url_cleanup)                                                                                 \
    X(url_get)                                                                                     \
    X(url_set)
#define STARTORA_CURL_DECLARE(name) decltype(&::curl_##name) name = nullptr;
    STARTORA_CURL_ENTRY_POINTS(STARTORA_CURL_DECLARE)
#undef STARTORA_CURL_DECLARE

private:
    QLibrary m_library;
    bool m_loaded = false;
    QString m_error;
};
