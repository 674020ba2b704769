#pragma once

#include <memory>

namespace db {

class DriverSession;

// One factory per driver; the provider registry (Providers.cpp) calls them.
// SqliteSession.cpp and OdbcDriver.cpp define theirs. The PostgreSQL driver is
// a module (PostgresDriver.cpp, built on its own with libpq): its factory,
// in DriverModule.cpp, opens the module on first use and raises the driver's
// error when the module or libpq is missing.
std::unique_ptr<DriverSession> CreateSqliteSession();
std::unique_ptr<DriverSession> CreatePostgresSession();
// The ODBC session also serves the older provider names (SQLOLEDB,
// Microsoft.Jet.OLEDB.x): its open() sees the whole connection string, with
// the provider name in DriverSession::providerName(), and maps it onto the
// matching installed ODBC driver.
std::unique_ptr<DriverSession> CreateOdbcSession();

}  // namespace db
