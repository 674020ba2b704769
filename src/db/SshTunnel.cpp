/*
 * Opens an SSH port forward by running the ssh program as a child process and watching it.
 * SshTunnel::open makes a private folder, builds the arguments and environment, forks, and then
 * polls: it answers ssh's questions, checks whether the child has ended, and looks in the kernel's
 * socket tables for the forward. Folder, listener and child belong to the SshTunnel object, whose
 * destructor disposes of them. The question handler and the askpass path are shared by the whole
 * process under one lock, and are read while a tunnel is being opened.
 */
#include "db/SshTunnel.h"

#include "db/DbError.h"
#include "db/SshAskpass.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QMutex>
#include <QMutexLocker>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QThread>

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>
#include <cerrno>
#include <csignal>

extern char** environ;

namespace db {

namespace {

const QString kSource = QStringLiteral("SSH");

// Guards both handler() and askpassPath(). Those and the lock are function statics, built at first
// use, so a setter called early in the program finds them ready.
QMutex& handlerLock() {
    static QMutex lock;
    return lock;
}
SshQuestionHandler& handler() {
    static SshQuestionHandler h;
    return h;
}
QString& askpassPath() {
    static QString path;
    return path;
}

// The question goes to the main thread, where the handler may show a window;
// the worker that opens the tunnel waits for the answer.
std::optional<QString> ask(const SshQuestion& question) {
    SshQuestionHandler h;
    {
        // The handler is copied under the lock and called outside it. A question may stay open for
        // minutes, and meanwhile the setters must not block, not even when the handler itself
        // calls one.
        QMutexLocker lock(&handlerLock());
        h = handler();
    }
    if (!h)
        return std::nullopt;
    QCoreApplication* app = QCoreApplication::instance();
    // On the main thread a blocking queued call would wait for itself forever, so the handler is
    // called directly.
    if (!app || QThread::currentThread() == app->thread())
        return h(question);
    std::optional<QString> answer;
    QMetaObject::invokeMethod(
        app, [&] { answer = h(question); }, Qt::BlockingQueuedConnection);
    return answer;
}

// A TCP port on 127.0.0.1 that was free a moment ago; ssh's
// ExitOnForwardFailure ends the tunnel when another took it meanwhile.
int freeLoopbackPort() {
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return 0;
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t len = sizeof a;
    int port = 0;
    // The port in the address is still 0, which lets the kernel choose one; getsockname then reads
    // the choice back. A failure of either call returns 0.
    if (::bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0 &&
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&a), &len) == 0)
        port = ntohs(a.sin_port);
    ::close(fd);
    return port;
}

// Whether a listening socket is in the kernel's table: a Unix socket by its
// path, or a TCP socket on 127.0.0.1:port. ssh creates the socket file
// before it listens, so the file alone does not say the forward is ready.
bool kernelListens(const QString& socketPath, int port) {
    if (!socketPath.isEmpty()) {
        QFile table(QStringLiteral("/proc/net/unix"));
        // If the table cannot be read, the existence of the socket file has to do.
        if (!table.open(QIODevice::ReadOnly))
            return QFile::exists(socketPath);
        const QByteArray path = socketPath.toLocal8Bit();
        for (const QByteArray& line : table.readAll().split('\n')) {
            // Num RefCount Protocol Flags Type St Inode Path; flag 00010000: listening
            const QList<QByteArray> f = line.simplified().split(' ');
            // A socket without a path gives fewer than eight fields, so the count is tested before
            // f[7] is read.
            if (f.size() >= 8 && f[7] == path && (f[3].toUInt(nullptr, 16) & 0x10000))
                return true;
        }
        return false;
    }
    QFile table(QStringLiteral("/proc/net/tcp"));
    if (!table.open(QIODevice::ReadOnly))
        return false;
    const QByteArray local =
        QByteArray("0100007F:") + QByteArray::number(port, 16).toUpper().rightJustified(4, '0');
    for (const QByteArray& line : table.readAll().split('\n')) {
        const QList<QByteArray> f = line.simplified().split(' ');
        if (f.size() >= 4 && f[1] == local && f[3] == "0A")
            return true;
    }
    return false;
}

