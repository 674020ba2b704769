/*
 * Builds the connection strings for SQLite test files and fills a numbered table of a chosen size
 * with a single recursive statement.
 */
#include "SqliteFiles.h"

#include "db/Connection.h"
#include "db/Recordset.h"

QString sqliteString(const QString& path, SqliteOpen open) {
    switch (open) {
        case SqliteOpen::Create:
            return QStringLiteral("Provider=SQLite;Mode=ReadWriteCreate;Data Source=") + path;
        case SqliteOpen::ReadOnly:
            return QStringLiteral("Provider=SQLite;Mode=Read;Data Source=") + path;
        case SqliteOpen::Existing:
            break;
    }
    return QStringLiteral("Provider=SQLite;Data Source=") + path;
}

void createNumberedTable(const QString& cnStr, int rows) {
    db::Connection setup;
    setup.setConnectionString(cnStr);
    setup.open();
    setup.execute(QStringLiteral("CREATE TABLE big(id INTEGER PRIMARY KEY, name TEXT)"));
    // The row 1 is the seed and is there for any count. With rows = 3 the recursion adds 2 and 3,
    // then ends because 3 < 3 is false.
    setup.execute(QStringLiteral("WITH RECURSIVE c(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM c "
                                 "WHERE i < %1) INSERT INTO big SELECT i, 'name ' || i FROM c")
                      .arg(rows));
    setup.close();
}
