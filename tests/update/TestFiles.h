#pragma once

#include <QDir>
#include <QDirIterator>
#include <QStringList>

// Every file below root, relative to it and sorted: what a download left on disk.
inline QStringList filesBelow(const QString& root)
{
    QStringList files;
    QDirIterator it(root, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext())
        files << QDir(root).relativeFilePath(it.next());
    files.sort();
    return files;
}
