/*
 * Starts child processes without a shell and collects their exit code, output, time or peak
 * memory. runBenchCase and runBenchChild start this executable again by its own path, while
 * runProgram and programOutputBytes look the program up on PATH. Each function waits for its child
 * before returning, so children run one at a time and leave no zombies.
 */
#include "ChildRun.h"

#include "BigTable.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

extern char** environ;

namespace {

int waitFor(pid_t pid) {
    int status = 0;
    if (waitpid(pid, &status, 0) != pid)
        return -1;
    // A child ended by a signal has no exit code and gives -1, as a failed wait does.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

}  // namespace

std::string benchExecutablePath() {
    char path[4096];
    const ssize_t n = readlink("/proc/self/exe", path, sizeof path - 1);
    // readlink writes no terminating zero, so the length it returns sets the end of the string.
    return n > 0 ? std::string(path, static_cast<size_t>(n)) : std::string();
}

std::string benchBinFolder() {
    const std::string path = benchExecutablePath();
    const size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? std::string(".") : path.substr(0, slash);
}

int runBenchCase(const char* name) {
    std::string self = benchExecutablePath();
    if (self.empty())
        return -1;
    char* argv[] = {self.data(), const_cast<char*>(name), nullptr};
    pid_t pid = 0;
    // The child writes to the same stdout, so text still buffered here would otherwise appear
    // after the child's lines.
    std::fflush(stdout);
    if (posix_spawn(&pid, self.c_str(), nullptr, nullptr, argv, environ) != 0)
        return -1;
    return waitFor(pid);
}

std::string runBenchChild(const std::vector<std::string>& args) {
    std::string self = benchExecutablePath();
    if (self.empty())
        return {};
    std::vector<char*> argv{self.data()};
    for (const std::string& a : args)
        argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    int out[2];
    if (pipe(out) != 0)
        return {};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    pid_t pid = 0;
    const int rc = posix_spawn(&pid, self.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    // The parent's copy of the write end must be closed, or the read loop would never see the end
    // of the output.
    close(out[1]);
    std::string text;
    if (rc == 0) {
        char buffer[4096];
        ssize_t got;
        // Reads to the end before waiting: a child that fills the pipe blocks until it is read, so
        // waiting first could hang both processes.
        while ((got = read(out[0], buffer, sizeof buffer)) > 0)
            text.append(buffer, static_cast<size_t>(got));
    }
    close(out[0]);
    if (rc != 0)
        return {};
    return waitFor(pid) == 0 ? text : std::string();
}

long runProgram(const std::vector<std::string>& args, const std::vector<std::string>& extraEnv,
                bool quiet, double* secs) {
    // args must hold at least the program's name, which becomes argv[0]. argv and envp only borrow
    // the strings' memory, and both must end with a null pointer.
    std::vector<char*> argv;
    for (const std::string& a : args)
        argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    std::vector<char*> envp;
    for (char** e = environ; *e; ++e)
        envp.push_back(*e);
    for (const std::string& e : extraEnv)
        envp.push_back(const_cast<char*>(e.c_str()));
    envp.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // Only standard output is silenced; errors still reach stderr.
    if (quiet)
        posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    const auto t0 = std::chrono::steady_clock::now();
    pid_t pid = 0;
    const int rc = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    if (rc != 0)
        return -1;
    int status = 0;
    rusage usage{};
    // wait4 gives the usage of this one child, where getrusage would give the largest of the
    // children waited for so far.
    if (wait4(pid, &status, 0, &usage) != pid)
        return -1;
    // The time is stored even when the program then turns out to have failed; it stays unset when
    // the program could not start.
    if (secs)
        *secs = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return -1;
    // Linux gives ru_maxrss in KiB, so no conversion is needed.
    return usage.ru_maxrss;
}

long long programOutputBytes(const std::vector<std::string>& args) {
    std::vector<char*> argv;
    for (const std::string& a : args)
        argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    int out[2];
    if (pipe(out) != 0)
        return -1;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    pid_t pid = 0;
    const int rc = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    close(out[1]);
    long long bytes = 0;
    if (rc == 0) {
        // Counts the bytes and drops them, so a large output takes no more memory than this
        // buffer.
        char buffer[1 << 16];
        ssize_t got;
        while ((got = read(out[0], buffer, sizeof buffer)) > 0)
            bytes += got;
    }
    close(out[0]);
    if (rc != 0)
        return -1;
    return waitFor(pid) == 0 ? bytes : -1;
}

long currentRssKib() {
    return procStatusKib("VmRSS:");
}