// Reduces ssh's error output to its last three meaningful lines, joined into one for a message. An
// empty result tells endReason that ssh gave no reason of its own.
QString lastLines(const QString& text) {
    QStringList kept;
    for (const QString& line : text.split(QLatin1Char('\n'))) {
        const QString l = line.trimmed();
        // ssh's notes on its way, not reasons
        if (l.isEmpty() || l.startsWith(QLatin1String("Warning: Permanently added")) ||
            l.startsWith(QLatin1String("@@@")) || l.startsWith(QLatin1String("kex_exchange")))
            continue;
        kept.append(l);
    }
    while (kept.size() > 3)
        kept.removeFirst();
    return kept.join(QLatin1Char(' '));
}

}  // namespace

void SetSshQuestionHandler(SshQuestionHandler h) {
    QMutexLocker lock(&handlerLock());
    handler() = std::move(h);
}

void SetSshAskpassProgram(const QString& path) {
    QMutexLocker lock(&handlerLock());
    askpassPath() = path;
}

SshSetup SshSetup::current() {
    SshSetup s;
    s.program = qEnvironmentVariable("DORVEX_SSH_PROGRAM", QStringLiteral("ssh"));
    s.configFile = qEnvironmentVariable("DORVEX_SSH_CONFIG");
    s.knownHostsFile = qEnvironmentVariable("DORVEX_SSH_KNOWN_HOSTS");
    {
        QMutexLocker lock(&handlerLock());
        s.askpassProgram = askpassPath();
    }
    // With no program set, this executable serves as its own askpass program;
    // SshAskpass::isAskpassCall recognises such a start by its environment.
    if (s.askpassProgram.isEmpty())
        s.askpassProgram = QCoreApplication::applicationFilePath();
    return s;
}

QString SshSetup::knownHostsShown() const {
    return knownHostsFile.isEmpty() ? QStringLiteral("~/.ssh/known_hosts") : knownHostsFile;
}

