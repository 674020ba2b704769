/*
 * Runs a throwaway MariaDB server out of one temporary folder, driving the installed command-line
 * programs instead of a client library. start() makes the folder, arms the watchdog, installs a
 * data folder, tries ports through startOnPort() and waitUntilReady() until a ping is answered,
 * and last creates the test user and database with runSql(). mFolder is the shared state: the
 * socket, pid file, log and scripts lie in it, and stop() takes an empty mFolder as nothing to do.
 */
#include "MariaDbServer.h"

#include "TestServerUtil.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <QStandardPaths>
#include <QTemporaryFile>
#include <QThread>

#include <signal.h>
#include <unistd.h>

#include <cstdlib>
#include <memory>

namespace {

bool runningAsRoot() {
    return geteuid() == 0;
}

// Name order outranks folder order: a mariadbd found anywhere wins over a mysqld. PATH is asked
// first, then the fixed folders, since an ordinary user's PATH often lacks the sbin ones where
// servers are installed. Empty when no name is found.
QString findProgram(const QStringList& names) {
    const QStringList dirs{QStringLiteral("/usr/sbin"), QStringLiteral("/usr/bin"),
                           QStringLiteral("/usr/local/sbin"), QStringLiteral("/usr/local/bin")};
    for (const QString& name : names) {
        QString path = QStandardPaths::findExecutable(name);
        if (path.isEmpty())
            path = QStandardPaths::findExecutable(name, dirs);
        if (!path.isEmpty())
            return path;
    }
    return {};
}

QString installProgram() {
    return findProgram({QStringLiteral("mariadb-install-db"), QStringLiteral("mysql_install_db")});
}

QString clientProgram() {
    return findProgram({QStringLiteral("mariadb"), QStringLiteral("mysql")});
}

QString adminProgram() {
    return findProgram({QStringLiteral("mariadb-admin"), QStringLiteral("mysqladmin")});
}

// A process that has exited but is not reaped yet still answers kill(pid, 0).
bool processAlive(qint64 pid) {
    if (pid <= 0 || ::kill(pid_t(pid), 0) != 0)
        return false;
    // The state letter follows the program name, which stands in parentheses and may itself hold
    // some, so the last ')' is the anchor: in "42 (mariadbd) Z 1" it is at 12 and the letter at
    // 14. Z is an exited process that waits to be reaped. Without a readable stat file the answer
    // of kill() stands.
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly))
        return true;
    const QByteArray line = stat.readAll();
    const int close = line.lastIndexOf(')');
    return close < 0 || close + 2 >= line.size() || line.at(close + 2) != 'Z';
}

}  // namespace

MariaDbServer::~MariaDbServer() {
    stop();
}

QString MariaDbServer::serverProgram() {
    return findProgram({QStringLiteral("mariadbd"), QStringLiteral("mysqld")});
}

bool MariaDbServer::runTool(const QString& program, const QStringList& args, QString* error,
                            int timeoutMs, QString* output, const QString& stdinFile) const {
    QProcess p;
    // --no-defaults keeps option files out but not these variables, which could point a tool at
    // another server or hand it a password. LC_ALL=C keeps the tools' messages untranslated.
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("LC_ALL"), QStringLiteral("C"));
    for (const char* name : {"MYSQL_HOST", "MYSQL_TCP_PORT", "MYSQL_UNIX_PORT", "MYSQL_PWD"})
        env.remove(QString::fromLatin1(name));
    p.setProcessEnvironment(env);
    p.setWorkingDirectory(mFolder.isEmpty() ? QDir::tempPath() : mFolder);
    p.setStandardInputFile(stdinFile.isEmpty() ? QProcess::nullDevice() : stdinFile);
    return runServerTool(p, program, args, QFileInfo(program).fileName(), timeoutMs, error, output);
}

