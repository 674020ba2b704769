#pragma once

#include <QProcess>
#include <QString>
#include <QTemporaryDir>

#include <memory>

// A private OpenSSH server for the tunnel tests, with everything the client
// side needs in the same temporary folder: a generated host key, a
// generated user key held by a private ssh-agent, an ssh config file with a
// Host alias for the server and a known_hosts file. Nothing outside the
// folder is read or written: the program is pointed at these files through
// DORVEX_SSH_CONFIG, DORVEX_SSH_KNOWN_HOSTS and SSH_AUTH_SOCK (use()).
//
// sshd runs as the current user, or as root as the "postgres" system user
// (a root sshd needs a privilege-separation folder outside the temporary
// one); the tunnel logs in as that user.
class SshServer {
public:
    SshServer() = default;
    ~SshServer();
    SshServer(const SshServer&) = delete;
    SshServer& operator=(const SshServer&) = delete;

    // True when OpenSSH's server is not installed (the tests then skip).
    static bool programMissing();

    // Makes the keys and files and starts sshd and the agent; false with a
    // reason in *error.
    bool start(QString* error = nullptr);
    void stop();

    // Points the program's tunnels at this server's files and agent (and
    // back at what was set before, on stop()).
    void use();
    // What a tunnel test sets up around each case: use(), ssh's questions
    // answered through the program's own executable and the prompter, the
    // server's host key trusted, and the tunnels' folders made under
    // tunnelsRoot (apart from those of other test processes). endCase()
    // undoes all but use().
    bool beginCase(const QString& tunnelsRoot);
    void endCase();

    QString alias() const { return QStringLiteral("dorvex-bastion"); }
    QString folder() const { return mDir ? mDir->path() : QString(); }
    int port() const { return mPort; }
    QString loginUser() const { return mLogin; }
    QString configFile() const { return folder() + QStringLiteral("/ssh_config"); }
    QString knownHostsFile() const { return folder() + QStringLiteral("/known_hosts"); }
    QString userKeyFile() const { return folder() + QStringLiteral("/user_key"); }
    // A key the server does not know, not in the agent.
    QString strangerKeyFile() const { return folder() + QStringLiteral("/stranger_key"); }

    // Trusts the server's current host key in known_hosts, as a yes to the
    // question would have.
    bool trustHostKey(QString* error = nullptr);
    // Gives the server a new host key and restarts it: known_hosts then
    // holds a key that is no longer the server's.
    bool changeHostKey(QString* error = nullptr);
    // Ends every session sshd serves (its children), as a host that drops
    // the link; the listener stays.
    int dropSessions();
    // The pids of ssh clients whose command line names this server's config
    // file, i.e. the program's tunnels to it.
    QList<qint64> clientPids() const;

    // The server's log so far, for failure messages.
    QString log() const;

private:
    bool run(const QString& program, const QStringList& args, QString* error,
             const QString& authSock = {});
    bool makeHostKey(QString* error);
    bool startSshd(QString* error);
    void stopSshd();
    qint64 sshdPid() const;

    std::unique_ptr<QTemporaryDir> mDir;
    std::unique_ptr<QProcess> mSshd;
    std::unique_ptr<QProcess> mAgent;
    QString mLogin;
    int mPort = 0;
    bool mUsed = false;
    QByteArray mOldConfig, mOldKnownHosts, mOldAuthSock, mOldTmp;
    bool mHadAuthSock = false;
};
