/*
 * Puts pgbouncer in front of a private PgServer and reports ready only when a statement gets
 * through both. start() configures and starts the server, makes a folder, arms the watchdog,
 * writes the login file and then tries free ports, each with a fresh configuration.
 * waitUntilReady() takes the daemon's pid from its pid file and sends a query with psql. mPid
 * doubles as the running flag, and stop() ends the pooler before the server it is connected to.
 */
#include "PgBouncer.h"

#include "TestServerUtil.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <QThread>

#include <signal.h>
#include <unistd.h>

namespace {

// A short write counts as failure. The file is narrowed to its owner, as the login file holds a
// password, and closed before the hand-over so that no text is still in the buffer.
bool writeFile(const QString& path, const QByteArray& text) {
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly) || f.write(text) != text.size())
        return false;
    f.setPermissions(QFile::ReadOwner | QFile::WriteOwner);
    f.close();
    return PgServer::giveToServer(path);
}

// kill() with pid 0 would test this process's own group and succeed, so 0, the value for not
// started, is caught first.
bool alive(qint64 pid) {
    return pid > 0 && ::kill(pid_t(pid), 0) == 0;
}

}  // namespace

PgBouncer::PgBouncer() : mServer(std::make_unique<PgServer>()) {}

PgBouncer::~PgBouncer() {
    stop();
}

QString PgBouncer::program() {
    for (const char* path : {"/usr/sbin/pgbouncer", "/usr/bin/pgbouncer"})
        if (QFileInfo(QString::fromLatin1(path)).isExecutable())
            return QString::fromLatin1(path);
    return {};
}

bool PgBouncer::start(QString* error) {
    if (isRunning())
        return true;
    QString dummy;
    QString& err = error ? *error : dummy;
    if (program().isEmpty()) {
        err = QStringLiteral("pgbouncer is not installed");
        return false;
    }
    // Server defaults other than the ones the program asks for: a client that
    // set them once on one server connection would read the others wrongly.
    mServer->addConfig(
        QStringLiteral("DateStyle = 'SQL, DMY'\n"
                       "bytea_output = 'escape'\n"
                       "max_connections = 80"));
    if (!mServer->start(&err))
        return false;

    QByteArray tmpl =
        QFile::encodeName(QDir::tempPath() + QStringLiteral("/dorvex-pgbouncer-XXXXXX"));
    if (!::mkdtemp(tmpl.data())) {
        err = QStringLiteral("cannot create a temporary folder for pgbouncer");
        return false;
    }
    mFolder = QFile::decodeName(tmpl);
    PgServer::giveToServer(mFolder);
    startWatchdog();

    const QString users = mFolder + QStringLiteral("/users.txt");
    if (!writeFile(
            users,
            QStringLiteral("\"%1\" \"%2\"\n").arg(mServer->user(), mServer->password()).toUtf8())) {
        err = QStringLiteral("cannot write pgbouncer's auth_file");
        stop();
        return false;
    }
    // Port and configuration are chosen anew each round, as the port may be taken before pgbouncer
    // binds it. A set mPid ends the loop: the pooler then runs but passes nothing on, which
    // another port would not cure.
    for (int attempt = 0; attempt < 8 && !isRunning(); ++attempt) {
        const int port = freeLoopbackPort();
        if (port == 0)
            continue;
        const QString config = mFolder + QStringLiteral("/pgbouncer.ini");
        // The two numbers fill %1 and %2, then the last call fills %3 and both %4 at once. The *
        // entry forwards whatever database name the client gives, so databases made later need no
        // change here. pgbouncer turns away clients that send a startup parameter it does not
        // know, hence the one to ignore.
        const QString text = QStringLiteral(
                                 "[databases]\n"
                                 "* = host=127.0.0.1 port=%1\n"
                                 "[pgbouncer]\n"
                                 "listen_addr = 127.0.0.1\n"
                                 "listen_port = %2\n"
                                 "unix_socket_dir =\n"
                                 "auth_type = md5\n"
                                 "auth_file = %3\n"
                                 "pool_mode = transaction\n"
                                 "default_pool_size = 4\n"
                                 "max_client_conn = 200\n"
                                 "server_login_retry = 1\n"
                                 "ignore_startup_parameters = extra_float_digits\n"
                                 "logfile = %4/pgbouncer.log\n"
                                 "pidfile = %4/pgbouncer.pid\n")
                                 .arg(mServer->port())
                                 .arg(port)
                                 .arg(users, mFolder);
        if (!writeFile(config, text.toUtf8())) {
            err = QStringLiteral("cannot write pgbouncer's configuration");
            stop();
            return false;
        }
        // As a daemon: the started process ends once pgbouncer listens or
        // failed, and the pid file names the one that runs.
        QStringList cmd = PgServer::asServerUser(program(), {QStringLiteral("-d"), config});
        QProcess p;
        p.setWorkingDirectory(mFolder);
        p.setStandardInputFile(QProcess::nullDevice());
        const QString exe = cmd.takeFirst();
        if (!runServerTool(p, exe, cmd, QStringLiteral("pgbouncer"), 30000, &err, nullptr))
            continue;
        // Set before the wait, because waitUntilReady() connects to this port.
        mPort = port;
        if (waitUntilReady(&err))
            return true;
        mPort = 0;
    }
    err += QStringLiteral("\n") +
           readServerLog(mFolder + QStringLiteral("/pgbouncer.log")).right(3000);
    stop();
    return false;
}

