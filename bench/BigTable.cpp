/*
 * Makes the SQLite test data and supplies the clock and memory readings that cases measure with.
 */
#include "BigTable.h"

#include <sqlite3.h>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>

const char* const kBigTableQuery = "SELECT id, n, name, city, price, qty, at, note FROM big";

bool runSqliteScript(const QString& path, const QByteArray& sql) {
    sqlite3* db = nullptr;
    if (sqlite3_open(path.toUtf8().constData(), &db) != SQLITE_OK)
        return false;
    char* err = nullptr;
    const int rc = sqlite3_exec(db, sql.constData(), nullptr, nullptr, &err);
    if (err)
        std::fprintf(stderr, "%s\n", err);
    sqlite3_free(err);
    sqlite3_close(db);
    return rc == SQLITE_OK;
}

bool makeBigTable(const QString& path, int rows) {
    // Each value is computed from i, so repeated runs get the same data: row 1 has n 7919, city
    // 'city 1', price 0.25 and note 'note 1', and row 3 has a NULL note. The file must not hold a
    // table "big" yet, or CREATE TABLE fails. The recursion starts with row 1, so even rows = 0
    // makes one row.
    const QByteArray sql =
        "CREATE TABLE big (id INTEGER PRIMARY KEY, n INTEGER, name TEXT, city VARCHAR(40), "
        "price REAL, qty DOUBLE, at DATETIME, note TEXT);"
        "WITH RECURSIVE c(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM c WHERE i < " +
        QByteArray::number(rows) +
        ") "
        "INSERT INTO big SELECT i, i * 7919 % 100003, 'name ' || i, "
        "'city ' || (i % 500), i * 0.25, (i % 97) / 3.0, "
        "strftime('%Y-%m-%d %H:%M:%S', 1600000000 + i * 37, 'unixepoch'), "
        "CASE WHEN i % 3 = 0 THEN NULL ELSE 'note ' || (i % 1000) END FROM c;";
    return runSqliteScript(path, sql);
}

double benchNowMs() {
    return std::chrono::duration<double, std::milli>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

long procStatusKib(const char* field, const char* statusFile) {
    FILE* f = std::fopen(statusFile, "r");
    if (!f)
        return 0;
    const size_t length = std::strlen(field);
    char line[256];
    long kib = 0;
    while (std::fgets(line, sizeof line, f)) {
        // The colon in field keeps it from matching a longer name. atol skips the blanks and stops
        // at the unit: "VmHWM:  5120 kB" gives 5120. A missing file or field gives 0.
        if (std::strncmp(line, field, length) == 0)
            kib = std::atol(line + length);
    }
    std::fclose(f);
    return kib;
}

long peakRssKib() {
    return procStatusKib("VmHWM:");
}