bool MariaDbServer::start(QString* error) {
    if (mRunning)
        return true;
    QString dummy;
    QString& err = error ? *error : dummy;
    const QString install = installProgram();
    if (serverProgram().isEmpty() || install.isEmpty() || clientProgram().isEmpty() ||
        adminProgram().isEmpty()) {
        err = QStringLiteral("MariaDB server programs (mariadbd, mariadb-install-db) not found");
        return false;
    }

    QByteArray tmpl =
        QFile::encodeName(QDir::tempPath() + QStringLiteral("/dorvex-mariadb-XXXXXX"));
    if (!::mkdtemp(tmpl.data())) {
        err = QStringLiteral("cannot create a temporary folder for the server");
        return false;
    }
    mFolder = QFile::decodeName(tmpl);
    // Armed before anything is put in the folder, so a crash during the slow install is cleaned up
    // too. From here on each failure path goes through stop().
    startWatchdog();
    QDir(mFolder).mkdir(QStringLiteral("tmp"));

    // A throwaway data folder: durability does not matter, speed does.
    QStringList args{QStringLiteral("--no-defaults"),
                     QStringLiteral("--datadir=") + mFolder + QStringLiteral("/data"),
                     QStringLiteral("--auth-root-authentication-method=normal"),
                     // Its own temporary folder: parallel installs clash in /tmp.
                     QStringLiteral("--tmpdir=") + mFolder + QStringLiteral("/tmp"),
                     QStringLiteral("--skip-test-db"), QStringLiteral("--skip-name-resolve"),
                     QStringLiteral("--innodb-fast-shutdown=3"),
                     QStringLiteral("--innodb-log-file-size=16M"),
                     QStringLiteral("--innodb-buffer-pool-size=32M")};
    // The server refuses to run as root unless told so by name.
    if (runningAsRoot())
        args << QStringLiteral("--user=root");
    if (!runTool(install, args, &err, 120000)) {
        stop();
        return false;
    }

    // A port that was free when picked can be taken before the server binds it, so a bind failure
    // gets a new port, up to eight tries. Other failures would only repeat, so they end the loop.
    for (int attempt = 0; attempt < 8; ++attempt) {
        const int port = freeLoopbackPort();
        if (port == 0)
            continue;
        if (startOnPort(port, &err)) {
            mPort = port;
            mRunning = true;
            break;
        }
        // This match relies on startOnPort() asking for English messages and removing the log of
        // the try before.
        if (!serverLog().contains(QLatin1String("Bind on TCP/IP port")))
            break;
    }
    if (!mRunning) {
        // The log has to be read before stop() deletes the folder it is in.
        err += QStringLiteral("\n") + serverLog().right(4000);
        stop();
        return false;
    }

    mPassword = randomTestPassword();
    QString setup;
    // With name resolution off a TCP client is matched by its address, while a socket client
    // counts as localhost, so the user is made for both.
    for (const char* host : {"127.0.0.1", "localhost"}) {
        setup += QStringLiteral(
                     "CREATE USER '%1'@'%2' IDENTIFIED BY '%3';\n"
                     "GRANT ALL PRIVILEGES ON *.* TO '%1'@'%2' WITH GRANT OPTION;\n")
                     .arg(mUser, QString::fromLatin1(host), mPassword);
    }
    setup += QStringLiteral("CREATE DATABASE `%1` CHARACTER SET utf8mb4;\n").arg(mDatabase);
    if (!runSql(setup, {}, &err)) {
        err = QStringLiteral("server started but the test user could not be made: ") + err;
        stop();
        return false;
    }
    return true;
}

bool MariaDbServer::startOnPort(int port, QString* error) {
    // start() searches this log for a bind error, so one left from the previous port must not be
    // found again.
    QFile::remove(mFolder + QStringLiteral("/error.log"));
    QStringList args{QStringLiteral("--no-defaults"),
                     QStringLiteral("--datadir=") + mFolder + QStringLiteral("/data"),
                     QStringLiteral("--socket=") + socketPath(),
                     QStringLiteral("--port=%1").arg(port),
                     QStringLiteral("--bind-address=") + mHost,
                     QStringLiteral("--skip-networking=0"),
                     QStringLiteral("--pid-file=") + mFolder + QStringLiteral("/mysqld.pid"),
                     QStringLiteral("--log-error=") + mFolder + QStringLiteral("/error.log"),
                     QStringLiteral("--tmpdir=") + mFolder + QStringLiteral("/tmp"),
                     QStringLiteral("--skip-name-resolve"),
                     QStringLiteral("--skip-log-bin"),
                     QStringLiteral("--character-set-server=utf8mb4"),
                     QStringLiteral("--collation-server=utf8mb4_unicode_ci"),
                     QStringLiteral("--innodb-buffer-pool-size=64M"),
                     QStringLiteral("--innodb-log-file-size=16M"),
                     QStringLiteral("--innodb-flush-log-at-trx-commit=0"),
                     QStringLiteral("--innodb-fast-shutdown=3"),
                     QStringLiteral("--max-connections=50"),
                     QStringLiteral("--lc-messages=en_US")};
    // Added after the fixed options because the server takes the last value when an option is
    // given twice.
    args << mExtraArguments;
    if (runningAsRoot())
        args << QStringLiteral("--user=root");
    QProcess p;
    p.setProgram(serverProgram());
    p.setArguments(args);
    p.setWorkingDirectory(mFolder);
    p.setStandardInputFile(QProcess::nullDevice());
    p.setStandardOutputFile(mFolder + QStringLiteral("/server.out"));
    p.setStandardErrorFile(mFolder + QStringLiteral("/server.out"), QIODevice::Append);
    qint64 pid = 0;
    if (!p.startDetached(&pid)) {
        if (error)
            *error = QStringLiteral("cannot run the MariaDB server: ") + p.errorString();
        return false;
    }
    return waitUntilReady(pid, error);
}

