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
#include "ProgramProcess.h"
#include "ProgramSandbox.h"
#include "X11PaintWatch.h"
#include "XvfbServer.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <chrono>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

namespace {

constexpr const char* kName = "startup";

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
        ProgramProcess program;
        std::chrono::steady_clock::time_point started;
        if (!program.start(exe, {}, mEnv, &mWhy, &started))
            return std::nullopt;
        uint32_t window = 0;
        bool mapped = false;
        const bool painted = mWatch.waitPainted(program.pid(), 30'000, &window, &mapped);
        const double ms =
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - started)
                .count();
        if (!program.end() && mWhy.empty())
            mWhy = "a process started by the program could not be ended";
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
        !makePrivateHome(temp.path())) {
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

    Runner runner(watch, programEnvironment(server.display(), temp.path()));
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
