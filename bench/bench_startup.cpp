// Start-up time of the launcher beside a bare Qt window of the same size, from
// process start to the first map of the program's window, read from the X
// server itself (MapNotify on the root window), so the program under test runs
// unchanged. The two programs are started alternately so that a busy machine
// weighs on both alike; the medians and their ratio are printed.
//
// Run it on an X display without a window manager, e.g.
//     xvfb-run -a -s "-screen 0 1280x1024x24" build/bench/bench_startup [runs [launcher [peer]]]
//     xvfb-run -a -s "-screen 0 1280x1024x24" build/bench/bench_startup --links N [runs]
// where launcher is another build of the program to time in place of this one, and
// peer another build of the launcher to time in place of the bare window (to
// weigh a change: both run from folders of their own holding the same files).
// The launcher runs from a copy in a temporary folder holding a list of 50
// links; its version check is sent to a proxy on a closed local port, so the
// update server refuses at once. Without a session's XDG_RUNTIME_DIR, both
// programs get one of their own in /dev/shm, as a desktop session's is in memory.
// A program ending in .exe (Startora.exe, a bare window built for Windows) runs
// under Wine ($STARTORA_WINE, else wine) from a copy of its folder: see
// scripts/bench-windows.sh.
// With --links N the launcher's folder holds N links instead, and the peer is
// `sort -s -t';' -k2,2` of the same file (start to exit), both under the
// Romanian locale, which must be installed (locale -a).

#include <xcb/xcb.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace {
namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

struct Display
{
    xcb_connection_t* connection = nullptr;
    xcb_window_t root = 0;
};

bool openDisplay(Display& display)
{
    int screenNumber = 0;
    display.connection = xcb_connect(nullptr, &screenNumber);
    if (xcb_connection_has_error(display.connection)) {
        std::fprintf(stderr, "cannot connect to the display\n");
        return false;
    }
    xcb_screen_iterator_t it = xcb_setup_roots_iterator(xcb_get_setup(display.connection));
    for (int i = 0; i < screenNumber; ++i)
        xcb_screen_next(&it);
    display.root = it.data->root;
    const uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
    xcb_void_cookie_t cookie = xcb_change_window_attributes_checked(
        display.connection, display.root, XCB_CW_EVENT_MASK, &mask);
    if (xcb_generic_error_t* error = xcb_request_check(display.connection, cookie)) {
        std::fprintf(stderr, "cannot watch the display's root window (X error %d)\n",
                     error->error_code);
        std::free(error);
        return false;
    }
    return true;
}

void drainEvents(Display& display)
{
    while (xcb_generic_event_t* event = xcb_poll_for_event(display.connection))
        std::free(event);
}

// Waits for the first top-level window to be mapped; false after the time limit.
bool waitForMap(Display& display, Clock::time_point deadline)
{
    const int fd = xcb_get_file_descriptor(display.connection);
    for (;;) {
        while (xcb_generic_event_t* event = xcb_poll_for_event(display.connection)) {
            const bool mapped = (event->response_type & 0x7f) == XCB_MAP_NOTIFY;
            std::free(event);
            if (mapped)
                return true;
        }
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
        if (left.count() <= 0)
            return false;
        pollfd p{fd, POLLIN, 0};
        poll(&p, 1, int(left.count()));
    }
}

struct Start
{
    double ms = -1;    // from the start of the process to its window's first map
    double cpuMs = -1; // processor time the process used, up to a few ms after the map
};

