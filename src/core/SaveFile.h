#pragma once

#include <QByteArrayView>

class QSaveFile;

// Every file the launcher writes for the user goes through these, so a crash or a
// full disk leaves either the old file or the new one, whole.
namespace SaveFile {

// Puts the written file in place of the old one. Flushes first: QSaveFile::commit()
// does not report a failure to write out its buffered tail (QTBUG-75077) and would
// put a cut-off file in place of the old one on a full disk.
bool commitWhole(QSaveFile& file);

// Opens the file, writes all of the bytes and commits them; false on any failure,
// with the reason in file.errorString().
bool saveWhole(QSaveFile& file, QByteArrayView bytes);

} // namespace SaveFile