// Two waits share one limit of 30 seconds: first for a live process named by the pid file, then
// for a query through it. If the second runs out, mPid stays set so that stop() can still end the
// process.
bool PgBouncer::waitUntilReady(QString* error) {
    QDeadlineTimer deadline(30000);
    const QString pidFile = mFolder + QStringLiteral("/pgbouncer.pid");
    while (!deadline.hasExpired()) {
        QFile f(pidFile);
        if (f.open(QIODevice::ReadOnly)) {
            // A file caught before its number is written reads as 0, which alive() rejects, and
            // the loop tries again.
            mPid = QString::fromLatin1(f.readLine()).trimmed().toLongLong();
            if (alive(mPid))
                break;
            mPid = 0;
        }
        QThread::msleep(50);
    }
    if (!isRunning()) {
        if (error)
            *error = QStringLiteral("pgbouncer did not start");
        return false;
    }
    // It answers once a statement goes through it to the server.
    QString why;
    while (!deadline.hasExpired()) {
        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // The password goes by environment, not by argument, where a process list would show it.
        env.insert(QStringLiteral("PGPASSWORD"), mServer->password());
        env.insert(QStringLiteral("PGCONNECT_TIMEOUT"), QStringLiteral("5"));
        p.setProcessEnvironment(env);
        p.setStandardInputFile(QProcess::nullDevice());
        if (runServerTool(
                p, PgServer::binDir() + QStringLiteral("/psql"),
                {QStringLiteral("-X"), QStringLiteral("-At"), QStringLiteral("-h"), host(),
                 QStringLiteral("-p"), QString::number(mPort), QStringLiteral("-U"),
                 mServer->user(), QStringLiteral("-d"), QStringLiteral("postgres"),
                 QStringLiteral("-c"), QStringLiteral("SELECT 1")},
                QStringLiteral("psql"), 10000, &why, nullptr))
            return true;
        QThread::msleep(100);
    }
    if (error)
        *error = QStringLiteral("pgbouncer does not pass statements on: ") + why;
    return false;
}

void PgBouncer::startWatchdog() {
    // Ends pgbouncer and removes the folder once this process is gone,
    // whatever way it ended; the server has a watchdog of its own.
    static const char kScript[] =
        "trap '' INT HUP\n"
        "while kill -0 \"$1\" 2>/dev/null; do sleep 1; done\n"
        "f=\"$2/pgbouncer.pid\"\n"
        "[ -f \"$f\" ] && kill -TERM \"$(head -n 1 \"$f\")\" 2>/dev/null\n"
        "rm -rf \"$2\"\n";
    // The watchdog starts before the daemon does, so the script cannot be given its pid and reads
    // it from the pid file when the time comes.
    mWatchdogPid =
        startServerWatchdog(kScript, QStringLiteral("dorvex-pgbouncer-watchdog"), mFolder);
}

void PgBouncer::stop() {
    if (mPid > 0 && ::kill(pid_t(mPid), SIGTERM) == 0) {
        // It removes its pid file as it ends.
        const QString pidFile = mFolder + QStringLiteral("/pgbouncer.pid");
        // Up to 500 times 20 ms, 10 seconds. The pid file is tested as well, since an exited
        // process that nobody has reaped yet still looks alive to kill().
        for (int i = 0; i < 500 && alive(mPid) && QFileInfo::exists(pidFile); ++i)
            ::usleep(20 * 1000);
        if (alive(mPid) && QFileInfo::exists(pidFile))
            ::kill(pid_t(mPid), SIGKILL);
    }
    mPid = 0;
    mPort = 0;
    // An empty path means the current directory to QDir, so without this test a stop() before the
    // folder was made would delete the files there.
    if (!mFolder.isEmpty())
        QDir(mFolder).removeRecursively();
    mFolder.clear();
    if (mWatchdogPid > 0)
        ::kill(pid_t(mWatchdogPid), SIGTERM);
    mWatchdogPid = 0;
    mServer->stop();
}

QString PgBouncer::connectionString(const QString& database, bool withPassword) const {
    QString s = QStringLiteral("Provider=PostgreSQL;Host=%1;Port=%2;Database=%3;User ID=%4")
                    .arg(host())
                    .arg(mPort)
                    .arg(database, mServer->user());
    if (withPassword)
        s += QStringLiteral(";Password=") + mServer->password();
    return s;
}

PgBouncer* PgBouncer::shared(QString* error) {
    return sharedTestServer<PgBouncer>(error);
}
