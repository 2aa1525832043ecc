// Time of a whole launch with the embedded engine: from the start of the sequence to the
// executable handed to the desktop. The closing timer is armed but never waited for.

#include "catalogue/VirtualTable.h"
#include "core/Shell.h"
#include "launch/EmbeddedEngine.h"
#include "launch/LaunchSequence.h"
#include "launch/LaunchView.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

// Shows nothing; notes a failure.
class SilentView final : public LaunchView
{
public:
    void setStatusText(const QString&) override {}
    void setProgressPosition(int) override {}
    void setProgressText(const QString&) override {}
    void showPlainMessage(const QString& text) override { failure = text; }
    void enableTimer1() override {}

    QString failure;
};

// Notes when the executable is handed over; starts nothing.
class TimingShell final : public Shell
{
public:
    explicit TimingShell(const QElapsedTimer& clock)
        : m_clock(clock)
    {}

    bool open(const QString&) override
    {
        handedOverNs = m_clock.nsecsElapsed();
        return true;
    }

    qint64 handedOverNs = -1;

private:
    const QElapsedTimer& m_clock;
};

double ms(qint64 ns)
{
    return double(ns) / 1e6;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QTemporaryDir dir;
    if (!dir.isValid()) {
        std::fprintf(stderr, "cannot create a temporary folder\n");
        return 1;
    }

    // The launch looks for its program before it changes anything; the shell only times it.
    const QString program = dir.filePath(QStringLiteral("prog.exe"));
    if (!QFile(program).open(QIODevice::WriteOnly)) {
        std::fprintf(stderr, "cannot create %s\n", qPrintable(program));
        return 1;
    }

    VirtualTable catalogue;
    catalogue.insert();
    catalogue.setField(Link::Denumire, QStringLiteral("Firma A"));
    catalogue.setField(Link::Versiunea, QStringLiteral("8.5"));
    catalogue.setField(Link::CaleBD, QStringLiteral("D:\\Firma"));
    catalogue.setField(Link::CALEEXE, program);
    catalogue.setField(Link::NETDIR, QStringLiteral("D:\\Net"));
    catalogue.post();

    EmbeddedEngine engine(dir.filePath(QStringLiteral("engine/engine.conf")));
    QElapsedTimer clock;
    SilentView view;
    TimingShell shell(clock);
    LaunchSequence launch(engine, shell, view);

    auto once = [&]() -> qint64 {
        shell.handedOverNs = -1;
        clock.start();
        launch.run(catalogue.currentLink());
        if (shell.handedOverNs < 0) {
            std::fprintf(stderr, "the launch failed: %s\n", qPrintable(view.failure));
            std::exit(1);
        }
        return shell.handedOverNs;
    };

    // The first launch also creates the engine's configuration file.
    const qint64 first = once();
    constexpr int Runs = 200;
    std::vector<qint64> times;
    times.reserve(Runs);
    for (int i = 0; i < Runs; ++i)
        times.push_back(once());
    std::sort(times.begin(), times.end());

    std::printf("whole launch, embedded engine, configuration file in %s\n",
                qPrintable(dir.path()));
    std::printf("  first launch (creates the file): %8.3f ms\n", ms(first));
    std::printf("  %d launches: min %8.3f ms   median %8.3f ms   p95 %8.3f ms   max %8.3f ms\n",
                Runs, ms(times.front()), ms(times[Runs / 2]), ms(times[Runs * 95 / 100]),
                ms(times.back()));
    std::printf("  (mostly the two flushes to disk: the saved configuration and NET DIR;\n"
                "   with TMPDIR on a memory file system only the engine's own work is left)\n");
    return 0;
}
