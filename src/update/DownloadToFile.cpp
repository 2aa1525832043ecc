#include "DownloadToFile.h"

#include "CurlLibrary.h"
#include "SystemProxy.h"
#include "UpdateSettings.h"
#include "core/SaveFile.h"
#include "core/TextCodec8.h"

#include <QFileInfo>
#include <QSaveFile>

#include <algorithm>
#include <deque>
#include <memory>
#include <optional>

#ifndef Q_OS_WIN
#include <cstdio>
#include <cstdlib>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace {

// Every call below is made once a transfer has loaded the library (fetch(),
// isPermittedUpdateUrl()).
const CurlLibrary& curl()
{
    return *CurlLibrary::instance();
}

struct CurlUrlDeleter
{
    void operator()(CURLU* url) const { curl().url_cleanup(url); }
};
struct CurlStringDeleter
{
    void operator()(char* text) const { curl().free(text); }
};
struct CurlEasyDeleter
{
    void operator()(CURL* easy) const { curl().easy_cleanup(easy); }
};
struct CurlMultiDeleter
{
    void operator()(CURLM* multi) const { curl().multi_cleanup(multi); }
};
using CurlUrl = std::unique_ptr<CURLU, CurlUrlDeleter>;
using CurlString = std::unique_ptr<char, CurlStringDeleter>;

QString urlPart(CURLU* url, CURLUPart part)
{
    char* text = nullptr;
    if (curl().url_get(url, part, &text, 0) != CURLUE_OK)
        return {};
    CurlString owned(text);
    return QString::fromUtf8(owned.get());
}

bool isLoopbackHost(QString host)
{
    if (host.startsWith(u'[') && host.endsWith(u']'))
        host = host.mid(1, host.size() - 2);
    if (host.compare(QLatin1String("localhost"), Qt::CaseInsensitive) == 0)
        return true;
    if (host == QLatin1String("::1"))
        return true;
    // curl has already normalised every IPv4 spelling ("127.1", "0x7f.1") to four
    // decimal parts, so only that form has to be recognised.
    const QStringList parts = host.split(u'.');
    if (parts.size() != 4 || parts.first() != QLatin1String("127"))
        return false;
    for (const QString& part : parts) {
        bool ok = false;
        const uint value = part.toUInt(&ok, 10);
        if (!ok || value > 255 || part.isEmpty() || part.size() > 3)
            return false;
    }
    return true;
}

enum class Scheme
{
    Refused,
    Https,
    LoopbackHttp
};

// The address is judged by curl's own parser, the one that will fetch it, so the
// judgement and the fetch cannot disagree about the host.
Scheme schemeOf(const QByteArray& url, bool* loopback = nullptr)
{
    CurlUrl handle(curl().url());
    if (!handle || curl().url_set(handle.get(), CURLUPART_URL, url.constData(), 0) != CURLUE_OK)
        return Scheme::Refused;
    const QString scheme = urlPart(handle.get(), CURLUPART_SCHEME).toLower();
    const bool onLoopback = isLoopbackHost(urlPart(handle.get(), CURLUPART_HOST));
    if (loopback)
        *loopback = onLoopback;
    if (scheme == QLatin1String("https"))
        return Scheme::Https;
    if (scheme == QLatin1String("http") && onLoopback)
        return Scheme::LoopbackHttp;
    return Scheme::Refused;
}

#ifndef Q_OS_WIN
// Qt names files through its UTF-8 encoder, which puts a replacement in place of a
// byte that is not valid UTF-8 (a kit name written in another code page). Such a
// target is written here under its own bytes, the way QSaveFile does it: into a
// temporary beside it, renamed onto it only when complete.
class ExactNameFile
{
public:
    explicit ExactNameFile(QByteArray path)
        : m_path(std::move(path))
    {}
    ~ExactNameFile()
    {
        m_file.close();
        if (!m_temporary.isEmpty())
            ::unlink(m_temporary.constData());
    }

    bool open()
    {
        QByteArray name = m_path + ".XXXXXX";
        const int fd = ::mkstemp(name.data());
        if (fd < 0)
            return false;
        m_temporary = name;
        // mkstemp() makes it private to the owner; a stored kit file is not.
        ::fchmod(fd, 0644);
        return m_file.open(fd, QIODevice::WriteOnly, QFileDevice::AutoCloseHandle);
    }

    QFileDevice& device() { return m_file; }

    bool commit()
    {
        if (!m_file.flush() || ::fsync(m_file.handle()) != 0)
            return false;
        m_file.close();
        if (::rename(m_temporary.constData(), m_path.constData()) != 0)
            return false;
        m_temporary.clear();
        return true;
    }

private:
    QByteArray m_path;
    QByteArray m_temporary;
    QFile m_file;
};
#endif

