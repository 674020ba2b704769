/*
 * Builds, runs and tears down a throwaway PostgreSQL cluster by driving initdb, pg_ctl and psql as
 * child processes. start() makes the folder, runs initdb, extends the configuration and tries
 * ports until the server answers a query; once the folder exists, its failures go through stop(),
 * which undoes what was made. runTool() gives these programs one environment and, for initdb and
 * pg_ctl, the server user when running as root. The data, log, socket and SQL scripts live in
 * mFolder, and an empty mFolder means there is nothing to stop.
 */
#include "PgServer.h"

#include "TestServerUtil.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryFile>

#include <pwd.h>
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <memory>

namespace {

const char* const kServerUser = "postgres";

bool runningAsRoot() {
    return geteuid() == 0;
}

// Without root the server runs as the current user, so nothing is changed and the result is true.
// As root, false means a missing user or a failed chown.
bool giveToServerUser(const QString& path) {
    if (!runningAsRoot())
        return true;
    const passwd* pw = ::getpwnam(kServerUser);
    if (!pw)
        return false;
    return ::chown(QFile::encodeName(path).constData(), pw->pw_uid, pw->pw_gid) == 0;
}

}  // namespace

PgServer::PgServer() = default;

bool PgServer::giveToServer(const QString& path) {
    return giveToServerUser(path);
}

PgServer::~PgServer() {
    stop();
}

// Asks pg_config first, then searches the versioned folders. Each candidate is checked for the
// programs because pg_config can be installed without the server.
QString PgServer::binDir() {
    auto hasServer = [](const QString& dir) {
        return QFileInfo(dir + QStringLiteral("/initdb")).isExecutable() &&
               QFileInfo(dir + QStringLiteral("/pg_ctl")).isExecutable() &&
               QFileInfo(dir + QStringLiteral("/psql")).isExecutable();
    };
    QProcess cfg;
    cfg.start(QStringLiteral("pg_config"), {QStringLiteral("--bindir")});
    if (cfg.waitForFinished(10000) && cfg.exitCode() == 0) {
        const QString dir = QString::fromLocal8Bit(cfg.readAllStandardOutput()).trimmed();
        if (hasServer(dir))
            return dir;
    }
    // Newest installed major version first.
    QDir versions(QStringLiteral("/usr/lib/postgresql"));
    QStringList names = versions.entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    // Compared as numbers, 16 comes before 9, which text order would reverse; a name such as 9.6
    // is no integer, reads as 0 and goes last.
    std::sort(names.begin(), names.end(),
              [](const QString& a, const QString& b) { return a.toInt() > b.toInt(); });
    for (const QString& v : names) {
        const QString dir = versions.filePath(v) + QStringLiteral("/bin");
        if (hasServer(dir))
            return dir;
    }
    return {};
}

QStringList PgServer::asServerUser(const QString& program, const QStringList& args) {
    if (!runningAsRoot())
        return QStringList{program} + args;
    return QStringList{QStringLiteral("runuser"), QStringLiteral("-u"),
                       QString::fromLatin1(kServerUser), QStringLiteral("--"), program} +
           args;
}

bool PgServer::runTool(const QString& program, const QStringList& args, bool asServer,
                       QString* error, int timeoutMs, QString* output,
                       const QString& stdinFile) const {
    const QString path = mBin + QLatin1Char('/') + program;
    QStringList cmd = asServer ? asServerUser(path, args) : QStringList{path} + args;
    QProcess p;
    // The password travels in the environment so that psql does not prompt for it. PGSERVICE and
    // PGOPTIONS inherited from the shell would otherwise alter psql's connections.
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("LC_ALL"), QStringLiteral("C"));
    env.insert(QStringLiteral("PGPASSWORD"), mPassword);
    env.insert(QStringLiteral("PGCONNECT_TIMEOUT"), QStringLiteral("10"));
    env.remove(QStringLiteral("PGSERVICE"));
    env.remove(QStringLiteral("PGOPTIONS"));
    p.setProcessEnvironment(env);
    // Run from the folder: runuser keeps the working directory, which the
    // server user may not be able to enter otherwise.
    p.setWorkingDirectory(mFolder.isEmpty() ? QDir::tempPath() : mFolder);
    if (!stdinFile.isEmpty())
        p.setStandardInputFile(stdinFile);
    else
        p.setStandardInputFile(QProcess::nullDevice());
    const QString exe = cmd.takeFirst();
    return runServerTool(p, exe, cmd, program, timeoutMs, error, output);
}

