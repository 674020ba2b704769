/*
 * Listens on a loopback port without calling accept(), to exercise client timeouts. The kernel
 * completes connections into the listen backlog by itself, so a client connects and then waits for
 * a reply.
 */
#pragma once

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

// A loopback port that accepts connections and never answers them.
class SilentListener {
public:
    SilentListener() {
        mFd = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        // The port in addr is still 0, so the system picks a free one and getsockname reads it
        // back. If binding or listening fails, port() stays 0.
        if (::bind(mFd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0 &&
            ::listen(mFd, 8) == 0) {
            socklen_t len = sizeof addr;
            ::getsockname(mFd, reinterpret_cast<sockaddr*>(&addr), &len);
            mPort = ntohs(addr.sin_port);
        }
    }
    ~SilentListener() { ::close(mFd); }
    SilentListener(const SilentListener&) = delete;
    SilentListener& operator=(const SilentListener&) = delete;
    int port() const { return mPort; }

private:
    int mFd = -1;
    int mPort = 0;
};