// On a busy machine the wall-clock figure carries other programs' work; the
// processor time the program itself used does not, and is printed beside it.
Start timeOneStart(Display& display, const std::vector<std::string>& command)
{
    drainEvents(display);
    std::vector<char*> argv;
    for (const std::string& word : command)
        argv.push_back(const_cast<char*>(word.c_str()));
    argv.push_back(nullptr);
    const std::string& program = command.front();
    // A program without a window (sort) is timed to its end.
    const bool windowed = command.back() != "--no-window";
    if (!windowed)
        argv[argv.size() - 2] = nullptr;
    const Clock::time_point start = Clock::now();
    // The programs' own messages would only drown the figures.
    posix_spawn_file_actions_t quiet;
    posix_spawn_file_actions_init(&quiet);
    posix_spawn_file_actions_addopen(&quiet, 2, "/dev/null", O_WRONLY, 0);
    pid_t child = 0;
    const int spawned =
        windowed ? posix_spawn(&child, program.c_str(), &quiet, nullptr, argv.data(), environ)
                 : posix_spawnp(&child, program.c_str(), &quiet, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&quiet);
    if (spawned != 0)
        return {};
    int status = 0;
    rusage usage{};
    bool mapped = true;
    double ms = 0;
    if (windowed) {
        mapped = waitForMap(display, start + std::chrono::seconds(60));
        ms = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
        // Killed outright: a normal close would save the list file and the settings.
        kill(child, SIGKILL);
        wait4(child, &status, 0, &usage);
    } else {
        wait4(child, &status, 0, &usage);
        ms = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
        mapped = WIFEXITED(status) && WEXITSTATUS(status) == 0;
    }
    const auto toMs = [](const timeval& t) {
        return t.tv_sec * 1e3 + t.tv_usec / 1e3;
    };
    // Let the server finish tearing the window down before the next start.
    usleep(50 * 1000);
    drainEvents(display);
    if (!mapped)
        return {};
    return {ms, toMs(usage.ru_utime) + toMs(usage.ru_stime)};
}

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    const size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

void writeLinks(const fs::path& file, int count)
{
    std::ofstream out(file, std::ios::binary);
    for (int i = 0; i < count; ++i) {
        out << "Firma " << i << ';' << (i % 7) << '.' << (i % 10) << ";/srv/firma" << i
            << ";/opt/app/prog" << i << ";/srv/net" << i << ";\r\n";
    }
}
} // namespace

