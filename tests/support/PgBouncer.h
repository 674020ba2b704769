#pragma once

#include "PgServer.h"

#include <QString>

#include <memory>

// A private pgbouncer in transaction pooling mode on a free loopback port, in
// front of a private PostgreSQL server of its own: every statement outside a
// transaction may run on another server connection, as behind the poolers
// fleets use. The server's own defaults differ from what the program asks
// (DateStyle, bytea_output, the time zone), so whatever is relied on across
// statements without a pooler-safe way shows. Clients log in to pgbouncer with
// the server's user and password (md5 against its auth_file); every database
// of the server is reachable through it. The folder, the configuration and
// both processes go with stop() or the destructor; a detached watchdog does
// the same if the process dies without running destructors.
class PgBouncer {
public:
    PgBouncer();
    ~PgBouncer();
    PgBouncer(const PgBouncer&) = delete;
    PgBouncer& operator=(const PgBouncer&) = delete;

    // Starts the server, then pgbouncer; false with a reason in *error when
    // either program is missing or fails.
    bool start(QString* error = nullptr);
    void stop();
    bool isRunning() const { return mPid > 0; }

    // The server behind the pooler (for setting up databases with psql).
    PgServer& server() { return *mServer; }
    QString host() const { return QStringLiteral("127.0.0.1"); }
    int port() const { return mPort; }

    // "Provider=PostgreSQL;Host=127.0.0.1;Port=<pgbouncer's>;Database=...;..."
    QString connectionString(const QString& database = QStringLiteral("postgres"),
                             bool withPassword = true) const;

    // Path of the pgbouncer program, or empty when it is not installed.
    static QString program();

    // One started pooler (and its server) per process, stopped at exit;
    // nullptr with *error set when it cannot start.
    static PgBouncer* shared(QString* error = nullptr);

private:
    bool waitUntilReady(QString* error);
    void startWatchdog();

    std::unique_ptr<PgServer> mServer;
    QString mFolder;
    int mPort = 0;
    qint64 mPid = 0;
    qint64 mWatchdogPid = 0;
};
