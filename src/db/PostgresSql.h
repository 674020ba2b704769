#pragma once

#include <QByteArray>
#include <QString>

#include <vector>

namespace db {

// The schema lists as the PostgreSQL driver reads them from the catalog. Each
// statement takes the list's restrictions as text parameters $1, $2, ...
// (catalog, schema, table, column as far as the list has them; an empty text
// restricts nothing; names compare without letter case).

// Databases a user can connect to (no templates): CATALOG_NAME, DESCRIPTION.
QByteArray pgCatalogsSql();

// Tables of the current database of the given types ("TABLE", "VIEW",
// "SYSTEM TABLE"; all three when empty), named without the schema when in
// public and as schema.table otherwise: TABLE_CATALOG, TABLE_SCHEMA,
// TABLE_NAME, TABLE_TYPE, DESCRIPTION; ordered by TABLE_NAME.
QByteArray pgTablesSql(const std::vector<QString>& tableTypes);

// Columns of the current database's tables and views, named as pgTablesSql
// names the tables: TABLE_CATALOG, TABLE_SCHEMA, TABLE_NAME, COLUMN_NAME,
// ORDINAL_POSITION (1, 2, ... without gaps), COLUMN_DEFAULT, IS_NULLABLE,
// DATA_TYPE (the ADO type number), CHARACTER_MAXIMUM_LENGTH,
// NUMERIC_PRECISION, NUMERIC_SCALE; ordered by table name and position.
QByteArray pgColumnsSql();

}  // namespace db
