#pragma once

#include <QByteArray>
#include <QCoreApplication>
#include <QFile>
#include <QString>
#include <QTemporaryDir>

#include <optional>

// What a file holds, or nothing when it does not exist.
inline std::optional<QByteArray> fileState(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    return file.readAll();
}

inline QString describeState(const std::optional<QByteArray>& state)
{
    return state ? QStringLiteral("%1 bytes").arg(state->size()) : QStringLiteral("absent");
}

// The child is built next to the tests.
inline QString saveChildProgram()
{
    return QCoreApplication::applicationDirPath() + QStringLiteral("/save_child");
}

// The program folder as the launcher names it, with the separator at the end.
inline QString programFolder(const QTemporaryDir& dir)
{
    return dir.path() + u'/';
}
