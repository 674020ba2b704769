#pragma once

#include <QString>

// How a test's SQLite file is opened: made when missing (Mode=ReadWriteCreate),
// as it is (no mode: a missing file is an error), or read-only (Mode=Read).
enum class SqliteOpen { Create, Existing, ReadOnly };

// The connection string of the SQLite file at path.
QString sqliteString(const QString& path, SqliteOpen open = SqliteOpen::Create);
