/*
 * Defines the loader and the accessor of libpq's function table.
 */
#include "query/db/Libpq.h"

#include "query/db/ClientLibrary.h"

namespace db {

DORVEX_CLIENT_LIBRARY(Libpq, LoadLibpq, pq, DORVEX_LIBPQ_FUNCTIONS, "pq", 5, "PostgreSQL client")

}  // namespace db
