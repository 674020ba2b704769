#include "SchemaTables.h"

#include "BigTable.h"
#include "db/Connection.h"
#include "db/Recordset.h"

#include <sqlite3.h>
#include <QByteArray>
#include <cstdio>

bool makeSchemaTables(const QString& path) {
    sqlite3* db = nullptr;
    if (sqlite3_open(path.toUtf8().constData(), &db) != SQLITE_OK)
        return false;
    QByteArray sql = "BEGIN;";
    for (int t = 0; t < kSchemaTables; ++t) {
        sql += "CREATE TABLE table_" + QByteArray::number(t) + " (id INTEGER PRIMARY KEY";
        for (int c = 1; c < kSchemaColumns; ++c)
            sql += ", column_" + QByteArray::number(c) + " TEXT";
        sql += ");";
    }
    sql += "COMMIT;";
    char* err = nullptr;
    const int rc = sqlite3_exec(db, sql.constData(), nullptr, nullptr, &err);
    if (err)
        std::fprintf(stderr, "%s\n", err);
    sqlite3_free(err);
    sqlite3_close(db);
    return rc == SQLITE_OK;
}

double rawCatalogReads(db::Connection& cn, qint64* rows) {
    const double start = benchNowMs();
    auto tables = cn.openSchema(db::SchemaKind::Tables, {{}, {}, {}, QStringLiteral("TABLE")});
    auto columns = cn.openSchema(db::SchemaKind::Columns);
    const double ms = benchNowMs() - start;
    *rows = tables->recordCount() + columns->recordCount();
    return ms;
}
