#pragma once

// Installs the program's answers to an SSH tunnel's questions: an unknown
// host key is shown with its fingerprint and trusted only on Yes (help topic
// 8851); a passphrase or password is taken from the keyring when it
// remembers one, else asked for (8852) and then remembered there, never in a
// file.
void InstallSshTunnelQuestions();
