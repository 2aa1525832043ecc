// Saves pictures of the sample ribbon in every palette and state, for a person to look at:
//   xvfb-run -a ./ribbon_shot <folder>
// or shows one palette's window for a few seconds, for a screen grab of the whole display:
//   ./ribbon_shot --show Black
#include "SampleRibbon.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QThread>
#include <QTimer>
#include <QToolTip>

namespace {

void settle()
{
    for (int i = 0; i < 10; ++i) {
        QCoreApplication::processEvents();
        QThread::msleep(20);
    }
}

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    if (argc > 2 && QByteArray(argv[1]) == "--show") {
        SampleRibbon::Window w;
        const SampleRibbon::Commands c = SampleRibbon::build(w.ribbon);
        w.ribbon->setColors(Schemes::forStoredValue(QString::fromLocal8Bit(argv[2])).ribbon);
        w.ribbon->setSupportNonClientDrawing(true);
        w.ribbon->addToQuickAccessToolbar(c.add);
        w.host.move(20, 20);
        w.host.show();
        QTimer::singleShot(4000, &app, &QCoreApplication::quit);
        return app.exec();
    }
    const QDir out(argc > 1 ? QString::fromLocal8Bit(argv[1]) : QDir::currentPath());

    for (const Scheme& row : Schemes::all()) {
        const QString& scheme = row.name;
        SampleRibbon::Window w;
        const SampleRibbon::Commands c = SampleRibbon::build(w.ribbon);
        w.ribbon->setColors(row.ribbon);
        w.ribbon->setSupportNonClientDrawing(true);
        w.ribbon->addToQuickAccessToolbar(c.add);
        w.ribbon->addToQuickAccessToolbar(c.about);
        w.host.move(20, 20);
        w.host.show();
        settle();
        w.host.grab().save(out.filePath(scheme + QStringLiteral("-home.png")));

        w.ribbon->setCurrentTab(1);
        settle();
        w.host.grab().save(out.filePath(scheme + QStringLiteral("-appearance.png")));

        // Narrower and narrower, so the groups shrink step by step.
        for (const int tab : {0, 1, 2}) {
            w.ribbon->setCurrentTab(tab);
            for (const int width : {560, 440, 330, 250, 180}) {
                w.host.resize(width, 417);
                settle();
                w.ribbon->grab().save(out.filePath(
                    QStringLiteral("%1-tab%2-%3.png").arg(scheme).arg(tab).arg(width)));
            }
        }
        w.host.resize(711, 417);

        w.ribbon->setCurrentTab(0);
        w.ribbon->setSupportNonClientDrawing(false);
        w.ribbon->setQuickAccessToolbarPosition(QuickAccessToolbarPosition::BelowRibbon);
        settle();
        w.host.grab().save(out.filePath(scheme + QStringLiteral("-plain-below.png")));

        w.ribbon->setQuickAccessToolbarPosition(QuickAccessToolbarPosition::AboveRibbon);
        w.ribbon->showKeyTips();
        settle();
        w.host.grab().save(out.filePath(scheme + QStringLiteral("-keytips.png")));
        w.ribbon->hideKeyTips();

        w.ribbon->setSupportNonClientDrawing(true);
        settle();
        c.add->setScreenTip({QStringLiteral("Edit entries"),
                             QStringLiteral("Adds a new entry to the list, or changes the one "
                                            "that is selected."),
                             QStringLiteral("Press F1 for more help.")});
        QWidget* addButton = w.ribbon->buttonFor(c.add);
        QToolTip::showText(addButton->mapToGlobal(QPoint(10, addButton->height())),
                           c.add->toolTipText(), addButton);
        settle();
        for (QWidget* top : QApplication::topLevelWidgets()) {
            if (top->inherits("QTipLabel") && top->isVisible())
                top->grab().save(out.filePath(scheme + QStringLiteral("-screentip.png")));
        }
        QToolTip::hideText();
        w.ribbon->showApplicationMenu();
        settle();
        w.ribbon->applicationMenu()->grab().save(
            out.filePath(scheme + QStringLiteral("-menu.png")));
        w.ribbon->applicationMenu()->hide();
    }
    return 0;
}
