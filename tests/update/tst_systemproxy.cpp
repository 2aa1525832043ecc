#include "TestServer.h"
#include "update/DownloadToFile.h"
#include "update/SystemProxy.h"
#include "update/UpdateSettings.h"

#include <QTemporaryDir>
#include <QtTest>

#ifdef Q_OS_WIN
#include <windows.h>
#endif

namespace {
const QString RemoteUrl = QStringLiteral("https://updates.startora.invalid/kit/VER.txt");

#ifdef Q_OS_WIN
// The current user's internet settings, written the way Windows keeps them: the binary
// DefaultConnectionSettings that WinHTTP and WinINet read, and the plain values beside it. The
// settings found before are put back at the end.
class InternetSettings
{
public:
    InternetSettings()
    {
        m_connectionsSaved = read(ConnectionsKey, L"DefaultConnectionSettings", m_connections);
    }
    ~InternetSettings()
    {
        if (m_connectionsSaved)
            write(ConnectionsKey, L"DefaultConnectionSettings", REG_BINARY, m_connections);
        else
            RegDeleteKeyValueW(HKEY_CURRENT_USER, ConnectionsKey, L"DefaultConnectionSettings");
        for (const wchar_t* name :
             {L"ProxyEnable", L"ProxyServer", L"ProxyOverride", L"AutoConfigURL"})
            RegDeleteKeyValueW(HKEY_CURRENT_USER, SettingsKey, name);
    }

    bool set(bool autoDetect, const QString& autoConfigUrl, const QString& proxy,
             const QString& bypass)
    {
        // Flags of the version 0x46 layout: always direct, then proxy, script, detection.
        quint32 flags = 0x1;
        if (!proxy.isEmpty())
            flags |= 0x2;
        if (!autoConfigUrl.isEmpty())
            flags |= 0x4;
        if (autoDetect)
            flags |= 0x8;
        QByteArray blob;
        const auto addWord = [&blob](quint32 value) {
            blob.append(reinterpret_cast<const char*>(&value), sizeof(value));
        };
        const auto addText = [&](const QString& text) {
            const QByteArray bytes = text.toLatin1();
            addWord(quint32(bytes.size()));
            blob.append(bytes);
        };
        addWord(0x46);
        addWord(++m_counter);
        addWord(flags);
        addText(proxy);
        addText(bypass);
        addText(autoConfigUrl);
        blob.append(QByteArray(32, '\0'));
        const quint32 enable = proxy.isEmpty() ? 0 : 1;
        return write(ConnectionsKey, L"DefaultConnectionSettings", REG_BINARY, blob) &&
               write(SettingsKey, L"ProxyEnable", REG_DWORD,
                     QByteArray(reinterpret_cast<const char*>(&enable), sizeof(enable))) &&
               writeText(L"ProxyServer", proxy) && writeText(L"ProxyOverride", bypass) &&
               writeText(L"AutoConfigURL", autoConfigUrl);
    }

private:
    static constexpr const wchar_t* SettingsKey =
        L"Software\\Microsoft\\Windows\\CurrentVersion\\Internet Settings";
    static constexpr const wchar_t* ConnectionsKey =
        L"Software\\Microsoft\\Windows\\CurrentVersion\\Internet Settings\\Connections";

    static bool read(const wchar_t* key, const wchar_t* name, QByteArray& value)
    {
        DWORD size = 0;
        if (RegGetValueW(HKEY_CURRENT_USER, key, name, RRF_RT_REG_BINARY, nullptr, nullptr,
                         &size) != ERROR_SUCCESS)
            return false;
        value.resize(qsizetype(size));
        return RegGetValueW(HKEY_CURRENT_USER, key, name, RRF_RT_REG_BINARY, nullptr, value.data(),
                            &size) == ERROR_SUCCESS;
    }
    static bool write(const wchar_t* key, const wchar_t* name, DWORD type, const QByteArray& value)
    {
        return RegSetKeyValueW(HKEY_CURRENT_USER, key, name, type, value.constData(),
                               DWORD(value.size())) == ERROR_SUCCESS;
    }
    static bool writeText(const wchar_t* name, const QString& text)
    {
        if (text.isEmpty())
            return RegDeleteKeyValueW(HKEY_CURRENT_USER, SettingsKey, name) == ERROR_SUCCESS ||
                   true;
        const std::wstring wide = text.toStdWString();
        return write(SettingsKey, name, REG_SZ,
                     QByteArray(reinterpret_cast<const char*>(wide.c_str()),
                                qsizetype((wide.size() + 1) * sizeof(wchar_t))));
    }

