#pragma once

#include <QString>

// ssh asks its questions (an unknown host key, a passphrase) through the
// program named by SSH_ASKPASS. The tunnel names the program's own
// executable and, in DORVEX_SSH_ASKPASS, a socket of its private folder;
// the executable started so passes ssh's prompt over that socket to the
// running program, which asks the user, and prints the answer for ssh.
// No answer is ever written to a file or a command line.
namespace SshAskpass {

inline constexpr char kSocketVariable[] = "DORVEX_SSH_ASKPASS";

// True when this process was started by ssh as the askpass program.
bool isAskpassCall();
// The askpass program's whole work: 0 with the answer on standard output,
// 1 when the user refused.
int run(int argc, char** argv);

// The running program's side: a listening socket at path (0600), or -1.
int listen(const QString& path);
// Takes one question waiting on listener, if any: its prompt in *prompt and
// the connection in *client (to answer with reply()); false when none waits.
bool accept(int listener, QString* prompt, int* client);
// Sends the answer (none: refused) and closes the connection.
void reply(int client, const QString* answer);

}  // namespace SshAskpass