// Where the body goes: a save file, so a failed fetch leaves the target as it was.
class TargetFile
{
public:
    explicit TargetFile(const QString& path)
        : m_saveFile(path)
    {
#ifndef Q_OS_WIN
        const QByteArray exactPath = encode8(path);
        if (QFile::encodeName(path) != exactPath)
            m_exact.emplace(exactPath);
#endif
    }

    bool open()
    {
#ifndef Q_OS_WIN
        if (m_exact)
            return m_exact->open();
#endif
        return m_saveFile.open(QIODevice::WriteOnly);
    }

    QFileDevice& device()
    {
#ifndef Q_OS_WIN
        if (m_exact)
            return m_exact->device();
#endif
        return m_saveFile;
    }

    bool commit()
    {
#ifndef Q_OS_WIN
        if (m_exact)
            return m_exact->commit();
#endif
        return SaveFile::commitWhole(m_saveFile);
    }

private:
    // Dropped uncommitted, it removes its temporary.
    QSaveFile m_saveFile;
#ifndef Q_OS_WIN
    std::optional<ExactNameFile> m_exact;
#endif
};

constexpr int MaxRedirects = 5;

// Tells whether a transfer has averaged less than a floor rate over the last whole
// window. curl's own low-speed check judges the rate of the last few seconds only,
// so a server that sends a short burst now and then would pass it for ever.
class RateFloor
{
public:
    RateFloor(long bytesPerSecond, std::chrono::seconds window)
        : m_bytesPerSecond(bytesPerSecond)
        , m_window(window)
        , m_spacing(std::max<std::chrono::steady_clock::duration>(window / 64,
                                                                  std::chrono::milliseconds(10)))
    {}

    // arrived: every byte received so far, headers included.
    bool tooSlow(qint64 arrived)
    {
        if (m_bytesPerSecond <= 0 || m_window.count() <= 0)
            return false;
        const auto now = std::chrono::steady_clock::now();
        if (m_samples.empty() || now - m_samples.back().at >= m_spacing)
            m_samples.push_back({now, arrived});
        // The newest sample that is at least a window old starts the span judged, so
        // the span is never shorter than the window and a gap in sampling can only
        // favour the transfer.
        const auto windowStart = now - m_window;
        while (m_samples.size() >= 2 && m_samples[1].at <= windowStart)
            m_samples.pop_front();
        const Sample& oldest = m_samples.front();
        if (oldest.at > windowStart)
            return false;
        const double seconds = std::chrono::duration<double>(now - oldest.at).count();
        return double(arrived - oldest.arrived) < double(m_bytesPerSecond) * seconds;
    }

private:
    struct Sample
    {
        std::chrono::steady_clock::time_point at;
        qint64 arrived;
    };
    const long m_bytesPerSecond;
    const std::chrono::seconds m_window;
    const std::chrono::steady_clock::duration m_spacing;
    std::deque<Sample> m_samples;
};

struct Transfer
{
    CURL* easy = nullptr;
    QFileDevice* file = nullptr;
    qint64 maxBytes = 0;
    qint64 received = 0;
    // Headers and bodies of every hop: what the rate floor judges.
    qint64 arrived = 0;
};

// Both callbacks are called from C: nothing may be thrown through them, and
// returning 0 makes curl end the transfer with an error.

// Every response, redirects included, passes here before its body: one that came
// from an address we would not have asked for ends the transfer unread.
size_t onHeader(char*, size_t size, size_t count, void* userData) noexcept
{
    try {
        auto* transfer = static_cast<Transfer*>(userData);
        transfer->arrived += qint64(size * count);
        const char* effective = nullptr;
        if (curl().easy_getinfo(transfer->easy, CURLINFO_EFFECTIVE_URL, &effective) != CURLE_OK ||
            !effective || schemeOf(QByteArray(effective)) == Scheme::Refused) {
            return 0;
        }
        return size * count;
    } catch (...) {
        return 0;
    }
}

bool isRedirect(long status)
{
    return status >= 300 && status <= 399;
}

size_t onBody(char* data, size_t size, size_t count, void* userData) noexcept
{
    try {
        auto* transfer = static_cast<Transfer*>(userData);
        const qint64 bytes = qint64(size * count);
        transfer->arrived += bytes;
        // A redirect's own body is no part of what is stored.
        long status = 0;
        curl().easy_getinfo(transfer->easy, CURLINFO_RESPONSE_CODE, &status);
        if (isRedirect(status))
            return size * count;
        transfer->received += bytes;
        // A chunked body announces no length, so the cap is also kept as it arrives.
        if (transfer->maxBytes > 0 && transfer->received > transfer->maxBytes)
            return 0;
        if (transfer->file->write(data, bytes) != bytes)
            return 0;
        return size * count;
    } catch (...) {
        return 0;
    }
}

