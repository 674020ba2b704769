#pragma once

#include "db/SshTunnelSpec.h"

#include <sys/types.h>
#include <QHash>
#include <QString>
#include <atomic>
#include <functional>
#include <memory>
#include <optional>

namespace db {

// A question ssh asks while its tunnel opens, for the user to answer.
struct SshQuestion {
    enum Kind {
        UnknownHostKey,  // answer "yes" to trust the key and add it to known_hosts
        Secret,          // a key's passphrase or the login's password
    };
    Kind kind = Secret;
    QString host;            // as the tunnel names it (maybe an alias)
    QString prompt;          // ssh's own words
    QString fingerprint;     // UnknownHostKey: the key's fingerprint ("SHA256:...")
    QString knownHostsFile;  // UnknownHostKey: where a trusted key is added
    // How often ssh has asked this prompt while this tunnel opens: a
    // remembered secret is offered on the first, the user asked after.
    int attempt = 1;
};
// Answers a question: the text for ssh, or none to refuse. Called on the
// program's main thread (the worker that opens a tunnel waits for it).
using SshQuestionHandler = std::function<std::optional<QString>(const SshQuestion&)>;
// The program's handler (the prompter's); without one every question is refused.
void SetSshQuestionHandler(SshQuestionHandler handler);

// Where the program finds ssh and the user's set-up. Unset environment
// variables leave ssh its own defaults (~/.ssh/config, ~/.ssh/known_hosts):
//   DORVEX_SSH_PROGRAM       the ssh client (default: ssh on the PATH)
//   DORVEX_SSH_CONFIG        the config file (ssh -F)
//   DORVEX_SSH_KNOWN_HOSTS   the known_hosts file (UserKnownHostsFile)
struct SshSetup {
    QString program;
    QString configFile;
    QString knownHostsFile;
    QString askpassProgram;  // runs as SSH_ASKPASS (the program itself)
    static SshSetup current();
    // The known_hosts file as the user sees it, for messages.
    QString knownHostsShown() const;
};
// The program that answers ssh's questions as its SSH_ASKPASS (the
// program's own executable, which then runs RunSshAskpass).
void SetSshAskpassProgram(const QString& path);

// One running forward: the system's ssh client, started as
//   ssh -N -L <local end>:<host>:<port> <SSH host>
// in a private folder (0700) of its own that holds the forward's Unix socket
// (or, for drivers that take no socket, a port on 127.0.0.1), ssh's error
// output and the socket its questions come back through. The destructor ends
// ssh and removes the folder.
class SshTunnel {
public:
    // Starts ssh and returns once the forward listens. Raises an AppError in
    // words when ssh ends before (refused host key, refused login, no such
    // host), or when cancel becomes true meanwhile.
    static std::unique_ptr<SshTunnel> open(const SshTunnelSpec& spec, const TunnelTarget& target,
                                           const std::atomic<bool>& cancel);
    ~SshTunnel();
    SshTunnel(const SshTunnel&) = delete;
    SshTunnel& operator=(const SshTunnel&) = delete;

    QString folder() const { return mFolder; }
    int localPort() const { return mLocalPort; }
    pid_t pid() const { return mPid; }
    // "user@host:port → target:port", for the connection's properties.
    QString describe() const;

    // Waits up to ms for ssh to end; true once it has (then endReason()).
    bool waitEnded(int ms);
    // Why ssh ended, in its own words (its error output), once it has.
    QString endReason() const;
    // Ends ssh at once; safe from any thread (abandon).
    void terminate();

private:
    SshTunnel() = default;
    bool reap(bool wait);
    bool listening() const;
    void answerQuestions(const SshTunnelSpec& spec);
    QString errorOutput() const;
    [[noreturn]] void failOpen(const SshTunnelSpec& spec);

    QString mFolder;
    QString mSocketPath;  // the forward's local end, when a socket
    int mLocalPort = 0;   // the forward's local end, when a port
    QString mDescription;
    QString mKnownHostsShown;
    std::atomic<pid_t> mPid{0};
    int mAskpassListener = -1;
    std::atomic<bool> mEnded{false};
    int mStatus = 0;
    bool mHostKeyRefused = false;
    bool mPasswordUsed = false;
    bool mPassphraseUsed = false;
    QHash<QString, int> mAsked;  // prompt -> times asked
};

}  // namespace db