bool PgServer::start(QString* error, int fixedPort) {
    if (mRunning)
        return true;
    QString dummy;
    QString& err = error ? *error : dummy;
    mBin = binDir();
    if (mBin.isEmpty()) {
        err = QStringLiteral("PostgreSQL server programs (initdb, pg_ctl) not found");
        return false;
    }
    if (runningAsRoot() && !::getpwnam(kServerUser)) {
        err = QStringLiteral("running as root and there is no \"postgres\" user to run the server");
        return false;
    }

    // Directly under the temporary folder so the server user can reach it
    // (a folder inside a root-only folder would not be).
    QByteArray tmpl = QFile::encodeName(QDir::tempPath() + QStringLiteral("/dorvex-pg-XXXXXX"));
    if (!::mkdtemp(tmpl.data())) {
        err = QStringLiteral("cannot create a temporary folder for the server");
        return false;
    }
    // From here on a failure must call stop(), or the folder stays behind.
    mFolder = QFile::decodeName(tmpl);
    if (!giveToServerUser(mFolder)) {
        err = QStringLiteral("cannot hand %1 to the postgres user").arg(mFolder);
        stop();
        return false;
    }
    // Started before initdb so that the folder is removed even if this process dies during setup.
    startWatchdog();

    mPassword = randomTestPassword();
    const QString pwFile = mFolder + QStringLiteral("/pw");
    {
        // The inner block closes the file, which flushes the password before initdb reads it.
        QFile f(pwFile);
        if (!f.open(QIODevice::WriteOnly) || f.write(mPassword.toUtf8() + '\n') < 0) {
            err = QStringLiteral("cannot write the password file");
            stop();
            return false;
        }
        f.setPermissions(QFile::ReadOwner | QFile::WriteOwner);
    }
    // As root, the file would otherwise be readable by its owner root only, and initdb runs as the
    // server user.
    giveToServerUser(pwFile);

    const QString data = mFolder + QStringLiteral("/data");
    const bool made =
        runTool(QStringLiteral("initdb"),
                {QStringLiteral("-D"), data, QStringLiteral("-U"), mUser,
                 QStringLiteral("--pwfile=") + pwFile, QStringLiteral("--auth=scram-sha-256"),
                 QStringLiteral("-E"), QStringLiteral("UTF8"), QStringLiteral("--no-locale"),
                 QStringLiteral("-N")},
                true, &err, 120000);
    QFile::remove(pwFile);
    if (!made) {
        stop();
        return false;
    }

    // Settings for a throwaway cluster: durability does not matter here.
    {
        QFile conf(data + QStringLiteral("/postgresql.conf"));
        if (!conf.open(QIODevice::Append | QIODevice::Text)) {
            err = QStringLiteral("cannot extend postgresql.conf");
            stop();
            return false;
        }
        // PostgreSQL takes the last value given for a setting, so these lines override what initdb
        // wrote, and mExtraConfig overrides these: a max_connections added with addConfig() wins
        // over 50.
        conf.write(QStringLiteral("\nlisten_addresses = '%2'\n"
                                  "unix_socket_directories = '%1'\n"
                                  "fsync = off\nsynchronous_commit = off\n"
                                  "full_page_writes = off\n"
                                  "max_connections = 50\n"
                                  "lc_messages = 'C'\n")
                       .arg(mFolder, mHost)
                       .toUtf8() +
                   mExtraConfig.toUtf8());
    }

    // Another process can take a free port before the server binds it, so up to 8 attempts are
    // made; a fixed port gets one. A lookup that yields 0 uses up an attempt too.
    for (int attempt = 0; attempt < (fixedPort ? 1 : 8); ++attempt) {
        const int port = fixedPort ? fixedPort : freeLoopbackPort();
        if (port == 0)
            continue;
        if (startOnPort(port, &err)) {
            // Set before the check because runSql() connects to mPort.
            mPort = port;
            mRunning = true;
            // Password authentication over TCP must work before tests use it.
            QString check;
            if (!runSql(QStringLiteral("SELECT 1"), QStringLiteral("postgres"), &check)) {
                err = QStringLiteral("server started but does not accept connections: ") + check;
                stop();
                return false;
            }
            return true;
        }
    }
    // The log must be read before stop(), which deletes it with the folder.
    err += QStringLiteral("\n") + serverLog().right(4000);
    stop();
    return false;
}

// pg_ctl waits up to 60 seconds for the server; runTool() allows 90 so that pg_ctl can report its
// own failure first. The port given on the command line outranks postgresql.conf, so a retry needs
// no change to the file.
bool PgServer::startOnPort(int port, QString* error) {
    const QString data = mFolder + QStringLiteral("/data");
    return runTool(
        QStringLiteral("pg_ctl"),
        {QStringLiteral("-D"), data, QStringLiteral("-l"), mFolder + QStringLiteral("/server.log"),
         QStringLiteral("-w"), QStringLiteral("-t"), QStringLiteral("60"), QStringLiteral("-o"),
         QStringLiteral("-p %1").arg(port), QStringLiteral("start")},
        true, error, 90000);
}

