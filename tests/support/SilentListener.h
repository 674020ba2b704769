#pragma once

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <mutex>
#include <vector>

// A loopback port that accepts connections and never answers them.
class SilentListener {
public:
    SilentListener() {
        mFd = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        if (::bind(mFd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0 &&
            ::listen(mFd, 8) == 0) {
            socklen_t len = sizeof addr;
            ::getsockname(mFd, reinterpret_cast<sockaddr*>(&addr), &len);
            mPort = ntohs(addr.sin_port);
            ::fcntl(mFd, F_SETFL, ::fcntl(mFd, F_GETFL) | O_NONBLOCK);
        }
    }
    ~SilentListener() {
        for (int fd : mCallers)
            ::close(fd);
        ::close(mFd);
    }
    SilentListener(const SilentListener&) = delete;
    SilentListener& operator=(const SilentListener&) = delete;
    int port() const { return mPort; }

    // How many connections have reached the port so far (from any thread):
    // a caller counted is past its connect and waiting for an answer.
    int callers() {
        std::lock_guard lock(mMutex);
        for (int fd; (fd = ::accept(mFd, nullptr, nullptr)) >= 0;)
            mCallers.push_back(fd);
        return int(mCallers.size());
    }

private:
    int mFd = -1;
    int mPort = 0;
    std::mutex mMutex;
    std::vector<int> mCallers;  // held open, never answered
};
