/*
 * Spawns a program as the leader of a new process group and later kills that group, checking /proc
 * until no member is left. mPid is the running state: zero means nothing was started or end was
 * called, and the readings then report 0 or -1. Peak memory and CPU time must therefore be read
 * before end. mReaped records that running has already collected the exit status, so that end does
 * not wait for it again.
 */
#include "ProgramProcess.h"

#include "BigTable.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

// Every process in process group group.
std::vector<pid_t> groupMembers(pid_t group) {
    std::vector<pid_t> members;
    DIR* proc = opendir("/proc");
    if (!proc)
        return members;
    while (dirent* entry = readdir(proc)) {
        const pid_t pid = std::atoi(entry->d_name);
        // atoi gives 0 for entries such as "self" or "meminfo", which are not processes.
        if (pid <= 0)
            continue;
        // A process that has gone since readdir makes getpgid return -1, which matches no group.
        if (getpgid(pid) == group)
            members.push_back(pid);
    }
    closedir(proc);
    return members;
}

}  // namespace

ProgramProcess::~ProgramProcess() {
    end();
}

bool ProgramProcess::start(const std::string& exe, const std::vector<std::string>& args,
                           const std::vector<std::string>& env, std::string* why,
                           std::chrono::steady_clock::time_point* startedAt) {
    std::vector<std::string> envCopy = env;
    std::vector<char*> envp;
    // posix_spawn takes non-const char pointers, hence the copies. They are complete before the
    // pointers are taken, as growing a vector could move its strings.
    for (std::string& s : envCopy)
        envp.push_back(s.data());
    envp.push_back(nullptr);
    std::vector<std::string> argCopy{exe};
    argCopy.insert(argCopy.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (std::string& a : argCopy)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawnattr_t attr;
    posix_spawnattr_init(&attr);
    posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETPGROUP);
    // Group 0 stands for the child's own pid, which is what lets end address the whole group as
    // -pid.
    posix_spawnattr_setpgroup(&attr, 0);
    pid_t pid = 0;
    if (startedAt)
        *startedAt = std::chrono::steady_clock::now();
    const int rc = posix_spawn(&pid, exe.c_str(), &actions, &attr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    posix_spawnattr_destroy(&attr);
    if (rc != 0) {
        *why = exe + " cannot be started";
        return false;
    }
    mPid = pid;
    mReaped = false;
    return true;
}

bool ProgramProcess::running() {
    if (mPid <= 0 || mReaped)
        return false;
    // WNOHANG returns 0 while the program still runs. Once it returns the pid, the status is
    // consumed and the pid may be reused, so mReaped stops further waits.
    if (waitpid(mPid, nullptr, WNOHANG) == mPid)
        mReaped = true;
    return !mReaped;
}

bool ProgramProcess::end() {
    if (mPid <= 0)
        return true;
    const pid_t pid = mPid;
    // Cleared at once, so a second call, such as the destructor's after an explicit end, returns
    // true without signalling anything.
    mPid = 0;
    // Sent even if the program itself was reaped, since processes it started may live on in the
    // group.
    kill(-pid, SIGKILL);
    if (!mReaped)
        waitpid(pid, nullptr, 0);
    // Anything left in the group is ended too.
    for (int tries = 0; tries < 100; ++tries) {
        const std::vector<pid_t> left = groupMembers(pid);
        if (left.empty())
            return true;
        // These may be no children of this process, so waitpid cannot collect them; the scan is
        // repeated up to 100 times, 10 ms apart, about a second in all.
        for (pid_t p : left)
            kill(p, SIGKILL);
        usleep(10'000);
    }
    return false;
}

long ProgramProcess::peakKib() const {
    if (mPid <= 0)
        return 0;
    const std::string path = "/proc/" + std::to_string(mPid) + "/status";
    return procStatusKib("VmHWM:", path.c_str());
}

long ProgramProcess::cpuTicks() const {
    if (mPid <= 0)
        return -1;
    const std::string path = "/proc/" + std::to_string(mPid) + "/stat";
    FILE* f = std::fopen(path.c_str(), "r");
    if (!f)
        return -1;
    char text[1024];
    const size_t n = std::fread(text, 1, sizeof text - 1, f);
    std::fclose(f);
    text[n] = 0;
    // The fields after the command's name (which may hold spaces) in
    // parentheses: state is the 3rd field, utime the 14th, stime the 15th.
    const char* p = std::strrchr(text, ')');
    // The last parenthesis is used because the name may contain some itself: in "7 (a) b) S 1",
    // the text two characters after it starts at the state, S.
    if (!p)
        return -1;
    long utime = 0, stime = 0;
    // The skipped items are field 3 (%*c), fields 4 to 8 (%*d) and fields 9 to 13 (%*u), which
    // leaves 14 and 15 to be stored.
    if (std::sscanf(p + 2, "%*c %*d %*d %*d %*d %*d %*u %*u %*u %*u %*u %ld %ld", &utime, &stime) !=
        2)
        return -1;
    return utime + stime;
}
