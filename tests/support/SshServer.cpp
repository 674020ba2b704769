/*
 * Runs a private OpenSSH server on loopback, with its keys, an ssh-agent and a client
 * configuration in one temporary folder. start() makes the folder, the keys, the server, the agent
 * and the configuration in that order, since later steps need the files and the port of earlier
 * ones. use() points this process's environment at them; stop() restores it, then ends the server
 * and the agent before the folder goes. beginCase() and endCase() enclose a single test. The
 * running server's sessions and clients are found through /proc.
 */
#include "SshServer.h"

#include "TestServerUtil.h"
#include "connections/SshTunnelQuestions.h"
#include "db/SshTunnel.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QSet>
#include <QThread>

#include <grp.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>
#include <csignal>

namespace {

// Matters only when the tests run as root: sshd then runs as this user, and logins use the same
// name.
const char* const kServerUser = "postgres";

QString sshdProgram() {
    return QFile::exists(QStringLiteral("/usr/sbin/sshd")) ? QStringLiteral("/usr/sbin/sshd")
                                                           : QString();
}

bool writeFile(const QString& path, const QByteArray& text, QString* error) {
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(text) != text.size()) {
        if (error)
            *error = QStringLiteral("cannot write ") + path;
        return false;
    }
    return true;
}

QByteArray readFile(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// For "42 (sshd) S 17 42" the part after the name splits into S, 17 and 42, so the parent is 17. A
// process that has ended meanwhile gives -1, which matches no pid.
qint64 parentOf(const QString& pid) {
    // /proc/<pid>/stat: pid (comm) state ppid ...; comm may hold blanks.
    const QByteArray stat = readFile(QStringLiteral("/proc/%1/stat").arg(pid));
    const qsizetype close = stat.lastIndexOf(')');
    if (close < 0)
        return -1;
    const QList<QByteArray> f = stat.mid(close + 2).split(' ');
    return f.size() > 1 ? f[1].toLongLong() : -1;
}

}  // namespace

bool SshServer::programMissing() {
    return sshdProgram().isEmpty();
}

SshServer::~SshServer() {
    stop();
}

bool SshServer::run(const QString& program, const QStringList& args, QString* error,
                    const QString& authSock) {
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // Without a socket given, the tool inherits whatever agent the environment names.
    if (!authSock.isEmpty())
        env.insert(QStringLiteral("SSH_AUTH_SOCK"), authSock);
    p.setProcessEnvironment(env);
    // A tool that reads standard input gets end of file at once instead of waiting for an answer.
    p.setStandardInputFile(QProcess::nullDevice());
    return runServerTool(p, program, args, program, 60000, error, nullptr);
}

bool SshServer::makeHostKey(QString* error) {
    const QString key = folder() + QStringLiteral("/host_key");
    // ssh-keygen asks before it overwrites a key, and changeHostKey() comes here with the old pair
    // still in place.
    QFile::remove(key);
    QFile::remove(key + QStringLiteral(".pub"));
    if (!run(QStringLiteral("ssh-keygen"),
             {QStringLiteral("-q"), QStringLiteral("-t"), QStringLiteral("ed25519"),
              QStringLiteral("-N"), QString(), QStringLiteral("-C"), QStringLiteral("dorvex-host"),
              QStringLiteral("-f"), key},
             error))
        return false;
    // sshd reads its key as the user it runs as.
    if (::geteuid() == 0) {
        // ssh-keygen makes the private key readable by its owner only, so without the change of
        // owner an sshd running as the server user could not load it.
        const passwd* pw = ::getpwnam(kServerUser);
        if (!pw || ::chown(key.toLocal8Bit().constData(), pw->pw_uid, pw->pw_gid) != 0) {
            if (error)
                *error = QStringLiteral("cannot give the host key to the server user");
            return false;
        }
    }
    return true;
}

