#pragma once

#include <QString>

// How a test's SQLite file is opened: made when missing (Mode=ReadWriteCreate),
// as it is (no mode: a missing file is an error), or read-only (Mode=Read).
enum class SqliteOpen { Create, Existing, ReadOnly };

// The connection string of the SQLite file at path.
QString sqliteString(const QString& path, SqliteOpen open = SqliteOpen::Create);

// Makes the table big(id INTEGER PRIMARY KEY, name TEXT) in the SQLite
// database of cnStr, with the rows 1 to rows named 'name 1', 'name 2', ...:
// a result that takes its time to arrive.
void createNumberedTable(const QString& cnStr, int rows);
