/*
 * Looks up a version function in each driver module and lists what it reports next to a fixed name
 * and licence.
 */
#include "db/ClientLibraries.h"

#include "db/DriverModule.h"

namespace db {

namespace {

LibraryVersion ask(const char* module, const char* function, const char* name,
                   const char* licence) {
    LibraryVersion library{QString::fromLatin1(name), {}, QString::fromLatin1(licence), {}};
    const auto version = reinterpret_cast<ModuleClientVersion>(
        ModuleFunction(QString::fromLatin1(module), function, &library.unavailable));
    // When the lookup yields no function the version stays empty and the entry is still returned,
    // with the unavailable field handed to the lookup for the reason.
    if (version)
        version(&library.version);
    return library;
}

}  // namespace

QList<LibraryVersion> DriverClientLibraries() {
    return {
        ask(DORVEX_SQLITE_MODULE, "DorvexSqliteClientVersion", "SQLite", "public domain"),
        ask(DORVEX_POSTGRES_MODULE, "DorvexPostgresClientVersion", "libpq (PostgreSQL)",
            "PostgreSQL Licence"),
        ask(DORVEX_ODBC_MODULE, "DorvexOdbcClientVersion", "unixODBC driver manager", "LGPL 2.1"),
    };
}

}  // namespace db
