#pragma once

#include <memory>

namespace db {

class DriverSession;

// One factory per driver; the provider registry (Providers.cpp) calls them.
// A driver that is not built yet has a placeholder definition that raises
// "not available" (PostgresDriverPending.cpp, OdbcDriverPending.cpp); the
// driver's own file replaces it (delete the placeholder file).
std::unique_ptr<DriverSession> CreateSqliteSession();
std::unique_ptr<DriverSession> CreatePostgresSession();
// The ODBC session also serves the older provider names (SQLOLEDB,
// Microsoft.Jet.OLEDB.x): its open() sees the whole connection string, with
// the provider name in DriverSession::providerName(), and maps it onto the
// matching installed ODBC driver.
std::unique_ptr<DriverSession> CreateOdbcSession();

}  // namespace db
