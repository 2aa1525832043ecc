#include "SystemProxy.h"

#include <QStringList>
#include <QUrl>

#ifdef Q_OS_WIN
#include <windows.h>
#include <winhttp.h>

#include <condition_variable>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>
#endif

namespace {

// Windows separates list entries with ";" and tolerates blanks around them.
QStringList listEntries(const QString& list)
{
    QStringList entries;
    QString entry;
    for (const QChar c : list) {
        if (c == u';' || c.isSpace()) {
            if (!entry.isEmpty())
                entries << entry;
            entry.clear();
        } else {
            entry += c;
        }
    }
    if (!entry.isEmpty())
        entries << entry;
    return entries;
}

// "host:port" or "scheme://host:port" as libcurl takes it, with the port written
// out: Windows assumes 80 for a proxy without one, libcurl 1080.
QString curlAddress(QString entry, const QString& kind)
{
    QString scheme = kind;
    const qsizetype separator = entry.indexOf(QLatin1String("://"));
    if (separator >= 0) {
        scheme = entry.left(separator).toLower();
        entry = entry.mid(separator + 3);
    }
    while (entry.endsWith(u'/'))
        entry.chop(1);
    if (entry.isEmpty())
        return {};
    // A port follows the last colon, after the closing bracket of an IPv6 address.
    const qsizetype colon = entry.lastIndexOf(u':');
    const bool hasPort =
        colon > entry.lastIndexOf(u']') && (entry.startsWith(u'[') || entry.indexOf(u':') == colon);
    if (!hasPort)
        entry += scheme.startsWith(QLatin1String("socks")) ? QStringLiteral(":1080")
                                                           : QStringLiteral(":80");
    return scheme + QLatin1String("://") + entry;
}

// Windows' bypass patterns know only "*", for any run of characters, so a small
// matcher serves; QRegularExpression would also leave a JIT stack in each download
// thread, which mingw's thread-local clean-up trips over at the thread's end.
bool matchesPattern(QStringView pattern, QStringView text)
{
    // Greedy matching with one step back to the last "*", case-insensitively.
    qsizetype p = 0;
    qsizetype t = 0;
    qsizetype star = -1;
    qsizetype resume = 0;
    while (t < text.size()) {
        if (p < pattern.size() && pattern[p] == u'*') {
            star = p++;
            resume = t;
        } else if (p < pattern.size() && pattern[p].toCaseFolded() == text[t].toCaseFolded()) {
            ++p;
            ++t;
        } else if (star >= 0) {
            p = star + 1;
            t = ++resume;
        } else {
            return false;
        }
    }
    while (p < pattern.size() && pattern[p] == u'*')
        ++p;
    return p == pattern.size();
}

} // namespace

