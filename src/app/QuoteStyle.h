#pragma once

// How a table or field name is quoted in SQL text, by the database it belongs to.
enum class QuoteStyle {
    Brackets,      // [name], the default
    DoubleQuotes,  // "name": PostgreSQL and standard SQL
    Backticks,     // `name`: MariaDB and MySQL
};
