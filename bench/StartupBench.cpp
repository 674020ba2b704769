// Start to the painted main frame on a real X display, measured from outside:
// a private Xvfb runs, and pair by pair in alternating order the program
// itself (bin/dorvex, unchanged) and a plain Qt program showing an empty main
// window are started on it with the xcb platform. Each is timed from just
// before its start until its first top-level window is mapped and drawn into,
// as the X server reports it (see X11PaintWatch), and then ended. The first,
// cold start of each is one of the pairs; the ratio is the median of the
// pairs' ratios.
//
// The program runs from a copy of its folder (hard links where the file
// system allows) with a home and XDG folders of its own in a temporary
// folder, so it finds no settings of anyone's and writes none where a user
// would look; a first start in such a folder asks nothing before its frame
// is painted (the Connect dialog comes after the paint).
#include "BenchRegistry.h"
#include "ChildRun.h"
#include "PairedRuns.h"
#include "X11PaintWatch.h"
#include "XvfbServer.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

extern char** environ;

namespace {

constexpr const char* kName = "startup";

// A hard link of from at to, or a copy where linking is not possible.
bool linkOrCopy(const QString& from, const QString& to) {
    if (::link(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) == 0)
        return true;
    return QFile::copy(from, to) && QFile::setPermissions(to, QFile(from).permissions());
}

// The program's folder as a user has it: the executable, its driver
// modules and its help, without the settings the build folder may hold.
bool copyProgramFolder(const QString& bin, const QString& target) {
    if (!QDir().mkpath(target))
        return false;
    QStringList files{QStringLiteral("dorvex")};
    files += QDir(bin).entryList({QStringLiteral("libdorvex_*.so")}, QDir::Files);
    for (const QString& f : files) {
        if (!linkOrCopy(bin + u'/' + f, target + u'/' + f))
            return false;
    }
    const QString help = bin + QStringLiteral("/Dorvex.help");
    QDirIterator it(help, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString from = it.next();
        const QString to =
            target + QStringLiteral("/Dorvex.help/") + QDir(help).relativeFilePath(from);
        if (!QDir().mkpath(QFileInfo(to).absolutePath()) || !linkOrCopy(from, to))
            return false;
    }
    return true;
}

// The environment the programs start with: this one, with the display, the
// platform, the home and the XDG folders replaced.
std::vector<std::string> childEnvironment(const std::string& display, const QString& root) {
    const std::vector<std::string> replaced{
        "DISPLAY=", "WAYLAND_DISPLAY=", "XAUTHORITY=", "QT_QPA_PLATFORM=", "HOME=", "XDG_"};
    std::vector<std::string> env;
    for (char** e = environ; *e; ++e) {
        bool keep = true;
        for (const std::string& r : replaced)
            keep = keep && std::strncmp(*e, r.c_str(), r.size()) != 0;
        if (keep)
            env.emplace_back(*e);
    }
    const std::string r = QFile::encodeName(root).toStdString();
    env.push_back("DISPLAY=" + display);
    env.push_back("QT_QPA_PLATFORM=xcb");
    env.push_back("HOME=" + r + "/home");
    env.push_back("XDG_CONFIG_HOME=" + r + "/home/.config");
    env.push_back("XDG_DATA_HOME=" + r + "/home/.local/share");
    env.push_back("XDG_CACHE_HOME=" + r + "/home/.cache");
    env.push_back("XDG_STATE_HOME=" + r + "/home/.local/state");
    env.push_back("XDG_RUNTIME_DIR=" + r + "/runtime");
    // Where no session bus runs, none is named, as the program does for
    // itself: a plain Qt program would launch one (dbus-launch) at every
    // start, which costs it the launch and outlives it.
    if (!std::getenv("DBUS_SESSION_BUS_ADDRESS"))
        env.push_back("DBUS_SESSION_BUS_ADDRESS=disabled:");
    return env;
}

// Every process in process group group.
std::vector<pid_t> groupMembers(pid_t group) {
    std::vector<pid_t> members;
    DIR* proc = opendir("/proc");
    if (!proc)
        return members;
    while (dirent* entry = readdir(proc)) {
        const pid_t pid = std::atoi(entry->d_name);
        if (pid <= 0)
            continue;
        if (getpgid(pid) == group)
            members.push_back(pid);
    }
    closedir(proc);
    return members;
}

class Runner {
public:
    Runner(X11PaintWatch& watch, std::vector<std::string> env)
        : mWatch(watch), mEnv(std::move(env)) {}

    // Starts exe in a process group of its own and returns the milliseconds
    // from just before the start to its first painted window, or nothing
    // (with mWhy set) when none is seen within 30 seconds. The program and
    // whatever it started are ended before this returns.
    std::optional<double> startToPaintMs(const std::string& exe) {
        mWatch.drain();
        std::vector<char*> envp;
        for (std::string& s : mEnv)
            envp.push_back(s.data());
        envp.push_back(nullptr);
        std::string program = exe;
        char* argv[] = {program.data(), nullptr};
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
        posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
        posix_spawnattr_t attr;
        posix_spawnattr_init(&attr);
        posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETPGROUP);
        posix_spawnattr_setpgroup(&attr, 0);

