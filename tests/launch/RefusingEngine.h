#pragma once

#include "launch/DatabaseEngine.h"

#include <QString>
#include <QStringList>

// Passes every call on to a real engine and writes it to a log, except the chosen one, which it
// refuses: a session operation throws Error, a configuration function returns NotSupported.
class RefusingEngine final : public DatabaseEngine
{
public:
    RefusingEngine(DatabaseEngine& inner, QStringList& log);

    // Refuses the given call of the operation (counted from 1); an empty name refuses nothing.
    void refuse(const QString& operation, int occurrence = 1);
    // The same, but a configuration function throws Error instead of returning a code.
    void refuseByThrowing(const QString& operation, int occurrence = 1);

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
    // Logs the call and says whether to refuse it.
    bool enter(const QString& operation, const QString& detail = QString());
    void throwIfRefused(const QString& operation, const QString& detail = QString());
    // For a configuration function: true when it is to return a failure code.
    bool failsCall(const QString& operation, const QString& detail = QString());

    DatabaseEngine& m_inner;
    QStringList& m_log;
    QString m_refused;
    int m_occurrence = 0;
    int m_seen = 0;
    bool m_throws = false;
};