bool SshServer::start(QString* error) {
    QString err;
    // Every failure goes through stop(), so a start that breaks off halfway leaves no process or
    // folder behind.
    const auto fail = [&](const QString& why) {
        if (error)
            *error = why;
        stop();
        return false;
    };
    if (sshdProgram().isEmpty())
        return fail(QStringLiteral("OpenSSH's server (/usr/sbin/sshd) is not installed"));
    mDir =
        std::make_unique<QTemporaryDir>(QDir::tempPath() + QStringLiteral("/dorvex-sshd-XXXXXX"));
    if (!mDir->isValid())
        return fail(QStringLiteral("no temporary folder"));
    // The server user must reach its files here; the secrets in it are 0600.
    ::chmod(folder().toLocal8Bit().constData(), 0755);
    // An sshd without root rights can only log in the user it runs as, so the login name has to be
    // that of the server process.
    if (::geteuid() == 0) {
        if (!::getpwnam(kServerUser))
            return fail(
                QStringLiteral("as root the SSH server runs as the postgres user, which "
                               "does not exist"));
        mLogin = QString::fromLatin1(kServerUser);
    } else {
        const passwd* pw = ::getpwuid(::geteuid());
        mLogin = pw ? QString::fromLocal8Bit(pw->pw_name) : QString();
    }
    if (!makeHostKey(&err))
        return fail(err);
    for (const QString& key : {userKeyFile(), strangerKeyFile()})
        if (!run(QStringLiteral("ssh-keygen"),
                 {QStringLiteral("-q"), QStringLiteral("-t"), QStringLiteral("ed25519"),
                  QStringLiteral("-N"), QString(), QStringLiteral("-C"),
                  QStringLiteral("dorvex-user"), QStringLiteral("-f"), key},
                 &err))
            return fail(err);
    // Only the user's key is listed. The stranger's key is well formed too, but the server turns
    // it down.
    const QString authorized = folder() + QStringLiteral("/authorized_keys");
    if (!writeFile(authorized, readFile(userKeyFile() + QStringLiteral(".pub")), &err))
        return fail(err);
    ::chmod(authorized.toLocal8Bit().constData(), 0644);

    // Another process may take the free port before sshd binds it, so a failed start is tried
    // again with a new port. stopSshd() empties mSshd, which keeps the loop going; an attempt that
    // finds no port counts as one of the eight.
    for (int attempt = 0; attempt < 8 && !mSshd; ++attempt) {
        mPort = freeLoopbackPort();
        if (mPort && !startSshd(&err))
            stopSshd();
    }
    if (!mSshd)
        return fail(QStringLiteral("sshd did not start: ") + err);

    // The agent holds the user's key; the tunnel finds it through SSH_AUTH_SOCK.
    const QString agentSock = folder() + QStringLiteral("/agent.sock");
    mAgent = std::make_unique<QProcess>();
    mAgent->setStandardInputFile(QProcess::nullDevice());
    mAgent->setStandardOutputFile(QProcess::nullDevice());
    // With -D the agent stays in the foreground, so mAgent is the agent itself and stop() can end
    // it.
    mAgent->start(QStringLiteral("ssh-agent"),
                  {QStringLiteral("-D"), QStringLiteral("-a"), agentSock});
    if (!mAgent->waitForStarted(10000))
        return fail(QStringLiteral("ssh-agent did not start"));
    // A started process has not necessarily made its socket yet, and ssh-add would fail without
    // it.
    for (QDeadlineTimer until(20000); !QFile::exists(agentSock); QThread::msleep(10))
        if (until.hasExpired() || mAgent->state() != QProcess::Running)
            return fail(QStringLiteral("ssh-agent made no socket"));
    if (!run(QStringLiteral("ssh-add"), {QStringLiteral("-q"), userKeyFile()}, &err, agentSock))
        return fail(err);

    // IdentitiesOnly keeps ssh from offering other keys an agent may hold. With the global known
    // hosts file set to /dev/null and UpdateHostKeys off, the machine's own list has no say and
    // ssh does not add further host keys by itself.
    const QString config = QStringLiteral(
                               "Host %1\n"
                               "  HostName 127.0.0.1\n"
                               "  Port %2\n"
                               "  User %3\n"
                               "  IdentityFile %4\n"
                               "  IdentitiesOnly yes\n"
                               "  GlobalKnownHostsFile /dev/null\n"
                               "  UpdateHostKeys no\n"
                               "  CheckHostIP no\n")
                               .arg(alias())
                               .arg(mPort)
                               .arg(mLogin, userKeyFile());
    if (!writeFile(configFile(), config.toUtf8(), &err))
        return fail(err);
    ::chmod(configFile().toLocal8Bit().constData(), 0600);
    return true;
}

