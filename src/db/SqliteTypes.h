#pragma once

#include "db/FieldInfo.h"

#include <QByteArray>
#include <QString>

namespace db {

// How the SQLite driver turns a declared column type into a field type.
struct SqliteDeclared {
    int type = adEmpty;  // adEmpty: no usable declared type; the values decide
    qint64 size = 0;
    int precision = 0;
    int scale = 0;
};

// Maps a declared type ("VARCHAR(40)", "NUMERIC(10,2)", "DATETIME") by
// SQLite's affinity rules onto our field types.
SqliteDeclared sqliteDeclaredType(const QByteArray& decl);

// Strict ISO parsing of date texts, accepting only the forms the store writes
// back the same way (so a value read and written back stays byte-identical).
// yyyy-MM-dd -> days since 1970-01-01.
bool parseIsoDate(const char* s, qsizetype len, qint64* days);
// HH:mm:ss or HH:mm:ss.zzz (zzz not 000) -> milliseconds since midnight.
bool parseIsoTime(const char* s, qsizetype len, qint64* msecs);
// yyyy-MM-dd HH:mm:ss[.zzz] -> milliseconds since 1970-01-01T00:00.
bool parseIsoDateTime(const char* s, qsizetype len, qint64* msecs);

}  // namespace db