// Runs one request to its end; false when it was aborted, fell below the rate
// floor or could not be run.
bool perform(CURLM* multi, CURL* easy, const DownloadOptions& options, const Transfer& transfer,
             RateFloor& floor, CURLcode& result)
{
    if (curl().multi_add_handle(multi, easy) != CURLM_OK)
        return false;
    // The multi interface lets an abort be seen within a tenth of a second; the
    // blocking easy call would look only at its once-a-second progress callback.
    result = CURLE_ABORTED_BY_CALLBACK;
    int running = 1;
    while (running) {
        if (options.abort && options.abort->load())
            break;
        if (floor.tooSlow(transfer.arrived)) {
            result = CURLE_OPERATION_TIMEDOUT;
            break;
        }
        if (curl().multi_perform(multi, &running) != CURLM_OK)
            break;
        if (!running) {
            int queued = 0;
            while (CURLMsg* message = curl().multi_info_read(multi, &queued)) {
                if (message->msg == CURLMSG_DONE)
                    result = message->data.result;
            }
            break;
        }
        if (curl().multi_poll(multi, nullptr, 0, 100, nullptr) != CURLM_OK)
            break;
    }
    curl().multi_remove_handle(multi, easy);
    return result == CURLE_OK;
}

// Whether a redirect from an address of the first kind may lead to one of the
// second: never from https down to http, and only ever to a permitted address.
// Each hop is judged against the hop before it, not the first address: a chain
// that went up to https stays there.
bool mayRedirect(Scheme from, Scheme to)
{
    return to != Scheme::Refused && !(from == Scheme::Https && to == Scheme::LoopbackHttp);
}

