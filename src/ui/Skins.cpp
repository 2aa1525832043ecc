#include "Skins.h"

#include "ColorScheme.h"

#include <QApplication>
#include <QFile>

Skins& Skins::instance()
{
    static Skins skins;
    return skins;
}

void Skins::setSkinIndex(int index)
{
    if (index == m_index)
        return;
    const ColorScheme& scheme = ColorSchemes::bySkinIndex(index);
    // Each skin is kept as a style sheet under the skin's own name.
    QString resource = QStringLiteral(":/skins/") + scheme.skinFile;
    resource.replace(QStringLiteral(".skn"), QStringLiteral(".qss"));
    QFile file(resource);
    QString sheet;
    if (file.open(QIODevice::ReadOnly))
        sheet = QString::fromUtf8(file.readAll());
    m_index = index;
    ++m_loads;
    if (auto* app = qobject_cast<QApplication*>(QCoreApplication::instance()))
        app->setStyleSheet(sheet);
    Q_EMIT skinChanged(index);
}

void Skins::reset()
{
    m_index = -1;
    m_loads = 0;
    if (auto* app = qobject_cast<QApplication*>(QCoreApplication::instance()))
        app->setStyleSheet(QString());
}
