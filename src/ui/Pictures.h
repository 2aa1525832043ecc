#pragma once

#include <QIcon>
#include <QPixmap>
#include <QString>
#include <QStringList>

// The launcher's pictures. They are drawn as SVG files (resources/icons) and
// turned into PNG files at build time, one per pixel size the windows use (1x
// and 2x screens), so nothing is parsed or rendered at start-up.
namespace Pictures {
// The picture of that name (the SVG file's base name), for any size and mode.
// Each size is loaded on first use; a size that was not rendered at build time
// is scaled from the nearest larger one and noted in missedSizes().
QIcon icon(const QString& name);
// The picture as a pixmap of size x size logical pixels on a screen of that ratio.
QPixmap pixmap(const QString& name, int size, qreal ratio);
// "name@pixels" of every size drawn that the build did not render (tests).
QStringList missedSizes();
} // namespace Pictures
