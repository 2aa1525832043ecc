// The folder chooser: where it opens, and that the folder it opens on stays in sight while the
// tree fills in around it.
#include "ui/FolderDialog.h"

#include <QDir>
#include <QFileSystemModel>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTreeView>
#include <QtTest>

class TestFolderDialog : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void opensAtHomeWithoutAFolder_data();
    void opensAtHomeWithoutAFolder();
    void showsTheFolderItOpensOn();
};

void TestFolderDialog::opensAtHomeWithoutAFolder_data()
{
    QTest::addColumn<QString>("start");
    QTest::newRow("empty") << QString();
    QTest::newRow("no such folder") << QStringLiteral("/no/such/folder");
}

void TestFolderDialog::opensAtHomeWithoutAFolder()
{
    QFETCH(QString, start);
    FolderDialog dialog(QStringLiteral("Select folder"), start);
    QCOMPARE(QDir(dialog.selectedFolder()), QDir(QDir::homePath()));
}

void TestFolderDialog::showsTheFolderItOpensOn()
{
    // Many folders beside the chosen one, most of them sorting before it.
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    constexpr int Count = 300;
    constexpr int Chosen = 250;
    for (int i = 0; i < Count; ++i)
        QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("f%1").arg(i, 3, 10, QLatin1Char('0'))));
    const QString chosen = dir.filePath(QStringLiteral("f%1").arg(Chosen));

    FolderDialog dialog(QStringLiteral("Select folder"), chosen);
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    QTreeView* tree = dialog.tree();
    const QPersistentModelIndex current = tree->currentIndex();
    QCOMPARE(dialog.model()->filePath(current), QDir(chosen).absolutePath());

    // Once every folder beside it is listed and sorted, it is shown whole.
    QTRY_VERIFY(dialog.model()->rowCount(current.parent()) == Count && current.row() == Chosen &&
                tree->viewport()->rect().contains(tree->visualRect(current)));
    QVERIFY(tree->verticalScrollBar()->value() > 0);
}

QTEST_MAIN(TestFolderDialog)
#include "tst_folderdialog.moc"