std::unique_ptr<SshTunnel> SshTunnel::open(const SshTunnelSpec& spec, const TunnelTarget& target,
                                           const std::atomic<bool>& cancel) {
    const SshSetup setup = SshSetup::current();
    // The object owns each resource from the moment it is stored in a member, so when a later step
    // throws, the destructor removes what was made up to then.
    std::unique_ptr<SshTunnel> t(new SshTunnel);
    t->mKnownHostsShown = setup.knownHostsShown();
    t->mDescription = QStringLiteral("%1 \u2192 %2:%3")
                          .arg(spec.describe(), target.host, QString::number(target.port));

    QByteArray folder = QDir::tempPath().toLocal8Bit() + "/dorvex-ssh-XXXXXX";
    // mkdtemp writes the real name over the X characters in place, so folder holds the path of the
    // new directory only after this call.
    if (!::mkdtemp(folder.data()))  // made 0700
        raiseDbError(kSource, QStringLiteral("No private folder for the SSH tunnel could be made "
                                             "in %1.")
                                  .arg(QDir::tempPath()));
    t->mFolder = QString::fromLocal8Bit(folder);
    const QString askSocket = t->mFolder + QStringLiteral("/askpass");
    t->mAskpassListener = SshAskpass::listen(askSocket);

    QString forward;
    // Colons separate the parts of a forward, so an IPv6 host needs brackets: ::1 with port 5432
    // ends as [::1]:5432.
    const QString remote = target.host.contains(QLatin1Char(':'))
                               ? QLatin1Char('[') + target.host + QLatin1Char(']')
                               : target.host;
    // mSocketPath stays empty for a TCP forward, and kernelListens chooses the table to search by
    // that.
    if (target.socketEnd) {
        t->mSocketPath = t->mFolder + QLatin1Char('/') + target.socketName;
        forward = t->mSocketPath;
    } else {
        t->mLocalPort = freeLoopbackPort();
        forward = QStringLiteral("127.0.0.1:%1").arg(t->mLocalPort);
    }
    forward += QStringLiteral(":%1:%2").arg(remote).arg(target.port);

    QStringList args{setup.program};
    if (!setup.configFile.isEmpty())
        args << QStringLiteral("-F") << setup.configFile;
    args << QStringLiteral("-N") << QStringLiteral("-T");
    // Options given here win over the configuration file. BatchMode=no and
    // StrictHostKeyChecking=ask keep ssh asking its questions. The two Control options stop it
    // from handing the forward to a shared connection, so the child watched here is the one that
    // holds it. Three unanswered probes 15 seconds apart end a dead connection after about 45
    // seconds, and the mask 0177 gives a forwarded socket mode 0600.
    for (const char* option :
         {"ExitOnForwardFailure=yes", "ServerAliveInterval=15", "ServerAliveCountMax=3",
          "ControlMaster=no", "ControlPath=none", "StrictHostKeyChecking=ask", "BatchMode=no",
          "ConnectTimeout=30", "StreamLocalBindMask=0177", "StreamLocalBindUnlink=yes"})
        args << QStringLiteral("-o") << QString::fromLatin1(option);
    if (!setup.knownHostsFile.isEmpty())
        args << QStringLiteral("-o")
             << QStringLiteral("UserKnownHostsFile=") + setup.knownHostsFile;
    if (spec.port > 0)
        args << QStringLiteral("-p") << QString::number(spec.port);
    if (!spec.user.isEmpty())
        args << QStringLiteral("-l") << spec.user;
    if (!spec.keyFile.isEmpty())
        args << QStringLiteral("-i") << spec.keyFile;
    // The child inherits the agent's socket through the environment, so leaving the agent out has
    // to be said explicitly.
    if (!spec.useAgent)
        args << QStringLiteral("-o") << QStringLiteral("IdentityAgent=none");
    // The double dash ends the options, so a host name that begins with a dash is still read as
    // the host.
    args << QStringLiteral("-L") << forward << QStringLiteral("--") << spec.host;

    QList<QByteArray> argBytes;
    for (const QString& a : args)
        argBytes.append(a.toLocal8Bit());
    // argv, like envp below, holds bare pointers into the byte arrays, so argBytes and envBytes
    // must stay unchanged and alive until the child has called execve.
    std::vector<char*> argv;
    for (QByteArray& a : argBytes)
        argv.push_back(a.data());
    argv.push_back(nullptr);

    // The environment: the program's own (the agent's socket among it), with
    // the questions routed back here.
    QList<QByteArray> envBytes;
    // Inherited values of the three variables are dropped, because a lookup would find the old
    // entry before the one appended below.
    for (char** e = environ; *e; ++e) {
        const QByteArray entry(*e);
        if (entry.startsWith("SSH_ASKPASS=") || entry.startsWith("SSH_ASKPASS_REQUIRE=") ||
            entry.startsWith(QByteArray(SshAskpass::kSocketVariable) + '='))
            continue;
        envBytes.append(entry);
    }
    envBytes.append("SSH_ASKPASS=" + setup.askpassProgram.toLocal8Bit());
    // Makes ssh use the askpass program whether or not it has a terminal or a display.
    envBytes.append("SSH_ASKPASS_REQUIRE=force");
    envBytes.append(QByteArray(SshAskpass::kSocketVariable) + '=' + askSocket.toLocal8Bit());
    std::vector<char*> envp;
    for (QByteArray& e : envBytes)
        envp.push_back(e.data());
    envp.push_back(nullptr);

    const QByteArray errFile = (t->mFolder + QStringLiteral("/ssh.err")).toLocal8Bit();
    // execve does not search PATH, so a bare name is resolved here. A name with a slash is taken
    // as it is; if it cannot be run, the child exits with 127 and failOpen reports that.
    const QString found = setup.program.contains(QLatin1Char('/'))
                              ? setup.program
                              : QStandardPaths::findExecutable(setup.program);
    if (found.isEmpty())
        raiseDbError(kSource, QStringLiteral("The SSH client '%1' was not found: the SSH tunnel "
                                             "needs OpenSSH's ssh program.")
                                  .arg(setup.program));
    const QByteArray path = found.toLocal8Bit();
    // Taken before the fork, so that the child can tell whether its parent is still the same
    // process.
    const pid_t parent = ::getpid();
    // Everything the child needs is made before the fork: between fork and
    // exec it calls only what is safe in a copy of a threaded process.
    const pid_t pid = ::fork();
    if (pid == 0) {
        // A session of its own: no terminal to ask on, and the program's
        // terminal signals (Ctrl+C) do not reach it. It ends with the
        // program, should the program end without closing the connection.
        ::setsid();
        ::prctl(PR_SET_PDEATHSIG, SIGTERM);
        // The death signal covers only a parent that ends after prctl was called. A different
        // parent here means that it was already gone.
        if (::getppid() != parent)
            ::_exit(127);
        // Standard input and output go to /dev/null, and standard error goes to the file that
        // errorOutput reads. Both descriptors close at exec, while their dup2 copies stay open for
        // ssh.
        const int in = ::open("/dev/null", O_RDWR | O_CLOEXEC);
        const int err = ::open(errFile.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
        if (in < 0 || err < 0 || ::dup2(in, STDIN_FILENO) < 0 || ::dup2(in, STDOUT_FILENO) < 0 ||
            ::dup2(err, STDERR_FILENO) < 0)
            ::_exit(127);
        ::execve(path.constData(), argv.data(), envp.data());
        ::_exit(127);
    }
    if (pid < 0)
        raiseDbError(kSource, QStringLiteral("The SSH client '%1' could not be started (%2).")
                                  .arg(setup.program, QString::fromLocal8Bit(strerror(errno))));
    t->mPid = pid;

    // Questions come first, since ssh stands still until it is answered. The child is checked
    // before the socket table, so that a port another process has taken does not pass for the
    // forward after ssh has given up.
    while (true) {
        t->answerQuestions(spec);
        if (t->reap(false))
            t->failOpen(spec);
        if (kernelListens(t->mSocketPath, t->mLocalPort))
            break;
        // Looked at once per turn, so a cancel takes effect only after a question already put to
        // the user has been answered.
        if (cancel)
            raiseDbError(kSource, QStringLiteral("The SSH tunnel was cancelled."));
        ::usleep(10000);
    }
    return t;
}

SshTunnel::~SshTunnel() {
    terminate();
    // ssh ends within moments of SIGTERM; one that does not is killed.
    if (!waitEnded(3000)) {
        if (const pid_t pid = mPid)
            ::kill(pid, SIGKILL);
        // SIGKILL cannot be ignored, so this blocking wait comes to an end, and it leaves no
        // zombie process behind.
        reap(true);
    }
    if (mAskpassListener >= 0)
        ::close(mAskpassListener);
    // Removed last, because ssh keeps its error file, and possibly its socket, in the folder until
    // it ends.
    if (!mFolder.isEmpty())
        QDir(mFolder).removeRecursively();
}

QString SshTunnel::describe() const {
    return mDescription;
}

void SshTunnel::terminate() {
    // Once the child has been collected, its number may belong to another process, so no signal is
    // sent after that.
    if (!mEnded)
        if (const pid_t pid = mPid)
            ::kill(pid, SIGTERM);
}

// Collects the child's exit status once and remembers it; later calls return true without asking
// the kernel. It also returns true when no child was started, which lets the destructor pass
// quickly after an early failure. With wait false, a child still running gives false at once.
bool SshTunnel::reap(bool wait) {
    if (mEnded)
        return true;
    const pid_t pid = mPid;
    if (pid <= 0)
        return true;
    int status = 0;
    pid_t r;
    do
        r = ::waitpid(pid, &status, wait ? 0 : WNOHANG);
    while (r < 0 && errno == EINTR);
    if (r == 0)
        return false;
    mEnded = true;
    mStatus = status;
    return true;
}

// Polls every 10 ms and counts the sleeps, not the clock: 3000 allows 300 of them. The child is
// checked before the limit, so even 0 gives it one look.
bool SshTunnel::waitEnded(int ms) {
    for (int waited = 0; !reap(false); waited += 10) {
        if (waited >= ms)
            return false;
        ::usleep(10000);
    }
    return true;
}

QString SshTunnel::errorOutput() const {
    QFile f(mFolder + QStringLiteral("/ssh.err"));
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return QString::fromLocal8Bit(f.read(64 * 1024));
}

// Prefers ssh's own words to the exit status. Call it only after reap has returned true, since
// mStatus is set there. A child that wrote nothing and left with 127 gives "ssh ended with exit
// code 127."
QString SshTunnel::endReason() const {
    const QString said = lastLines(errorOutput());
    if (!said.isEmpty())
        return said;
    if (WIFSIGNALED(mStatus))
        return QStringLiteral("ssh was ended by signal %1.").arg(WTERMSIG(mStatus));
    return QStringLiteral("ssh ended with exit code %1.").arg(WEXITSTATUS(mStatus));
}

void SshTunnel::answerQuestions(const SshTunnelSpec& spec) {
    QString prompt;
    int client = -1;
    while (SshAskpass::accept(mAskpassListener, &prompt, &client)) {
        SshQuestion q;
        q.host = spec.host;
        q.prompt = prompt.trimmed();
        // Counted by prompt text, including the questions answered from spec. When a stored
        // passphrase is wrong and ssh repeats the prompt, the user's first question therefore
        // carries attempt 2.
        q.attempt = ++mAsked[q.prompt];
        std::optional<QString> answer;
        if (prompt.contains(QLatin1String("(yes/no"))) {
            q.kind = SshQuestion::UnknownHostKey;
            static const QRegularExpression fingerprint(
                QStringLiteral("fingerprint is ([A-Za-z0-9]+:[^\\s.]+)"));
            // The pattern stops at a space or a full stop, so "fingerprint is SHA256:abc." yields
            // SHA256:abc. Without a match the fingerprint is empty.
            q.fingerprint = fingerprint.match(prompt).captured(1);
            q.knownHostsFile = mKnownHostsShown;
            const std::optional<QString> said = ask(q);
            // Any other reply, a closed window or a missing handler becomes a plain no, because
            // ssh repeats the question when it gets different words.
            const bool yes =
                said && said->trimmed().compare(QLatin1String("yes"), Qt::CaseInsensitive) == 0;
            // Kept for failOpen, which uses it to tell the user's refusal from other host key
            // failures.
            mHostKeyRefused = !yes;
            answer = yes ? QStringLiteral("yes") : QStringLiteral("no");
        } else {
            // The string's own secret first (once: ssh asks again when wrong).
            const bool passphrase =
                prompt.contains(QLatin1String("passphrase"), Qt::CaseInsensitive);
            // Each stored secret is offered once per tunnel; otherwise a wrong one would be sent
            // again at every repeat and the user never asked. A prompt that does not mention a
            // passphrase is taken to be for the password.
            if (passphrase && !spec.passphrase.isEmpty() && !mPassphraseUsed) {
                mPassphraseUsed = true;
                answer = spec.passphrase;
            } else if (!passphrase && !spec.password.isEmpty() && !mPasswordUsed) {
                mPasswordUsed = true;
                answer = spec.password;
            } else {
                answer = ask(q);
            }
        }
        // Every accepted question must reach this call, which also closes the connection: the
        // askpass process waits without a time limit, and ssh waits for it.
        SshAskpass::reply(client, answer ? &*answer : nullptr);
    }
}

void SshTunnel::failOpen(const SshTunnelSpec& spec) {
    const QString said = errorOutput();
    const QString host = spec.host;
    QString words;
    // The order of the tests matters. ssh also reports a failed host key verification when the key
    // has changed or the user has said no, so those two cases are tested before that general text.
    if (said.contains(QLatin1String("REMOTE HOST IDENTIFICATION HAS CHANGED")) ||
        said.contains(QLatin1String("has changed and you have requested strict checking"))) {
        words = QStringLiteral(
                    "The SSH host %1 presented a different key from the one stored "
                    "for it in %2. The tunnel is refused: someone may be "
                    "intercepting the connection. If the host's key was changed on "
                    "purpose, remove its old line from %2.")
                    .arg(host, mKnownHostsShown);
    } else if (mHostKeyRefused) {
        words = QStringLiteral(
                    "The key of the SSH host %1 was not trusted, so the tunnel is "
                    "refused; %2 is unchanged.")
                    .arg(host, mKnownHostsShown);
    } else if (said.contains(QLatin1String("Host key verification failed"))) {
        words = QStringLiteral("The key of the SSH host %1 could not be verified: %2")
                    .arg(host, lastLines(said));
    } else if (said.contains(QLatin1String("Permission denied"))) {
        words = QStringLiteral(
                    "The SSH host %1 refused the login: no key or password offered "
                    "was accepted (%2).")
                    .arg(host, lastLines(said));
    } else {
        words = QStringLiteral("The SSH tunnel through %1 could not be opened: %2")
                    .arg(host, endReason());
    }
    raiseDbError(kSource, words);
}

}  // namespace db
