#pragma once

#include "app/QuoteStyle.h"

namespace db {

// How a database quotes identifiers: the program's own quoting styles
// ([name] SQLite, SQL Server, Access; "name" PostgreSQL; `name` MariaDB, MySQL).
using QuoteStyle = ::QuoteStyle;

}  // namespace db
