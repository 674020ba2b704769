/*
 * Builds the statements that list a server's databases, tables and columns from pg_catalog.
 * Nothing here talks to the server: the caller runs the returned text and binds its $n parameters.
 * The table and column lists share the fragments below, so both name and filter tables alike;
 * these fragments need pg_namespace aliased as n and pg_class as c in the statement around them.
 */
#include "db/PostgresSql.h"

#include "db/PostgresTypes.h"

namespace db {

namespace {

// Schemas of the server's own catalogs and of other sessions' temporary tables.
const char kUserSchemas[] = "n.nspname <> 'information_schema' AND n.nspname NOT LIKE 'pg\\_%'";
// Schemas such as pg_toast match neither this nor kUserSchemas, so their relations are not listed.
const char kSystemSchemas[] = "(n.nspname IN ('information_schema', 'pg_catalog'))";
const char kTableName[] =
    "CASE WHEN n.nspname = 'public' THEN c.relname ELSE n.nspname || '.' || c.relname END";

// Turns pgTypeInfo into an SQL CASE, so the server reports the same ADO numbers as result columns
// do: "CASE x WHEN 16 THEN 11 ... ELSE 202 END". OID 0 is no known type and yields the fallback
// number.
QByteArray adoTypeCase(const char* oidExpr) {
    QByteArray s = "CASE ";
    s += oidExpr;
    for (unsigned int oid : pgKnownTypeOids())
        s += " WHEN " + QByteArray::number(oid) + " THEN " +
             QByteArray::number(pgTypeInfo(oid, -1).adoType);
    return s + " ELSE " + QByteArray::number(pgTypeInfo(0, -1).adoType) + " END";
}

// "AND (restriction n is empty OR the expression matches it)".
QByteArray restrict(int n, const char* expr) {
    // Restriction 2 on n.nspname becomes AND ($2::text = '' OR lower(n.nspname) =
    // lower($2::text)). A NULL parameter would match no row, so an unused restriction must be
    // bound as empty text.
    const QByteArray p = '$' + QByteArray::number(n) + "::text";
    return QByteArray(" AND (") + p + " = '' OR lower(" + expr + ") = lower(" + p + "))";
}

}  // namespace

QByteArray pgCatalogsSql() {
    return "SELECT d.datname AS \"CATALOG_NAME\","
           " pg_catalog.shobj_description(d.oid, 'pg_database') AS \"DESCRIPTION\""
           " FROM pg_catalog.pg_database d"
           " WHERE NOT d.datistemplate AND d.datallowconn" +
           restrict(1, "d.datname") + " ORDER BY d.datname";
}

QByteArray pgTablesSql(const std::vector<QString>& tableTypes) {
    bool tables = tableTypes.empty(), views = tableTypes.empty(), system = tableTypes.empty();
    for (const QString& t : tableTypes) {
        const QString u = t.trimmed().toUpper();
        tables |= u == QLatin1String("TABLE") || u == QLatin1String("BASE TABLE");
        views |= u == QLatin1String("VIEW");
        system |= u == QLatin1String("SYSTEM TABLE");
    }
    QByteArrayList kinds;
    if (tables)
        // Partitions are parts of their partitioned table, listed once as it.
        kinds << QByteArray("(c.relkind IN ('r', 'p', 'f') AND NOT c.relispartition AND ") +
                     kUserSchemas + ')';
    if (views)
        kinds << QByteArray("(c.relkind IN ('v', 'm') AND ") + kUserSchemas + ')';
    if (system)
        kinds << QByteArray("(c.relkind IN ('r', 'v') AND ") + kSystemSchemas + ')';
    // Only unknown types were asked for: "false" keeps the statement valid and returns no rows.
    if (kinds.isEmpty())
        kinds << "false";
    // The CASE tests the system schemas first, so a catalog view reports SYSTEM TABLE, not VIEW.
    // Restriction 3 compares the displayed name, so outside public it must be given as
    // schema.table.
    return QByteArray(
               "SELECT current_database()::text AS \"TABLE_CATALOG\","
               " n.nspname::text AS \"TABLE_SCHEMA\", ") +
           kTableName +
           "::text AS \"TABLE_NAME\","
           " CASE WHEN " +
           kSystemSchemas +
           " THEN 'SYSTEM TABLE' WHEN c.relkind IN ('v', 'm') THEN 'VIEW' ELSE 'TABLE' END"
           " AS \"TABLE_TYPE\","
           " pg_catalog.obj_description(c.oid, 'pg_class') AS \"DESCRIPTION\""
           " FROM pg_catalog.pg_class c JOIN pg_catalog.pg_namespace n ON n.oid = c.relnamespace"
           " WHERE NOT pg_catalog.pg_is_other_temp_schema(n.oid) AND (" +
           kinds.join(" OR ") + ")" + restrict(1, "current_database()") + restrict(2, "n.nspname") +
           restrict(3, kTableName) + " ORDER BY 3";
}

// row_number() closes the gaps that dropped columns leave in attnum: 1, 3 become 1, 2. A domain
// reports the ADO type of its base type. Type modifiers carry an offset of 4: varchar(20) stores
// 24, and numeric(10,2) stores (10 << 16 | 2) + 4 = 655366, from which the shifts and masks
// recover 10 and 2. The outer join to pg_attrdef keeps columns that have no default.
QByteArray pgColumnsSql() {
    return QByteArray(
               "SELECT current_database()::text AS \"TABLE_CATALOG\","
               " n.nspname::text AS \"TABLE_SCHEMA\", ") +
           kTableName +
           "::text AS \"TABLE_NAME\","
           " a.attname::text AS \"COLUMN_NAME\","
           " row_number() OVER (PARTITION BY a.attrelid ORDER BY a.attnum)::int"
           " AS \"ORDINAL_POSITION\","
           " pg_catalog.pg_get_expr(d.adbin, d.adrelid) AS \"COLUMN_DEFAULT\","
           " NOT a.attnotnull AS \"IS_NULLABLE\", " +
           adoTypeCase("COALESCE(NULLIF(t.typbasetype, 0), a.atttypid)") +
           " AS \"DATA_TYPE\","
           " CASE WHEN a.atttypid IN (1042, 1043) AND a.atttypmod >= 4 THEN a.atttypmod - 4 END"
           " AS \"CHARACTER_MAXIMUM_LENGTH\","
           " CASE WHEN a.atttypid = 1700 AND a.atttypmod >= 4"
           " THEN ((a.atttypmod - 4) >> 16) & 65535 END AS \"NUMERIC_PRECISION\","
           " CASE WHEN a.atttypid = 1700 AND a.atttypmod >= 4"
           " THEN (a.atttypmod - 4) & 65535 END AS \"NUMERIC_SCALE\""
           " FROM pg_catalog.pg_attribute a"
           " JOIN pg_catalog.pg_class c ON c.oid = a.attrelid"
           " JOIN pg_catalog.pg_namespace n ON n.oid = c.relnamespace"
           " JOIN pg_catalog.pg_type t ON t.oid = a.atttypid"
           " LEFT JOIN pg_catalog.pg_attrdef d ON d.adrelid = a.attrelid AND d.adnum = a.attnum"
           " WHERE a.attnum > 0 AND NOT a.attisdropped"
           " AND c.relkind IN ('r', 'p', 'f', 'v', 'm') AND " +
           kUserSchemas + " AND NOT pg_catalog.pg_is_other_temp_schema(n.oid)" +
           restrict(1, "current_database()") + restrict(2, "n.nspname") + restrict(3, kTableName) +
           restrict(4, "a.attname") + " ORDER BY 3, 5";
}

}  // namespace db
