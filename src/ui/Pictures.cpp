#include "Pictures.h"

#include <QApplication>
#include <QFile>
#include <QHash>
#include <QIconEngine>
#include <QImageReader>
#include <QPainter>
#include <QPixmapCache>
#include <QResource>
#include <QStyle>
#include <QStyleOption>

#include <algorithm>

namespace {
QStringList& misses()
{
    static QStringList list;
    return list;
}

QString fileFor(const QString& name, int pixels)
{
    return QStringLiteral(":/icons/%1-%2.png").arg(name).arg(pixels);
}

// Qt's reader asks every image format plugin whether it reads PNG better than Qt does, which
// loads them all (SVG with the Qt SVG library, JPEG with libjpeg, GIF, ICO...) at the first
// picture of every start. The pictures are PNG files of the program's own, so Qt's own PNG
// reader is asked for by name, and no plugin is loaded.
QPixmap readPng(const QString& fileName)
{
    QImageReader reader(fileName, "png");
    reader.setAutoDetectImageFormat(false);
    return QPixmap::fromImage(reader.read());
}

// The names in a folder of the program's resources. QResource lists them as they are stored;
// QDir would build a file information object for each and sort them, which took half a
// millisecond at start-up.
class ResourceFolder : public QResource
{
public:
    using QResource::QResource;
    using QResource::children;
};

// The sizes each picture was rendered at, smallest first, read from one listing of the pictures.
const QHash<QString, QList<int>>& renderedSizeIndex()
{
    static const QHash<QString, QList<int>> index = [] {
        QHash<QString, QList<int>> sizes;
        for (const QString& entry : ResourceFolder(QStringLiteral(":/icons")).children()) {
            if (!entry.endsWith(QLatin1String(".png")))
                continue;
            const qsizetype dash = entry.lastIndexOf(u'-');
            bool ok = false;
            const int size = entry.mid(dash + 1).chopped(4).toInt(&ok);
            if (dash > 0 && ok)
                sizes[entry.left(dash)].append(size);
        }
        for (QList<int>& list : sizes)
            std::sort(list.begin(), list.end());
        return sizes;
    }();
    return index;
}

QList<int> renderedSizes(const QString& name)
{
    return renderedSizeIndex().value(name);
}

// The picture at exactly that many pixels, from the rendered file of that size or,
// failing that, scaled down from the nearest larger one (up from the largest).
QPixmap loadPixels(const QString& name, int pixels)
{
    if (const QString exact = fileFor(name, pixels); QFile::exists(exact))
        return readPng(exact);
    const QList<int> sizes = renderedSizes(name);
    if (sizes.isEmpty())
        return {};
    const auto larger = std::lower_bound(sizes.begin(), sizes.end(), pixels);
    const int best = larger != sizes.end() ? *larger : sizes.last();
    misses().append(QStringLiteral("%1@%2").arg(name).arg(pixels));
    return readPng(fileFor(name, best))
        .scaled(pixels, pixels, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

// Draws like Qt's SVG icon engine did, square pictures at the device's pixel size,
// so the windows look as they did when they loaded the SVG files.
class PictureEngine final : public QIconEngine
{
public:
    explicit PictureEngine(QString name)
        : m_name(std::move(name))
    {}

    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State) override
    {
        const int pixels = std::min(size.width(), size.height());
        if (pixels <= 0)
            return {};
        const QString key =
            QStringLiteral("startora-picture:%1:%2:%3").arg(m_name).arg(pixels).arg(int(mode));
        QPixmap pm;
        if (QPixmapCache::find(key, &pm))
            return pm;
        pm = loadPixels(m_name, pixels);
        if (pm.isNull())
            return pm;
        // Disabled and selected looks come from the style, as for any icon.
        if (qobject_cast<QApplication*>(QCoreApplication::instance())) {
            QStyleOption option(0);
            option.palette = QGuiApplication::palette();
            const QPixmap generated = QApplication::style()->generatedIconPixmap(mode, pm, &option);
            if (!generated.isNull())
                pm = generated;
        }
        QPixmapCache::insert(key, pm);
        return pm;
    }

    // Where a window system asks for the sizes there are (the X11 window icon), it gets the
    // rendered ones, instead of a set of its own that would be scaled at every start.
    QList<QSize> availableSizes(QIcon::Mode, QIcon::State) override
    {
        QList<QSize> list;
        for (const int size : renderedSizes(m_name))
            list.append(QSize(size, size));
        return list;
    }

    QSize actualSize(const QSize& size, QIcon::Mode, QIcon::State) override
    {
        const int side = std::min(size.width(), size.height());
        return {side, side};
    }

    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state) override
    {
        QSize pixels = rect.size();
        if (painter->device())
            pixels *= painter->device()->devicePixelRatio();
        painter->drawPixmap(rect, pixmap(pixels, mode, state));
    }

    QIconEngine* clone() const override { return new PictureEngine(m_name); }
    QString key() const override { return QStringLiteral("StartoraPicture"); }
    QString iconName() override { return m_name; }

private:
    QString m_name;
};
} // namespace

namespace Pictures {
QIcon icon(const QString& name)
{
    return QIcon(new PictureEngine(name));
}

QPixmap pixmap(const QString& name, int size, qreal ratio)
{
    return icon(name).pixmap(QSize(size, size), ratio);
}

QStringList missedSizes()
{
    return misses();
}
} // namespace Pictures
