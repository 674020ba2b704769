/*
 * Defines the loader and the accessor of the SQLite function table.
 */
#include "query/db/Libsqlite3.h"

#include "query/db/ClientLibrary.h"

namespace db {

DORVEX_CLIENT_LIBRARY(Libsqlite3, LoadLibsqlite3, sqlite, DORVEX_SQLITE_FUNCTIONS, "sqlite3", 0,
                      "SQLite")

}  // namespace db
