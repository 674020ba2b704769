// fetch_memory: the peak memory of SELECT * over 5M rows x 8 columns in a
// Database window, per row, over the result's own bytes per row (8 per
// number and date, a text's UTF-8 length plus 4); and the peak of running the
// same query twice in the window over the peak of running it once; each line
// also prints the whole process's peak resident memory (VmHWM). The same
// for the same rows in PostgreSQL (fetch_memory_postgres). Every measurement
// runs in a process of its own, so no other case's memory counts.
#include "BenchApp.h"
#include "BenchPostgres.h"
#include "BenchProgress.h"
#include "BenchPrompter.h"
#include "BenchRegistry.h"
#include "BigTable.h"
#include "ChildRun.h"
#include "db/Recordset.h"
#include "query/ui/frmRecords.h"
#include "records/RecordsetModel.h"

#include <sqlite3.h>
#include <QTemporaryDir>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr int kRows = 5000000;

// The result's own bytes, as the store keeps them.
double ownBytes(const QString& path) {
    sqlite3* db = nullptr;
    sqlite3_open_v2(path.toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr);
    sqlite3_stmt* s = nullptr;
    sqlite3_prepare_v2(db,
                       "SELECT sum(8 + 8 + length(CAST(name AS BLOB)) + 4 + "
                       "length(CAST(city AS BLOB)) + 4 + 8 + 8 + 8 + "
                       "CASE WHEN note IS NULL THEN 0 ELSE length(CAST(note AS BLOB)) + 4 END) "
                       "FROM big",
                       -1, &s, nullptr);
    double bytes = 0;
    if (sqlite3_step(s) == SQLITE_ROW)
        bytes = sqlite3_column_double(s, 0);
    sqlite3_finalize(s);
    sqlite3_close(db);
    return bytes;
}

constexpr const char* kPgTable = "dorvex_bench_big";
constexpr const char* kPgQuery =
    "SELECT id, n, name, city, price, qty, at, note FROM dorvex_bench_big";
// The PostgreSQL child reads its connection string here, so no password
// shows on a command line.
constexpr const char* kPgChildEnv = "DORVEX_BENCH_PG_CHILD";

// In the child: runs the query `runs` times in one window and prints the
// resident memory before the first run and the peak.
int child(const QString& cnStr, const QString& query, int runs) {
    std::optional<QApplication> app;
    if (!ensureWidgetApp(app, "fetch_memory"))
        return 1;
    setPrompter(std::make_unique<BenchPrompter>());
    auto w = std::make_unique<frmRecords>(BenchProgress);
    w->setAttribute(Qt::WA_DeleteOnClose, false);
    if (!w->Connect(cnStr, QString(), QString(), QStringLiteral("fetch_memory"), false)) {
        w.release();  // the window deletes itself after a failed connect
        return 1;
    }
    w->resize(1000, 700);
    w->show();
    QApplication::processEvents();
    const long before = currentRssKib();
    for (int i = 0; i < runs; ++i) {
        if (!w->DoQueryTags(query, false, -1) || w->model()->recordset()->recordCount() != kRows)
            return 1;
        QApplication::processEvents();
    }
    std::printf("%ld %ld\n", before, peakRssKib());
    return 0;
}

// The peak above the resident memory before the first run, in bytes, and
// (in processPeak) the whole process's peak (VmHWM); 0 if failed.
double peakOfRuns(const std::vector<std::string>& childArgs, int runs, double* processPeak) {
    std::vector<std::string> args = childArgs;
    args.push_back(std::to_string(runs));
    const std::string out = runBenchChild(args);
    long before = 0, peak = 0;
    if (std::sscanf(out.c_str(), "%ld %ld", &before, &peak) != 2)
        return 0;
    *processPeak = peak * 1024.0;
    return (peak - before) * 1024.0;
}

struct Peaks {
    double once = 0, twice = 0;                // above the memory before the first run
    double processOnce = 0, processTwice = 0;  // the whole process's
};

Peaks peaksOf(const std::vector<std::string>& childArgs) {
    Peaks p;
    p.once = peakOfRuns(childArgs, 1, &p.processOnce);
    p.twice = peakOfRuns(childArgs, 2, &p.processTwice);
    return p;
}

