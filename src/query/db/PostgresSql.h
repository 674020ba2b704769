#pragma once

#include "query/db/PostgresTypes.h"

#include <QByteArray>
#include <QString>

#include <optional>
#include <vector>

namespace db {

// Statements the PostgreSQL driver sends on its own: the schema lists and the
// writes that put an edited record back.

// Databases a user can connect to (no templates): CATALOG_NAME, DESCRIPTION.
QByteArray pgCatalogsSql();

// Tables of the current database of the given types ("TABLE", "VIEW",
// "SYSTEM TABLE"; all three when empty), named without the schema when in
// public and as schema.table otherwise: TABLE_CATALOG, TABLE_SCHEMA,
// TABLE_NAME, TABLE_TYPE, DESCRIPTION; ordered by TABLE_NAME.
QByteArray pgTablesSql(const std::vector<QString>& tableTypes);

// Columns of the current database's tables and views, named as pgTablesSql
// names the tables: TABLE_CATALOG, TABLE_SCHEMA, TABLE_NAME, COLUMN_NAME,
// ORDINAL_POSITION (1, 2, ... without gaps), COLUMN_HASDEFAULT,
// COLUMN_DEFAULT, IS_NULLABLE, DATA_TYPE (the ADO type number), TYPE_NAME,
// CHARACTER_MAXIMUM_LENGTH, NUMERIC_PRECISION, NUMERIC_SCALE.
QByteArray pgColumnsSql();

// One column of a record to write: its name, how its value is typed and the
// value in PostgreSQL's text input form (nullopt for NULL).
struct PgColumnValue {
    QString column;
    PgValueKind kind = PgValueKind::Text;
    std::optional<QByteArray> text;
    bool isKey = false;
};

struct PgStatement {
    QByteArray sql;
    std::vector<std::optional<QByteArray>> params;
};

// The row is named by `where`: key columns compare with "=", other columns by
// their text form (so types without an equality operator still compare), and
// NULL originals with IS NULL.
PgStatement pgUpdateSql(const QString& schema, const QString& table,
                        const std::vector<PgColumnValue>& set,
                        const std::vector<PgColumnValue>& where);
PgStatement pgInsertSql(const QString& schema, const QString& table,
                        const std::vector<PgColumnValue>& values);
PgStatement pgDeleteSql(const QString& schema, const QString& table,
                        const std::vector<PgColumnValue>& where);

}  // namespace db
