#pragma once

#include <QString>
#include <QStringList>

#include <memory>

class QProcess;

// Small helpers for the private database servers the tests start.

// A TCP port on 127.0.0.1 that was free a moment ago; 0 when none could be
// had. The caller retries when another process takes it first.
int freeLoopbackPort();

// A random password of letters and digits (no characters that need quoting
// in a connection string or SQL literal).
QString randomTestPassword(int length = 24);

// Runs a server tool to its end with the environment, folder and input the
// caller set on p; false, with *error naming the tool, its exit code and what
// it printed, when it cannot start, times out or fails.
bool runServerTool(QProcess& p, const QString& program, const QStringList& args,
                   const QString& name, int timeoutMs, QString* error, QString* output);

// Starts a detached /bin/sh running script with $1 = this process's id and
// $2 = folder, under the given process name: a watchdog that waits for this
// process to end (however it ends) and then stops a server and removes its
// folder. Returns the watchdog's process id, 0 when it could not start.
qint64 startServerWatchdog(const char* script, const QString& name, const QString& folder);

// The whole text of a server's log file, or nothing when it cannot be read.
QString readServerLog(const QString& path);

// One started server of a kind per process, created on first use and stopped
// at exit. nullptr (with *error set) when it cannot start; later calls report
// the same failure without trying again.
template <typename Server>
Server* sharedTestServer(QString* error) {
    static std::unique_ptr<Server> server;
    static bool tried = false;
    static QString failure;
    if (!tried) {
        tried = true;
        auto s = std::make_unique<Server>();
        if (s->start(&failure))
            server = std::move(s);
    }
    if (!server && error)
        *error = failure;
    return server.get();
}
