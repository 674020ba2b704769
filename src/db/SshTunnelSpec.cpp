#include "db/SshTunnelSpec.h"

#include "db/DbError.h"
#include "db/Providers.h"

namespace db {

namespace {

const QStringList kPgHostKeys{QStringLiteral("Host"), QStringLiteral("Server"),
                              QStringLiteral("Data Source"), QStringLiteral("Address"),
                              QStringLiteral("hostaddr")};
const QStringList kOdbcHostKeys{QStringLiteral("Server"), QStringLiteral("Host"),
                                QStringLiteral("Data Source"), QStringLiteral("Address")};
const QStringList kPortKeys{QStringLiteral("Port")};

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

bool isSqlServerProvider(const ConnectionParams& params) {
    const QString p = params.value(QStringLiteral("Provider")).trimmed();
    return p.startsWith(QLatin1String("SQLOLEDB"), Qt::CaseInsensitive) ||
           p.startsWith(QLatin1String("SQLNCLI"), Qt::CaseInsensitive) ||
           p.startsWith(QLatin1String("MSOLEDBSQL"), Qt::CaseInsensitive);
}

// "host,port" as SQL Server strings write it.
void splitHostComma(QString& host, int& port) {
    const qsizetype comma = host.lastIndexOf(QLatin1Char(','));
    if (comma <= 0)
        return;
    bool ok = false;
    const int p = host.mid(comma + 1).trimmed().toInt(&ok);
    if (!ok)
        return;
    if (port == 0)
        port = p;
    host = host.left(comma).trimmed();
}

QString unbrace(QString v) {
    v = v.trimmed();
    if (v.size() >= 2 && v.startsWith(QLatin1Char('{')) && v.endsWith(QLatin1Char('}')))
        v = v.mid(1, v.size() - 2).replace(QLatin1String("}}"), QLatin1String("}"));
    return v;
}

}  // namespace

bool SshKeys::isTunnelKey(QStringView key) {
    return key.trimmed().startsWith(QLatin1String("SSH "), Qt::CaseInsensitive);
}

std::optional<SshTunnelSpec> SshTunnelSpec::from(const ConnectionParams& params) {
    SshTunnelSpec spec;
    spec.host = unbrace(params.value(SshKeys::kHost));
    if (spec.host.isEmpty())
        return std::nullopt;
    const QString port = params.value(SshKeys::kPort).trimmed();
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
        bool ok = false;
        t.port = port.toInt(&ok);
        if (!ok)
            t.port = 0;
    }
    splitHostComma(t.host, t.port);
    if (t.host.isEmpty())
        t.host = QStringLiteral("localhost");
    if (pg) {
        if (t.port == 0)
            t.port = 5432;
        t.socketName = QStringLiteral(".s.PGSQL.%1").arg(t.port);
    } else if (kind == DriverKind::Odbc && odbcTakesSocket(params)) {
        if (t.port == 0)
            t.port = 3306;
        t.socketName = QStringLiteral("mysql.sock");
    } else {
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
    for (const auto& [key, value] : params.pairs())
        if (SshKeys::isTunnelKey(key))
            without += key;
    QString s = params.toString(without);
    const auto add = [&s](const QString& key, const QString& value) {
        if (!s.isEmpty())
            s += QLatin1Char(';');
        s += key + QLatin1Char('=') + value;
    };
    if (pg) {
        // libpq takes a folder as its host and finds .s.PGSQL.<port> in it.
        add(QStringLiteral("Host"), socketFolder);
        add(QStringLiteral("Port"), QString::number(target.port));
    } else if (target.socketEnd) {
        add(QStringLiteral("Server"), QStringLiteral("localhost"));
        add(QStringLiteral("Socket"), socketFolder + QLatin1Char('/') + target.socketName);
    } else if (isSqlServerProvider(params)) {
        add(QStringLiteral("Data Source"), QStringLiteral("127.0.0.1,%1").arg(localPort));
    } else {
        add(QStringLiteral("Server"), QStringLiteral("127.0.0.1"));
        add(QStringLiteral("Port"), QString::number(localPort));
    }
    return s;
}

}  // namespace db