// In the script, $1 is the process polled once a second and $2 the folder. INT and HUP are ignored
// so that Ctrl+C or a closed terminal does not end the watchdog before it has cleaned up; TERM
// must keep working because stop() uses it. The server gets 300 waits of 0.1 second, about 30
// seconds, before KILL.
void PgServer::startWatchdog() {
    // Stops the server and removes the folder once this process is gone,
    // whatever way it ended (a crash, a kill by a test runner's timeout).
    static const char kScript[] =
        "trap '' INT HUP\n"
        "while kill -0 \"$1\" 2>/dev/null; do sleep 1; done\n"
        "f=\"$2/data/postmaster.pid\"\n"
        "if [ -f \"$f\" ]; then\n"
        "  p=$(head -n 1 \"$f\")\n"
        "  kill -INT \"$p\" 2>/dev/null\n"
        "  i=0; while [ -f \"$f\" ] && [ $i -lt 300 ]; do sleep 0.1; i=$((i+1)); done\n"
        "  [ -f \"$f\" ] && kill -KILL \"$p\" 2>/dev/null\n"
        "fi\n"
        "rm -rf \"$2\"\n";
    mWatchdogPid = startServerWatchdog(kScript, QStringLiteral("dorvex-pg-watchdog"), mFolder);
}

// Works after any stage of start(): without a pid file it goes straight to removing the folder.
// Clearing mFolder makes a second call return at once.
void PgServer::stop() {
    if (mFolder.isEmpty())
        return;
    // Signals rather than pg_ctl: this also runs from static destructors,
    // after the application object is gone. SIGINT is the fast shutdown.
    QFile f(mFolder + QStringLiteral("/data/postmaster.pid"));
    if (f.open(QIODevice::ReadOnly)) {
        // The first line holds the server's process id. Text that is no number gives 0, which must
        // not reach kill(): that would signal this process's own group.
        const pid_t pid = QString::fromLatin1(f.readLine()).trimmed().toInt();
        f.close();
        // The server removes its pid file as its last step; the process may
        // linger as a zombie of whoever adopted it, so that is what to wait for.
        if (pid > 0 && ::kill(pid, SIGINT) == 0) {
            // 1500 waits of 20 ms give the server up to 30 seconds before SIGKILL.
            for (int i = 0; i < 1500 && f.exists(); ++i)
                ::usleep(20 * 1000);
            if (f.exists())
                ::kill(pid, SIGKILL);
        }
    }
    QDir(mFolder).removeRecursively();
    // The watchdog is ended last, so it still finishes the cleanup if this process dies during the
    // steps above.
    if (mWatchdogPid > 0)
        ::kill(pid_t(mWatchdogPid), SIGTERM);
    mWatchdogPid = 0;
    mFolder.clear();
    mRunning = false;
    mPort = 0;
}

QString PgServer::connectionString(const QString& database, bool withPassword) const {
    // One arg() call fills in both database and user, so a database named a%4 keeps its %4 instead
    // of having the user name put there.
    QString s = QStringLiteral("Provider=PostgreSQL;Host=%1;Port=%2;Database=%3;User ID=%4")
                    .arg(host())
                    .arg(mPort)
                    .arg(database, mUser);
    if (withPassword)
        s += QStringLiteral(";Password=") + mPassword;
    return s;
}

// The SQL goes through a file that is removed on return. It must be flushed because psql opens it
// by name while this object still holds it. With -At the output is bare values: SELECT 1 gives
// just 1.
bool PgServer::runSql(const QString& sql, const QString& database, QString* error,
                      QString* output) const {
    QTemporaryFile file(mFolder + QStringLiteral("/script-XXXXXX.sql"));
    if (!file.open() || file.write(sql.toUtf8()) < 0 || !file.flush()) {
        if (error)
            *error = QStringLiteral("cannot write a temporary SQL file");
        return false;
    }
    return runTool(QStringLiteral("psql"),
                   {QStringLiteral("-X"), QStringLiteral("-q"), QStringLiteral("-At"),
                    QStringLiteral("-v"), QStringLiteral("ON_ERROR_STOP=1"), QStringLiteral("-h"),
                    host(), QStringLiteral("-p"), QString::number(mPort), QStringLiteral("-U"),
                    mUser, QStringLiteral("-d"), database, QStringLiteral("-f"), file.fileName()},
                   false, error, 300000, output);
}

// psql runs as the current user even under root, so that user must be able to read the script.
bool PgServer::runScript(const QString& path, const QString& database, QString* error) const {
    return runTool(QStringLiteral("psql"),
                   {QStringLiteral("-X"), QStringLiteral("-q"), QStringLiteral("-v"),
                    QStringLiteral("ON_ERROR_STOP=1"), QStringLiteral("-h"), host(),
                    QStringLiteral("-p"), QString::number(mPort), QStringLiteral("-U"), mUser,
                    QStringLiteral("-d"), database, QStringLiteral("-f"), path},
                   false, error, 300000);
}

QString PgServer::serverLog() const {
    return readServerLog(mFolder + QStringLiteral("/server.log"));
}

PgServer* PgServer::shared(QString* error) {
    return sharedTestServer<PgServer>(error);
}