    bool m_connectionsSaved = false;
    QByteArray m_connections;
    quint32 m_counter = 0;
};
#endif
} // namespace

class TestSystemProxy : public QObject
{
    Q_OBJECT
private slots:
    void manualProxy_data();
    void manualProxy();
    void bypassList_data();
    void bypassList();
    void scriptProxy_data();
    void scriptProxy();
    void currentUserSettings_data();
    void currentUserSettings();
    void fetchGoesThroughTheProxy_data();
    void fetchGoesThroughTheProxy();
    void cleanup() { UpdateSettings::setLimits({}); }
};

void TestSystemProxy::manualProxy_data()
{
    QTest::addColumn<QString>("list");
    QTest::addColumn<QString>("scheme");
    QTest::addColumn<QString>("proxy");

    QTest::newRow("one for all") << "proxy.office:3128"
                                 << "https"
                                 << "http://proxy.office:3128";
    QTest::newRow("without a port: 80") << "proxy.office"
                                        << "https"
                                        << "http://proxy.office:80";
    QTest::newRow("with its scheme") << "http://proxy.office:8080"
                                     << "https"
                                     << "http://proxy.office:8080";
    QTest::newRow("https proxy") << "https://proxy.office:443"
                                 << "https"
                                 << "https://proxy.office:443";
    QTest::newRow("per scheme") << "http=a:1;https=b:2;ftp=c:3"
                                << "https"
                                << "http://b:2";
    QTest::newRow("per scheme, http") << "http=a:1;https=b:2"
                                      << "http"
                                      << "http://a:1";
    QTest::newRow("per scheme, none for https") << "http=a:1;ftp=c:3"
                                                << "https"
                                                << "";
    QTest::newRow("blanks around entries") << " http=a:1 ;  https=b:2 "
                                           << "https"
                                           << "http://b:2";
    QTest::newRow("scheme in upper case") << "HTTPS=b:2"
                                          << "https"
                                          << "http://b:2";
    QTest::newRow("socks as the last resort") << "ftp=c:3;socks=s:1081"
                                              << "https"
                                              << "socks4://s:1081";
    QTest::newRow("socks without a port: 1080") << "socks=s"
                                                << "https"
                                                << "socks4://s:1080";
    QTest::newRow("socks after the scheme's own") << "socks=s:1;https=b:2"
                                                  << "https"
                                                  << "http://b:2";
    QTest::newRow("IPv6 address") << "[fd00::1]:3128"
                                  << "https"
                                  << "http://[fd00::1]:3128";
    QTest::newRow("IPv6 without a port") << "[fd00::1]"
                                         << "https"
                                         << "http://[fd00::1]:80";
    QTest::newRow("empty") << ""
                           << "https"
                           << "";
}

void TestSystemProxy::manualProxy()
{
    QFETCH(QString, list);
    QFETCH(QString, scheme);
    QFETCH(QString, proxy);
    QCOMPARE(SystemProxy::manualProxyFor(list, scheme), proxy);
}

