/*
 * Rewrites a parsed connection string as the key=value text for the ODBC driver manager. The
 * Provider value picks one of three paths in build: SQL Server, Access files, or ODBC keys passed
 * through. Driver names are matched against the installed list, and a missing driver raises an
 * error before any string is returned. The SQL Server and pass-through paths collect ordered
 * pairs, let the Open call's credentials replace those of the string, and leave the bracing of
 * values to join. The Access path formats its short string directly.
 */
#include "db/OdbcConnectionString.h"

#include "db/ConnectionParams.h"
#include "db/DbError.h"

#include <QFileInfo>
#include <QList>
#include <QPair>

namespace db {

namespace {

using Pairs = QList<QPair<QString, QString>>;

bool isKey(const QString& key, std::initializer_list<const char*> names) {
    for (const char* n : names) {
        if (key.compare(QLatin1String(n), Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

// The spellings that switch an option on, whatever their letter case; "sspi" is the value
// Integrated Security usually carries. An empty or missing value counts as no.
bool yes(const QString& value) {
    const QString v = value.trimmed();
    return v.compare(QLatin1String("yes"), Qt::CaseInsensitive) == 0 ||
           v.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0 ||
           v.compare(QLatin1String("sspi"), Qt::CaseInsensitive) == 0 || v == QLatin1String("1");
}

// A value as the program read it, written so that the driver reads the same:
// a braced value without the blanks before its brace, and a value that only
// looks braced (a "{" never closed, text after the "}") in braces of its own.
QString odbcValue(const QString& value) {
    // Blanks are ignored only for this test: a value that does not start with a brace keeps its
    // own blanks.
    if (!value.trimmed().startsWith(QLatin1Char('{')))
        return value;
    if (ConnectionParams::isBraced(value))
        return value.trimmed();
    return OdbcConnectionString::braced(value);
}

QString join(const Pairs& pairs) {
    QStringList out;
    for (const auto& p : pairs)
        out << p.first + QLatin1Char('=') + odbcValue(p.second);
    return out.join(QLatin1Char(';'));
}

// Used inside error messages, where an empty list must still read as an answer.
QString installedList(const QStringList& installed) {
    return installed.isEmpty() ? QStringLiteral("(none)") : installed.join(QStringLiteral(", "));
}

// Returns the list's own spelling, not the caller's, so that the driver manager is given the name
// as it is registered. Empty means not found.
QString findInstalled(const QStringList& installed, const QString& name) {
    for (const QString& d : installed) {
        if (d.compare(name, Qt::CaseInsensitive) == 0)
            return d;
    }
    return {};
}

// Sets UID and PWD from the Open call's arguments, which win over the
// string's own keys.
void applyCredentials(Pairs& pairs, const QString& user, const QString& password) {
    // Removes every spelling of the key before adding one pair, so that the result cannot carry
    // two competing values. Captures pairs by reference and edits the caller's list.
    auto replace = [&pairs](std::initializer_list<const char*> keys, const QString& name,
                            const QString& value) {
        pairs.erase(
            std::remove_if(pairs.begin(), pairs.end(),
                           [&](const QPair<QString, QString>& p) { return isKey(p.first, keys); }),
            pairs.end());
        pairs.append({name, OdbcConnectionString::braced(value)});
    };
    // User and password are replaced independently: with only a user given, the password from the
    // string stays in force.
    if (!user.isEmpty())
        replace({"UID", "User ID", "User"}, QStringLiteral("UID"), user);
    if (!password.isEmpty())
        replace({"PWD", "Password"}, QStringLiteral("PWD"), password);
}

QString odbcString(const ConnectionParams& params, const QString& provider, const QString& user,
                   const QString& password, const QStringList& installed) {
    Pairs pairs;
    // Decides what Data Source means further down. With no DSN, Driver or FILEDSN in the string it
    // is the DSN itself; otherwise the target is already named and Data Source passes through
    // under its own name.
    const bool hasTarget = params.contains(QStringLiteral("DSN")) ||
                           params.contains(QStringLiteral("Driver")) ||
                           params.contains(QStringLiteral("FILEDSN"));
    for (const auto& p : params.pairs()) {
        const QString& key = p.first;
        // These keys are addressed to the ADO layer, not to an ODBC driver, so they are left out.
        if (isKey(key, {"Provider", "Persist Security Info", "Prompt"}))
            continue;
        if (isKey(key, {"Driver"})) {
            // Braces come off first, since the installed names are listed without them; they are
            // put back around the name that was found. A path skips the lookup and falls through
            // to the last branch below, which keeps the pair as written.
            const QString name = OdbcConnectionString::unbraced(p.second);
            // A path names the driver's library directly.
            if (!name.contains(QLatin1Char('/'))) {
                const QString found = findInstalled(installed, name);
                if (found.isEmpty())
                    raiseDbError(provider, QStringLiteral("The ODBC driver '%1' is not installed. "
                                                          "Installed ODBC drivers: %2.")
                                               .arg(name, installedList(installed)));
                pairs.append({key, QLatin1Char('{') + found + QLatin1Char('}')});
                continue;
            }
        }
        // The ADO names of the common keys, as saved strings carry them.
        if (!hasTarget && isKey(key, {"Data Source"})) {
            pairs.append({QStringLiteral("DSN"), p.second});
        } else if (isKey(key, {"User ID"}) && !params.contains(QStringLiteral("UID"))) {
            // The ODBC name wins when the string has both: with User ID=a and UID=b, the first
            // pair matches no branch and is dropped, and UID=b passes through below. Password and
            // Initial Catalog work the same way.
            pairs.append({QStringLiteral("UID"), p.second});
        } else if (isKey(key, {"Password"}) && !params.contains(QStringLiteral("PWD"))) {
            pairs.append({QStringLiteral("PWD"), p.second});
        } else if (isKey(key, {"Initial Catalog"}) &&
                   !params.contains(QStringLiteral("Database"))) {
            pairs.append({QStringLiteral("Database"), p.second});
        } else if (!isKey(key, {"User ID", "Password", "Initial Catalog"})) {
            // Excluding the three ADO names here is what drops them when their ODBC counterpart is
            // present; without the test both would reach the driver.
            pairs.append({key, p.second});
        }
    }
    // Must come after the loop, because it removes the UID and PWD pairs that the loop has
    // collected.
    applyCredentials(pairs, user, password);
    return join(pairs);
}

QString sqlServerString(const ConnectionParams& params, const QString& provider,
                        const QString& user, const QString& password,
                        const QStringList& installed) {
    const QString driver = OdbcConnectionString::sqlServerDriver(installed);
    if (driver.isEmpty())
        raiseDbError(provider,
                     QStringLiteral("No ODBC driver for SQL Server is installed (FreeTDS, or ODBC "
                                    "Driver 17 or 18 for SQL Server). Installed ODBC drivers: %1.")
                         .arg(installedList(installed)));
    // Told from the name: both Microsoft drivers that sqlServerDriver can return contain "SQL
    // Server", while "FreeTDS" and "TDS" do not.
    const bool freeTds = !driver.contains(QLatin1String("SQL Server"), Qt::CaseInsensitive);
    Pairs pairs{{QStringLiteral("Driver"), QLatin1Char('{') + driver + QLatin1Char('}')}};
    QString server = params
                         .value(QStringList{QStringLiteral("Data Source"), QStringLiteral("Server"),
                                            QStringLiteral("Address"), QStringLiteral("Addr"),
                                            QStringLiteral("Network Address")})
                         .trimmed();
    QString port = params.value(QStringLiteral("Port")).trimmed();
    // "host,port" is the SQL Server way of naming a port; FreeTDS wants a key.
    if (freeTds && server.contains(QLatin1Char(','))) {
        // "db1,1433" gives server db1 and port 1433, and this port replaces one from the Port key.
        // The port has to be taken before server is cut down to the part ahead of the comma.
        port = server.section(QLatin1Char(','), 1).trimmed();
        server = server.section(QLatin1Char(','), 0, 0).trimmed();
    }
    // Runs after the split, so ",1433" with FreeTDS also ends up as the local machine on port
    // 1433.
    if (server.isEmpty() || server == QLatin1String(".") ||
        server.compare(QLatin1String("(local)"), Qt::CaseInsensitive) == 0)
        server = QStringLiteral("127.0.0.1");
    pairs.append({QStringLiteral("Server"), server});
    if (!port.isEmpty())
        pairs.append({QStringLiteral("Port"), port});
    const QString database =
        params.value(QStringList{QStringLiteral("Initial Catalog"), QStringLiteral("Database")});
    if (!database.isEmpty())
        pairs.append({QStringLiteral("Database"), database});
    const bool trusted = yes(params.value(QStringLiteral("Trusted_Connection"))) ||
                         yes(params.value(QStringLiteral("Integrated Security")));
    // A trusted connection logs in with the caller's system identity, so no UID or PWD is written,
    // neither from the string here nor from the Open call's arguments below.
    if (trusted) {
        pairs.append({QStringLiteral("Trusted_Connection"), QStringLiteral("Yes")});
    } else {
        const QString uid =
            params.value(QStringList{QStringLiteral("User ID"), QStringLiteral("UID")});
        const QString pwd =
            params.value(QStringList{QStringLiteral("Password"), QStringLiteral("PWD")});
        if (!uid.isEmpty())
            pairs.append({QStringLiteral("UID"), uid});
        if (!pwd.isEmpty())
            pairs.append({QStringLiteral("PWD"), pwd});
    }
    const QString app = params.value(QStringLiteral("Application Name"));
    if (!app.isEmpty())
        pairs.append({QStringLiteral("APP"), app});
    const QString wsid = params.value(QStringLiteral("Workstation ID"));
    if (!wsid.isEmpty())
        pairs.append({QStringLiteral("WSID"), wsid});
    // Keys of the driver itself pass through.
    for (const auto& p : params.pairs()) {
        // Only the keys listed here are copied. Any other key that this function does not read is
        // left out of the result.
        if (isKey(p.first, {"TDS_Version", "ClientCharset", "Encrypt", "TrustServerCertificate",
                            "LoginTimeout"}))
            pairs.append(p);
    }
    // A version given in the string was already copied by the loop above, so the default is added
    // only when there is none.
    if (freeTds && !params.contains(QStringLiteral("TDS_Version")))
        pairs.append({QStringLiteral("TDS_Version"), QStringLiteral("7.4")});
    if (!trusted)
        applyCredentials(pairs, user, password);
    return join(pairs);
}

// Access files are reached through MDBTools alone. The driver is checked before the file, so a
// missing driver is reported even when the path is wrong too.
QString jetString(const ConnectionParams& params, const QString& provider,
                  const QStringList& installed) {
    const QString driver = findInstalled(installed, QStringLiteral("MDBTools"));
    if (driver.isEmpty())
        raiseDbError(provider, QStringLiteral("The ODBC driver 'MDBTools' for Access files is not "
                                              "installed. Installed ODBC drivers: %1.")
                                   .arg(installedList(installed)));
    const QString file =
        params.value(QStringList{QStringLiteral("Data Source"), QStringLiteral("DBQ")}).trimmed();
    if (file.isEmpty())
        raiseDbError(provider,
                     QStringLiteral("The connection string names no database file (Data Source)."));
    // A folder is refused as well as a missing path. A relative path is resolved against the
    // process's working directory.
    if (!QFileInfo(file).isFile())
        raiseDbError(provider, QStringLiteral("The database file '%1' does not exist.").arg(file));
    return QStringLiteral("Driver={%1};DBQ=%2").arg(driver, file);
}

}  // namespace

QString OdbcConnectionString::build(const ConnectionParams& params, const QString& provider,
                                    const QString& user, const QString& password,
                                    const QStringList& installedDrivers) {
    const QString p = params.value(QStringLiteral("Provider")).trimmed();
    // SQLOLEDB matches alone or with a dotted version such as SQLOLEDB.1, whereas the next two are
    // plain prefixes, so SQLNCLI11 matches too.
    if (p.compare(QLatin1String("SQLOLEDB"), Qt::CaseInsensitive) == 0 ||
        p.startsWith(QLatin1String("SQLOLEDB."), Qt::CaseInsensitive) ||
        p.startsWith(QLatin1String("SQLNCLI"), Qt::CaseInsensitive) ||
        p.startsWith(QLatin1String("MSOLEDBSQL"), Qt::CaseInsensitive))
        return sqlServerString(params, provider, user, password, installedDrivers);
    if (p.startsWith(QLatin1String("Microsoft.Jet.OLEDB."), Qt::CaseInsensitive) ||
        p.startsWith(QLatin1String("Microsoft.ACE.OLEDB."), Qt::CaseInsensitive))
        return jetString(params, provider, installedDrivers);
    // Any other provider lands here, an empty one included.
    return odbcString(params, provider, user, password, installedDrivers);
}

QString OdbcConnectionString::masked(const QString& odbcString) {
    const ConnectionParams params(odbcString);
    QStringList out;
    // The string is parsed again and rebuilt from its pairs, so a password is hidden by its key,
    // whatever characters its value holds.
    for (const auto& p : params.pairs()) {
        if (ConnectionParams::isSecretKey(p.first))
            out << p.first + QStringLiteral("=***");
        else
            out << p.first + QLatin1Char('=') + p.second;
    }
    return out.join(QLatin1Char(';'));
}

QString OdbcConnectionString::braced(const QString& value) {
    static const QString kSpecial = QStringLiteral(";{}=[](),?*!@");
    // Blanks at either end need braces too, since a reader may trim them from a bare value.
    bool needs = value != value.trimmed();
    for (QChar c : value)
        needs = needs || kSpecial.contains(c);
    if (!needs)
        return value;
    QString v = value;
    // A closing brace inside the value is doubled so that it does not end the value early: a;b}
    // becomes {a;b}}}.
    v.replace(QLatin1Char('}'), QLatin1String("}}"));
    return QLatin1Char('{') + v + QLatin1Char('}');
}

QString OdbcConnectionString::unbraced(const QString& value) {
    QString v = value.trimmed();
    // Peels one pair of braces per round, with the blanks inside it: "{ {FreeTDS} }" gives
    // FreeTDS. The size test keeps a lone brace from being cut.
    while (v.size() >= 2 && v.startsWith(QLatin1Char('{')) && v.endsWith(QLatin1Char('}')))
        v = v.mid(1, v.size() - 2).trimmed();
    return v;
}

QString OdbcConnectionString::sqlServerDriver(const QStringList& installedDrivers) {
    // The order of this list is the preference: with both FreeTDS and Driver 17 installed, Driver
    // 17 is returned, wherever each stands in installedDrivers.
    for (const char* name :
         {"ODBC Driver 18 for SQL Server", "ODBC Driver 17 for SQL Server", "FreeTDS", "TDS"}) {
        const QString found = findInstalled(installedDrivers, QLatin1String(name));
        if (!found.isEmpty())
            return found;
    }
    return {};
}

}  // namespace db