// Uses mPort and the keys already in the folder. After a failure mSshd may still hold the process,
// which is why start() calls stopSshd() before its next attempt.
bool SshServer::startSshd(QString* error) {
    const QString dir = folder();
    // StrictModes is off so that sshd does not judge the owner and mode of authorized_keys and of
    // the folders above it, which here belong to a temporary folder.
    const QString config = QStringLiteral(
                               "ListenAddress 127.0.0.1:%1\n"
                               "HostKey %2/host_key\n"
                               "AuthorizedKeysFile %2/authorized_keys\n"
                               "StrictModes no\n"
                               "UsePAM no\n"
                               "PasswordAuthentication no\n"
                               "KbdInteractiveAuthentication no\n"
                               "PubkeyAuthentication yes\n"
                               "AllowTcpForwarding yes\n"
                               "AllowStreamLocalForwarding yes\n"
                               "PidFile none\n"
                               "LogLevel VERBOSE\n")
                               .arg(mPort)
                               .arg(dir);
    if (!writeFile(dir + QStringLiteral("/sshd_config"), config.toUtf8(), error))
        return false;
    mSshd = std::make_unique<QProcess>();
    mSshd->setStandardInputFile(QProcess::nullDevice());
    mSshd->setStandardOutputFile(QProcess::nullDevice());
    // A fresh log: its "Server listening" line is this start's.
    mSshd->setStandardErrorFile(dir + QStringLiteral("/sshd.log"), QIODevice::Truncate);
    if (::geteuid() == 0) {
        const passwd* pw = ::getpwnam(kServerUser);
        const uid_t uid = pw->pw_uid;
        const gid_t gid = pw->pw_gid;
        // This runs in the child between fork and exec, so the user is looked up beforehand and
        // only the two ids are captured. The groups must change before the user id, because
        // setuid() gives up the right to change them.
        mSshd->setChildProcessModifier([uid, gid] {
            if (::setgroups(0, nullptr) != 0 || ::setgid(gid) != 0 || ::setuid(uid) != 0)
                ::_exit(127);
        });
    }
    // -D keeps sshd from detaching, so processId() is the listener that dropSessions() starts
    // from; -e sends its log to standard error and so into sshd.log.
    mSshd->start(sshdProgram(), {QStringLiteral("-f"), dir + QStringLiteral("/sshd_config"),
                                 QStringLiteral("-D"), QStringLiteral("-e")});
    if (!mSshd->waitForStarted(10000)) {
        *error = QStringLiteral("sshd could not be started");
        return false;
    }
    // The log line tells that the port is bound. If sshd exits first, for example because the port
    // is taken, its log becomes the error text.
    for (QDeadlineTimer until(30000); !log().contains(QLatin1String("Server listening on"));
         QThread::msleep(10)) {
        if (mSshd->state() != QProcess::Running || until.hasExpired()) {
            *error = log();
            return false;
        }
    }
    return true;
}

// Sessions are ended while the listener still runs: once it is gone, they are no longer its
// descendants and would live on.
void SshServer::stopSshd() {
    if (!mSshd)
        return;
    dropSessions();
    mSshd->terminate();
    if (!mSshd->waitForFinished(10000))
        mSshd->kill();
    // Collects a process that had to be killed; it returns at once if sshd has already ended.
    mSshd->waitForFinished(5000);
    mSshd.reset();
}

// Can be called after a partial start and again from the destructor, as each part is undone only
// if it is there. The environment is restored first, so it does not name files in a folder that is
// about to go.
void SshServer::stop() {
    if (mUsed) {
        const auto restore = [](const char* name, const QByteArray& old, bool had) {
            if (had)
                qputenv(name, old);
            else
                qunsetenv(name);
        };
        // For the two DORVEX variables a null old value stands for "was not set"; SSH_AUTH_SOCK
        // has a flag of its own for that.
        restore("DORVEX_SSH_CONFIG", mOldConfig, !mOldConfig.isNull());
        restore("DORVEX_SSH_KNOWN_HOSTS", mOldKnownHosts, !mOldKnownHosts.isNull());
        restore("SSH_AUTH_SOCK", mOldAuthSock, mHadAuthSock);
        mUsed = false;
    }
    stopSshd();
    if (mAgent) {
        mAgent->terminate();
        if (!mAgent->waitForFinished(5000))
            mAgent->kill();
        mAgent->waitForFinished(5000);
        mAgent.reset();
    }
    mDir.reset();
}

// The old values are saved on the first call only. beginCase() calls this for each test, and a
// second saving would record this server's own paths as the ones to restore.
void SshServer::use() {
    if (!mUsed) {
        mOldConfig = qEnvironmentVariableIsSet("DORVEX_SSH_CONFIG") ? qgetenv("DORVEX_SSH_CONFIG")
                                                                    : QByteArray();
        mOldKnownHosts = qEnvironmentVariableIsSet("DORVEX_SSH_KNOWN_HOSTS")
                             ? qgetenv("DORVEX_SSH_KNOWN_HOSTS")
                             : QByteArray();
        mHadAuthSock = qEnvironmentVariableIsSet("SSH_AUTH_SOCK");
        mOldAuthSock = qgetenv("SSH_AUTH_SOCK");
        mUsed = true;
    }
    qputenv("DORVEX_SSH_CONFIG", configFile().toLocal8Bit());
    qputenv("DORVEX_SSH_KNOWN_HOSTS", knownHostsFile().toLocal8Bit());
    qputenv("SSH_AUTH_SOCK", (folder() + QStringLiteral("/agent.sock")).toLocal8Bit());
}

