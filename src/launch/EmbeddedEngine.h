#pragma once

#include "launch/DatabaseEngine.h"
#include "launch/EngineConfig.h"

#include <QList>
#include <QString>

#include <map>
#include <optional>

// The database engine that ships with the launcher. Its persistent configuration is one text
// file (see EngineConfig for the form); the session and the configuration functions share one
// in-memory copy of it, read when the first of them starts the engine and dropped when the last
// lets go, so every launch starts from what the file holds. A launch that failed leaves the
// session, and so the copy, behind; the next activation reads the file again if it has changed.
//
// Aliases change the copy and reach the file with SaveConfigFile. A value changed through
// DbiModifyRecord is written to the file at once: the callers of the configuration functions
// never close their lists and ignore what DbiExit says, so a later write could not report a
// failure to anyone.
class EmbeddedEngine final : public DatabaseEngine
{
public:
    // Uses the file in the engine's own folder under the user's configuration folder.
    EmbeddedEngine();
    explicit EmbeddedEngine(QString configFile);

    static QString defaultConfigFile();
    const QString& configFile() const { return m_configFile; }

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
    struct CfgList
    {
        QString path;
        bool writable = false;
        // Names as they were when the list was opened; -1 is before the first.
        QStringList names;
        qsizetype position = -1;
    };

    // Loads the file, creating it with the defaults when missing; throws Error when it cannot.
    void start();
    void activateSession();
    void releaseIfIdle();
    void dropCopy();
    // Whether the file no longer holds what was last read from it or written to it.
    bool changedOnDisk() const;
    void writeFile(const EngineConfig& config);
    CfgList* list(Handle handle);
    static QString aliasPath(const QString& name);

    QString m_configFile;
    std::optional<EngineConfig> m_config;
    std::optional<QByteArray> m_knownBytes;
    bool m_sessionActive = false;
    int m_dbiUsers = 0;
    std::map<Handle, CfgList> m_lists;
    Handle m_nextHandle = 1;
};
