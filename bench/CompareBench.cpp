// compare: two results of 1M rows x 8 columns from SQLite that differ in 100
// records, compared by their key and as multisets, against fetching one of
// them into a recordset, in one run.
#include "BenchApp.h"
#include "BenchRegistry.h"
#include "db/Connection.h"
#include "db/Recordset.h"
#include "query/CompareRecords.h"

#include <sqlite3.h>
#include <QCoreApplication>
#include <QTemporaryDir>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <memory>

namespace {

// The row count is also written out in makeTable's SQL, and the keyed comparison must report
// exactly this many records, so change both together.
constexpr int kRows = 1000000;
// The fastest time over these rounds is kept, which filters out disturbance from other processes.
constexpr int kRounds = 3;
const char* const kQuery = "SELECT id, n, name, city, price, qty, at, note FROM big";

double seconds(std::chrono::steady_clock::time_point from) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - from).count();
}

// The same million rows in both files; the second has 100 records changed.
bool makeTable(const QString& path, bool changed) {
    sqlite3* db = nullptr;
    if (sqlite3_open(path.toUtf8().constData(), &db) != SQLITE_OK)
        return false;
    // The values depend only on i, so the two files are equal until the UPDATE below.
    std::string sql =
        "CREATE TABLE big (id INTEGER PRIMARY KEY, n INTEGER, name TEXT, city VARCHAR(40), "
        "price REAL, qty DOUBLE, at DATETIME, note TEXT);"
        "WITH RECURSIVE c(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM c WHERE i < 1000000) "
        "INSERT INTO big SELECT i, i * 7919 % 100003, 'name ' || i, "
        "'city ' || (i % 500), i * 0.25, (i % 97) / 3.0, "
        "strftime('%Y-%m-%d %H:%M:%S', 1600000000 + i * 37, 'unixepoch'), "
        "CASE WHEN i % 3 = 0 THEN NULL ELSE 'note ' || (i % 1000) END FROM c;";
    if (changed)
        sql += "UPDATE big SET name = 'changed' WHERE id % 10000 = 7;";
    char* err = nullptr;
    const int rc = sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &err);
    if (err)
        failBenchf("compare", "%s", err);
    sqlite3_free(err);
    sqlite3_close(db);
    return rc == SQLITE_OK;
}

// Opens a static, read-only recordset and times it from its creation to the end of open. The
// connection is passed by address, and the case keeps both connections alive for longer than the
// recordsets.
std::unique_ptr<db::Recordset> fetch(db::Connection& cn, double* secs) {
    const auto t0 = std::chrono::steady_clock::now();
    auto rs = std::make_unique<db::Recordset>();
    rs->setSource(QString::fromLatin1(kQuery));
    rs->setActiveConnection(&cn);
    rs->setCursorType(db::Recordset::adOpenStatic);
    rs->setLockType(db::Recordset::adLockReadOnly);
    rs->open(db::Recordset::adCmdText);
    *secs = seconds(t0);
    return rs;
}

}  // namespace

DORVEX_BENCH(compare) {
    std::optional<QCoreApplication> app;
    ensureCoreApp(app);
    QTemporaryDir dir;
    const QString a = dir.filePath(QStringLiteral("a.db"));
    const QString b = dir.filePath(QStringLiteral("b.db"));
    if (!makeTable(a, false) || !makeTable(b, true)) {
        failBench("compare", "cannot make the tables");
        return;
    }
    const auto open = [](const QString& path) {
        auto cn = std::make_unique<db::Connection>();
        cn->setConnectionString(QStringLiteral("Provider=SQLite;Data Source=") + path);
        cn->open();
        return cn;
    };
    auto ca = open(a);
    auto cb = open(b);
    // The times start high so that the first round replaces them, and the counts start at -1 so
    // that a result never set cannot pass for the expected 100.
    double fetchSecs = 1e9, keyedSecs = 1e9, multisetSecs = 1e9, secs = 0;
    qint64 changed = -1, onlyHere = -1;
    for (int round = 0; round < kRounds; ++round) {
        auto ra = fetch(*ca, &secs);
        fetchSecs = std::min(fetchSecs, secs);
        auto rb = fetch(*cb, &secs);
        // Both files feed the same minimum, so the baseline is the fastest of six fetches.
        fetchSecs = std::min(fetchSecs, secs);
        // These refer to data reached through ra and rb, which must outlive both comparisons. They
        // are released at the end of the round, so one pair of results is held at a time.
        const db::RecordData& da = *ra->recordData();
        const db::RecordData& dbb = *rb->recordData();
        // Found outside the timed parts, so working out the key does not count towards the keyed
        // time.
        const QStringList key = SharedKey({&da, &dbb});
        auto t0 = std::chrono::steady_clock::now();
        const CompareResult byKey = CompareRecords(da, dbb, key);
        keyedSecs = std::min(keyedSecs, seconds(t0));
        t0 = std::chrono::steady_clock::now();
        // Without a key whole records are matched, so a record with a changed name has no equal in
        // the other result and counts as only here.
        const CompareResult asSets = CompareRecords(da, dbb);
        multisetSecs = std::min(multisetSecs, seconds(t0));
        changed = byKey.changed;
        onlyHere = asSets.onlyHere;
        // An empty key would make the first comparison something other than a keyed one, and a
        // wrong count means records were lost or not paired, so neither time would be worth
        // printing.
        if (byKey.count != kRows || key.isEmpty()) {
            failBenchf("compare", "%lld rows, key %s", byKey.count,
                       qPrintable(key.join(QLatin1Char(','))));
            return;
        }
    }
    // The same 100 edited records must show up as changed by key and as only here without one.
    // This checks that the timed work gave the right answer.
    if (changed != 100 || onlyHere != 100) {
        failBenchf("compare", "found %lld changed, %lld only here; expected 100", changed,
                   onlyHere);
        return;
    }
    // The slower of the two ways is the one measured.
    const double compareSecs = std::max(keyedSecs, multisetSecs);
    char extra[200];
    std::snprintf(extra, sizeof extra, "fetch_s=%.3f keyed_s=%.3f multiset_s=%.3f", fetchSecs,
                  keyedSecs, multisetSecs);
    // With a fetch of 0.8 s, 0.6 s by key and 0.9 s as multisets, the ratio is 0.9 / 0.8 = 1.125,
    // which is over the limit: comparing may take no longer than fetching one result.
    printBench("compare", compareSecs / fetchSecs, 1.0, extra);
}
