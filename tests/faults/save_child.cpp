// Saves one of the launcher's files for the fault tests, which kill it or starve it of disk space:
//
//     save_child <list|ini|engine> <folder/> <size> loop
//         prints "ready", then saves A, B, A, B ... and prints the number of each finished save
//         until it is killed;
//     save_child <list|ini|engine> <folder/> <size> once <A|B> [<file size limit in bytes>]
//         saves once, under the limit when one is given; exits 1 with the error on stderr when
//         the save fails;
//     save_child engine <folder/> <size> netdir <A|B> [<file size limit in bytes>]
//         only the launch's NET DIR change; exits 1 when the routine says it failed.

#include "SaveJob.h"

#include "core/Errors.h"

#include <QCoreApplication>
#include <QStringList>

#include <csignal>
#include <cstdio>
#include <string>

#include <sys/resource.h>
#include <unistd.h>

namespace {

// Straight to the pipe, unbuffered: a killed child must not take its last report with it.
void report(const std::string& line)
{
    const std::string text = line + '\n';
    [[maybe_unused]] const ssize_t ignored = ::write(STDOUT_FILENO, text.data(), text.size());
}

int usage()
{
    std::fputs("usage: save_child <list|ini|engine> <folder/> <size> loop\n"
               "       save_child <list|ini|engine> <folder/> <size> once <A|B> [limit]\n"
               "       save_child engine <folder/> <size> netdir <A|B> [limit]\n",
               stderr);
    return 2;
}

// Makes writing past limit bytes of any file fail with EFBIG, as a full disk does, instead of
// killing the process with SIGXFSZ.
bool limitFileSize(qint64 limit)
{
    std::signal(SIGXFSZ, SIG_IGN);
    rlimit value{};
    if (getrlimit(RLIMIT_FSIZE, &value) != 0)
        return false;
    value.rlim_cur = rlim_t(limit);
    return setrlimit(RLIMIT_FSIZE, &value) == 0;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() < 5)
        return usage();
    const auto kind = SaveJob::kindFromName(args[1]);
    bool sizeOk = false;
    const int size = args[3].toInt(&sizeOk);
    if (!kind || !sizeOk)
        return usage();

    try {
        const SaveJob job(*kind, args[2], size);
        if (args[4] == QStringLiteral("loop")) {
            report("ready");
            for (long saves = 1;; ++saves) {
                job.save(saves % 2 == 1 ? SaveJob::A : SaveJob::B);
                report(std::to_string(saves));
            }
        }
        const QString mode = args[4];
        if ((mode != QStringLiteral("once") && mode != QStringLiteral("netdir")) || args.size() < 6)
            return usage();
        const SaveJob::Variant variant = args[5] == QStringLiteral("B") ? SaveJob::B : SaveJob::A;
        if (args.size() > 6 && !limitFileSize(args[6].toLongLong())) {
            std::perror("setrlimit");
            return 2;
        }
        if (mode == QStringLiteral("netdir"))
            return *kind == SaveJob::Kind::Engine && job.setNetDir(variant) ? 0 : 1;
        try {
            job.save(variant);
        } catch (const Error& error) {
            std::fprintf(stderr, "%s\n", qPrintable(error.message()));
            return 1;
        }
        return 0;
    } catch (const Error& error) {
        std::fprintf(stderr, "save_child: %s\n", qPrintable(error.message()));
        return 3;
    }
}
