/*
 * Takes an ODBC connection string apart into dialog fields and puts one together again from them.
 * Whether the string has a Driver value decides between a DSN-less connection and a named data
 * source; the option flags set from that then steer both the validity check and the composing. The
 * TLS keys run through the TlsFields::mariaDb() table in both directions, so a row added there is
 * read and written without a change here.
 */
#include "connections/OdbcCnBuilder.h"

#include "connections/ConnectionString.h"
#include "connections/TlsFields.h"

void OdbcCnBuilder::setDsnMode(bool dsn) {
    // dsnMode() looks only at optDSNless, so both flags are set together to keep them opposites.
    setFlag(QStringLiteral("optDSN"), dsn);
    setFlag(QStringLiteral("optDSNless"), !dsn);
}

void OdbcCnBuilder::readBack(const CnStrPairs& pairs) {
    setField("cboDSN", GetCnStrValue(pairs, {"DSN", "Data Source"}));
    QString driver = GetCnStrValue(pairs, {"Driver"});
    // Decided while the braces are still on: a Driver of "{}" selects DSN-less mode although its
    // name ends up empty.
    setDsnMode(driver.isEmpty());
    // compose() puts the braces back, so without this step they would double with each round trip.
    if (driver.startsWith(QLatin1Char('{')) && driver.endsWith(QLatin1Char('}')) &&
        driver.size() >= 2)
        driver = driver.mid(1, driver.size() - 2);
    setField("cboDriver", driver);
    setField("txtServer", GetCnStrValue(pairs, {"Server"}));
    setField("txtDatabase", GetCnStrValue(pairs, {"Database", "Initial Catalog"}));
    setField("txtUsername", GetCnStrValue(pairs, {"UID", "User ID"}));
    setField("txtPassword", GetCnStrValue(pairs, {"Pwd", "Password"}));
    for (const TlsFields::Field& f : TlsFields::mariaDb()) {
        const QString value = GetCnStrValue(pairs, {QString::fromLatin1(f.key)});
        if (f.kind == TlsFields::Kind::Flag)
            setFlag(QString::fromLatin1(f.name), TlsFields::isOn(value));
        else
            setField(QString::fromLatin1(f.name), value);
    }
}

bool OdbcCnBuilder::isValid() const {
    // Only the field of the current mode counts; a driver without a server passes.
    return !field(dsnMode() ? "cboDSN" : "cboDriver").isEmpty();
}

QString OdbcCnBuilder::compose() const {
    QString s;
    if (dsnMode()) {
        AppendCnStrPair(s, "DSN", field("cboDSN"));
    } else {
        AppendCnStrPair(s, "Driver", "{" + field("cboDriver") + "}");
        AppendCnStrPair(s, "Server", field("txtServer"));
    }
    AppendCnStrPair(s, "Database", field("txtDatabase"));
    AppendCnStrPair(s, "UID", field("txtUsername"));
    AppendCnStrPair(s, "Pwd", field("txtPassword"));
    // The TLS keys of MariaDB's and MySQL's drivers, after the login.
    for (const TlsFields::Field& f : TlsFields::mariaDb()) {
        const QString name = QString::fromLatin1(f.name);
        const QString key = QString::fromLatin1(f.key);
        if (f.kind == TlsFields::Kind::Flag)
            AppendCnStrPair(s, key, flag(name) ? QStringLiteral("1") : QString());
        else
            AppendCnStrPair(s, key, field(name));
    }
    return s;
}
