// Start to the painted main frame: the program against a minimal Qt program
// showing an empty main window, both started as child processes on the
// offscreen platform, alternately, and compared by their medians.
#include "BenchRegistry.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <climits>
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

std::string binFolder() {
    char path[PATH_MAX];
    const ssize_t n = readlink("/proc/self/exe", path, sizeof path - 1);
    if (n <= 0)
        return ".";
    std::string s(path, static_cast<size_t>(n));
    return s.substr(0, s.find_last_of('/'));
}

// Starts exe and returns the milliseconds from just before the start to the
// first paint it reports, or nothing when it reports none within 30 seconds.
std::optional<double> startToPaintMs(const std::string& exe) {
    std::vector<std::string> env;
    for (char** e = environ; *e; ++e) {
        if (std::strncmp(*e, "QT_QPA_PLATFORM=", 16) != 0 &&
            std::strncmp(*e, "DORVEX_BENCH_EXIT_ON_PAINT=", 27) != 0)
            env.emplace_back(*e);
    }
    env.emplace_back("QT_QPA_PLATFORM=offscreen");
    env.emplace_back("DORVEX_BENCH_EXIT_ON_PAINT=1");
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

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    const size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

}  // namespace

DORVEX_BENCH(startup) {
    const std::string bin = binFolder();
    const std::string dorvex = bin + "/dorvex";
    const std::string baseline = bin + "/dorvex_startup_baseline";
    // Start-up times on a busy machine scatter by a few milliseconds either
    // way; 21 alternating pairs keep the two medians steady.
    constexpr int kRuns = 21;
    std::vector<double> program, minimal;
    // One warm-up each, so both find the libraries in the page cache.
    startToPaintMs(baseline);
    startToPaintMs(dorvex);
    for (int i = 0; i < kRuns; ++i) {
        const auto b = startToPaintMs(baseline);
        const auto d = startToPaintMs(dorvex);
        if (!b || !d) {
            std::fprintf(stderr, "startup: %s reported no first paint\n",
                         !d ? dorvex.c_str() : baseline.c_str());
            return;
        }
        minimal.push_back(*b);
        program.push_back(*d);
    }
    const double d = median(program), b = median(minimal);
    char extra[96];
    std::snprintf(extra, sizeof extra, "dorvex_ms=%.1f baseline_ms=%.1f", d, b);
    printBench("startup", d / b, 2.0, extra);
}