namespace SystemProxy {

QString manualProxyFor(const QString& proxyList, const QString& scheme)
{
    QString forScheme;
    QString forAll;
    QString socks;
    for (const QString& entry : listEntries(proxyList)) {
        const qsizetype equals = entry.indexOf(u'=');
        if (equals < 0) {
            if (forAll.isEmpty())
                forAll = entry;
            continue;
        }
        const QString key = entry.left(equals).trimmed().toLower();
        const QString value = entry.mid(equals + 1).trimmed();
        if (key == scheme.toLower() && forScheme.isEmpty())
            forScheme = value;
        else if (key == QLatin1String("socks") && socks.isEmpty())
            socks = value;
    }
    // An http proxy carries https too, through CONNECT; Windows' "socks=" is SOCKS 4.
    if (!forScheme.isEmpty())
        return curlAddress(forScheme, QStringLiteral("http"));
    if (!forAll.isEmpty())
        return curlAddress(forAll, QStringLiteral("http"));
    if (!socks.isEmpty())
        return curlAddress(socks, QStringLiteral("socks4"));
    return {};
}

bool bypasses(const QString& bypassList, const QString& scheme, const QString& host, int port)
{
    for (QString pattern : listEntries(bypassList)) {
        if (pattern.compare(QLatin1String("<local>"), Qt::CaseInsensitive) == 0) {
            // A plain name, as on the office's own network; an IPv6 address has no dot
            // either, but is no such name.
            if (!host.contains(u'.') && !host.contains(u':'))
                return true;
            continue;
        }
        const qsizetype separator = pattern.indexOf(QLatin1String("://"));
        if (separator >= 0) {
            if (pattern.left(separator).compare(scheme, Qt::CaseInsensitive) != 0)
                continue;
            pattern = pattern.mid(separator + 3);
        }
        // A pattern with a port matches that port only.
        const qsizetype colon = pattern.lastIndexOf(u':');
        const bool hasPort = colon > pattern.lastIndexOf(u']') && pattern.indexOf(u':') == colon;
        const QString bareHost = host.contains(u':') ? u'[' + host + u']' : host;
        if (hasPort ? matchesPattern(pattern, bareHost + u':' + QString::number(port))
                    : matchesPattern(pattern, host) || matchesPattern(pattern, bareHost)) {
            return true;
        }
    }
    return false;
}

QString manualProxyForUrl(const Settings& settings, const QString& url)
{
    const QUrl address(url);
    const QString scheme = address.scheme().toLower();
    const QString proxy = manualProxyFor(settings.proxy, scheme);
    if (proxy.isEmpty())
        return {};
    const int port = address.port(scheme == QLatin1String("https") ? 443 : 80);
    return bypasses(settings.bypass, scheme, address.host(), port) ? QString() : proxy;
}

QString firstScriptProxy(const QString& proxyList)
{
    const QStringList entries = listEntries(proxyList);
    return entries.isEmpty() ? QString() : curlAddress(entries.first(), QStringLiteral("http"));
}

#ifdef Q_OS_WIN

namespace {

Settings currentSettings()
{
    Settings settings;
    WINHTTP_CURRENT_USER_IE_PROXY_CONFIG config{};
    if (!WinHttpGetIEProxyConfigForCurrentUser(&config))
        return settings;
    const auto take = [](LPWSTR text) {
        const QString value = text ? QString::fromWCharArray(text) : QString();
        if (text)
            GlobalFree(text);
        return value;
    };
    settings.autoDetect = config.fAutoDetect;
    settings.autoConfigUrl = take(config.lpszAutoConfigUrl);
    settings.proxy = take(config.lpszProxy);
    settings.bypass = take(config.lpszProxyBypass);
    return settings;
}

// What detection and the script say for url, as the list WinHTTP gives (empty:
// direct); nullopt when they say nothing (no script found or loaded, or the script
// failed).
std::optional<QString> automaticProxyFor(const Settings& settings, const QString& url)
{
    HINTERNET session = WinHttpOpen(L"Startora", WINHTTP_ACCESS_TYPE_NO_PROXY,
                                    WINHTTP_NO_PROXY_NAME, WINHTTP_NO_PROXY_BYPASS, 0);
    if (!session)
        return std::nullopt;
    WINHTTP_AUTOPROXY_OPTIONS options{};
    const std::wstring configUrl = settings.autoConfigUrl.toStdWString();
    if (settings.autoDetect) {
        options.dwFlags |= WINHTTP_AUTOPROXY_AUTO_DETECT;
        options.dwAutoDetectFlags = WINHTTP_AUTO_DETECT_TYPE_DHCP | WINHTTP_AUTO_DETECT_TYPE_DNS_A;
    }
    if (!configUrl.empty()) {
        options.dwFlags |= WINHTTP_AUTOPROXY_CONFIG_URL;
        options.lpszAutoConfigUrl = configUrl.c_str();
    }
    // A script behind an office's own sign-in is fetched with the user's credentials.
    options.fAutoLogonIfChallenged = TRUE;
    const std::wstring target = url.toStdWString();
    WINHTTP_PROXY_INFO info{};
    std::optional<QString> answer;
    if (WinHttpGetProxyForUrl(session, target.c_str(), &options, &info)) {
        // The list is read by the fetch that waits for it, not on this thread.
        answer = info.dwAccessType == WINHTTP_ACCESS_TYPE_NAMED_PROXY && info.lpszProxy
                     ? QString::fromWCharArray(info.lpszProxy)
                     : QString();
        if (info.lpszProxy)
            GlobalFree(info.lpszProxy);
        if (info.lpszProxyBypass)
            GlobalFree(info.lpszProxyBypass);
    }
    WinHttpCloseHandle(session);
    return answer;
}

// Detection asks DHCP and DNS and a script is fetched over the network: each may
// take long, and none can be interrupted. It runs on a thread of its own that is
// left behind when the fetch stops waiting; its answer is kept for the next fetch.
// Never destroyed, so a thread still running at the end of the program finds it.
struct Answers
{
    std::mutex mutex;
    std::condition_variable changed;
    std::map<QString, std::optional<QString>> kept;
    std::map<QString, bool> running;
};

Answers& answers()
{
    static auto* instance = new Answers;
    return *instance;
}

} // namespace

QString forUrl(const QString& url, std::chrono::milliseconds limit, const std::atomic<bool>* abort)
{
    const Settings settings = currentSettings();
    if (!settings.autoDetect && settings.autoConfigUrl.isEmpty())
        return manualProxyForUrl(settings, url);

    const QUrl address(url);
    const QString key = QStringLiteral("%1\n%2\n%3://%4:%5")
                            .arg(int(settings.autoDetect))
                            .arg(settings.autoConfigUrl, address.scheme().toLower(), address.host())
                            .arg(address.port(-1));
    Answers& shared = answers();
    std::unique_lock lock(shared.mutex);
    if (!shared.kept.count(key) && !shared.running[key]) {
        shared.running[key] = true;
        std::thread([settings, url, key] {
            const std::optional<QString> answer = automaticProxyFor(settings, url);
            Answers& shared = answers();
            std::lock_guard lock(shared.mutex);
            shared.kept[key] = answer;
            shared.running[key] = false;
            shared.changed.notify_all();
        }).detach();
    }
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (!shared.kept.count(key)) {
        if ((abort && abort->load()) || std::chrono::steady_clock::now() >= deadline)
            return manualProxyForUrl(settings, url);
        shared.changed.wait_for(lock, std::chrono::milliseconds(100));
    }
    const std::optional<QString> answer = shared.kept[key];
    return answer ? firstScriptProxy(*answer) : manualProxyForUrl(settings, url);
}

void forgetAnswers()
{
    std::lock_guard lock(answers().mutex);
    answers().kept.clear();
}

#endif

} // namespace SystemProxy