// Polls for about a minute until the admin tool's ping succeeds. Each round first looks whether
// the process has died, so a server that fails at startup is reported at once instead of after the
// full wait.
bool MariaDbServer::waitUntilReady(qint64 pid, QString* error) {
    const QString admin = adminProgram();
    QDeadlineTimer deadline(60000);
    while (!deadline.hasExpired()) {
        if (!processAlive(pid)) {
            if (error)
                *error = QStringLiteral("the MariaDB server stopped while starting");
            return false;
        }
        // The socket file is tested first to spare starting the admin tool while nothing can
        // answer. A failed ping is expected here, so its error text is dropped.
        if (QFileInfo::exists(socketPath()) &&
            runTool(admin,
                    {QStringLiteral("--no-defaults"), QStringLiteral("--socket=") + socketPath(),
                     QStringLiteral("--user=root"), QStringLiteral("--connect-timeout=5"),
                     QStringLiteral("ping")},
                    nullptr, 10000))
            return true;
        QThread::msleep(100);
    }
    ::kill(pid_t(pid), SIGKILL);
    if (error)
        *error = QStringLiteral("the MariaDB server did not accept connections within a minute");
    return false;
}

void MariaDbServer::startWatchdog() {
    // Shuts the server down and removes the folder once this process is gone,
    // whatever way it ended (a crash, a kill by a test runner's timeout).
    static const char kScript[] =
        "trap '' INT HUP\n"
        "while kill -0 \"$1\" 2>/dev/null; do sleep 1; done\n"
        "f=\"$2/mysqld.pid\"\n"
        "if [ -f \"$f\" ]; then\n"
        "  p=$(head -n 1 \"$f\")\n"
        "  kill -TERM \"$p\" 2>/dev/null\n"
        "  i=0; while [ -f \"$f\" ] && [ $i -lt 300 ]; do sleep 0.1; i=$((i+1)); done\n"
        "  [ -f \"$f\" ] && kill -KILL \"$p\" 2>/dev/null\n"
        "fi\n"
        "rm -rf \"$2\"\n";
    // The script watches the process in $1 and deletes the folder in $2. It ignores INT and HUP,
    // so Ctrl+C on the tests does not end it before its work, but not TERM, which stop() uses to
    // dismiss it.
    mWatchdogPid = startServerWatchdog(kScript, QStringLiteral("dorvex-mariadb-watchdog"), mFolder);
}

// 0 when the file is missing or holds no number, which stop() takes as no server to signal.
qint64 MariaDbServer::serverPid() const {
    QFile f(mFolder + QStringLiteral("/mysqld.pid"));
    if (!f.open(QIODevice::ReadOnly))
        return 0;
    return QString::fromLatin1(f.readLine()).trimmed().toLongLong();
}

void MariaDbServer::stop() {
    if (mFolder.isEmpty())
        return;
    // Signals rather than the admin tool: this also runs from static
    // destructors, after the application object is gone. SIGTERM is the
    // normal shutdown; the server removes its pid file as its last step.
    const qint64 pid = serverPid();
    if (pid > 0 && ::kill(pid_t(pid), SIGTERM) == 0) {
        const QString pidFile = mFolder + QStringLiteral("/mysqld.pid");
        // Waits at most 1500 times 20 ms, 30 seconds, and ends early when the pid file goes or the
        // process dies.
        for (int i = 0; i < 1500 && QFileInfo::exists(pidFile) && processAlive(pid); ++i)
            ::usleep(20 * 1000);
        if (processAlive(pid))
            ::kill(pid_t(pid), SIGKILL);
    }
    QDir(mFolder).removeRecursively();
    // The watchdog is dismissed only after the folder's removal, so a crash in the middle of
    // stop() still leaves it to finish the job.
    if (mWatchdogPid > 0)
        ::kill(pid_t(mWatchdogPid), SIGTERM);
    mWatchdogPid = 0;
    mFolder.clear();
    mRunning = false;
    mPort = 0;
}

bool MariaDbServer::runSql(const QString& sql, const QString& database, QString* error,
                           QString* output) const {
    // Through a file: the text may hold passwords, which must not show in a
    // process list.
    QTemporaryFile file(mFolder + QStringLiteral("/script-XXXXXX.sql"));
    // The client opens the file by name, so the text must have left Qt's buffer. The file is
    // deleted when it goes out of scope, after runTool() has returned.
    if (!file.open() || file.write(sql.toUtf8()) < 0 || !file.flush()) {
        if (error)
            *error = QStringLiteral("cannot write a temporary SQL file");
        return false;
    }
    // The install step left root without a password (its normal authentication method), so the
    // socket login needs none.
    QStringList args{
        QStringLiteral("--no-defaults"),       QStringLiteral("--socket=") + socketPath(),
        QStringLiteral("--user=root"),         QStringLiteral("--batch"),
        QStringLiteral("--skip-column-names"), QStringLiteral("--default-character-set=utf8mb4")};
    if (!database.isEmpty())
        args << database;
    return runTool(clientProgram(), args, error, 300000, output, file.fileName());
}

QString MariaDbServer::serverLog() const {
    return readServerLog(mFolder + QStringLiteral("/error.log"));
}

MariaDbServer* MariaDbServer::shared(QString* error) {
    return sharedTestServer<MariaDbServer>(error);
}