bool fetch(const QString& url, const QString& targetPath, const DownloadOptions& options)
{
    if (!CurlLibrary::instance())
        return false;
    const QByteArray address = url.toUtf8();
    const Scheme scheme = schemeOf(address);
    if (scheme == Scheme::Refused)
        return false;
    if (targetPath.isEmpty() || QFileInfo(targetPath).isDir())
        return false;

    // The body goes to a temporary file beside the target and replaces it only
    // when complete; dropping the save file uncommitted removes the temporary.
    TargetFile file(targetPath);
    if (!file.open())
        return false;

    std::unique_ptr<CURL, CurlEasyDeleter> easy(curl().easy_init());
    std::unique_ptr<CURLM, CurlMultiDeleter> multi(curl().multi_init());
    if (!easy || !multi)
        return false;

    Transfer transfer{easy.get(), &file.device(), options.maxBytes, 0};
    const UpdateSettings::Limits limits = UpdateSettings::limits();
    CURL* e = easy.get();
    curl().easy_setopt(e, CURLOPT_PROTOCOLS_STR, "http,https");
    // Redirects are followed here, one hop at a time, so that each address is
    // judged before anything is asked of it: curl would judge only the scheme, and
    // a loopback mirror's redirect to a remote http host would be sent before the
    // answer could be refused.
    curl().easy_setopt(e, CURLOPT_FOLLOWLOCATION, 0L);
    curl().easy_setopt(e, CURLOPT_SSL_VERIFYPEER, 1L);
    curl().easy_setopt(e, CURLOPT_SSL_VERIFYHOST, 2L);
#ifdef Q_OS_WIN
    // Schannel fails a transfer whose certificate's revocation server cannot be
    // reached, which is the rule on closed office networks and behind inspecting
    // proxies; the check is kept wherever the server answers. (Other TLS back ends
    // ignore the option.)
    curl().easy_setopt(e, CURLOPT_SSL_OPTIONS, long(CURLSSLOPT_REVOKE_BEST_EFFORT));
    curl().easy_setopt(e, CURLOPT_PROXY_SSL_OPTIONS, long(CURLSSLOPT_REVOKE_BEST_EFFORT));
#endif
    const QByteArray trusted = QFile::encodeName(UpdateSettings::trustedCertificates());
    if (!trusted.isEmpty())
        curl().easy_setopt(e, CURLOPT_CAINFO, trusted.constData());
    curl().easy_setopt(e, CURLOPT_FAILONERROR, 1L);
    // Time limits in a worker thread must not rely on signals.
    curl().easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
    // A name lookup runs in a thread of curl's own that cannot be interrupted; by
    // default ending the transfer waits for it, so a name server that never answers
    // would outlast every time limit and every abort. The lookup is left behind
    // instead, and ends on its own.
    curl().easy_setopt(e, CURLOPT_QUICK_EXIT, 1L);
    curl().easy_setopt(e, CURLOPT_CONNECTTIMEOUT_MS, long(limits.connect.count()));
    curl().easy_setopt(e, CURLOPT_LOW_SPEED_LIMIT, limits.stallBytesPerSecond);
    curl().easy_setopt(e, CURLOPT_LOW_SPEED_TIME, long(limits.stall.count()));
    if (options.maxBytes > 0)
        curl().easy_setopt(e, CURLOPT_MAXFILESIZE_LARGE, curl_off_t(options.maxBytes));
    // A loopback mirror is never reached through a proxy.
    curl().easy_setopt(e, CURLOPT_NOPROXY, "localhost,127.0.0.0/8,::1");
    curl().easy_setopt(e, CURLOPT_USERAGENT, "Startora");
    curl().easy_setopt(e, CURLOPT_HEADERFUNCTION, &onHeader);
    curl().easy_setopt(e, CURLOPT_HEADERDATA, &transfer);
    curl().easy_setopt(e, CURLOPT_WRITEFUNCTION, &onBody);
    curl().easy_setopt(e, CURLOPT_WRITEDATA, &transfer);
    // Larger reads mean fewer calls into the body callback and fewer writes to disk.
    curl().easy_setopt(e, CURLOPT_BUFFERSIZE, 512L * 1024);

    // The total limit and the rate floor hold for all hops together.
    const auto deadline = std::chrono::steady_clock::now() + options.totalLimit;
    RateFloor floor(limits.floorBytesPerSecond, limits.floorWindow);
    QByteArray current = address;
    Scheme currentScheme = scheme;
    long status = 0;
    for (int hop = 0;; ++hop) {
        curl().easy_setopt(e, CURLOPT_URL, current.constData());
        std::chrono::milliseconds left = limits.connect;
        if (options.totalLimit.count() > 0) {
            left = std::chrono::duration_cast<std::chrono::milliseconds>(
                deadline - std::chrono::steady_clock::now());
            if (left.count() <= 0)
                return false;
            curl().easy_setopt(e, CURLOPT_TIMEOUT_MS, long(left.count()));
        }
#ifdef Q_OS_WIN
        // Each hop may have a proxy of its own (a bypass list, a script). Loopback
        // addresses never go through one, so their hops ask nothing of the settings.
        bool loopback = false;
        schemeOf(current, &loopback);
        const QByteArray proxy =
            loopback ? QByteArray()
                     : SystemProxy::forUrl(QString::fromUtf8(current),
                                           std::min(left, limits.connect), options.abort)
                           .toUtf8();
        // Empty means a direct connection, whatever the environment says.
        curl().easy_setopt(e, CURLOPT_PROXY, proxy.constData());
#endif
        CURLcode result = CURLE_OK;
        if (!perform(multi.get(), e, options, transfer, floor, result))
            return false;
        curl().easy_getinfo(e, CURLINFO_RESPONSE_CODE, &status);
        if (!isRedirect(status))
            break;
        const char* next = nullptr;
        if (hop >= MaxRedirects ||
            curl().easy_getinfo(e, CURLINFO_REDIRECT_URL, &next) != CURLE_OK || !next) {
            return false;
        }
        const Scheme nextScheme = schemeOf(QByteArray(next));
        if (!mayRedirect(currentScheme, nextScheme))
            return false;
        current = QByteArray(next);
        currentScheme = nextScheme;
    }
    if (status < 200 || status > 299)
        return false;
    const char* effective = nullptr;
    if (curl().easy_getinfo(e, CURLINFO_EFFECTIVE_URL, &effective) != CURLE_OK || !effective ||
        schemeOf(QByteArray(effective)) == Scheme::Refused) {
        return false;
    }
    return file.commit();
}

} // namespace

DownloadOptions DownloadOptions::smallFile()
{
    const UpdateSettings::Limits limits = UpdateSettings::limits();
    DownloadOptions options;
    options.maxBytes = limits.smallFileMaxBytes;
    options.totalLimit = limits.smallFileTotal;
    return options;
}

DownloadOptions DownloadOptions::kitFile()
{
    DownloadOptions options;
    options.maxBytes = UpdateSettings::limits().kitFileMaxBytes;
    return options;
}

bool DownloadToFile(const QString& url, const QString& targetPath,
                    const DownloadOptions& options) noexcept
{
    try {
        return fetch(url, targetPath, options);
    } catch (...) {
        return false;
    }
}

bool isPermittedUpdateUrl(const QString& url)
{
    return CurlLibrary::instance() && schemeOf(url.toUtf8()) != Scheme::Refused;
}
