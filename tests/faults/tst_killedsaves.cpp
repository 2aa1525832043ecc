#include "FaultHelpers.h"
#include "SaveJob.h"

#include "catalogue/ListFile.h"
#include "core/Errors.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QList>
#include <QProcess>
#include <QRandomGenerator>
#include <QTest>
#include <QThread>

#include <algorithm>
#include <map>
#include <optional>

Q_DECLARE_METATYPE(SaveJob::Kind)

namespace {

constexpr int KillsPerKind = 200;
// A sanitizer's build starts the child several times slower; it stops at this budget instead,
// but not before MinimumKills.
constexpr qint64 TimeBudgetPerKindMs = 15000;
constexpr int MinimumKills = 50;
// How long after the child starts saving it is killed: from inside the first save to well
// into the loop.
constexpr int ShortestDelayUs = 1000;
constexpr int LongestDelayUs = 40000;

using State = std::optional<QByteArray>;

// Every whole file the child's loop can leave, found by running the same saves here from the
// same starting file and looking at the file after each write.
class StateModel
{
public:
    // Saves 1 to 4 are run. Once save 4 writes what save 2 did, it leaves the file save 2 left,
    // so every later save repeats the one two before it.
    static constexpr int ModelledSaves = 4;

    void build(SaveJob::Kind kind, int size, const State& start)
    {
        m_start = start;
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const SaveJob job(kind, programFolder(dir), size);
        if (start) {
            QFile file(job.filePath());
            QVERIFY(file.open(QIODevice::WriteOnly));
            QCOMPARE(file.write(*start), start->size());
        }
        for (int save = 1; save <= ModelledSaves; ++save) {
            QList<State>& writes = m_writes[save];
            job.save(save % 2 == 1 ? SaveJob::A : SaveJob::B,
                     [&] { writes.append(fileState(job.filePath())); });
            QVERIFY(!writes.isEmpty() && writes.constLast().has_value());
        }
        QCOMPARE(m_writes[4], m_writes[2]);
    }

    // After `finished` saves reported done: the file the last of them left, or any that the
    // next one has written so far (it may be killed before it reports).
    QList<State> allowed(long finished) const
    {
        QList<State> states{finished == 0 ? m_start : writes(finished).constLast()};
        states += writes(finished + 1);
        return states;
    }

    // The size of the file a whole save of A (save 1) or B (save 2) leaves.
    qsizetype sizeAfter(long save) const { return writes(save).constLast().value_or("").size(); }

private:
    const QList<State>& writes(long save) const
    {
        return m_writes[save <= ModelledSaves ? save : (save % 2 == 1 ? 3 : 4)];
    }

    State m_start;
    QList<State> m_writes[ModelledSaves + 1];
};

// The number of saves the child reported finished.
long finishedSaves(const QByteArray& output)
{
    long finished = 0;
    for (const QByteArray& line : output.split('\n')) {
        bool ok = false;
        const long number = line.toLong(&ok);
        if (ok)
            finished = std::max(finished, number);
    }
    return finished;
}

} // namespace

// Kills a child in the middle of saving, many times over, and looks at what it left.
class TestKilledSaves : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void killedSaveLeavesWholeFile_data();
    void killedSaveLeavesWholeFile();

private:
    QRandomGenerator m_random;
};

void TestKilledSaves::initTestCase()
{
    QVERIFY2(QFileInfo(saveChildProgram()).isExecutable(), qPrintable(saveChildProgram()));
    // The moments are random; a failure is repeated with the seed it prints.
    bool given = false;
    quint32 seed = qEnvironmentVariable("STARTORA_FAULT_SEED").toUInt(&given);
    if (!given)
        seed = QRandomGenerator::system()->generate();
    m_random.seed(seed);
    qInfo("random seed %u (STARTORA_FAULT_SEED=%u repeats this run)", seed, seed);
}

