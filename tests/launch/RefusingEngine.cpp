#include "RefusingEngine.h"

#include "core/Errors.h"

RefusingEngine::RefusingEngine(DatabaseEngine& inner, QStringList& log)
    : m_inner(inner)
    , m_log(log)
{}

void RefusingEngine::refuse(const QString& operation, int occurrence)
{
    m_refused = operation;
    m_occurrence = occurrence;
    m_seen = 0;
    m_throws = false;
}

void RefusingEngine::refuseByThrowing(const QString& operation, int occurrence)
{
    refuse(operation, occurrence);
    m_throws = true;
}

bool RefusingEngine::failsCall(const QString& operation, const QString& detail)
{
    if (!enter(operation, detail))
        return false;
    if (m_throws)
        throw Error(operation + QStringLiteral(" refused"));
    return true;
}

bool RefusingEngine::enter(const QString& operation, const QString& detail)
{
    m_log.append(detail.isEmpty() ? operation : operation + u' ' + detail);
    return operation == m_refused && ++m_seen == m_occurrence;
}

void RefusingEngine::throwIfRefused(const QString& operation, const QString& detail)
{
    if (enter(operation, detail))
        throw Error(operation + QStringLiteral(" refused"));
}

DatabaseEngine::ConfigScope RefusingEngine::ConfigMode()
{
    throwIfRefused(QStringLiteral("ConfigMode"));
    return m_inner.ConfigMode();
}

void RefusingEngine::DeleteAlias(const QString& name)
{
    throwIfRefused(QStringLiteral("DeleteAlias"), name);
    m_inner.DeleteAlias(name);
}

void RefusingEngine::AddStandardAlias(const QString& name, const QString& path,
                                      const QString& driver)
{
    throwIfRefused(QStringLiteral("AddStandardAlias"), name + u' ' + path + u' ' + driver);
    m_inner.AddStandardAlias(name, path, driver);
}

void RefusingEngine::SaveConfigFile()
{
    throwIfRefused(QStringLiteral("SaveConfigFile"));
    m_inner.SaveConfigFile();
}

void RefusingEngine::Close()
{
    throwIfRefused(QStringLiteral("Close"));
    m_inner.Close();
}

DatabaseEngine::Result RefusingEngine::DbiInit()
{
    return failsCall(QStringLiteral("DbiInit")) ? NotSupported : m_inner.DbiInit();
}

DatabaseEngine::Result RefusingEngine::DbiOpenCfgInfoList(OpenMode mode, ConfigScope scope,
                                                          const QString& path, Handle& list)
{
    if (failsCall(QStringLiteral("DbiOpenCfgInfoList"), path))
        return NotSupported;
    return m_inner.DbiOpenCfgInfoList(mode, scope, path, list);
}

DatabaseEngine::Result RefusingEngine::DbiSetToBegin(Handle list)
{
    return failsCall(QStringLiteral("DbiSetToBegin")) ? NotSupported : m_inner.DbiSetToBegin(list);
}

DatabaseEngine::Result RefusingEngine::DbiGetNextRecord(Handle list, RecordLock lock,
                                                        ConfigNode& node)
{
    if (failsCall(QStringLiteral("DbiGetNextRecord")))
        return NotSupported;
    return m_inner.DbiGetNextRecord(list, lock, node);
}

DatabaseEngine::Result RefusingEngine::DbiModifyRecord(Handle list, const ConfigNode& node,
                                                       bool releaseLock)
{
    if (failsCall(QStringLiteral("DbiModifyRecord"), node.name() + u'=' + node.value()))
        return NotSupported;
    return m_inner.DbiModifyRecord(list, node, releaseLock);
}

DatabaseEngine::Result RefusingEngine::DbiExit()
{
    return failsCall(QStringLiteral("DbiExit")) ? NotSupported : m_inner.DbiExit();
}
