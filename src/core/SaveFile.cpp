#include "SaveFile.h"

#include <QSaveFile>

namespace SaveFile {

bool commitWhole(QSaveFile& file)
{
    return file.flush() && file.commit();
}

bool saveWhole(QSaveFile& file, QByteArrayView bytes)
{
    if (!file.open(QIODevice::WriteOnly))
        return false;
    if (file.write(bytes.data(), bytes.size()) != bytes.size()) {
        file.cancelWriting();
        return false;
    }
    return commitWhole(file);
}

} // namespace SaveFile