        const auto started = std::chrono::steady_clock::now();
        pid_t pid = 0;
        const int rc = posix_spawn(&pid, exe.c_str(), &actions, &attr, argv, envp.data());
        posix_spawn_file_actions_destroy(&actions);
        posix_spawnattr_destroy(&attr);
        if (rc != 0) {
            mWhy = exe + " cannot be started";
            return std::nullopt;
        }
        uint32_t window = 0;
        bool mapped = false;
        const bool painted = mWatch.waitPainted(pid, 30'000, &window, &mapped);
        const double ms =
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - started)
                .count();
        end(pid);
        if (mapped)
            mWatch.waitDestroyed(window, 5000);
        if (!painted) {
            mWhy = exe + (mapped ? ": its window was mapped but never drawn"
                                 : ": no window of it was mapped within 30 s");
            return std::nullopt;
        }
        return ms;
    }

    const std::string& why() const { return mWhy; }

private:
    // Ends pid's process group and waits for pid; anything left in the
    // group is a fault of the measurement and is ended too.
    void end(pid_t pid) {
        kill(-pid, SIGKILL);
        waitpid(pid, nullptr, 0);
        for (int tries = 0; tries < 100; ++tries) {
            const std::vector<pid_t> left = groupMembers(pid);
            if (left.empty())
                return;
            for (pid_t p : left)
                kill(p, SIGKILL);
            usleep(10'000);
        }
        if (mWhy.empty())
            mWhy = "a process started by the program could not be ended";
    }

    X11PaintWatch& mWatch;
    std::vector<std::string> mEnv;
    std::string mWhy;
};

}  // namespace

DORVEX_BENCH(startup) {
    const QString bin = QFile::decodeName(benchBinFolder().c_str());
    // DORVEX_BENCH_STARTUP_AGAINST names the bin folder of another build of
    // the program to compare this one with, in place of the plain window.
    const QString against = qEnvironmentVariable("DORVEX_BENCH_STARTUP_AGAINST");
    std::string baseline =
        QFile::encodeName(bin + QStringLiteral("/dorvex_baseline_window")).toStdString();
    if (!QFileInfo(bin + QStringLiteral("/dorvex")).isExecutable() ||
        !QFileInfo(QFile::decodeName(baseline.c_str())).isExecutable() ||
        (!against.isEmpty() && !QFileInfo(against + QStringLiteral("/dorvex")).isExecutable())) {
        failBench(kName, "bin/dorvex or bin/dorvex_baseline_window is missing");
        return;
    }
    QTemporaryDir temp;
    const QString programFolder = temp.path() + QStringLiteral("/bin");
    const QString againstFolder = temp.path() + QStringLiteral("/against");
    if (!against.isEmpty())
        baseline = QFile::encodeName(againstFolder + QStringLiteral("/dorvex")).toStdString();
    if (!temp.isValid() || !copyProgramFolder(bin, programFolder) ||
        (!against.isEmpty() && !copyProgramFolder(against, againstFolder)) ||
        !QDir().mkpath(temp.path() + QStringLiteral("/home")) ||
        !QDir().mkpath(temp.path() + QStringLiteral("/runtime")) ||
        !QFile::setPermissions(temp.path() + QStringLiteral("/runtime"),
                               QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner)) {
        failBench(kName, "cannot lay out the program's folder in a temporary folder");
        return;
    }
    const std::string program =
        QFile::encodeName(programFolder + QStringLiteral("/dorvex")).toStdString();

    XvfbServer server;
    std::string why;
    if (!server.start(1920, 1080, &why)) {
        failBench(kName, why.c_str());
        return;
    }
    X11PaintWatch watch;
    if (!watch.open(server.display(), &why)) {
        failBench(kName, why.c_str());
        return;
    }

    Runner runner(watch, childEnvironment(server.display(), temp.path()));
    // Start-up times on a busy machine scatter by a few milliseconds either
    // way; 21 alternating pairs keep the median steady.
    constexpr int kPairs = 21;
    bool failed = false;
    const auto timed = [&](const std::string& exe) {
        if (failed)
            return 0.0;
        const std::optional<double> ms = runner.startToPaintMs(exe);
        failed = !ms;
        return ms.value_or(0);
    };
    const PairedTimes t = pairedMedians(
        kPairs, [&] { return timed(baseline); }, [&] { return timed(program); });
    if (failed || !runner.why().empty()) {
        failBench(kName, runner.why().c_str());
        return;
    }
    char extra[96];
    std::snprintf(extra, sizeof extra, "dorvex_ms=%.1f %s_ms=%.1f", t.measured,
                  against.isEmpty() ? "baseline" : "against", t.baseline);
    printBench(kName, t.ratio, 1.6, extra);
}
