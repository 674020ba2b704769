#pragma once

#include "connections/CnStrPairs.h"

#include <QString>

class CnStrBuilder;

// The SSH tunnel's fields of the connection-string builders, the same in
// every builder that has them (named after the tunnel box's controls):
// txtSshHost (a host or an alias of the user's ssh config file), txtSshPort,
// txtSshUser, txtSshKeyFile and chkSshAgent. They read and write the
// string's SSH keys (db/SshTunnelSpec.h); an empty host means no tunnel.
// No secret is among them: ssh's questions are asked when it connects.
namespace SshTunnelFields {

void read(const CnStrPairs& pairs, CnStrBuilder& builder);
// Appends the tunnel's pairs to cnStr, when the host is given.
void compose(const CnStrBuilder& builder, QString& cnStr);

}  // namespace SshTunnelFields