void TestSystemProxy::bypassList_data()
{
    QTest::addColumn<QString>("list");
    QTest::addColumn<QString>("host");
    QTest::addColumn<int>("port");
    QTest::addColumn<bool>("bypassed");

    QTest::newRow("exact name") << "updates.example.com"
                                << "updates.example.com" << 443 << true;
    QTest::newRow("exact name, other case") << "Updates.Example.COM"
                                            << "updates.example.com" << 443 << true;
    QTest::newRow("exact name does not cover its subdomains")
        << "example.com"
        << "updates.example.com" << 443 << false;
    QTest::newRow("wildcard domain") << "*.example.com"
                                     << "updates.example.com" << 443 << true;
    QTest::newRow("wildcard domain, other domain") << "*.example.com"
                                                   << "updates.example.org" << 443 << false;
    QTest::newRow("wildcard address") << "10.*"
                                      << "10.1.2.3" << 443 << true;
    QTest::newRow("wildcard address, other network") << "10.*"
                                                     << "110.1.2.3" << 443 << false;
    QTest::newRow("wildcard in the middle") << "upd*.example.com"
                                            << "updates.example.com" << 443 << true;
    QTest::newRow("one of several") << "intranet;*.example.com; 192.168.*"
                                    << "updates.example.com" << 443 << true;
    QTest::newRow("none of several") << "intranet;*.example.org"
                                     << "updates.example.com" << 443 << false;
    QTest::newRow("<local>: a plain name") << "<local>"
                                           << "updates" << 443 << true;
    QTest::newRow("<local>: a dotted name") << "<local>"
                                            << "updates.example.com" << 443 << false;
    QTest::newRow("<local>: an address") << "<local>"
                                         << "10.1.2.3" << 443 << false;
    QTest::newRow("with the scheme") << "https://*.example.com"
                                     << "updates.example.com" << 443 << true;
    QTest::newRow("with another scheme") << "http://*.example.com"
                                         << "updates.example.com" << 443 << false;
    QTest::newRow("with the port") << "*.example.com:443"
                                   << "updates.example.com" << 443 << true;
    QTest::newRow("with another port") << "*.example.com:8443"
                                       << "updates.example.com" << 443 << false;
    QTest::newRow("dots are no wildcards") << "updates.example.com"
                                           << "updatesXexample.com" << 443 << false;
    QTest::newRow("empty") << ""
                           << "updates.example.com" << 443 << false;
}

void TestSystemProxy::bypassList()
{
    QFETCH(QString, list);
    QFETCH(QString, host);
    QFETCH(int, port);
    QFETCH(bool, bypassed);
    QCOMPARE(SystemProxy::bypasses(list, QStringLiteral("https"), host, port), bypassed);
}

void TestSystemProxy::scriptProxy_data()
{
    QTest::addColumn<QString>("list");
    QTest::addColumn<QString>("proxy");
    QTest::newRow("one") << "proxy.office:3128"
                         << "http://proxy.office:3128";
    QTest::newRow("the first of two") << "a:1;b:2"
                                      << "http://a:1";
    QTest::newRow("the first of two, blank") << "a:1 b:2"
                                             << "http://a:1";
    QTest::newRow("none") << ""
                          << "";
}

void TestSystemProxy::scriptProxy()
{
    QFETCH(QString, list);
    QFETCH(QString, proxy);
    QCOMPARE(SystemProxy::firstScriptProxy(list), proxy);
}

void TestSystemProxy::currentUserSettings_data()
{
    QTest::addColumn<QString>("proxyServer");
    QTest::addColumn<QString>("bypass");
    QTest::addColumn<QString>("script");
    QTest::addColumn<QString>("url");
    QTest::addColumn<QString>("proxy");

    // %1 is the test server's address, %2 the port of the proxy its script names.
    QTest::newRow("manual") << "proxy.office:3128"
                            << ""
                            << "" << RemoteUrl << "http://proxy.office:3128";
    QTest::newRow("manual, per scheme") << "http=a:1;https=b:2"
                                        << ""
                                        << "" << RemoteUrl << "http://b:2";
    QTest::newRow("manual, bypassed") << "proxy.office:3128"
                                      << "<local>;*.startora.invalid"
                                      << "" << RemoteUrl << "";
    QTest::newRow("manual, not bypassed") << "proxy.office:3128"
                                          << "*.example.com"
                                          << "" << RemoteUrl << "http://proxy.office:3128";
    QTest::newRow("none") << ""
                          << ""
                          << "" << RemoteUrl << "";
    QTest::newRow("script: proxy") << ""
                                   << ""
                                   << "%1proxy.pac" << RemoteUrl << "http://127.0.0.1:%2";
    QTest::newRow("script: direct") << ""
                                    << ""
                                    << "%1proxy.pac"
                                    << "https://mirror.direct.invalid/VER.txt"
                                    << "";
    QTest::newRow("script before manual") << "proxy.office:3128"
                                          << ""
                                          << "%1proxy.pac" << RemoteUrl << "http://127.0.0.1:%2";
    QTest::newRow("script that cannot be fetched: manual")
        << "proxy.office:3128"
        << ""
        << "%1missing.pac" << RemoteUrl << "http://proxy.office:3128";
}