int main(int argc, char** argv)
{
    int links = 50;
    bool againstSort = false;
    if (argc > 2 && std::strcmp(argv[1], "--links") == 0) {
        links = std::max(1, std::atoi(argv[2]));
        againstSort = true;
        argv[2] = argv[0];
        argv += 2;
        argc -= 2;
        // The launcher and sort order the labels alike: both in Romanian.
        setenv("LC_ALL", "ro_RO.UTF-8", 1);
    }
    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 15;
    if (!std::getenv("DISPLAY")) {
        std::fprintf(stderr,
                     "needs an X display without a window manager, e.g.\n"
                     "    xvfb-run -a -s \"-screen 0 1280x1024x24\" %s\n",
                     argv[0]);
        return 2;
    }
    Display display;
    if (!openDisplay(display))
        return 1;

    // The launcher keeps its files beside itself: it runs from a folder of its own.
    char folderTemplate[] = "/tmp/bench_startup.XXXXXX";
    if (!mkdtemp(folderTemplate)) {
        std::perror("mkdtemp");
        return 1;
    }
    const fs::path folder(folderTemplate);
    // A Windows program runs under Wine from a copy of its whole folder (its DLLs beside it).
    const char* wine = std::getenv("STARTORA_WINE") ? std::getenv("STARTORA_WINE") : "wine";
    const auto install = [&folder, links, wine](const fs::path& program, const char* name) {
        const fs::path home = folder / name;
        const bool windows = program.extension() == ".exe";
        if (windows) {
            fs::copy(program.parent_path(), home, fs::copy_options::recursive);
        } else {
            fs::create_directory(home);
            fs::copy_file(program, home / "Startora");
        }
        writeLinks(home / "setup.dat", links);
        std::ofstream(home / "config.ini") << "[BRNV]\r\nSkin=Blue\r\n";
        if (windows)
            return std::vector<std::string>{wine, (home / program.filename()).string()};
        return std::vector<std::string>{(home / "Startora").string()};
    };
    const std::vector<std::string> launcher =
        install(argc > 2 ? argv[2] : STARTORA_PROGRAM, "launcher");
    const fs::path peerProgram = argc > 3 ? argv[3] : BARE_PROGRAM;
    const bool peerIsBare = peerProgram.filename().string().find("bare") != std::string::npos;
    const std::vector<std::string> peer =
        argc > 3 ? install(peerProgram, "peer") : std::vector<std::string>{BARE_PROGRAM};
    const std::string listFile = (folder / "launcher" / "setup.dat").string();
    const std::string sorted = (folder / "sorted.txt").string();
    const std::vector<std::string> commands[2] = {
        againstSort ? std::vector<std::string>{"sort", "-s", "-t;", "-k2,2", listFile, "-o", sorted,
                                               "--no-window"}
                    : peer,
        launcher};
    // A desktop session gives each program a runtime folder in memory (XDG_RUNTIME_DIR, a tmpfs
    // under /run/user), where the launcher keeps its single-instance lock. A bare virtual display
    // has none, and Qt falls back to a folder in /tmp, on disk here, where writing the lock waits
    // for the disk at every start. The programs get a folder in /dev/shm instead, as in a session.
    std::string runtimeFolder;
    if (!std::getenv("XDG_RUNTIME_DIR")) {
        char runtimeTemplate[] = "/dev/shm/bench_startup_runtime.XXXXXX";
        if (mkdtemp(runtimeTemplate)) {
            runtimeFolder = runtimeTemplate;
            setenv("XDG_RUNTIME_DIR", runtimeTemplate, 1);
        }
    }
    const auto removeFolders = [&folder, &runtimeFolder] {
        fs::remove_all(folder);
        if (!runtimeFolder.empty())
            fs::remove_all(runtimeFolder);
    };
    // Every https request goes to a proxy that is not there: refused at once.
    setenv("https_proxy", "http://127.0.0.1:9", 1);
    setenv("HTTPS_PROXY", "http://127.0.0.1:9", 1);

    const char* names[2] = {againstSort ? "sort" : peerIsBare ? "bare window" : "peer", "launcher"};
    std::vector<double> times[2];
    std::vector<double> cpuTimes[2];
    // One unmeasured start of each fills the page cache and the font cache.
    for (const auto& command : commands)
        timeOneStart(display, command);
    for (int i = 0; i < runs; ++i) {
        for (int p = 0; p < 2; ++p) {
            const Start start = timeOneStart(display, commands[p]);
            if (start.ms < 0) {
                std::fprintf(stderr, "%s: failed, or no window within 60 s\n", names[p]);
                removeFolders();
                return 1;
            }
            times[p].push_back(start.ms);
            cpuTimes[p].push_back(start.cpuMs);
        }
    }
    removeFolders();

    std::printf("start to first map (sort: to its end), %d links, %d alternating runs each\n",
                links, runs);
    const char* sessionFolder = std::getenv("XDG_RUNTIME_DIR");
    std::printf("runtime folder: %s\n",
                !runtimeFolder.empty() ? "one of its own in /dev/shm, as a session's"
                : sessionFolder        ? sessionFolder
                                       : "none (Qt's fallback in /tmp)");
    for (int p = 0; p < 2; ++p) {
        const auto [low, high] = std::minmax_element(times[p].begin(), times[p].end());
        std::printf("%-12s median %6.1f ms   (min %6.1f, max %6.1f)   processor %6.1f ms\n",
                    names[p], median(times[p]), *low, *high, median(cpuTimes[p]));
    }
    std::printf("ratio        %.2fx the %s   (processor time %.2fx)\n",
                median(times[1]) / median(times[0]), names[0],
                median(cpuTimes[1]) / median(cpuTimes[0]));
    return 0;
}
