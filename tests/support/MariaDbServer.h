#pragma once

#include <QString>
#include <QStringList>

// A private MariaDB server for tests: a fresh data folder in a temporary
// folder, listening only on 127.0.0.1 (TCP, password authentication) and on a
// unix socket inside that folder. It has a test user with a random password
// and an empty database of its own. The destructor shuts it down and removes
// the folder; a detached watchdog does the same if the process dies without
// running destructors.
class MariaDbServer {
public:
    MariaDbServer() = default;
    ~MariaDbServer();
    MariaDbServer(const MariaDbServer&) = delete;
    MariaDbServer& operator=(const MariaDbServer&) = delete;

    // Creates the data folder and starts the server; false with a reason in
    // *error when the server programs are missing or the server fails.
    bool start(QString* error = nullptr);
    // Server options added to the ones it starts with (before start): TLS
    // files, for instance.
    void addArguments(const QStringList& args) { mExtraArguments += args; }
    // Shutdown and wait, then removes the folder. Safe to call twice.
    void stop();
    bool isRunning() const { return mRunning; }

    // The loopback address the server listens on (before start(); default
    // 127.0.0.1), as PgServer's.
    void setListenAddress(const QString& address) { mHost = address; }
    QString host() const { return mHost; }
    int port() const { return mPort; }
    QString user() const { return mUser; }
    QString password() const { return mPassword; }
    QString database() const { return mDatabase; }
    QString folder() const { return mFolder; }
    QString socketPath() const { return mFolder + QStringLiteral("/mysqld.sock"); }

    // Runs SQL text as the server's administrator over the socket; with
    // output, the rows come back tab-separated, one per line.
    bool runSql(const QString& sql, const QString& database = {}, QString* error = nullptr,
                QString* output = nullptr) const;

    // The server's error log so far, for failure messages.
    QString serverLog() const;

    // Path of the server program (mariadbd or mysqld), or empty.
    static QString serverProgram();

    // One started server per process, created on first use and stopped at
    // exit. Returns nullptr (with *error set) when it cannot be started; a
    // later call reports the same failure without trying again.
    static MariaDbServer* shared(QString* error = nullptr);

private:
    bool runTool(const QString& program, const QStringList& args, QString* error,
                 int timeoutMs = 60000, QString* output = nullptr,
                 const QString& stdinFile = {}) const;
    bool startOnPort(int port, QString* error);
    bool waitUntilReady(qint64 pid, QString* error);
    void startWatchdog();
    qint64 serverPid() const;

    QString mFolder;
    QString mHost = QStringLiteral("127.0.0.1");
    QString mUser = QStringLiteral("dorvex");
    QString mPassword;
    QString mDatabase = QStringLiteral("dorvex");
    QStringList mExtraArguments;
    int mPort = 0;
    bool mRunning = false;
    qint64 mWatchdogPid = 0;
};
