// Fetching 1M rows x 8 columns from SQLite into a recordset, against the raw
// sqlite3_step loop reading every column of the same query, in one run:
// medians of alternating pairs.
#include "BenchApp.h"
#include "BenchRegistry.h"
#include "BigTable.h"
#include "PairedRuns.h"
#include "db/Connection.h"
#include "db/Recordset.h"

#include <sqlite3.h>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>

namespace {

constexpr int kRows = kBigTableRows;
constexpr int kPairs = 5;
const char* const kQuery = kBigTableQuery;

double nowMs() {
    return benchNowMs();
}

bool makeTable(const QString& path) {
    return makeBigTable(path);
}

// The baseline: step through the query and read every column by its type.
double rawLoop(const QString& path, long long* checksum) {
    sqlite3* db = nullptr;
    sqlite3_open_v2(path.toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr);
    // Timing starts after the file is open but includes preparing the statement, matching
    // recordsetFetch, where opening the recordset is timed and opening the connection is not.
    const double start = nowMs();
    sqlite3_stmt* s = nullptr;
    sqlite3_prepare_v2(db, kQuery, -1, &s, nullptr);
    const int cols = sqlite3_column_count(s);
    long long sum = 0;
    while (sqlite3_step(s) == SQLITE_ROW) {
        for (int i = 0; i < cols; ++i) {
            // The type is asked for before any value is read, since a converting read would make
            // it undefined.
            switch (sqlite3_column_type(s, i)) {
                case SQLITE_INTEGER:
                    sum += sqlite3_column_int64(s, i);
                    break;
                case SQLITE_FLOAT:
                    sum += static_cast<long long>(sqlite3_column_double(s, i));
                    break;
                case SQLITE_TEXT:
                case SQLITE_BLOB:
                    // Reading the first byte needs a non-empty value, which holds because
                    // makeTable writes no empty text. "name 3" adds 110 for its "n" and 6 for its
                    // length.
                    sum += reinterpret_cast<const unsigned char*>(sqlite3_column_blob(s, i))[0];
                    sum += sqlite3_column_bytes(s, i);
                    break;
                default:
                    break;
            }
        }
    }
    // The statement has to go before the connection, because sqlite3_close refuses while one is
    // still open.
    sqlite3_finalize(s);
    const double ms = nowMs() - start;
    sqlite3_close(db);
    *checksum = sum;
    return ms;
}

double recordsetFetch(const QString& path, qint64* rows) {
    db::Connection cn;
    cn.setConnectionString(QStringLiteral("Provider=SQLite;Mode=Read;Data Source=") + path);
    cn.open();
    const double start = nowMs();
    // Declared after cn, so it is destroyed first, while its connection still exists.
    db::Recordset rs;
    rs.setSource(QString::fromLatin1(kQuery));
    rs.setActiveConnection(&cn);
    rs.open(db::Recordset::adCmdText);
    const double ms = nowMs() - start;
    *rows = rs.recordCount();
    return ms;
}

}  // namespace

DORVEX_BENCH(fetch_sqlite) {
    std::optional<QCoreApplication> app;
    ensureCoreApp(app);
    QTemporaryDir dir;
    const QString path = dir.path() + QStringLiteral("/fetch.db");
    if (!makeTable(path)) {
        failBench("fetch_sqlite", "cannot make the table");
        return;
    }
    long long checksum = 0;
    qint64 rows = 0;
    // Warm the page cache, then alternate; the recordset's first, cold fetch
    // of the process is one of the pairs.
    rawLoop(path, &checksum);
    const PairedTimes t = pairedMedians(
        kPairs, [&] { return rawLoop(path, &checksum); },
        [&] { return recordsetFetch(path, &rows); });
    const double raw = t.baseline, ours = t.measured;
    if (rows != kRows)
        failBenchf("fetch_sqlite", "fetched %lld rows", static_cast<long long>(rows));
    char extra[128];
    std::snprintf(extra, sizeof extra, "peak_mib=%ld raw_ms=%.0f recordset_ms=%.0f",
                  peakRssKib() / 1024, raw, ours);
    printBench("fetch_sqlite", t.ratio, 1.15, extra);
}
