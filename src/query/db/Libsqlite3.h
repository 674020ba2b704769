#pragma once

#include <sqlite3.h>

#include "query/db/ClientLibrary.h"

#include <QString>

namespace db {

// The SQLite functions the SQLite driver calls.
#define DORVEX_SQLITE_FUNCTIONS(X)   \
    X(sqlite3_bind_blob64)           \
    X(sqlite3_bind_double)           \
    X(sqlite3_bind_int)              \
    X(sqlite3_bind_int64)            \
    X(sqlite3_bind_null)             \
    X(sqlite3_bind_text)             \
    X(sqlite3_bind_text64)           \
    X(sqlite3_busy_timeout)          \
    X(sqlite3_changes64)             \
    X(sqlite3_close_v2)              \
    X(sqlite3_column_blob)           \
    X(sqlite3_column_bytes)          \
    X(sqlite3_column_count)          \
    X(sqlite3_column_database_name)  \
    X(sqlite3_column_decltype)       \
    X(sqlite3_column_double)         \
    X(sqlite3_column_int)            \
    X(sqlite3_column_int64)          \
    X(sqlite3_column_name)           \
    X(sqlite3_column_origin_name)    \
    X(sqlite3_column_table_name)     \
    X(sqlite3_column_text)           \
    X(sqlite3_column_type)           \
    X(sqlite3_errcode)               \
    X(sqlite3_errmsg)                \
    X(sqlite3_errstr)                \
    X(sqlite3_exec)                  \
    X(sqlite3_extended_result_codes) \
    X(sqlite3_finalize)              \
    X(sqlite3_free)                  \
    X(sqlite3_interrupt)             \
    X(sqlite3_last_insert_rowid)     \
    X(sqlite3_libversion)            \
    X(sqlite3_open_v2)               \
    X(sqlite3_prepare_v2)            \
    X(sqlite3_sql)                   \
    X(sqlite3_step)                  \
    X(sqlite3_stricmp)               \
    X(sqlite3_strnicmp)              \
    X(sqlite3_table_column_metadata) \
    X(sqlite3_total_changes64)

// SQLite, opened when the first SQLite database opens. Calls go through this
// table.
struct Libsqlite3 {
    DORVEX_SQLITE_FUNCTIONS(DORVEX_FUNCTION_SLOT)
};

// Opens SQLite once, from any thread. False, with the reason in *error, when
// the library or one of its functions is missing.
bool LoadLibsqlite3(QString* error);

// The loaded functions; only valid after LoadLibsqlite3 has returned true.
const Libsqlite3& sqlite();

}  // namespace db
