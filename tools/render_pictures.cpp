// Renders the launcher's SVG pictures to PNG files at fixed pixel sizes, at build
// time, so the program itself needs no SVG support and parses no SVG at start-up.
//
//     render_pictures OUT_FOLDER SIZES PICTURE.svg...
//
// SIZES is a comma-separated list of pixel sizes (for instance 16,32,48,64,96);
// each picture gives OUT_FOLDER/<name>-<size>.png for every size. The pictures
// are drawn by Qt's own SVG icon engine, the one that drew them when the program
// loaded the SVG files, so the pixels are those the windows showed before.
// A host tool: a cross build passes the path of one built natively.

#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QIcon>
#include <QImage>
#include <QPixmap>

#include <cstdio>

int main(int argc, char** argv)
{
    // Only failures are worth a line in the build's output.
    qInstallMessageHandler([](QtMsgType type, const QMessageLogContext&, const QString& text) {
        if (type == QtCriticalMsg || type == QtFatalMsg)
            std::fprintf(stderr, "render_pictures: %s\n", qPrintable(text));
    });
    // No display is needed, and none is wanted on a build machine.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const QStringList args = QCoreApplication::arguments();
    if (args.size() < 4) {
        std::fprintf(stderr, "usage: render_pictures OUT_FOLDER SIZES PICTURE.svg...\n");
        return 2;
    }
    const QDir out(args[1]);
    if (!out.mkpath(QStringLiteral("."))) {
        std::fprintf(stderr, "render_pictures: cannot create %s\n", qPrintable(args[1]));
        return 1;
    }
    QList<int> sizes;
    for (const QString& text : args[2].split(u',', Qt::SkipEmptyParts)) {
        bool ok = false;
        const int size = text.toInt(&ok);
        if (!ok || size <= 0 || size > 1024) {
            std::fprintf(stderr, "render_pictures: bad size '%s'\n", qPrintable(text));
            return 2;
        }
        sizes.append(size);
    }
    for (qsizetype i = 3; i < args.size(); ++i) {
        const QFileInfo picture(args[i]);
        const QIcon icon(picture.absoluteFilePath());
        for (int size : sizes) {
            const QImage image = icon.pixmap(QSize(size, size), 1.0).toImage();
            const QString target =
                out.filePath(QStringLiteral("%1-%2.png").arg(picture.completeBaseName()).arg(size));
            if (image.isNull() || image.size() != QSize(size, size) || !image.save(target, "PNG")) {
                std::fprintf(stderr, "render_pictures: cannot render %s at %d px\n",
                             qPrintable(args[i]), size);
                return 1;
            }
        }
    }
    return 0;
}
