/*
 * Defines the loader and the accessor of the ODBC function table.
 */
#include "query/db/Libodbc.h"

#include "query/db/ClientLibrary.h"

namespace db {

DORVEX_CLIENT_LIBRARY(Libodbc, LoadLibodbc, odbc, DORVEX_ODBC_FUNCTIONS, "odbc", 2,
                      "ODBC driver manager")

}  // namespace db
