#include "MainFixture.h"

#include "ui/FolderDialog.h"
#include "ui/TAddMod_form.h"
#include "ui/Tdetalii_form.h"
#include "ui/LaunchProgressBar.h"
#include "ui/TAboutBox.h"

#include "RibbonCommand.h"

#include <QDialogButtonBox>
#include <QFileSystemModel>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QTreeView>
#include <QtTest>

namespace {

const QByteArray OneLink = "A;1;/db;/exe;/net;\r\n";

// The colour of the window's ground, away from its controls.
QColor groundOf(QWidget* window)
{
    return window->grab().toImage().pixelColor(3, window->height() - 3);
}

QWidget* windowNamed(const QString& name)
{
    if (name == QLatin1String("AboutBox"))
        return AboutBox;
    if (name == QLatin1String("AddMod_form"))
        return AddMod_form;
    return detalii_form;
}

} // namespace

class TestWindowLook : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // A dialog keeps the colour it opened with when the scheme changes while it is open; it
    // takes the new scheme's colour at its next opening.
    void dialogKeepsItsColourAcrossASchemeChange_data()
    {
        QTest::addColumn<QString>("window");
        QTest::addColumn<QString>("opener");
        QTest::newRow("About") << "AboutBox"
                               << "dxBarButton1";
        QTest::newRow("link editor") << "AddMod_form"
                                     << "dxBarButtonFind";
        QTest::newRow("details") << "detalii_form"
                                 << "dxBarButton9";
    }
    void dialogKeepsItsColourAcrossASchemeChange()
    {
        QFETCH(QString, window);
        QFETCH(QString, opener);
        MainFixture f;
        f.writeFile(QStringLiteral("Setup.dat"), OneLink);
        f.start();
        Main_Form->show();
        QVERIFY(QTest::qWaitForWindowExposed(Main_Form));
        Main_Form->findChild<RibbonCommand*>(opener)->trigger();
        QWidget* dialog = windowNamed(window);
        QVERIFY(QTest::qWaitForWindowExposed(dialog));
        QCOMPARE(groundOf(dialog), QColor(164, 195, 235));

        // The main window is disabled under the editor and the details window; the scheme
        // changes in code, as it could from another window.
        Main_Form->dxBarLargeButtonBlackScheme->trigger();
        QCOMPARE(groundOf(dialog), QColor(164, 195, 235));

        dialog->close();
        Main_Form->findChild<RibbonCommand*>(opener)->trigger();
        QCOMPARE(groundOf(dialog), QColor(105, 105, 105));
        dialog->close();
    }
    // The About box's "Close" carries the Exit command's picture.
    void aboutCloseShowsExitsPicture()
    {
        MainFixture f;
        f.start();
        const QImage close = AboutBox->spSkinButton2->icon().pixmap(16, 16).toImage();
        const QImage exit = Main_Form->dxBarButtonExit->icon().pixmap(16, 16).toImage();
        QVERIFY(!exit.isNull());
        QCOMPARE(close, exit);
    }

    // Each "..." button of the link editor looks different while it has the keyboard focus, in
    // every skin.
    void chooserButtonsShowFocus_data()
    {
        QTest::addColumn<int>("skin");
        QTest::addColumn<QString>("chooser");
        for (int skin = 0; skin < 3; ++skin)
            for (const char* chooser :
                 {"spSkinFileEdit1", "spSkinDirectoryEdit1", "spSkinDirectoryEdit2"})
                QTest::addRow("skin %d %s", skin, chooser) << skin << QString::fromLatin1(chooser);
    }
    void chooserButtonsShowFocus()
    {
        QFETCH(int, skin);
        QFETCH(QString, chooser);
        MainFixture f;
        f.start();
        Main_Form->show();
        Skins::instance().setSkinIndex(skin);
        Main_Form->dxBarButtonFind->trigger();
        QVERIFY(QTest::qWaitForWindowExposed(AddMod_form));
        QApplication::setActiveWindow(AddMod_form);
        QToolButton* button = AddMod_form->findChild<PathChooser*>(chooser)->button();
        AddMod_form->spSkinEdit2->setFocus();
        QVERIFY(!button->hasFocus());
        const QImage plain = button->grab().toImage();
        button->setFocus(Qt::TabFocusReason);
        QVERIFY(button->hasFocus());
        QVERIFY(button->grab().toImage() != plain);
        AddMod_form->close();
    }

    // The folder chooser opens a tree of folders, files left out, on the field's folder, and
    // its Ok puts the chosen folder into the field.
    void folderChooserIsAFolderTree()
    {
#ifdef Q_OS_WIN
        QSKIP("Windows shows its own folder chooser; the folder tree is the other systems' one");
#endif
        QTemporaryDir root;
        QVERIFY(QDir(root.path()).mkpath(QStringLiteral("data/inner")));
        QVERIFY(QDir(root.path()).mkpath(QStringLiteral("second")));
        QFile file(root.path() + QStringLiteral("/data/readme.txt"));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.close();
        const QString start = root.path() + QStringLiteral("/data");

        PathChooser chooser(PathChooser::Kind::Folder);
        chooser.setText(start);
        PathChooser::setAnswerer({});
        QStringList shown;
        QString title;
        bool onStart = false;
        QTimer::singleShot(0, [&] {
            auto* dialog = qobject_cast<FolderDialog*>(QApplication::activeModalWidget());
            QVERIFY(dialog);
            title = dialog->windowTitle();
            QTreeView* tree = dialog->tree();
            onStart = dialog->selectedFolder() == QDir(start).absolutePath();
            const QModelIndex folder = tree->currentIndex();
            QTRY_COMPARE(dialog->model()->rowCount(folder), 1);
            for (int row = 0; row < dialog->model()->rowCount(folder); ++row)
                shown << dialog->model()->index(row, 0, folder).data().toString();
            QVERIFY(tree->isExpanded(folder));
            // Down to the one sub-folder, then Ok.
            tree->setCurrentIndex(dialog->model()->index(0, 0, folder));
            dialog->buttons()->button(QDialogButtonBox::Ok)->click();
        });
        chooser.choose();
        QCOMPARE(title, QStringLiteral("Select folder"));
        QVERIFY(onStart);
        QCOMPARE(shown, QStringList{QStringLiteral("inner")});
        QCOMPARE(QDir::fromNativeSeparators(chooser.text()),
                 QDir(start).absoluteFilePath(QStringLiteral("inner")));

        // Cancel leaves the field as it was.
        const QString before = chooser.text();
        QTimer::singleShot(0, [] {
            auto* dialog = qobject_cast<FolderDialog*>(QApplication::activeModalWidget());
            QVERIFY(dialog);
            dialog->buttons()->button(QDialogButtonBox::Cancel)->click();
        });
        chooser.choose();
        QCOMPARE(chooser.text(), before);
    }

    // The message box's buttons take the skin's button height, also below the 25-pixel default,
    // and the default when no skin is in force.
    void messageBoxButtonsTakeTheSkinsHeight_data()
    {
        QTest::addColumn<int>("skin");
        QTest::addColumn<int>("height");
        QTest::newRow("no skin") << -1 << 25;
        QTest::newRow("Blue") << 0 << 21;
        QTest::newRow("Black") << 1 << 21;
        QTest::newRow("Silver") << 2 << 23;
    }
    void messageBoxButtonsTakeTheSkinsHeight()
    {
        QFETCH(int, skin);
        QFETCH(int, height);
        Skins::instance().reset();
        if (skin >= 0)
            Skins::instance().setSkinIndex(skin);
        SkinMessageBox box(QStringLiteral("Esti sigur ca doresti sa stergi ?"),
                           SkinMessageBox::Kind::Confirmation, SkinMessageBox::Buttons::YesNo);
        for (QPushButton* button : box.buttonList()) {
            QCOMPARE(button->height(), height);
            QCOMPARE(button->geometry().bottom() + 1, box.height() - 10);
        }
        QCOMPARE(box.height(), height + box.textLabel()->height() + 50);
        Skins::instance().reset();
    }

    // The progress bar is the animated kind: while it shows progress a band sweeps along it;
    // empty or hidden, it rests.
    void progressBarAnimates()
    {
        QWidget holder;
        holder.resize(520, 40);
        auto* bar = new LaunchProgressBar(&holder);
        bar->setGeometry(10, 10, 495, 19);
        holder.show();
        QVERIFY(QTest::qWaitForWindowExposed(&holder));
        QVERIFY(!bar->isAnimating());

        bar->setPosition(70);
        QVERIFY(bar->isAnimating());
        const QImage first = bar->grab().toImage();
        QTRY_VERIFY(bar->grab().toImage() != first);

        // The band stays on the filled part: the empty part never changes.
        const int filledEnd = bar->width() * 70 / 100;
        const QRect empty(filledEnd + 3, 0, bar->width() - filledEnd - 3, bar->height());
        for (int i = 0; i < 5; ++i) {
            const QImage now = bar->grab().toImage();
            QTRY_VERIFY(bar->grab().toImage() != now);
            QCOMPARE(bar->grab().toImage().copy(empty), first.copy(empty));
        }

        bar->hide();
        QVERIFY(!bar->isAnimating());
        bar->show();
        QVERIFY(bar->isAnimating());
        bar->setPosition(0);
        QVERIFY(!bar->isAnimating());
    }
};

QTEST_MAIN(TestWindowLook)
#include "tst_windowlook.moc"