// The settings as the user made them in Windows' internet options, read back for an address.
void TestSystemProxy::currentUserSettings()
{
#ifndef Q_OS_WIN
    QSKIP("the current user's internet settings are Windows' own");
#else
    QFETCH(QString, proxyServer);
    QFETCH(QString, bypass);
    QFETCH(QString, script);
    QFETCH(QString, url);
    QFETCH(QString, proxy);

    TestServer server;
    QVERIFY(server.isRunning());
    const int proxyPort = 3129;
    server.setBody("/proxy.pac", QStringLiteral(R"(function FindProxyForURL(url, host) {
    if (shExpMatch(host, "*.direct.invalid"))
        return "DIRECT";
    return "PROXY 127.0.0.1:%1; DIRECT";
})")
                                     .arg(proxyPort)
                                     .toStdString());
    script.replace(QLatin1String("%1"), server.baseUrl());
    proxy.replace(QLatin1String("%2"), QString::number(proxyPort));

    InternetSettings settings;
    QVERIFY(settings.set(false, script, proxyServer, bypass));
    SystemProxy::forgetAnswers();
    QCOMPARE(SystemProxy::forUrl(url, std::chrono::seconds(20)), proxy);
#endif
}

void TestSystemProxy::fetchGoesThroughTheProxy_data()
{
    QTest::addColumn<bool>("byScript");
    QTest::addColumn<QString>("bypass");
    QTest::addColumn<QStringList>("requests");

    const QStringList tunnel{"CONNECT updates.startora.invalid:443 HTTP/1.1"};
    QTest::newRow("manual proxy") << false << "" << tunnel;
    QTest::newRow("manual proxy, other hosts bypassed") << false << "*.example.com" << tunnel;
    QTest::newRow("proxy from the script") << true << "" << tunnel;
    QTest::newRow("bypassed") << false << "*.startora.invalid" << QStringList{};
}

// libcurl is handed the proxy: the request for the update server's https address reaches the
// office's proxy as a tunnel to that host (which this proxy refuses, so the fetch fails).
void TestSystemProxy::fetchGoesThroughTheProxy()
{
#ifndef Q_OS_WIN
    QSKIP("the current user's internet settings are Windows' own");
#else
    QFETCH(bool, byScript);
    QFETCH(QString, bypass);
    QFETCH(QStringList, requests);

    RecordingProxy proxy;
    QVERIFY(proxy.isRunning());
    TestServer server;
    server.setBody("/proxy.pac", QStringLiteral("function FindProxyForURL(url, host) "
                                                "{ return \"PROXY 127.0.0.1:%1\"; }")
                                     .arg(proxy.port())
                                     .toStdString());
    const QString manual = QStringLiteral("127.0.0.1:%1").arg(proxy.port());

    InternetSettings settings;
    QVERIFY(byScript ? settings.set(false, server.baseUrl() + "proxy.pac", {}, {})
                     : settings.set(false, {}, manual, bypass));
    SystemProxy::forgetAnswers();
    // A bypassed host is looked up and connected to directly, which must fail soon.
    UpdateSettings::Limits limits;
    limits.connect = std::chrono::seconds(2);
    UpdateSettings::setLimits(limits);

    QTemporaryDir temp;
    const QString target = temp.filePath(QStringLiteral("VER.txt"));
    QVERIFY(!DownloadToFile(RemoteUrl, target, DownloadOptions::smallFile()));
    QCOMPARE(proxy.requests(), requests);
    QVERIFY(!QFile::exists(target));
#endif
}

QTEST_GUILESS_MAIN(TestSystemProxy)
#include "tst_systemproxy.moc"
