#include "connections/DataLink.h"

#include "app/AppError.h"
#include "app/AppGlobals.h"
#include "connections/ConnectionString.h"
#include "connections/TlsFields.h"
#include "db/SshTunnelSpec.h"

#include <QSet>

#include <algorithm>
#include <utility>

namespace {

using Kind = DataLink::Kind;

enum class FieldType {
    Text,        // the value as typed
    Driver,      // an ODBC driver name: braces stripped on reading, added on writing
    Flag,        // a check box: on when a key holds a "yes" value
    Option,      // a choice of the form that no key holds
    OnUnlessNo,  // a check box on unless its key says no; "No" written when off
};

// One field of a provider's form: its control, the keys it reads in order of
// preference (the first is the one a new value is written under), and for a
// check box the value written when it is newly checked.
struct FieldSpec {
    FieldSpec(const char* n, QStringList k, FieldType t = FieldType::Text, const char* on = "")
        : name(QString::fromLatin1(n)),
          keys(std::move(k)),
          type(t),
          onValue(QString::fromLatin1(on)) {}

    QString name;
    QStringList keys;
    FieldType type;
    QString onValue;
};

// A form's fields followed by its TLS section's.
QList<FieldSpec> withTls(QList<FieldSpec> fields, const QList<TlsFields::Field>& tls) {
    for (const TlsFields::Field& f : tls)
        fields.append(FieldSpec(f.name, {QString::fromLatin1(f.key)},
                                f.kind == TlsFields::Kind::Flag ? FieldType::Flag : FieldType::Text,
                                "1"));
    return fields;
}

// A form's fields followed by the SSH tunnel's (SshTunnelFields' controls).
QList<FieldSpec> withTunnel(QList<FieldSpec> fields) {
    fields.append({"txtSshHost", {db::SshKeys::kHost}});
    fields.append({"txtSshPort", {db::SshKeys::kPort}});
    fields.append({"txtSshUser", {db::SshKeys::kUser}});
    fields.append({"txtSshKeyFile", {db::SshKeys::kKeyFile}});
    fields.append({"chkSshAgent", {db::SshKeys::kAgent}, FieldType::OnUnlessNo});
    return fields;
}

// The keys each driver of the data-access layer reads, in the order it reads
// them, so that the form shows what a connection would use.
const QList<FieldSpec>& specs(Kind kind) {
    static const QList<FieldSpec> sqlite = {
        {"txtFile", {"Data Source", "Database", "DBQ"}},
        {"cboMode", {"Mode"}},
    };
    static const QList<FieldSpec> postgres = {
        {"txtServer", {"Host", "Server", "Data Source", "Address"}},
        {"txtPort", {"Port"}},
        {"txtDatabase", {"Database", "Initial Catalog", "dbname"}},
        {"txtUsername", {"User ID", "UID", "User"}},
        {"txtPassword", {"Password", "PWD"}},
    };
    static const QList<FieldSpec> odbc = {
        {"optDSNless", {}, FieldType::Option},
        {"cboDSN", {"DSN", "Data Source"}},
        {"cboDriver", {"Driver"}, FieldType::Driver},
        {"txtServer", {"Server"}},
        {"txtDatabase", {"Database", "Initial Catalog"}},
        {"txtUsername", {"UID", "User ID"}},
        {"txtPassword", {"PWD", "Password"}},
    };
    static const QList<FieldSpec> sqlServer = {
        {"txtServer", {"Data Source", "Server", "Address", "Addr", "Network Address"}},
        {"txtDatabase", {"Initial Catalog", "Database"}},
        {"chkTrusted", {"Integrated Security", "Trusted_Connection"}, FieldType::Flag, "SSPI"},
        {"txtUsername", {"User ID", "UID"}},
        {"txtPassword", {"Password", "PWD"}},
    };
    static const QList<FieldSpec> access = {
        {"txtFile", {"Data Source", "DBQ"}},
    };
    switch (kind) {
        case Kind::SQLite:
            return sqlite;
        case Kind::PostgreSQL: {
            static const QList<FieldSpec> postgresTls =
                withTunnel(withTls(postgres, TlsFields::postgres()));
            return postgresTls;
        }
        case Kind::ODBC: {
            static const QList<FieldSpec> odbcTls = withTls(odbc, TlsFields::mariaDb());
            return odbcTls;
        }
        case Kind::SqlServer:
            return sqlServer;
        case Kind::Access:
            break;
    }
    return access;
}

bool sameKey(const QString& a, const QString& b) {
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

bool isNoValue(const QString& value) {
    const QString v = value.trimmed();
    return sameKey(v, "no") || sameKey(v, "false") || v == "0";
}

// As the drivers read integrated security: yes, true, SSPI or 1.
bool isOnValue(const QString& value) {
    const QString v = value.trimmed();
    return sameKey(v, "yes") || sameKey(v, "true") || sameKey(v, "sspi") || v == "1";
}

QString unbraced(const QString& driver) {
    if (driver.size() >= 2 && driver.startsWith('{') && driver.endsWith('}'))
        return driver.mid(1, driver.size() - 2);
    return driver;
}

QList<DataLink::Piece> splitPieces(const QString& cnStr) {
    QList<DataLink::Piece> pieces;
    if (cnStr.isEmpty())
        return pieces;
    for (const QString& text : cnStr.split(';')) {
        const qsizetype eq = text.indexOf('=');
        DataLink::Piece p;
        p.hasValue = eq >= 0;
        p.key = (p.hasValue ? text.left(eq) : text).trimmed();
        p.value = p.hasValue ? text.mid(eq + 1) : QString();
        if (!p.key.isEmpty())
            pieces.append(p);
    }
    return pieces;
}

Kind kindOfProvider(const QString& provider, const CnStrPairs& pairs) {
    const auto startsWith = [&](const char* prefix) {
        return provider.startsWith(QLatin1String(prefix), Qt::CaseInsensitive);
    };
    if (provider.isEmpty())
        return pairs.contains("DSN") || pairs.contains("DRIVER") ? Kind::ODBC : Kind::SQLite;
    if (sameKey(provider, "SQLite"))
        return Kind::SQLite;
    if (sameKey(provider, "PostgreSQL"))
        return Kind::PostgreSQL;
    if (sameKey(provider, "MSDASQL") || startsWith("MSDASQL."))
        return Kind::ODBC;
    if (sameKey(provider, "SQLOLEDB") || startsWith("SQLOLEDB."))
        return Kind::SqlServer;
    if (startsWith("Microsoft.Jet.OLEDB.") || startsWith("Microsoft.ACE.OLEDB."))
        return Kind::Access;
    QStringList offered;
    for (Kind k : DataLink::kinds())
        offered << DataLink::providerName(k);
    RaiseAppError(QStringLiteral("Provider '%1' is not available. Available providers: %2.")
                      .arg(provider, offered.join(QStringLiteral(", "))));
}

// False for a field its form leaves out in the current choice: the data
// source or the driver of ODBC, the user of a trusted SQL Server login.
bool isWritten(Kind kind, const QString& name, const DataLink& link) {
    if (kind == Kind::ODBC) {
        const bool dsnLess = link.flag("optDSNless");
        if (name == "cboDSN")
            return !dsnLess;
        if (name == "cboDriver" || name == "txtServer")
            return dsnLess;
    }
    if (kind == Kind::SqlServer && (name == "txtUsername" || name == "txtPassword"))
        return !link.flag("chkTrusted");
    return true;
}

}  // namespace

QList<DataLink::Kind> DataLink::kinds() {
    return {Kind::SQLite, Kind::PostgreSQL, Kind::ODBC, Kind::SqlServer, Kind::Access};
}

QString DataLink::caption(Kind kind) {
    switch (kind) {
        case Kind::ODBC:
            return QStringLiteral("ODBC (MSDASQL)");
        case Kind::SqlServer:
            return QStringLiteral("SQL Server (SQLOLEDB)");
        case Kind::Access:
            return QStringLiteral("Access files (%1)").arg(providerName(kind));
        default:
            return providerName(kind);
    }
}

QString DataLink::providerName(Kind kind) {
    // The names the data-access layer takes; Access files go by the Jet
    // provider start-up chose.
    static const QMap<Kind, QString> names = {{Kind::SQLite, QStringLiteral("SQLite")},
                                              {Kind::PostgreSQL, QStringLiteral("PostgreSQL")},
                                              {Kind::ODBC, QStringLiteral("MSDASQL")},
                                              {Kind::SqlServer, QStringLiteral("SQLOLEDB")}};
    return kind == Kind::Access ? globals().jetProvider : names.value(kind);
}

QStringList DataLink::fieldNames(Kind kind) {
    QStringList names;
    for (const FieldSpec& s : specs(kind))
        names << s.name;
    return names;
}

void DataLink::beginNew() {
    begin(QString());
}

void DataLink::begin(const QString& cnStr) {
    const CnStrPairs pairs = ParseCnStr(cnStr);
    const QString provider = GetCnStrValue(pairs, {"Provider"}).trimmed();
    const Kind opened = kindOfProvider(provider, pairs);
    mPieces = splitPieces(cnStr);
    mOpenedKind = opened;
    mHadProvider = !provider.isEmpty();
    mProviderAsWritten = pairs.value("PROVIDER");
    mFields.clear();
    mKind = opened;
    readFields(opened);
}

void DataLink::setKind(Kind kind) {
    mKind = kind;
    if (!mFields.contains(kind))
        readFields(kind);
}

void DataLink::readFields(Kind kind) {
    CnStrPairs pairs;
    for (const Piece& p : mPieces)
        pairs.add(p.key.toUpper(), p.value);
    QMap<QString, QString>& fields = mFields[kind];
    for (const FieldSpec& s : specs(kind)) {
        switch (s.type) {
            case FieldType::Text:
                fields[s.name] = GetCnStrValue(pairs, s.keys);
                break;
            case FieldType::Driver:
                fields[s.name] = unbraced(GetCnStrValue(pairs, s.keys));
                break;
            case FieldType::Flag: {
                bool on = false;
                for (const QString& key : s.keys)
                    on = on || isOnValue(pairs.value(key.toUpper()));
                fields[s.name] = on ? "1" : "0";
                break;
            }
            case FieldType::Option:
                fields[s.name] = "0";
                break;
            case FieldType::OnUnlessNo:
                fields[s.name] = isNoValue(GetCnStrValue(pairs, s.keys)) ? "0" : "1";
                break;
        }
    }
    if (kind == Kind::ODBC && !GetCnStrValue(pairs, {"Driver"}).isEmpty())
        fields["optDSNless"] = "1";
}

QString DataLink::writtenProvider() const {
    if (mKind == mOpenedKind && mHadProvider)
        return mProviderAsWritten;
    // A DSN or Driver alone already means ODBC: such a string stays as it was.
    if (mKind == mOpenedKind && mKind == Kind::ODBC)
        return QString();
    return providerName(mKind);
}

QString DataLink::compose() const {
    const QList<FieldSpec>& fieldSpecs = specs(mKind);

    // The pair each field writes: under the key the string gave it, else its
    // first key; an empty value writes nothing.
    struct Out {
        QString key;
        QString value;
    };
    QList<Out> out(fieldSpecs.size());
    for (qsizetype i = 0; i < fieldSpecs.size(); ++i) {
        const FieldSpec& s = fieldSpecs[i];
        if (s.type == FieldType::Option || !isWritten(mKind, s.name, *this))
            continue;
        const QString value = field(s.name);
        QString key = s.keys.value(0);
        QString written = value;
        if (s.type == FieldType::OnUnlessNo) {
            written = flag(s.name) ? QString() : QStringLiteral("No");
        } else if (s.type == FieldType::Flag) {
            written = flag(s.name) ? s.onValue : QString();
            for (const QString& k : s.keys) {
                auto it = std::find_if(mPieces.begin(), mPieces.end(),
                                       [&](const Piece& p) { return sameKey(p.key, k); });
                if (it != mPieces.end() && isOnValue(it->value) && flag(s.name)) {
                    key = it->key;
                    written = it->value;
                    break;
                }
            }
        } else {
            if (s.type == FieldType::Driver && !value.isEmpty())
                written = QLatin1Char('{') + unbraced(value) + QLatin1Char('}');
            for (const QString& k : s.keys) {
                auto it = std::find_if(mPieces.begin(), mPieces.end(),
                                       [&](const Piece& p) { return sameKey(p.key, k); });
                if (it != mPieces.end()) {
                    key = it->key;
                    break;
                }
            }
        }
        // Nothing protects a ";" in a value: it would cut the value there and
        // start a piece of its own.
        if (written.contains(QLatin1Char(';')))
            RaiseAppError(
                QStringLiteral("The value of '%1' cannot hold a semicolon (;).").arg(key));
        out[i] = {key, written};
    }

    const auto owner = [&](const QString& key) -> qsizetype {
        for (qsizetype i = 0; i < fieldSpecs.size(); ++i)
            for (const QString& k : fieldSpecs[i].keys)
                if (sameKey(k, key))
                    return i;
        return -1;
    };

    const QString provider = writtenProvider();
    QStringList pieces;
    bool providerPlaced = false;
    QSet<qsizetype> placed;
    for (const Piece& p : mPieces) {
        if (sameKey(p.key, "Provider")) {
            if (!providerPlaced && !provider.isEmpty())
                pieces << p.key + QLatin1Char('=') + provider;
            providerPlaced = true;
            continue;
        }
        const qsizetype i = owner(p.key);
        if (i < 0) {
            pieces << (p.hasValue ? p.key + QLatin1Char('=') + p.value : p.key);
            continue;
        }
        // A field takes the place of the first of its keys; its synonyms go.
        if (placed.contains(i))
            continue;
        placed.insert(i);
        if (!out[i].value.isEmpty())
            pieces << out[i].key + QLatin1Char('=') + out[i].value;
    }
    if (!providerPlaced && !provider.isEmpty())
        pieces.prepend(QStringLiteral("Provider=") + provider);
    for (qsizetype i = 0; i < fieldSpecs.size(); ++i)
        if (!placed.contains(i) && !out[i].value.isEmpty())
            pieces << out[i].key + QLatin1Char('=') + out[i].value;
    return pieces.join(QLatin1Char(';'));
}