// Prints the two lines of one engine.
void report(const char* name, const char* requeryName, const Peaks& p, double own) {
    const double perRow = p.once / kRows;
    const double mib = 1 << 20;
    char extra[200];
    std::snprintf(extra, sizeof extra,
                  "bytes_per_row=%.1f own_bytes_per_row=%.1f peak_mib=%.0f process_peak_mib=%.0f",
                  perRow, own, p.once / mib, p.processOnce / mib);
    printBench(name, perRow / own, 1.5, extra);
    std::snprintf(extra, sizeof extra,
                  "once_mib=%.0f twice_mib=%.0f process_once_mib=%.0f process_twice_mib=%.0f",
                  p.once / mib, p.twice / mib, p.processOnce / mib, p.processTwice / mib);
    printBench(requeryName, p.twice / p.once, 1.1, extra);
}

// The same 5M rows as the SQLite table, in PostgreSQL: the date column a
// timestamp, the numbers double precision.
bool postgresCase() {
    std::unique_ptr<PgServer> server;
    const QString cnStr = benchPgConnectionString(server, "fetch_memory");
    if (cnStr.isEmpty())
        return false;
    const BenchPgParams params = benchPgParams(cnStr);
    const std::string table = kPgTable;
    if (!benchPgExec(params,
                     "DROP TABLE IF EXISTS " + table + "; CREATE UNLOGGED TABLE " + table +
                         " (id integer PRIMARY KEY, n integer, name text, city varchar(40),"
                         " price double precision, qty double precision, at timestamp, note text);"
                         " INSERT INTO " +
                         table +
                         " SELECT i, i::bigint * 7919 % 100003, 'name ' || i, 'city ' || (i % 500),"
                         " i * 0.25, (i % 97) / 3.0, TIMESTAMP '1970-01-01' +"
                         " make_interval(secs => 1600000000 + i * 37::bigint),"
                         " CASE WHEN i % 3 = 0 THEN NULL ELSE 'note ' || (i % 1000) END"
                         " FROM generate_series(1, " +
                         std::to_string(kRows) + ") AS g(i); ANALYZE " + table + ";",
                     "fetch_memory"))
        return false;
    const std::string own = benchPgValue(
        params,
        "SELECT sum(8 + 8 + octet_length(name) + 4 + octet_length(city) + 4 + 8 + 8 + 8 +"
        " COALESCE(octet_length(note) + 4, 0)) FROM " +
            table,
        "fetch_memory");
    qputenv(kPgChildEnv, cnStr.toUtf8());
    const Peaks peaks = peaksOf({"fetch_memory", "--pg-child"});
    if (own.empty() || peaks.once <= 0 || peaks.twice <= 0) {
        failBench("fetch_memory", "a PostgreSQL run failed");
        return false;
    }
    report("fetch_memory_postgres", "fetch_memory_postgres_requery", peaks,
           std::atof(own.c_str()) / kRows);
    return true;
}

}  // namespace

DORVEX_BENCH(fetch_memory) {
    if (argc >= 5 && std::strcmp(argv[2], "--child") == 0)
        std::exit(child(
            QStringLiteral("Provider=SQLite;Mode=Read;Data Source=") + QString::fromUtf8(argv[3]),
            QString::fromLatin1(kBigTableQuery), std::atoi(argv[4])));
    if (argc >= 4 && std::strcmp(argv[2], "--pg-child") == 0)
        std::exit(child(qEnvironmentVariable(kPgChildEnv), QString::fromLatin1(kPgQuery),
                        std::atoi(argv[3])));
    {
        QTemporaryDir dir;
        const QString path = dir.path() + QStringLiteral("/memory.db");
        if (!makeBigTable(path, kRows)) {
            failBench("fetch_memory", "cannot make the table");
            return;
        }
        const double own = ownBytes(path) / kRows;
        const std::vector<std::string> args{"fetch_memory", "--child", path.toStdString()};
        const Peaks peaks = peaksOf(args);
        if (peaks.once <= 0 || peaks.twice <= 0) {
            failBench("fetch_memory", "a run failed");
            return;
        }
        report("fetch_memory", "fetch_memory_requery", peaks, own);
    }
    postgresCase();
}
