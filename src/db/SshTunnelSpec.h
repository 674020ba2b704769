#pragma once

#include "db/ConnectionParams.h"

#include <QString>
#include <QStringList>
#include <optional>

namespace db {

// Where a connection's SSH tunnel goes, as its connection string names it:
//   SSH Host        the host, or a Host alias of the user's ssh config file
//   SSH Port        the SSH port (else the config file's, else 22)
//   SSH User        the login (else the config file's, else the local user)
//   SSH Key File    a private key file (else the config file's IdentityFile)
//   SSH Agent       "No" keeps the user's agent out; otherwise its keys are offered
//   SSH Password, SSH Passphrase   answers to ssh's questions, secrets like Password
// Every key starts with "SSH " so none of them reaches a driver.
struct SshTunnelSpec {
    QString host;
    int port = 0;  // 0: ssh's own choice
    QString user;
    QString keyFile;
    bool useAgent = true;
    QString password;
    QString passphrase;

    // The tunnel the string asks for, or none without an SSH Host.
    static std::optional<SshTunnelSpec> from(const ConnectionParams& params);
    // "user@host:port" as far as given: what the tunnel goes through, for
    // messages and the connection's properties. No secret.
    QString describe() const;
};

// The keys of the tunnel in connection strings, as the builders write them.
namespace SshKeys {
inline const QString kHost = QStringLiteral("SSH Host");
inline const QString kPort = QStringLiteral("SSH Port");
inline const QString kUser = QStringLiteral("SSH User");
inline const QString kKeyFile = QStringLiteral("SSH Key File");
inline const QString kAgent = QStringLiteral("SSH Agent");
inline const QString kPassword = QStringLiteral("SSH Password");
inline const QString kPassphrase = QStringLiteral("SSH Passphrase");
// True for every key of the tunnel (compared without letter case).
bool isTunnelKey(QStringView key);
}  // namespace SshKeys

// Where the driver must connect for the forward to carry its link to the
// database: the target the tunnel forwards to, and how the driver's
// connection string names the tunnel's local end instead.
struct TunnelTarget {
    QString host;  // as seen from the SSH host
    int port = 0;
    // The local end: a Unix socket (PostgreSQL, MariaDB and MySQL), else a
    // TCP port on 127.0.0.1. A connection that asks for TLS gets a port:
    // libpq does no TLS over a Unix socket.
    bool socketEnd = true;
    // TLS goes through the forward: the driver connects to 127.0.0.1 and
    // verifies the certificate against the host name the string wrote
    // (libpq's host with hostaddr=127.0.0.1), or, where the driver cannot
    // name another host than the one it connects to (MariaDB's and MySQL's
    // ODBC drivers), verifies the certificate's root only.
    bool tls = false;
    bool hostNameUnchecked = false;
    // The socket's file name inside the tunnel's folder (libpq's name for
    // the port, so the folder serves as its host).
    QString socketName;
};

// The target of the string's database (its host and port keys, the
// driver's default port) for the driver that serves it.
TunnelTarget TunnelTargetOf(const ConnectionParams& params);

// The connection string the driver gets: without the tunnel's keys, its
// host and port pointing at the tunnel's local end (socketFolder/socketName,
// or 127.0.0.1:localPort).
QString DriverStringThroughTunnel(const ConnectionParams& params, const TunnelTarget& target,
                                  const QString& socketFolder, int localPort);

}  // namespace db
