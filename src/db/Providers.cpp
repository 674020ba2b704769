/*
 * Chooses the driver for a connection string and makes its session. CreateSession() asks
 * DriverFor() for the kind, calls the matching factory and stamps the session with the name from
 * ProviderSourceName(). Names added by RegisterProvider() sit in one list shared by the whole
 * process and are looked up before the built-in ones.
 */
#include "db/Providers.h"

#include "db/ConnectionParams.h"
#include "db/DbError.h"
#include "db/Driver.h"
#include "db/DriverFactories.h"

#include <algorithm>
#include <vector>

namespace db {

QStringList ProviderNames() {
    return {QStringLiteral("SQLite"), QStringLiteral("PostgreSQL"), QStringLiteral("MSDASQL"),
            QStringLiteral("SQLOLEDB"), QStringLiteral("Microsoft.Jet.OLEDB.4.0")};
}

namespace {

struct Registered {
    QString name;
    SessionFactory factory;
};

// The list is built on the first call, so a registration made during static initialization finds
// it ready whatever the order of the source files.
std::vector<Registered>& registered() {
    static std::vector<Registered> list;
    return list;
}

// The pointer leads into the vector, so it holds only until the next RegisterProvider() call.
const Registered* findRegistered(const QString& provider) {
    for (const Registered& r : registered()) {
        if (r.name.compare(provider, Qt::CaseInsensitive) == 0)
            return &r;
    }
    return nullptr;
}

// Only the prefix counts, so "Microsoft.Jet.OLEDB.3.51" is taken as well as the 4.0 name that
// ProviderNames() lists.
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
    // Comes first so that a provider registered as "SQLite" takes the place of the native driver.
    if (!provider.isEmpty() && findRegistered(provider))
        return DriverKind::Registered;
    if (is("SQLite"))
        return DriverKind::Sqlite;
    if (is("PostgreSQL"))
        return DriverKind::Postgres;
    if (is("MSDASQL") || provider.startsWith(QLatin1String("MSDASQL."), Qt::CaseInsensitive) ||
        is("SQLOLEDB") || isJetProvider(provider))
        return DriverKind::Odbc;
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

// A blank provider can only have reached ODBC in DriverFor(), hence the ODBC provider's name for
// it.
QString ProviderSourceName(const ConnectionParams& params) {
    const QString provider = params.value(QStringLiteral("Provider")).trimmed();
    return provider.isEmpty() ? QStringLiteral("MSDASQL") : provider;
}

void RegisterProvider(const QString& name, SessionFactory factory) {
    auto& list = registered();
    // Removing the old entry first keeps each name in the list at most once, and leaves it removed
    // when the factory is empty.
    list.erase(std::remove_if(list.begin(), list.end(),
                              [&](const Registered& r) {
                                  return r.name.compare(name, Qt::CaseInsensitive) == 0;
                              }),
               list.end());
    if (factory)
        list.push_back({name, std::move(factory)});
}

std::unique_ptr<DriverSession> CreateSession(const ConnectionParams& params) {
    std::unique_ptr<DriverSession> session;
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
        case DriverKind::Registered:
            // DriverFor() has just found this same trimmed name, so the lookup cannot give a null
            // pointer here.
            session = findRegistered(params.value(QStringLiteral("Provider")).trimmed())->factory();
            break;
    }
    session->setProviderName(ProviderSourceName(params));
    return session;
}

}  // namespace db
