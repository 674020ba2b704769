#pragma once

#include <QString>
#include <QStringList>

// A private PostgreSQL server for tests and benchmarks: a fresh cluster in a
// temporary folder, listening only on 127.0.0.1 (TCP with password
// authentication) and on a unix socket inside that folder. The destructor
// stops it and removes the folder; a detached watchdog does the same if the
// process dies without running destructors. PostgreSQL refuses to run as
// root, so as root the server programs run as the "postgres" system user.
class PgServer {
public:
    PgServer();
    ~PgServer();
    PgServer(const PgServer&) = delete;
    PgServer& operator=(const PgServer&) = delete;

    // Creates the cluster and starts the server, on the given port or (0) on
    // a free one; false with a reason in *error when the server programs are
    // missing or the server fails.
    bool start(QString* error = nullptr, int port = 0);
    // Lines added to postgresql.conf when the server is made (before start):
    // TLS files, a DateStyle other than the client's, and so on.
    void addConfig(const QString& lines) { mExtraConfig += lines + QLatin1Char('\n'); }
    // Hands a file made by the test to the user the server runs as, so it can
    // read it (its TLS key must be the server user's own).
    static bool giveToServer(const QString& path);
    // Fast shutdown, then removes the folder. Safe to call twice.
    void stop();
    bool isRunning() const { return mRunning; }

    // The loopback address the server listens on (before start(); default
    // 127.0.0.1): another one (127.0.0.2) keeps it out of reach of what
    // connects to 127.0.0.1, as behind an SSH host.
    void setListenAddress(const QString& address) { mHost = address; }
    QString host() const { return mHost; }
    int port() const { return mPort; }
    QString user() const { return mUser; }
    QString password() const { return mPassword; }
    QString folder() const { return mFolder; }
    QString socketDir() const { return mFolder; }

    // "Provider=PostgreSQL;Host=127.0.0.1;Port=...;Database=...;User ID=...;Password=..."
    QString connectionString(const QString& database = QStringLiteral("postgres"),
                             bool withPassword = true) const;

    // Runs SQL text (or a script file) through psql on the same port, stopping
    // at the first error. Scripts may switch databases with \c.
    bool runSql(const QString& sql, const QString& database = QStringLiteral("postgres"),
                QString* error = nullptr, QString* output = nullptr) const;
    bool runScript(const QString& path, const QString& database = QStringLiteral("postgres"),
                   QString* error = nullptr) const;

    // The server's log so far, for failure messages.
    QString serverLog() const;

    // Folder of the server programs (initdb, pg_ctl, postgres, psql), or empty.
    static QString binDir();
    // Arguments that run a server program: through runuser as root.
    static QStringList asServerUser(const QString& program, const QStringList& args);

    // One started server per process, created on first use and stopped at
    // exit. Returns nullptr (with *error set) when it cannot be started; a
    // later call reports the same failure without trying again.
    static PgServer* shared(QString* error = nullptr);

private:
    bool runTool(const QString& program, const QStringList& args, bool asServer, QString* error,
                 int timeoutMs = 60000, QString* output = nullptr,
                 const QString& stdinFile = {}) const;
    bool startOnPort(int port, QString* error);
    void startWatchdog();

    QString mFolder;
    QString mBin;
    QString mHost = QStringLiteral("127.0.0.1");
    QString mUser = QStringLiteral("dorvex");
    QString mPassword;
    QString mExtraConfig;
    int mPort = 0;
    bool mRunning = false;
    qint64 mWatchdogPid = 0;
};
