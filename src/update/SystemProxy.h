#pragma once

#include <QString>

#include <atomic>
#include <chrono>

// The proxy an office has configured in Windows' internet settings, in the form
// libcurl takes it ("http://host:port", "socks4://host:port"; empty for a direct
// connection). libcurl does not read Windows' settings itself, while the download
// it replaces went through them. Elsewhere libcurl reads the environment's
// https_proxy and no_proxy as the system's setting, so nothing is done here.
namespace SystemProxy {

// The current user's settings as Windows keeps them.
struct Settings
{
    // "Automatically detect settings" (WPAD).
    bool autoDetect = false;
    // "Use setup script": the address of a proxy auto-configuration script.
    QString autoConfigUrl;
    // "Use a proxy server": "host:port", or per scheme "http=host:port;https=host:port;
    // socks=host:port".
    QString proxy;
    // "Do not use proxy server for addresses beginning with": patterns with "*",
    // separated by ";", and "<local>" for names without a dot.
    QString bypass;
};

// The proxy that a manual proxy list names for a scheme: the entry for that scheme,
// else the one for every scheme, else a SOCKS entry; empty when there is none.
QString manualProxyFor(const QString& proxyList, const QString& scheme);

// Whether the bypass list sends a host (and port) of that scheme past the proxy.
bool bypasses(const QString& bypassList, const QString& scheme, const QString& host, int port);

// The proxy for url under the manual settings alone: empty when there is none, when
// the list names none for url's scheme, or when url's host is bypassed.
QString manualProxyForUrl(const Settings& settings, const QString& url);

// The first proxy of a list that an auto-configuration script gave
// ("host:port;host2:port"), as libcurl takes it; empty when there is none.
QString firstScriptProxy(const QString& proxyList);

#ifdef Q_OS_WIN
// The proxy for url from the current user's settings: automatic configuration first
// (detection and script), and the manual settings when it gives no answer. An
// automatic configuration that takes longer than limit, or is still running when
// abort is set, counts as no answer. Answers are kept for the rest of the run, per
// scheme, host and port.
QString forUrl(const QString& url, std::chrono::milliseconds limit,
               const std::atomic<bool>* abort = nullptr);
// Forgets the kept answers (tests change the settings between fetches).
void forgetAnswers();
#endif

} // namespace SystemProxy
