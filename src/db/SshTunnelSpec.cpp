/*
 * Turns the SSH keys of a connection string into a tunnel description, works out which database
 * host and port the tunnel forwards to, and rewrites the string so that the driver connects to the
 * tunnel's local end. TunnelTargetOf and DriverStringThroughTunnel need the same params: the
 * second derives the driver kind again and relies on the target's tls and socketEnd to pick its
 * branch. No state is kept between calls, and input that no tunnel can serve raises a database
 * error under the name "SSH".
 */
#include "db/SshTunnelSpec.h"

#include "db/DbError.h"
#include "db/Providers.h"

namespace db {

namespace {

// These lists serve twice: to read the database's host and to strip it from the driver's string. A
// host key missing here would stay in that string beside the tunnel's local end.
const QStringList kPgHostKeys{QStringLiteral("Host"), QStringLiteral("Server"),
                              QStringLiteral("Data Source"), QStringLiteral("Address"),
                              QStringLiteral("hostaddr")};
const QStringList kOdbcHostKeys{QStringLiteral("Server"), QStringLiteral("Host"),
                                QStringLiteral("Data Source"), QStringLiteral("Address")};
const QStringList kPortKeys{QStringLiteral("Port")};

// An empty or unknown value is not a No, so the agent stays in use unless the string turns it off.
bool isNo(const QString& value) {
    const QString v = value.trimmed();
    return v.compare(QLatin1String("No"), Qt::CaseInsensitive) == 0 ||
           v.compare(QLatin1String("False"), Qt::CaseInsensitive) == 0 || v == QLatin1String("0");
}

// MariaDB's and MySQL's ODBC drivers take a Unix socket (Socket=); the
// other ODBC drivers get a local TCP port.
bool odbcTakesSocket(const ConnectionParams& params) {
    const QString driver = params.value(QStringLiteral("Driver"));
    return driver.contains(QLatin1String("MariaDB"), Qt::CaseInsensitive) ||
           driver.contains(QLatin1String("MySQL"), Qt::CaseInsensitive);
}

// Compares prefixes, so a provider name with a version at its end, such as SQLNCLI11, matches too.
bool isSqlServerProvider(const ConnectionParams& params) {
    const QString p = params.value(QStringLiteral("Provider")).trimmed();
    return p.startsWith(QLatin1String("SQLOLEDB"), Qt::CaseInsensitive) ||
           p.startsWith(QLatin1String("SQLNCLI"), Qt::CaseInsensitive) ||
           p.startsWith(QLatin1String("MSOLEDBSQL"), Qt::CaseInsensitive);
}

// "host,port" as SQL Server strings write it.
void splitHostComma(QString& host, int& port) {
    const qsizetype comma = host.lastIndexOf(QLatin1Char(','));
    // Covers both no comma (-1) and a comma with no host before it (0); the host then stays as
    // written.
    if (comma <= 0)
        return;
    bool ok = false;
    const int p = host.mid(comma + 1).trimmed().toInt(&ok);
    if (!ok)
        return;
    // A port given by its own key wins, but the host is cut either way: "db1,1444" with port 1500
    // gives db1 and 1500, with port 0 it gives db1 and 1444.
    if (port == 0)
        port = p;
    host = host.left(comma).trimmed();
}

// libpq's SSL modes that never refuse a link without TLS: over the tunnel's
// socket they do without it (the SSH link encrypts the way to the SSH host).
bool pgAsksForTls(const ConnectionParams& params) {
    const QString mode = params.value(QStringLiteral("sslmode")).trimmed().toLower();
    // requiressl counts only when sslmode is absent or blank.
    if (mode.isEmpty())
        return IsOnValue(params.value(QStringLiteral("requiressl")));
    // Every other value counts as asking for TLS, so an unknown mode leads to the TCP end rather
    // than to a socket without TLS.
    return mode != QLatin1String("disable") && mode != QLatin1String("allow") &&
           mode != QLatin1String("prefer");
}

const QStringList kMariaDbTlsFiles{QStringLiteral("SSLCA"), QStringLiteral("SSLCAPATH"),
                                   QStringLiteral("SSLCERT"), QStringLiteral("SSLKEY")};
const QString kMariaDbVerify = QStringLiteral("SSLVERIFY");
const QString kMariaDbForceTls = QStringLiteral("FORCETLS");

// MariaDB Connector/ODBC's TLS keys (its Connector/C does TLS whenever the
// server offers it; these make the string ask for it).
bool odbcAsksForTls(const ConnectionParams& params) {
    if (IsOnValue(params.value(kMariaDbForceTls)) || IsOnValue(params.value(kMariaDbVerify)))
        return true;
    // Naming a certificate or key file is enough to count as asking for TLS.
    for (const QString& key : kMariaDbTlsFiles)
        if (!params.value(key).trimmed().isEmpty())
            return true;
    return false;
}

// Undoes the braces around a quoted value, where a doubled closing brace stands for one: "{a}}b}"
// becomes "a}b". The size check keeps a lone brace from being cut.
QString unbrace(QString v) {
    v = v.trimmed();
    if (v.size() >= 2 && v.startsWith(QLatin1Char('{')) && v.endsWith(QLatin1Char('}')))
        v = v.mid(1, v.size() - 2).replace(QLatin1String("}}"), QLatin1String("}"));
    return v;
}

}  // namespace

bool SshKeys::isTunnelKey(QStringView key) {
    // The space belongs to the prefix, so a key such as "SSHHost" is not the tunnel's.
    return key.trimmed().startsWith(QLatin1String("SSH "), Qt::CaseInsensitive);
}

std::optional<SshTunnelSpec> SshTunnelSpec::from(const ConnectionParams& params) {
    SshTunnelSpec spec;
    // The host alone decides whether there is a tunnel; without it the other SSH keys are not even
    // checked.
    spec.host = unbrace(params.value(SshKeys::kHost));
    if (spec.host.isEmpty())
        return std::nullopt;
    const QString port = params.value(SshKeys::kPort).trimmed();
    // No port leaves 0, ssh's own choice, whereas a written "0" is refused below.
    if (!port.isEmpty()) {
        bool ok = false;
        spec.port = port.toInt(&ok);
        if (!ok || spec.port <= 0 || spec.port > 65535)
            raiseDbError(QStringLiteral("SSH"),
                         QStringLiteral("The SSH port '%1' is not a port number.").arg(port));
    }
    spec.user = unbrace(params.value(SshKeys::kUser));
    spec.keyFile = unbrace(params.value(SshKeys::kKeyFile));
    spec.useAgent = !isNo(params.value(SshKeys::kAgent));
    // Secrets are taken as params gives them, neither trimmed nor unbraced, because a space or
    // brace may be part of them.
    spec.password = params.value(SshKeys::kPassword);
    spec.passphrase = params.value(SshKeys::kPassphrase);
    return spec;
}

QString SshTunnelSpec::describe() const {
    QString s = user.isEmpty() ? host : user + QLatin1Char('@') + host;
    if (port > 0)
        s += QLatin1Char(':') + QString::number(port);
    return s;
}

TunnelTarget TunnelTargetOf(const ConnectionParams& params) {
    TunnelTarget t;
    const DriverKind kind = DriverFor(params);
    if (kind == DriverKind::Sqlite)
        raiseDbError(QStringLiteral("SSH"),
                     QStringLiteral("An SQLite database is a file: it cannot be reached through "
                                    "an SSH tunnel."));
    const bool pg = kind == DriverKind::Postgres;
    t.host = unbrace(params.value(pg ? kPgHostKeys : kOdbcHostKeys));
    const QString port = unbrace(params.value(kPortKeys));
    if (!port.isEmpty()) {
        // Text that is not a number counts as no port, so the host's ",port" or the driver's
        // default can still fill it.
        bool ok = false;
        t.port = port.toInt(&ok);
        if (!ok)
            t.port = 0;
    }
    // Must come before the defaults below: it fills the port only while that is 0, so a default
    // set earlier would hide the one written after the comma.
    splitHostComma(t.host, t.port);
    // This name is resolved at the SSH host, so it means the SSH host itself.
    if (t.host.isEmpty())
        t.host = QStringLiteral("localhost");
    if (pg) {
        if (t.port == 0)
            t.port = 5432;
        // Built from the database's port, not a local one, since libpq derives the file name from
        // the Port it is given.
        t.socketName = QStringLiteral(".s.PGSQL.%1").arg(t.port);
        t.tls = pgAsksForTls(params);
        t.socketEnd = !t.tls;
    } else if (kind == DriverKind::Odbc && odbcTakesSocket(params)) {
        if (t.port == 0)
            t.port = 3306;
        t.socketName = QStringLiteral("mysql.sock");
        // The driver checks the certificate's name against the host it
        // connects to, 127.0.0.1 here, and takes no other name to check.
        t.tls = odbcAsksForTls(params);
        t.socketEnd = !t.tls;
        t.hostNameUnchecked = t.tls && IsOnValue(params.value(kMariaDbVerify));
    } else {
        // Only SQL Server has a default here; any other driver without a port stays at 0 and is
        // refused below.
        t.socketEnd = false;
        if (t.port == 0)
            t.port = isSqlServerProvider(params) ? 1433 : 0;
    }
    if (t.port <= 0 || t.port > 65535)
        raiseDbError(QStringLiteral("SSH"),
                     QStringLiteral("The connection string names no port of the database server "
                                    "(Port), which the SSH tunnel must forward to."));
    return t;
}

QString DriverStringThroughTunnel(const ConnectionParams& params, const TunnelTarget& target,
                                  const QString& socketFolder, int localPort) {
    const DriverKind kind = DriverFor(params);
    const bool pg = kind == DriverKind::Postgres;
    QStringList without = pg ? kPgHostKeys : kOdbcHostKeys;
    without += kPortKeys;
    if (!pg)
        without += QStringLiteral("Socket");
    const bool mariaDbTls = !pg && target.tls;
    // Both are dropped here because the TLS branch below writes its own FORCETLS and leaves
    // SSLVERIFY out.
    if (mariaDbTls)
        without << kMariaDbVerify << kMariaDbForceTls;
    // Takes the tunnel's keys as the string spells them, whatever their letter case, so that no
    // SSH key or secret reaches the driver.
    for (const auto& [key, value] : params.pairs())
        if (SshKeys::isTunnelKey(key))
            without += key;
    QString s = params.toString(without);
    const auto add = [&s](const QString& key, const QString& value) {
        if (!s.isEmpty())
            s += QLatin1Char(';');
        s += key + QLatin1Char('=') + value;
    };
    if (pg && !target.socketEnd) {
        // libpq connects to hostaddr and checks the certificate against host.
        add(QStringLiteral("Host"), target.host);
        add(QStringLiteral("hostaddr"), QStringLiteral("127.0.0.1"));
        add(QStringLiteral("Port"), QString::number(localPort));
    } else if (pg) {
        // libpq takes a folder as its host and finds .s.PGSQL.<port> in it.
        add(QStringLiteral("Host"), socketFolder);
        // No TCP port is opened for this end: the number only selects the socket file, so 5433
        // makes libpq look for .s.PGSQL.5433 in the folder.
        add(QStringLiteral("Port"), QString::number(target.port));
    } else if (mariaDbTls) {
        add(QStringLiteral("Server"), QStringLiteral("127.0.0.1"));
        add(QStringLiteral("Port"), QString::number(localPort));
        // TLS is required; the root is verified (the driver verifies the
        // chain whenever it has a root), the host name is not: SSLVERIFY
        // would check it against 127.0.0.1. Without a root of its own, the
        // system's roots verify the chain, as SSLVERIFY would have.
        add(kMariaDbForceTls, QStringLiteral("1"));
        bool root = false;
        for (const QString& key : {QStringLiteral("SSLCA"), QStringLiteral("SSLCAPATH")})
            root = root || !params.value(key).trimmed().isEmpty();
        // Reads params, not s, because SSLVERIFY has already been removed from s.
        if (IsOnValue(params.value(kMariaDbVerify)) && !root)
            add(QStringLiteral("SSLCAPATH"), QStringLiteral("/etc/ssl/certs"));
    } else if (target.socketEnd) {
        add(QStringLiteral("Server"), QStringLiteral("localhost"));
        add(QStringLiteral("Socket"), socketFolder + QLatin1Char('/') + target.socketName);
    } else if (isSqlServerProvider(params)) {
        // SQL Server takes the port after a comma in the address, so no Port key is written.
        add(QStringLiteral("Data Source"), QStringLiteral("127.0.0.1,%1").arg(localPort));
    } else {
        add(QStringLiteral("Server"), QStringLiteral("127.0.0.1"));
        add(QStringLiteral("Port"), QString::number(localPort));
    }
    return s;
}

}  // namespace db
