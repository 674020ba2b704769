/*
 * Carries a question from ssh to the running program and the answer back over a Unix socket. The
 * askpass process calls run, which sends the prompt, shuts its sending side and waits; the running
 * program gets the socket from listen, takes the prompt with accept and answers with reply. The
 * end of a message is marked by closing that direction, so no length is sent. The answer starts
 * with Y, followed by the text, or is N for a refusal.
 */
#include "db/SshAskpass.h"

#include <QByteArray>

#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>
#include <cerrno>
#include <cstdlib>
#include <cstring>

namespace SshAskpass {

namespace {

bool socketAddress(const QByteArray& path, sockaddr_un& addr) {
    std::memset(&addr, 0, sizeof addr);
    addr.sun_family = AF_UNIX;
    // The path must be strictly shorter than sun_path, so that the zeroed array keeps a
    // terminating zero.
    if (path.isEmpty() || size_t(path.size()) >= sizeof addr.sun_path)
        return false;
    std::memcpy(addr.sun_path, path.constData(), size_t(path.size()));
    return true;
}

bool writeAll(int fd, const char* data, size_t n) {
    while (n > 0) {
        const ssize_t w = ::write(fd, data, n);
        if (w < 0 && errno == EINTR)
            continue;
        if (w <= 0)
            return false;
        data += w;
        n -= size_t(w);
    }
    return true;
}

// Reads until the other end closes, at most limit bytes, waiting at most
// timeoutMs for each piece.
QByteArray readAll(int fd, int timeoutMs, qsizetype limit = 64 * 1024) {
    QByteArray out;
    char buf[4096];
    while (out.size() < limit) {
        pollfd p{fd, POLLIN, 0};
        // A negative timeout waits without end. On a timeout or error the loop stops, and what has
        // arrived so far is returned.
        const int r = ::poll(&p, 1, timeoutMs);
        if (r < 0 && errno == EINTR)
            continue;
        if (r <= 0)
            break;
        const ssize_t n = ::read(fd, buf, sizeof buf);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        out.append(buf, n);
    }
    return out;
}

}  // namespace

bool isAskpassCall() {
    const char* v = std::getenv(kSocketVariable);
    return v && *v;
}

int run(int argc, char** argv) {
    const QByteArray path = qgetenv(kSocketVariable);
    sockaddr_un addr;
    if (!socketAddress(path, addr))
        return 1;
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return 1;
    if (::connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0) {
        ::close(fd);
        return 1;
    }
    const QByteArray prompt = argc > 1 ? QByteArray(argv[1]) : QByteArray();
    if (!writeAll(fd, prompt.constData(), size_t(prompt.size()))) {
        ::close(fd);
        return 1;
    }
    ::shutdown(fd, SHUT_WR);
    // The user may take his time over the question.
    const QByteArray answer = readAll(fd, -1);
    ::close(fd);
    // The Y keeps an empty answer, sent as Y alone, apart from a refusal or a connection closed
    // unanswered.
    if (!answer.startsWith('Y'))
        return 1;
    const QByteArray text = answer.mid(1) + '\n';
    return writeAll(STDOUT_FILENO, text.constData(), size_t(text.size())) ? 0 : 1;
}

int listen(const QString& path) {
    sockaddr_un addr;
    if (!socketAddress(path.toLocal8Bit(), addr))
        return -1;
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (fd < 0)
        return -1;
    // bind creates the socket file under the current mask, so 0077 leaves group and others without
    // access. The mask belongs to the whole process and is put back at once.
    const mode_t old = ::umask(0077);
    const bool bound = ::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0;
    ::umask(old);
    if (!bound || ::listen(fd, 4) != 0) {
        ::close(fd);
        return -1;
    }
    return fd;
}

bool accept(int listener, QString* prompt, int* client) {
    if (listener < 0)
        return false;
    // The listener does not block, so with nobody waiting this fails at once and the caller can go
    // on polling. The accepted socket itself does block.
    const int fd = ::accept4(listener, nullptr, nullptr, SOCK_CLOEXEC);
    if (fd < 0)
        return false;
    // The askpass program writes its prompt at once and then waits.
    *prompt = QString::fromUtf8(readAll(fd, 5000));
    *client = fd;
    return true;
}

void reply(int client, const QString* answer) {
    const QByteArray text = answer ? QByteArray("Y") + answer->toUtf8() : QByteArray("N");
    writeAll(client, text.constData(), size_t(text.size()));
    ::close(client);
}

}  // namespace SshAskpass
