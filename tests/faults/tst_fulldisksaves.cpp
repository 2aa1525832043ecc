#include "FaultHelpers.h"
#include "SaveJob.h"

#include <QDir>
#include <QFileInfo>
#include <QList>
#include <QProcess>
#include <QTest>

#include <algorithm>

Q_DECLARE_METATYPE(SaveJob::Kind)

namespace {

// How much the child may write to any one file, measured against what the save writes first.
enum class Limit
{
    Nothing,
    Half,
    AllButOne,
    Enough, // exactly the largest file the save writes
};

// Qt buffers up to 16 KiB before writing: a small file fails only when the buffer is written out
// at commit, a large one already while it is written.
struct Size
{
    const char* name;
    int list;
    int ini;
    int engine;
};
constexpr Size Small{"small", 10, 5, 0};
constexpr Size Large{"large", 1000, 500, 300};

int sizeFor(SaveJob::Kind kind, const Size& size)
{
    switch (kind) {
    case SaveJob::Kind::List:
        return size.list;
    case SaveJob::Kind::Ini:
        return size.ini;
    case SaveJob::Kind::Engine:
        return size.engine;
    }
    return 0;
}

} // namespace

Q_DECLARE_METATYPE(Limit)

// Saves in a child whose files may not grow past a limit, as on a full disk.
class TestFullDiskSaves : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void fullDiskKeepsOldFile_data();
    void fullDiskKeepsOldFile();
};

void TestFullDiskSaves::initTestCase()
{
    QVERIFY2(QFileInfo(saveChildProgram()).isExecutable(), qPrintable(saveChildProgram()));
}

void TestFullDiskSaves::fullDiskKeepsOldFile_data()
{
    QTest::addColumn<SaveJob::Kind>("kind");
    QTest::addColumn<QString>("mode"); // "once" saves A then B; "netdir" changes only NET DIR
    QTest::addColumn<int>("size");
    QTest::addColumn<Limit>("limit");

    const QList<std::pair<const char*, Limit>> limits{{"no room", Limit::Nothing},
                                                      {"half", Limit::Half},
                                                      {"all but a byte", Limit::AllButOne},
                                                      {"just enough", Limit::Enough}};
    for (SaveJob::Kind kind : {SaveJob::Kind::List, SaveJob::Kind::Ini, SaveJob::Kind::Engine}) {
        for (const Size& size : {Small, Large}) {
            for (const auto& [limitName, limit] : limits) {
                QTest::addRow("%s, %s, %s", qPrintable(SaveJob::kindName(kind)), size.name,
                              limitName)
                    << kind << QStringLiteral("once") << sizeFor(kind, size) << limit;
            }
        }
    }
    // The NET DIR change writes the same file on its own and reports no failure.
    for (const Size& size : {Small, Large}) {
        for (const auto& [limitName, limit] : limits) {
            QTest::addRow("NET DIR, %s, %s", size.name, limitName)
                << SaveJob::Kind::Engine << QStringLiteral("netdir")
                << sizeFor(SaveJob::Kind::Engine, size) << limit;
        }
    }
}

void TestFullDiskSaves::fullDiskKeepsOldFile()
{
    QFETCH(SaveJob::Kind, kind);
    QFETCH(QString, mode);
    QFETCH(int, size);
    QFETCH(Limit, limit);
    const bool netDirOnly = mode == QStringLiteral("netdir");

    // What the save writes when there is room, from the same steps run here.
    QList<QByteArray> writes;
    {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const SaveJob model(kind, programFolder(dir), size);
        model.seed();
        model.save(SaveJob::A);
        const auto record = [&] {
            writes.append(fileState(model.filePath()).value_or(""));
        };
        if (netDirOnly) {
            QVERIFY(model.setNetDir(SaveJob::B));
            record();
        } else {
            model.save(SaveJob::B, record);
        }
    }
    const qint64 first = writes.constFirst().size();
    qint64 largest = 0;
    for (const QByteArray& written : std::as_const(writes))
        largest = std::max(largest, written.size());
    const qint64 bytes = limit == Limit::Nothing     ? 0
                         : limit == Limit::Half      ? first / 2
                         : limit == Limit::AllButOne ? first - 1
                                                     : largest;

    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const SaveJob job(kind, programFolder(dir), size);
    job.seed();
    job.save(SaveJob::A);
    const std::optional<QByteArray> old = fileState(job.filePath());
    QVERIFY(old);
    const QString fileName = QFileInfo(job.filePath()).fileName();

    QProcess child;
    child.start(saveChildProgram(),
                {SaveJob::kindName(kind), programFolder(dir), QString::number(size), mode,
                 QStringLiteral("B"), QString::number(bytes)});
    QVERIFY2(child.waitForFinished(60000), qPrintable(child.errorString()));
    const QString errors = QString::fromLocal8Bit(child.readAllStandardError());
    QCOMPARE(child.exitStatus(), QProcess::NormalExit);

    const std::optional<QByteArray> now = fileState(job.filePath());
    if (limit == Limit::Enough) {
        QVERIFY2(child.exitCode() == 0, qPrintable(errors));
        QCOMPARE(describeState(now), describeState(writes.constLast()));
        QVERIFY(now == writes.constLast());
    } else {
        if (netDirOnly) {
            QVERIFY2(child.exitCode() == 0, qPrintable(errors));
        } else {
            QVERIFY2(child.exitCode() == 1, qPrintable(errors));
            QVERIFY2(errors.contains(fileName), qPrintable(errors));
        }
        QCOMPARE(describeState(now), describeState(old));
        QVERIFY(now == old);
    }
    // Nothing half-written is left beside it.
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{fileName});
}

QTEST_GUILESS_MAIN(TestFullDiskSaves)
#include "tst_fulldisksaves.moc"
