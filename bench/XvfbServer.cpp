/*
 * Runs Xvfb as a child process and learns its display number through a pipe. start spawns the
 * server with the pipe's write end as -displayfd, then reads until a newline arrives, the pipe
 * ends or ten seconds pass. stop asks the process to end, forces it after five seconds and reaps
 * it. Both share mPid, where 0 means no child, so stop does nothing after a failed start or a
 * second call.
 */
#include "XvfbServer.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

namespace {

// Waits up to ms milliseconds for pid to end; true when it has.
bool waitEnded(pid_t pid, int ms) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    int status = 0;
    while (std::chrono::steady_clock::now() < deadline) {
        // WNOHANG gives 0 while the child still runs. A negative result, as when the child has
        // already been reaped, ends the wait too.
        const pid_t got = waitpid(pid, &status, WNOHANG);
        if (got == pid || got < 0)
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return false;
}

}  // namespace

XvfbServer::~XvfbServer() {
    stop();
}

bool XvfbServer::start(int width, int height, std::string* why) {
    int fds[2];
    if (pipe(fds) != 0) {
        *why = "no pipe for the display number";
        return false;
    }
    // Only the write end goes to the server.
    fcntl(fds[0], F_SETFD, FD_CLOEXEC);

    const std::string fd = std::to_string(fds[1]);
    const std::string screen = std::to_string(width) + "x" + std::to_string(height) + "x24";
    std::vector<std::string> args{"Xvfb", "-displayfd", fd,    "-screen", "0",
                                  screen, "-nolisten",  "tcp", "-noreset"};
    std::vector<char*> argv;
    // argv points into the strings of args, so args must stay unchanged until the spawn.
    for (std::string& a : args)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    const int rc = posix_spawnp(&mPid, "Xvfb", &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    // With the parent's copy closed, a server that dies early ends the pipe, and read returns 0
    // instead of the loop waiting out its deadline.
    close(fds[1]);
    if (rc != 0) {
        // A failed spawn leaves mPid unspecified; 0 keeps stop from signalling some other process.
        mPid = 0;
        close(fds[0]);
        *why = "Xvfb cannot be started (is the xvfb package installed?)";
        return false;
    }

    // The server writes its display number and a newline once it accepts
    // connections.
    std::string text;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (text.find('\n') == std::string::npos && std::chrono::steady_clock::now() < deadline) {
        pollfd p{fds[0], POLLIN, 0};
        if (poll(&p, 1, 100) <= 0)
            continue;
        char buf[32];
        const ssize_t n = read(fds[0], buf, sizeof buf);
        if (n <= 0)
            break;
        text.append(buf, static_cast<size_t>(n));
    }
    close(fds[0]);
    if (text.find('\n') == std::string::npos) {
        stop();
        *why = "Xvfb reported no display";
        return false;
    }
    // "7\n" becomes ":7".
    mDisplay = ":" + text.substr(0, text.find('\n'));
    return true;
}

void XvfbServer::stop() {
    if (mPid <= 0)
        return;
    kill(mPid, SIGTERM);
    if (!waitEnded(mPid, 5000)) {
        kill(mPid, SIGKILL);
        waitpid(mPid, nullptr, 0);
    }
    mPid = 0;
    mDisplay.clear();
}
