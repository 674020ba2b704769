/*
 * Builds the SQLite file as one generated script and times reading its catalog, either on a
 * connection already open or with the opening included.
 */
#include "SchemaTables.h"

#include "BigTable.h"
#include "db/Connection.h"
#include "db/Recordset.h"

#include <QByteArray>

bool makeSchemaTables(const QString& path) {
    // One transaction around the script spares SQLite a commit for every table.
    QByteArray sql = "BEGIN;";
    for (int t = 0; t < kSchemaTables; ++t) {
        sql += "CREATE TABLE table_" + QByteArray::number(t) + " (id INTEGER PRIMARY KEY";
        // Starts at 1 because id is the first column: 21 columns are id and column_1 to column_20.
        for (int c = 1; c < kSchemaColumns; ++c)
            sql += ", column_" + QByteArray::number(c) + " TEXT";
        sql += ");";
    }
    sql += "COMMIT;";
    return runSqliteScript(path, sql);
}

double rawCatalogReads(db::Connection& cn, qint64* rows) {
    const double start = benchNowMs();
    auto tables = cn.openSchema(db::SchemaKind::Tables, {{}, {}, {}, QStringLiteral("TABLE")});
    auto columns = cn.openSchema(db::SchemaKind::Columns);
    // Taken before the rows are counted, which keeps the counting out of the time.
    const double ms = benchNowMs() - start;
    *rows = tables->recordCount() + columns->recordCount();
    return ms;
}

double openAndReadCatalog(const QString& connectionString, qint64* rows) {
    const double start = benchNowMs();
    db::Connection cn;
    cn.setConnectionString(connectionString);
    cn.open();
    if (!(cn.state() & db::Connection::adStateOpen))
        return -1;
    // Its own time is dropped, as the span here began before the open.
    rawCatalogReads(cn, rows);
    return benchNowMs() - start;
}
