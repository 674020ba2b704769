#pragma once

#include <sys/types.h>

#include <string>

// A private X server (Xvfb) for the cases that measure the program on a real
// X display. The server picks a free display number itself (-displayfd), so
// it never takes one another server holds; it listens on the local socket
// only and is stopped when this object goes.
class XvfbServer {
public:
    XvfbServer() = default;
    ~XvfbServer();
    XvfbServer(const XvfbServer&) = delete;
    XvfbServer& operator=(const XvfbServer&) = delete;

    // Starts the server with one screen of width x height at 24 bits; false
    // with *why set when it does not come up within ten seconds.
    bool start(int width, int height, std::string* why);

    // ":N" once started.
    const std::string& display() const { return mDisplay; }

    // The server's process while it runs, else 0.
    pid_t pid() const { return mPid; }

    // Ends the server and waits for it.
    void stop();

private:
    pid_t mPid = 0;
    std::string mDisplay;
};
