#pragma once

#include "catalogue/Link.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include <vector>

class VirtualTable;

// The list file: one link per line, each of the five fields followed by ";", in the system's
// 8-bit encoding.

// One link per line, in file order. Lines end at CR LF, a lone CR or a lone LF; a NUL byte ends
// the text; fields past the fifth and characters after the last ";" are dropped.
std::vector<Link> parseListFile(QByteArrayView bytes);

// Every link in catalogue order, CR LF after each line; an absent field is written as empty.
QByteArray serializeListFile(const VirtualTable& table);

// The name under which the list is written at close.
inline const QString ListFileWrittenName = QStringLiteral("Setup.dat");

// The file whose name matches path's without regard to case. Where several spellings exist
// side by side, the written name wins, then path itself, then the first in name order;
// with none, path unchanged.
QString findListFile(const QString& path);

// Adds the links of the file to the table. Throws Error when the file cannot be read.
void readListFile(const QString& path, VirtualTable& table);

// Replaces the file with the whole table at once: on failure the previous file stays whole and
// Error carries the system's reason. Other spellings of the name are left alone: the reader
// prefers the written one.
void writeListFile(const QString& path, const VirtualTable& table);
