#include "CurlLibrary.h"

#include <QDebug>

#include <type_traits>

CurlLibrary::CurlLibrary(const QString& fileName)
    : m_library(fileName)
{
    if (!m_library.load()) {
        m_error = m_library.errorString();
        return;
    }
    QStringList missing;
    const auto resolve = [this, &missing](auto& entry, const char* symbol) {
        entry =
            reinterpret_cast<std::remove_reference_t<decltype(entry)>>(m_library.resolve(symbol));
        if (!entry)
            missing << QLatin1String(symbol);
    };
#define STARTORA_CURL_RESOLVE(name) resolve(name, "curl_" #name);
    STARTORA_CURL_ENTRY_POINTS(STARTORA_CURL_RESOLVE)
#undef STARTORA_CURL_RESOLVE
    if (!missing.isEmpty()) {
        // A library of another kind, or a libcurl too old for what the downloads ask of it:
        // none of it is used, so no call can reach an entry point that is not there.
#define STARTORA_CURL_CLEAR(name) name = nullptr;
        STARTORA_CURL_ENTRY_POINTS(STARTORA_CURL_CLEAR)
#undef STARTORA_CURL_CLEAR
        m_error = QStringLiteral("%1 lacks %2").arg(fileName, missing.join(QLatin1String(", ")));
        return;
    }
    m_loaded = true;
}

QString CurlLibrary::systemFileName()
{
    return QStringLiteral(STARTORA_CURL_LIBRARY);
}

const CurlLibrary* CurlLibrary::instance()
{
    // Initialised once, thread-safely, by the first caller; never unloaded: libcurl's
    // own threads (name lookups left behind) may outlive any transfer.
    static const CurlLibrary* const library = []() -> const CurlLibrary* {
        static const CurlLibrary system(systemFileName());
        if (!system.loaded()) {
            qWarning().noquote() << "The update server cannot be reached: libcurl could not "
                                    "be loaded:"
                                 << system.errorString();
            return nullptr;
        }
        if (system.global_init(CURL_GLOBAL_DEFAULT) != CURLE_OK)
            return nullptr;
        return &system;
    }();
    return library;
}
