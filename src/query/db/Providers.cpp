/*
 * Picks the driver for a connection string and makes its unopened session. DriverFor decides from
 * the Provider key, or from DSN and Driver when that is empty, and raises an error if nothing
 * fits; CreateSession turns the answer into a session and labels it with ProviderSourceName.
 */
#include "query/db/Providers.h"

#include "query/db/ConnectionParams.h"
#include "query/db/DbError.h"
#include "query/db/Driver.h"
#include "query/db/DriverFactories.h"

namespace db {

// These names also fill the error texts of DriverFor, which matches on its own and accepts more,
// such as the ACE providers.
QStringList ProviderNames() {
    return {QStringLiteral("SQLite"), QStringLiteral("PostgreSQL"), QStringLiteral("MSDASQL"),
            QStringLiteral("SQLOLEDB"), QStringLiteral("Microsoft.Jet.OLEDB.4.0")};
}

namespace {

// Matching up to the last dot accepts any version suffix.
bool isJetProvider(const QString& provider) {
    return provider.startsWith(QLatin1String("Microsoft.Jet.OLEDB."), Qt::CaseInsensitive) ||
           provider.startsWith(QLatin1String("Microsoft.ACE.OLEDB."), Qt::CaseInsensitive);
}

}  // namespace

DriverKind DriverFor(const ConnectionParams& params) {
    const QString provider = params.value(QStringLiteral("Provider")).trimmed();
    auto is = [&](const char* name) {
        return provider.compare(QLatin1String(name), Qt::CaseInsensitive) == 0;
    };
    if (is("SQLite"))
        return DriverKind::Sqlite;
    if (is("PostgreSQL"))
        return DriverKind::Postgres;
    if (is("MSDASQL") || provider.startsWith(QLatin1String("MSDASQL."), Qt::CaseInsensitive) ||
        is("SQLOLEDB") || isJetProvider(provider))
        return DriverKind::Odbc;
    // DSN or Driver counts only without a provider: an unknown provider raises an error even when
    // a DSN is given.
    if (provider.isEmpty() &&
        (params.contains(QStringLiteral("DSN")) || params.contains(QStringLiteral("Driver"))))
        return DriverKind::Odbc;
    const QString available = ProviderNames().join(QStringLiteral(", "));
    if (provider.isEmpty())
        raiseDbError(QStringLiteral("Dorvex"),
                     QStringLiteral("The connection string names no provider. Available "
                                    "providers: %1 (or an ODBC DSN or Driver).")
                         .arg(available));
    raiseDbError(QStringLiteral("Dorvex"),
                 QStringLiteral("Provider '%1' is not available. Available providers: %2 (or "
                                "an ODBC DSN or Driver).")
                     .arg(provider, available));
}

// An empty provider gets past DriverFor only for ODBC, hence the ODBC name here.
QString ProviderSourceName(const ConnectionParams& params) {
    const QString provider = params.value(QStringLiteral("Provider")).trimmed();
    return provider.isEmpty() ? QStringLiteral("MSDASQL") : provider;
}

std::unique_ptr<DriverSession> CreateSession(const ConnectionParams& params) {
    std::unique_ptr<DriverSession> session;
    // A new DriverKind needs a case here, or session is still null when setProviderName is called.
    switch (DriverFor(params)) {
        case DriverKind::Sqlite:
            session = CreateSqliteSession();
            break;
        case DriverKind::Postgres:
            session = CreatePostgresSession();
            break;
        case DriverKind::Odbc:
            session = CreateOdbcSession();
            break;
    }
    session->setProviderName(ProviderSourceName(params));
    return session;
}

}  // namespace db
