#pragma once

#include "launch/DatabaseEngine.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <memory>
#include <optional>
#include <string>
#include <vector>

class QProcess;

// The desktop database engine on Windows. The engine is a 32-bit library and the launcher a
// 64-bit program, which cannot load it, so a small 32-bit program beside the launcher, the
// bridge, loads it and makes the calls; each call of this interface is one request line to the
// bridge and one answer line back (see BridgeWire.h).
//
// The bridge lives for one session: ConfigMode starts it and Close ends it, so the configuration
// functions of the launch run in the same engine process as the session, as the engine expects.
// A bridge that cannot be started, does not answer within the time limit, answers garbage or
// ends early is ended, and the session operation that met it, or the next one, throws Error.
// A session operation that the engine refuses also ends the bridge: no bridge outlives a launch
// that has failed.
class BridgeEngine final : public DatabaseEngine
{
public:
    // How long one call may take before the bridge counts as hung. A call of the engine on a
    // slow network folder can take seconds; half a minute is far past that and still ends a hung
    // engine while the user is watching.
    static constexpr int DefaultAnswerTimeoutMs = 30000;
    // What a configuration function returns when the bridge failed or refused the call; the
    // engine's own codes are all far above it.
    static constexpr Result BridgeFailed = CannotStart;

    explicit BridgeEngine(QString program, QStringList arguments = {},
                          int answerTimeoutMs = DefaultAnswerTimeoutMs);
    ~BridgeEngine() override;

    // The bridge beside the running launcher.
    static QString defaultProgram();

    bool isRunning() const;
    // Why the last call failed, for a log or a test.
    const QString& lastFault() const { return m_lastFault; }

    ConfigScope ConfigMode() override;
    void DeleteAlias(const QString& name) override;
    void AddStandardAlias(const QString& name, const QString& path, const QString& driver) override;
    void SaveConfigFile() override;
    void Close() override;

    Result DbiInit() override;
    Result DbiOpenCfgInfoList(OpenMode mode, ConfigScope scope, const QString& path,
                              Handle& list) override;
    Result DbiSetToBegin(Handle list) override;
    Result DbiGetNextRecord(Handle list, RecordLock lock, ConfigNode& node) override;
    Result DbiModifyRecord(Handle list, const ConfigNode& node, bool releaseLock) override;
    Result DbiExit() override;

private:
    struct Answer
    {
        bool refused = false;
        Result code = Ok;
        std::vector<std::string> fields;
    };

    void start();
    // Sends one request and reads its answer. Empty when the bridge is not running or failed on
    // the way; a failed bridge has been ended.
    std::optional<Answer> exchange(const std::vector<std::string>& request,
                                   std::size_t answerFields);
    // A session operation: throws Error unless the engine answered one of the accepted codes.
    // Any failure ends the bridge.
    void sessionCall(const std::vector<std::string>& request, Result accepted = Ok);
    Result dbiCall(const std::vector<std::string>& request, std::size_t answerFields = 0,
                   Answer* answer = nullptr);
    // Lets the bridge end on its own: with its input closed it ends what it started in the
    // engine and exits. A bridge that does not is killed.
    void finish();
    void kill(const QString& why);
    [[noreturn]] void fail(const QString& why);

    QString m_program;
    QStringList m_arguments;
    int m_timeoutMs;
    std::unique_ptr<QProcess> m_process;
    QByteArray m_received;
    QString m_lastFault;
};