// Needs a started server, since the paths and the port come from start(). Writing the known hosts
// file again also makes the present host key the trusted one after an earlier test has changed it.
bool SshServer::beginCase(const QString& tunnelsRoot) {
    use();
    db::SetSshAskpassProgram(QStringLiteral(DORVEX_BIN_DIR "/dorvex"));
    InstallSshTunnelQuestions();
    mOldTmp = qgetenv("TMPDIR");
    // Qt takes its temporary folder from TMPDIR on Unix, so temporary folders made through it
    // during the test land under tunnelsRoot.
    qputenv("TMPDIR", tunnelsRoot.toLocal8Bit());
    return trustHostKey();
}

// Undoes the handler, the askpass program and TMPDIR, but not the variables of use(), which stay
// until stop().
void SshServer::endCase() {
    db::SetSshQuestionHandler({});
    db::SetSshAskpassProgram({});
    if (mOldTmp.isNull())
        qunsetenv("TMPDIR");
    else
        qputenv("TMPDIR", mOldTmp);
}

bool SshServer::trustHostKey(QString* error) {
    const QByteArray key = readFile(folder() + QStringLiteral("/host_key.pub")).trimmed();
    if (key.isEmpty()) {
        if (error)
            *error = QStringLiteral("no host key");
        return false;
    }
    const QByteArray line = QStringLiteral("[127.0.0.1]:%1 ").arg(mPort).toLatin1() + key + '\n';
    return writeFile(knownHostsFile(), line, error);
}

// The port stays the same and the known hosts file is not touched, so a client that trusted the
// old key meets a different one at the same address until trustHostKey() runs again.
bool SshServer::changeHostKey(QString* error) {
    stopSshd();
    return makeHostKey(error) && startSshd(error);
}

int SshServer::dropSessions() {
    const qint64 server = sshdPid();
    if (server <= 0)
        return 0;
    // A session's processes descend from the listener (the one serving the
    // login is a grandchild): all of them are found before any is ended,
    // since an orphan is handed to init.
    QSet<qint64> tree{server};
    // A child may be listed before its parent, so the passes repeat until one adds nothing. With
    // server 300, child 400 and grandchild 120 listed first, pass one adds 400, pass two adds 120
    // and pass three ends the loop.
    for (bool grew = true; grew;) {
        grew = false;
        for (const QString& pid : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs)) {
            // Entries of /proc that are not processes convert to 0 and are passed over.
            const qint64 p = pid.toLongLong();
            if (p > 0 && !tree.contains(p) && tree.contains(parentOf(pid))) {
                tree.insert(p);
                grew = true;
            }
        }
    }
    // The listener itself is spared, so new logins still work afterwards.
    tree.remove(server);
    int dropped = 0;
    // The result counts processes, not sessions: one login can be served by more than one.
    for (qint64 p : tree)
        if (::kill(pid_t(p), SIGKILL) == 0)
            ++dropped;
    return dropped;
}

// Recognises clients by the path of this server's configuration file as a whole argument, which
// leaves out ssh processes using another configuration.
QList<qint64> SshServer::clientPids() const {
    QList<qint64> pids;
    const QByteArray config = configFile().toLocal8Bit();
    for (const QString& pid : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs)) {
        if (pid.toLongLong() <= 0 || pid.toLongLong() == qint64(::getpid()))
            continue;
        // The arguments in cmdline are separated by NUL bytes.
        const QList<QByteArray> args =
            readFile(QStringLiteral("/proc/%1/cmdline").arg(pid)).split('\0');
        if (args.size() > 2 && args.contains(config) && !args[0].endsWith("sshd"))
            pids.append(pid.toLongLong());
    }
    return pids;
}

// A server that was never started or has ended gives -1, which dropSessions() takes as nothing to
// do.
qint64 SshServer::sshdPid() const {
    return mSshd && mSshd->state() == QProcess::Running ? mSshd->processId() : -1;
}

QString SshServer::log() const {
    return readServerLog(folder() + QStringLiteral("/sshd.log"));
}
