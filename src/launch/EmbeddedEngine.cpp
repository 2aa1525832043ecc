#include "launch/EmbeddedEngine.h"

#include "core/Errors.h"
#include "core/SaveFile.h"
#include "launch/LaunchSettings.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStandardPaths>

#include <utility>

namespace {

Error cannotStart(const QString& why)
{
    return Error(QStringLiteral("The database engine cannot start: %1").arg(why));
}

// Alias and driver names become one step of a node path.
void checkStepName(const QString& name, const char* what)
{
    if (name.isEmpty() || name.contains(u'\\'))
        throw Error(QStringLiteral("\"%1\" is not a valid %2 name: it must not be empty or hold "
                                   "\"\\\".")
                        .arg(name, QLatin1StringView(what)));
}

} // namespace

EmbeddedEngine::EmbeddedEngine()
    : EmbeddedEngine(defaultConfigFile())
{}

EmbeddedEngine::EmbeddedEngine(QString configFile)
    : m_configFile(std::move(configFile))
{}

QString EmbeddedEngine::defaultConfigFile()
{
    const QDir base(QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation));
    return base.filePath(LaunchSettings::EngineFolderName.toString() + u'/' +
                         LaunchSettings::EngineFileName.toString());
}

DatabaseEngine::ConfigScope EmbeddedEngine::ConfigMode()
{
    // Every launch starts here. A launch that failed left the session active with
    // its copy of the file; if the file has changed since (the user mended it),
    // the copy gives way, so the user's file is used and not overwritten.
    if (m_config && changedOnDisk())
        dropCopy();
    activateSession();
    return ConfigScope::All;
}

void EmbeddedEngine::DeleteAlias(const QString& name)
{
    activateSession();
    m_config->removeTree(aliasPath(name));
}

void EmbeddedEngine::AddStandardAlias(const QString& name, const QString& path,
                                      const QString& driver)
{
    using namespace LaunchSettings;
    activateSession();
    const QString alias = aliasPath(name);
    if (m_config->containsTree(alias))
        throw Error(QStringLiteral("The alias %1 already exists.").arg(name));
    checkStepName(driver, "driver");
    if (!m_config->containsTree(DriversPath.toString() + u'\\' + driver))
        throw Error(
            QStringLiteral("The driver %1 is not known to the database engine.").arg(driver));

    // Built on a copy so that a refused folder leaves no half-made alias behind.
    EngineConfig config = *m_config;
    const QString info = alias + u'\\' + AliasInfoNode.toString();
    config.setValue(info, QStringLiteral("TYPE"), StandardAliasType.toString());
    config.setValue(info, QStringLiteral("PATH"), path);
    config.setValue(info, QStringLiteral("DEFAULT DRIVER"), driver);
    m_config = std::move(config);
}

void EmbeddedEngine::SaveConfigFile()
{
    activateSession();
    writeFile(*m_config);
}

void EmbeddedEngine::Close()
{
    m_sessionActive = false;
    releaseIfIdle();
}

DatabaseEngine::Result EmbeddedEngine::DbiInit()
{
    try {
        start();
    } catch (const Error&) {
        return CannotStart;
    }
    ++m_dbiUsers;
    return Ok;
}

DatabaseEngine::Result EmbeddedEngine::DbiOpenCfgInfoList(OpenMode mode, ConfigScope scope,
                                                          const QString& path, Handle& list)
{
    list = NoHandle;
    if (m_dbiUsers == 0)
        return NotInitialized;
    // Only the configuration in the file is kept; there is no separate session configuration.
    if (scope != ConfigScope::Persistent)
        return NotSupported;
    if (!m_config->contains(path))
        return NoSuchNode;

    CfgList entry;
    entry.path = path;
    entry.writable = mode == OpenMode::ReadWrite;
    for (const ConfigValue& value : m_config->values(path))
        entry.names.append(value.name);
    list = m_nextHandle++;
    m_lists.emplace(list, std::move(entry));
    return Ok;
}

DatabaseEngine::Result EmbeddedEngine::DbiSetToBegin(Handle handle)
{
    CfgList* entry = list(handle);
    if (!entry)
        return InvalidHandle;
    entry->position = -1;
    return Ok;
}

