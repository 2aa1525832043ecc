#include "Fonts.h"

#include <QApplication>
#include <QFile>
#include <QFontDatabase>

namespace {

const QString Tahoma = QStringLiteral("Tahoma");
bool refused = false;

bool tahomaKnown()
{
    return QFontDatabase::families().contains(Tahoma, Qt::CaseInsensitive);
}

} // namespace

namespace Fonts {

QStringList tahomaFiles()
{
    // Debian's fonts-wine; the bold face serves bold text such as the editor's group caption.
    return {QStringLiteral("/usr/share/wine/fonts/tahoma.ttf"),
            QStringLiteral("/usr/share/wine/fonts/tahomabd.ttf")};
}

bool registerTahoma()
{
    if (tahomaKnown())
        return true;
    for (const QString& file : tahomaFiles()) {
        if (QFile::exists(file))
            QFontDatabase::addApplicationFont(file);
    }
    return tahomaKnown();
}

bool usingTahoma()
{
    return !refused && tahomaKnown();
}

QFont uiFont(int points)
{
    if (usingTahoma()) {
        QFont font(Tahoma, points);
        font.setStyleHint(QFont::SansSerif);
        return font;
    }
    QFont font = QFontDatabase::systemFont(QFontDatabase::GeneralFont);
    font.setPointSize(points);
    return font;
}

void install()
{
    registerTahoma();
    QApplication::setFont(uiFont(8));
}

void setTahomaRefused(bool value)
{
    refused = value;
}

} // namespace Fonts
