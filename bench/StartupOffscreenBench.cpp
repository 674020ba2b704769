// Start to the painted main frame without a display: the program's start-up
// (its own code, built into dorvex_startup_frame, which ends once the frame
// has painted) against a minimal Qt program showing an empty main window,
// both started as child processes on the offscreen platform, pair by pair in
// alternating order, and compared by the median of the pairs' ratios. The
// first, cold start of each is one of the pairs.
//
// A figure without a limit: the start-up's limit is the "startup" case's, on
// a real X server, where the platform's own connection to its display is
// part of both programs' time as a user's desktop makes it. Offscreen, the
// minimal program paints in about 16 ms and the ratio mostly measures what
// the program's frame draws.
#include "BenchRegistry.h"
#include "ChildRun.h"
#include "PairedRuns.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

extern char** environ;

namespace {

long long nowUs() {
    return std::chrono::duration_cast<std::chrono::microseconds>(
               std::chrono::system_clock::now().time_since_epoch())
        .count();
}

// Starts exe and returns the milliseconds from just before the start to the
// first paint it reports, or nothing when it reports none within 30 seconds.
std::optional<double> startToPaintMs(const std::string& exe) {
    std::vector<std::string> env;
    for (char** e = environ; *e; ++e) {
        if (std::strncmp(*e, "QT_QPA_PLATFORM=", 16) != 0)
            env.emplace_back(*e);
    }
    env.emplace_back("QT_QPA_PLATFORM=offscreen");
    std::vector<char*> envp;
    for (std::string& s : env)
        envp.push_back(s.data());
    envp.push_back(nullptr);

    int out[2];
    if (pipe(out) != 0)
        return std::nullopt;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    std::string program = exe;
    char* argv[] = {program.data(), nullptr};

    const long long started = nowUs();
    pid_t pid = 0;
    const int rc = posix_spawn(&pid, exe.c_str(), &actions, nullptr, argv, envp.data());
    posix_spawn_file_actions_destroy(&actions);
    close(out[1]);
    if (rc != 0) {
        close(out[0]);
        return std::nullopt;
    }

    std::string text;
    const long long deadline = started + 30'000'000;
    char buf[256];
    while (text.find('\n') == std::string::npos && nowUs() < deadline) {
        pollfd p{out[0], POLLIN, 0};
        if (poll(&p, 1, 100) <= 0)
            continue;
        const ssize_t n = read(out[0], buf, sizeof buf);
        if (n <= 0)
            break;
        text.append(buf, static_cast<size_t>(n));
    }
    close(out[0]);
    int status = 0;
    if (waitpid(pid, &status, WNOHANG) == 0) {
        kill(pid, SIGKILL);
        waitpid(pid, &status, 0);
    }
    const std::string key = "FIRST_PAINT_US ";
    const size_t at = text.find(key);
    if (at == std::string::npos)
        return std::nullopt;
    const long long painted = std::atoll(text.c_str() + at + key.size());
    return (painted - started) / 1000.0;
}

}  // namespace

DORVEX_BENCH(startup_offscreen) {
    const std::string bin = benchBinFolder();
    const std::string frame = bin + "/dorvex_startup_frame";
    const std::string baseline = bin + "/dorvex_startup_baseline";
    // Start-up times on a busy machine scatter by a few milliseconds either
    // way; 21 alternating pairs keep the median steady.
    constexpr int kPairs = 21;
    std::string missing;
    const auto timed = [&missing](const std::string& exe) {
        const std::optional<double> ms = startToPaintMs(exe);
        if (!ms && missing.empty())
            missing = exe;
        return ms.value_or(0);
    };
    const PairedTimes t = pairedMedians(
        kPairs, [&] { return timed(baseline); }, [&] { return timed(frame); });
    if (!missing.empty()) {
        failBench("startup_offscreen", (missing + " reported no first paint").c_str());
        return;
    }
    char extra[96];
    std::snprintf(extra, sizeof extra, "dorvex_ms=%.1f baseline_ms=%.1f", t.measured, t.baseline);
    printBenchFigure("startup_offscreen", t.ratio, extra);
}