void TestKilledSaves::killedSaveLeavesWholeFile_data()
{
    QTest::addColumn<SaveJob::Kind>("kind");
    QTest::addColumn<int>("size");

    // Each large enough that a save takes a while: A is about 315 KB, 18 KB and 27 KB.
    QTest::newRow("Setup.dat") << SaveJob::Kind::List << 3000;
    QTest::newRow("config.ini") << SaveJob::Kind::Ini << 300;
    QTest::newRow("engine configuration") << SaveJob::Kind::Engine << 300;
}

void TestKilledSaves::killedSaveLeavesWholeFile()
{
    QFETCH(SaveJob::Kind, kind);
    QFETCH(int, size);

    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const SaveJob job(kind, programFolder(dir), size);
    job.seed();
    // Each child starts from what the last one left, and the engine's first write depends on
    // it; there are only a few such files, each modelled once.
    std::map<State, StateModel> models;
    // The start looks for the list under this spelling, accepting any case.
    const QString listAsRead = programFolder(dir) + QStringLiteral("setup.dat");

    int kills = 0;
    int partial = 0;
    int beforeFirstSave = 0;
    long mostSaves = 0;
    QElapsedTimer clock;
    clock.start();
    while (kills < KillsPerKind &&
           (kills < MinimumKills || clock.elapsed() < TimeBudgetPerKindMs)) {
        const State start = fileState(job.filePath());
        if (!models.contains(start)) {
            try {
                models[start].build(kind, size, start);
            } catch (const Error& error) {
                QFAIL(qPrintable("cannot save over the file the last child left: " +
                                 error.message()));
            }
            if (QTest::currentTestFailed())
                return;
        }

        QProcess child;
        child.start(saveChildProgram(), {SaveJob::kindName(kind), programFolder(dir),
                                         QString::number(size), QStringLiteral("loop")});
        QVERIFY2(child.waitForStarted(), qPrintable(child.errorString()));
        while (!child.canReadLine()) {
            QVERIFY2(child.waitForReadyRead(30000),
                     qPrintable("the child did not start saving: " + child.readAllStandardError()));
        }
        QCOMPARE(child.readLine(), QByteArray("ready\n"));

        QThread::usleep(m_random.bounded(ShortestDelayUs, LongestDelayUs));
        child.kill();
        QVERIFY(child.waitForFinished(30000));
        QVERIFY2(child.exitStatus() == QProcess::CrashExit,
                 qPrintable("the child stopped on its own: " + child.readAllStandardError()));
        ++kills;

        const long finished = finishedSaves(child.readAllStandardOutput());
        mostSaves = std::max(mostSaves, finished);
        if (finished == 0)
            ++beforeFirstSave;
        const State state = fileState(job.filePath());
        if (!models[start].allowed(finished).contains(state)) {
            ++partial;
            qWarning("kill %d, after %ld saves: %s is not a file the saves write whole (%s)", kills,
                     finished, qPrintable(QFileInfo(job.filePath()).fileName()),
                     qPrintable(describeState(state)));
            // The next child starts from a whole file again, so that each kill counts once.
            job.seed();
        }
        if (kind == SaveJob::Kind::List) {
            // A copy left under another spelling of the name would be read in its place.
            const QString found = findListFile(listAsRead);
            QVERIFY2(found == job.filePath() || !QFileInfo::exists(found), qPrintable(found));
        }
    }

    // Killed between writing its copy and putting it in place, Qt leaves the whole copy under a
    // name of its own, which nothing reads.
    QStringList leftOver = QDir(dir.path()).entryList(QDir::Files | QDir::Hidden);
    leftOver.removeAll(QFileInfo(job.filePath()).fileName());
    const StateModel& model = models.begin()->second;
    qInfo("%s (A %lld bytes, B %lld bytes): %d kills, %d partial files; %d kills before the first "
          "save finished, up to %ld saves before a kill; %lld temporary copies left",
          QTest::currentDataTag(), qlonglong(model.sizeAfter(1)), qlonglong(model.sizeAfter(2)),
          kills, partial, beforeFirstSave, mostSaves, qlonglong(leftOver.size()));
    QCOMPARE(partial, 0);
}

QTEST_GUILESS_MAIN(TestKilledSaves)
#include "tst_killedsaves.moc"
