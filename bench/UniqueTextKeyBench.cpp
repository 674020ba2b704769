// unique_text_key: SELECT * on a 1M-row SQLite table with a text primary key
// and the seven other columns of the fetch case (the fetch confirms that the
// keys are distinct) against the same rows in a table without a key (nothing
// to confirm), paired medians.
#include "BenchApp.h"
#include "BenchRegistry.h"
#include "BigTable.h"
#include "PairedRuns.h"
#include "db/Connection.h"
#include "db/Recordset.h"

#include <sqlite3.h>
#include <QCoreApplication>
#include <QTemporaryDir>
#include <cstdio>
#include <memory>

namespace {

constexpr int kRows = 1000000;
constexpr int kPairs = 5;

bool makeTables(const QString& path) {
    sqlite3* db = nullptr;
    if (sqlite3_open(path.toUtf8().constData(), &db) != SQLITE_OK)
        return false;
    // Keys out of order (7919 is invertible modulo the prime 1000003), so no
    // shortcut for sorted keys applies.
    const char* sql =
        "CREATE TABLE keyed (k TEXT PRIMARY KEY, n INTEGER, name TEXT, city VARCHAR(40), "
        "price REAL, qty DOUBLE, at DATETIME, note TEXT);"
        "CREATE TABLE plain (k TEXT, n INTEGER, name TEXT, city VARCHAR(40), "
        "price REAL, qty DOUBLE, at DATETIME, note TEXT);"
        "WITH RECURSIVE c(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM c WHERE i < 1000000) "
        "INSERT INTO keyed SELECT 'customer-' || (i * 7919 % 1000003), i * 7919 % 100003, "
        "'name ' || i, 'city ' || (i % 500), i * 0.25, (i % 97) / 3.0, "
        "strftime('%Y-%m-%d %H:%M:%S', 1600000000 + i * 37, 'unixepoch'), "
        "CASE WHEN i % 3 = 0 THEN NULL ELSE 'note ' || (i % 1000) END FROM c;"
        "INSERT INTO plain SELECT * FROM keyed;";
    char* err = nullptr;
    const int rc = sqlite3_exec(db, sql, nullptr, nullptr, &err);
    if (err)
        std::fprintf(stderr, "%s\n", err);
    sqlite3_free(err);
    sqlite3_close(db);
    return rc == SQLITE_OK;
}

double fetch(db::Connection& cn, const char* table, bool* unique) {
    const double start = benchNowMs();
    db::Recordset rs;
    rs.setSource(QStringLiteral("SELECT * FROM ") + QString::fromLatin1(table));
    rs.setActiveConnection(&cn);
    rs.open(db::Recordset::adCmdText);
    const double ms = benchNowMs() - start;
    if (rs.recordCount() != kRows)
        failBenchf("unique_text_key", "%s gave %lld rows", table,
                   static_cast<long long>(rs.recordCount()));
    *unique = rs.uniqueRows();
    return ms;
}

}  // namespace

DORVEX_BENCH(unique_text_key) {
    std::optional<QCoreApplication> app;
    ensureCoreApp(app);
    QTemporaryDir dir;
    const QString path = dir.path() + QStringLiteral("/keys.db");
    if (!makeTables(path)) {
        failBench("unique_text_key", "cannot make the tables");
        return;
    }
    db::Connection cn;
    cn.setConnectionString(QStringLiteral("Provider=SQLite;Mode=Read;Data Source=") + path);
    cn.open();
    bool keyedUnique = false, plainUnique = true;
    // Both tables into the page cache first: the pairs compare the check alone.
    fetch(cn, "plain", &plainUnique);
    fetch(cn, "keyed", &keyedUnique);
    const PairedTimes t = pairedMedians(
        kPairs, [&] { return fetch(cn, "plain", &plainUnique); },
        [&] { return fetch(cn, "keyed", &keyedUnique); });
    if (!keyedUnique || plainUnique)
        failBenchf("unique_text_key", "unique rows %d (keyed), %d (plain)", keyedUnique,
                   plainUnique);
    char extra[128];
    std::snprintf(extra, sizeof extra, "keyed_ms=%.0f plain_ms=%.0f", t.measured, t.baseline);
    printBench("unique_text_key", t.ratio, 1.10, extra);
}
