#pragma once

namespace db {

// How a database quotes identifiers.
enum class QuoteStyle {
    Brackets,      // [name]    SQLite, SQL Server, Access
    DoubleQuotes,  // "name"    PostgreSQL and standard SQL
    Backticks,     // `name`    MariaDB, MySQL
};

}  // namespace db
