/*
 * Builds the SQL for listing databases, tables and columns, and for writing one record back. The
 * table and column lists share fragments that rely on the aliases n for pg_namespace and c for
 * pg_class. The write functions fill a PgStatement: values go into params and the text refers to
 * them as $1, $2 and so on, so pushing and numbering must stay in step.
 */
#include "query/db/PostgresSql.h"

#include "query/db/PostgresClient.h"

namespace db {

namespace {

// Schemas of the server's own catalogs and of other sessions' temporary tables.
const char kUserSchemas[] = "n.nspname <> 'information_schema' AND n.nspname NOT LIKE 'pg\\_%'";
const char kSystemSchemas[] = "(n.nspname IN ('information_schema', 'pg_catalog'))";
// A table orders is named orders in schema public and sales.orders in schema sales.
const char kTableName[] =
    "CASE WHEN n.nspname = 'public' THEN c.relname ELSE n.nspname || '.' || c.relname END";

// Spells the type table out as one SQL CASE, so the server itself returns the ADO number. The
// entry for oid 0 supplies the ELSE value for types not listed.
QByteArray adoTypeCase(const char* oidExpr) {
    QByteArray s = "CASE ";
    s += oidExpr;
    for (unsigned int oid : pgKnownTypeOids())
        s += " WHEN " + QByteArray::number(oid) + " THEN " +
             QByteArray::number(pgTypeInfo(oid, -1).adoType);
    return s + " ELSE " + QByteArray::number(pgTypeInfo(0, -1).adoType) + " END";
}

// Schema and table are quoted apart, so a dot inside a name is not taken for the separator.
// Without a schema the server's search_path decides.
QByteArray qualified(const QString& schema, const QString& table) {
    QByteArray s;
    if (!schema.isEmpty())
        s = PostgresClient::quoteIdentifier(schema) + '.';
    return s + PostgresClient::quoteIdentifier(table);
}

// Numbering continues from the parameters already in st: after two SET values, the first non-null
// condition becomes $3. An empty list gives WHERE true, which matches every row.
void appendWhere(PgStatement& st, const std::vector<PgColumnValue>& where) {
    st.sql += " WHERE ";
    bool first = true;
    for (const PgColumnValue& c : where) {
        if (!first)
            st.sql += " AND ";
        first = false;
        const QByteArray name = PostgresClient::quoteIdentifier(c.column);
        // In SQL a comparison = NULL is never true, hence IS NULL. It takes no parameter and uses
        // up no number.
        if (!c.text) {
            st.sql += name + " IS NULL";
            continue;
        }
        st.params.push_back(c.text);
        const QByteArray param = '$' + QByteArray::number(qsizetype(st.params.size()));
        // Besides keys, columns of any kind but Text also compare with the type's own operator;
        // only non-key Text columns are cast.
        if (c.isKey || c.kind != PgValueKind::Text)
            st.sql += name + " = " + param;
        else
            st.sql += name + "::text = " + param + "::text";
    }
    if (first)
        st.sql += "true";
}

}  // namespace

QByteArray pgCatalogsSql() {
    // Databases are shared across the server, so their comments come from shobj_description, not
    // obj_description as for tables.
    return "SELECT d.datname AS \"CATALOG_NAME\","
           " pg_catalog.shobj_description(d.oid, 'pg_database') AS \"DESCRIPTION\""
           " FROM pg_catalog.pg_database d"
           " WHERE NOT d.datistemplate AND d.datallowconn ORDER BY d.datname";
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
        kinds << QByteArray("(c.relkind IN ('r', 'p', 'f') AND ") + kUserSchemas + ')';
    if (views)
        kinds << QByteArray("(c.relkind IN ('v', 'm') AND ") + kUserSchemas + ')';
    if (system)
        kinds << QByteArray("(c.relkind IN ('r', 'v') AND ") + kSystemSchemas + ')';
    // Only unknown types were asked for; false keeps the WHERE clause valid and returns no rows.
    if (kinds.isEmpty())
        kinds << "false";
    // The schema is tested before relkind, so a view in pg_catalog is labelled SYSTEM TABLE, not
    // VIEW.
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
           kinds.join(" OR ") + ") ORDER BY 3";
}

// Dropped columns leave gaps in attnum, which row_number closes: 1, 3, 4 become 1, 2, 3. The sizes
// are unpacked from atttypmod after taking off 4: 54 gives length 50, and 655366 gives precision
// 655362 >> 16 = 10 and scale 655362 & 65535 = 2. For a domain, DATA_TYPE follows the base type
// while TYPE_NAME keeps the domain's name. System schemas are left out, though pgTablesSql can
// list their tables.
QByteArray pgColumnsSql() {
    return QByteArray(
               "SELECT current_database()::text AS \"TABLE_CATALOG\","
               " n.nspname::text AS \"TABLE_SCHEMA\", ") +
           kTableName +
           "::text AS \"TABLE_NAME\","
           " a.attname::text AS \"COLUMN_NAME\","
           " row_number() OVER (PARTITION BY a.attrelid ORDER BY a.attnum)::int"
           " AS \"ORDINAL_POSITION\","
           " a.atthasdef AS \"COLUMN_HASDEFAULT\","
           " pg_catalog.pg_get_expr(d.adbin, d.adrelid) AS \"COLUMN_DEFAULT\","
           " NOT a.attnotnull AS \"IS_NULLABLE\", " +
           adoTypeCase("COALESCE(NULLIF(t.typbasetype, 0), a.atttypid)") +
           " AS \"DATA_TYPE\","
           " pg_catalog.format_type(a.atttypid, a.atttypmod) AS \"TYPE_NAME\","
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
           kUserSchemas +
           " AND NOT pg_catalog.pg_is_other_temp_schema(n.oid)"
           " ORDER BY 3, 5";
}

// Setting a and b for key id gives SET a = $1, b = $2 WHERE id = $3. The set list must not be
// empty, or the statement has no assignment.
PgStatement pgUpdateSql(const QString& schema, const QString& table,
                        const std::vector<PgColumnValue>& set,
                        const std::vector<PgColumnValue>& where) {
    PgStatement st;
    st.sql = "UPDATE " + qualified(schema, table) + " SET ";
    for (size_t i = 0; i < set.size(); ++i) {
        if (i)
            st.sql += ", ";
        st.params.push_back(set[i].text);
        st.sql += PostgresClient::quoteIdentifier(set[i].column) + " = $" +
                  QByteArray::number(qsizetype(st.params.size()));
    }
    appendWhere(st, where);
    return st;
}

PgStatement pgInsertSql(const QString& schema, const QString& table,
                        const std::vector<PgColumnValue>& values) {
    PgStatement st;
    st.sql = "INSERT INTO " + qualified(schema, table);
    // PostgreSQL does not accept an empty column list, so a record without values is made from the
    // column defaults.
    if (values.empty()) {
        st.sql += " DEFAULT VALUES";
        return st;
    }
    QByteArray names, marks;
    for (size_t i = 0; i < values.size(); ++i) {
        if (i) {
            names += ", ";
            marks += ", ";
        }
        st.params.push_back(values[i].text);
        names += PostgresClient::quoteIdentifier(values[i].column);
        marks += '$' + QByteArray::number(qsizetype(st.params.size()));
    }
    st.sql += " (" + names + ") VALUES (" + marks + ')';
    return st;
}

PgStatement pgDeleteSql(const QString& schema, const QString& table,
                        const std::vector<PgColumnValue>& where) {
    PgStatement st;
    st.sql = "DELETE FROM " + qualified(schema, table);
    appendWhere(st, where);
    return st;
}

}  // namespace db
