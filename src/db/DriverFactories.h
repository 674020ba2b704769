#pragma once

#include <QStringList>

#include <memory>

namespace db {

class DriverSession;

// One factory per driver; the provider registry (Providers.cpp) calls them.
// Each driver is a module of its own, built with its client library
// (SqliteSession.cpp, PostgresDriver.cpp, OdbcDriver.cpp export the modules'
// factories); these factories, in DriverModule.cpp, open the module on the
// driver's first use and raise the driver's error when the module or its
// client library is missing.
std::unique_ptr<DriverSession> CreateSqliteSession();
std::unique_ptr<DriverSession> CreatePostgresSession();
// The ODBC session also serves the older provider names (SQLOLEDB,
// Microsoft.Jet.OLEDB.x): its open() sees the whole connection string, with
// the provider name in DriverSession::providerName(), and maps it onto the
// matching installed ODBC driver.
std::unique_ptr<DriverSession> CreateOdbcSession();

// The ODBC driver manager's data sources and installed drivers, through the
// ODBC module; both stay empty when the module cannot be opened.
void ListOdbcNames(QStringList* dataSources, QStringList* drivers);

}  // namespace db
