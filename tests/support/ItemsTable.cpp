/*
 * Builds a small SQLite file through db::Connection and returns the string that callers use to
 * open their own connection to it.
 */
#include "ItemsTable.h"

#include "SqliteFiles.h"
#include "db/Connection.h"
#include "db/Recordset.h"

QString itemsDatabase(const QString& path) {
    const QString cnStr = sqliteString(path);
    db::Connection setup;
    setup.setConnectionString(cnStr);
    setup.open();
    // There is no IF NOT EXISTS, so the file must not hold an items table yet.
    setup.execute(QStringLiteral(
        "CREATE TABLE items(id INTEGER PRIMARY KEY, name TEXT, price REAL, flag INTEGER)"));
    setup.execute(QStringLiteral(
        "INSERT INTO items(name, price, flag) VALUES ('apple', 1.5, 1), ('O''Brien', 2.25, "
        "0), ('pear', NULL, 1)"));
    setup.close();
    return cnStr;
}
