/*
 * Process and network helpers shared by the test servers: picking a port, making a password,
 * running a tool to its end, starting a watchdog and reading a log. They keep no state between
 * calls and report failure through the return value.
 */
#include "TestServerUtil.h"

#include <QFile>
#include <QProcess>
#include <QRandomGenerator>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

int freeLoopbackPort() {
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    if (fd < 0)
        return 0;
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // Port 0 asks the system to pick a free port; getsockname then tells which one it was. Closing
    // the socket releases the port again, so it is not reserved for the caller.
    addr.sin_port = 0;
    int port = 0;
    if (::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0) {
        socklen_t len = sizeof addr;
        if (::getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len) == 0)
            port = ntohs(addr.sin_port);
    }
    ::close(fd);
    return port;
}

// The alphabet leaves out l, o, I, O, 0 and 1, which are easily confused. It has 56 characters and
// sizeof counts the ending zero too, so the bound is 57 - 1 and the index runs from 0 to 55.
QString randomTestPassword(int length) {
    static const char kChars[] = "abcdefghijkmnpqrstuvwxyzABCDEFGHJKLMNPQRSTUVWXYZ23456789";
    QString pw;
    for (int i = 0; i < length; ++i)
        pw += QLatin1Char(kChars[QRandomGenerator::global()->bounded(int(sizeof kChars - 1))]);
    return pw;
}

bool runServerTool(QProcess& p, const QString& program, const QStringList& args,
                   const QString& name, int timeoutMs, QString* error, QString* output) {
    p.start(program, args);
    if (!p.waitForStarted(10000)) {
        if (error)
            *error = QStringLiteral("cannot run %1: %2").arg(name, p.errorString());
        return false;
    }
    if (!p.waitForFinished(timeoutMs)) {
        // The second wait collects the killed process, so p is not still running when the caller
        // destroys it.
        p.kill();
        p.waitForFinished(5000);
        if (error)
            *error = QStringLiteral("%1 did not finish within %2 ms").arg(name).arg(timeoutMs);
        return false;
    }
    const QString out = QString::fromLocal8Bit(p.readAllStandardOutput());
    const QString err = QString::fromLocal8Bit(p.readAllStandardError());
    // Filled in before the exit code is checked, so the caller gets the output of a failed tool
    // too, but not after a timeout.
    if (output)
        *output = out;
    if (p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) {
        // The last arg() call puts in both texts at once, so a "%4" within the tool's error text
        // is not taken for a placeholder.
        if (error)
            *error = QStringLiteral("%1 failed (exit %2): %3%4")
                         .arg(name)
                         .arg(p.exitCode())
                         .arg(err, out.left(2000));
        return false;
    }
    return true;
}

qint64 startServerWatchdog(const char* script, const QString& name, const QString& folder) {
    QProcess p;
    p.setProgram(QStringLiteral("/bin/sh"));
    // After -c and the script, sh takes the next argument as $0, so name comes first and the
    // process id becomes $1.
    p.setArguments({QStringLiteral("-c"), QString::fromLatin1(script), name,
                    QString::number(::getpid()), folder});
    p.setStandardInputFile(QProcess::nullDevice());
    p.setStandardOutputFile(QProcess::nullDevice());
    p.setStandardErrorFile(QProcess::nullDevice());
    qint64 pid = 0;
    return p.startDetached(&pid) ? pid : 0;
}

QString readServerLog(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return QString::fromLocal8Bit(f.readAll());
}