// Record locks are accepted and have nothing to guard: one process, one thread, one list user.
DatabaseEngine::Result EmbeddedEngine::DbiGetNextRecord(Handle handle, RecordLock, ConfigNode& node)
{
    CfgList* entry = list(handle);
    if (!entry)
        return InvalidHandle;
    if (entry->position + 1 >= entry->names.size()) {
        entry->position = entry->names.size();
        return EndOfList;
    }
    ++entry->position;
    const QString& name = entry->names.at(entry->position);
    const std::optional<QString> value = m_config->value(entry->path, name);
    if (!value)
        return NoSuchNode;
    ConfigNode filled;
    try {
        filled.setName(name);
        filled.setValue(*value);
    } catch (const Error&) {
        // A value too long for the node is not handed out cut: written back, it would be lost.
        return InvalidNode;
    }
    node = filled;
    return Ok;
}

DatabaseEngine::Result EmbeddedEngine::DbiModifyRecord(Handle handle, const ConfigNode& node, bool)
{
    CfgList* entry = list(handle);
    if (!entry)
        return InvalidHandle;
    if (!entry->writable)
        return ReadOnlyList;
    if (entry->position < 0 || entry->position >= entry->names.size())
        return NoCurrentRecord;
    const QString& name = entry->names.at(entry->position);
    if (!node.isWellFormed() || node.name().compare(name, Qt::CaseInsensitive) != 0)
        return InvalidNode;

    EngineConfig config = *m_config;
    try {
        config.setValue(entry->path, name, node.value());
    } catch (const Error&) {
        return InvalidNode;
    }
    try {
        writeFile(config);
    } catch (const Error&) {
        return WriteFailed;
    }
    m_config = std::move(config);
    return Ok;
}

DatabaseEngine::Result EmbeddedEngine::DbiExit()
{
    if (m_dbiUsers == 0)
        return NotInitialized;
    if (--m_dbiUsers == 0)
        m_lists.clear();
    releaseIfIdle();
    return Ok;
}

void EmbeddedEngine::start()
{
    if (m_config)
        return;
    if (!QFileInfo::exists(m_configFile)) {
        EngineConfig config = EngineConfig::defaults();
        try {
            writeFile(config);
        } catch (const Error& error) {
            throw cannotStart(error.message());
        }
        m_config = std::move(config);
        return;
    }
    QFile file(m_configFile);
    if (!file.open(QIODevice::ReadOnly))
        throw cannotStart(
            QStringLiteral("cannot read %1: %2").arg(m_configFile, file.errorString()));
    const QByteArray bytes = file.readAll();
    try {
        m_config = EngineConfig::parse(bytes);
    } catch (const Error& error) {
        throw cannotStart(error.message());
    }
    m_knownBytes = bytes;
}

void EmbeddedEngine::activateSession()
{
    start();
    m_sessionActive = true;
}

void EmbeddedEngine::releaseIfIdle()
{
    if (!m_sessionActive && m_dbiUsers == 0)
        dropCopy();
}

void EmbeddedEngine::dropCopy()
{
    m_config.reset();
    m_lists.clear();
    m_knownBytes.reset();
}

bool EmbeddedEngine::changedOnDisk() const
{
    QFile file(m_configFile);
    if (!m_knownBytes || !file.open(QIODevice::ReadOnly))
        return true;
    return file.readAll() != *m_knownBytes;
}

void EmbeddedEngine::writeFile(const EngineConfig& config)
{
    const QString folder = QFileInfo(m_configFile).absolutePath();
    auto fail = [this](const QString& why) {
        return Error(QStringLiteral("Cannot write the engine configuration file %1: %2")
                         .arg(m_configFile, why));
    };
    if (!QDir().mkpath(folder))
        throw fail(QStringLiteral("cannot create the folder %1.").arg(folder));
    const QByteArray bytes = config.toText();
    QSaveFile file(m_configFile);
    if (!SaveFile::saveWhole(file, bytes))
        throw fail(file.errorString());
    m_knownBytes = bytes;
}

EmbeddedEngine::CfgList* EmbeddedEngine::list(Handle handle)
{
    const auto found = m_lists.find(handle);
    return found == m_lists.end() ? nullptr : &found->second;
}

QString EmbeddedEngine::aliasPath(const QString& name)
{
    checkStepName(name, "alias");
    const QString path = LaunchSettings::DatabasesPath.toString() + u'\\' + name;
    EngineConfig::checkPath(path);
    return path;
}
