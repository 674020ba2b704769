// fetch_postgres: 1M and 5M rows x 8 columns fetched from PostgreSQL into a
// recordset, against a raw libpq single-row loop over the same rows (time,
// medians of alternating pairs, the recordset's cold first fetch among them)
// and against psql -At -c (peak memory, at 1M). The ratio must not grow from
// 1M to 5M rows: fetch_postgres_growth is the 5M ratio over the 1M one, and
// its limit allows the noise of the pairs (twice the larger median absolute
// deviation of the two sizes' pair ratios, relative to the 1M ratio, at least
// 5%). The CPU time of the process is printed beside each wall time. The
// server is a private one on loopback unless DORVEX_BENCH_PG gives one
// (BenchPostgres.h).
#include "BenchApp.h"
#include "BenchPostgres.h"
#include "BenchRecordset.h"
#include "BenchRegistry.h"
#include "ChildRun.h"
#include "PairedRuns.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QString>

#include <libpq-fe.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace {

const char* const kTable = "dorvex_bench_rows";
const char* const kTable5M = "dorvex_bench_rows_5m";
const int kRows = 1000000;
const int kRows5M = 5000000;
const int kPairs = 5;
// The child that fetches into a recordset reads its connection string here,
// so no password shows on a command line.
const char* const kChildEnv = "DORVEX_BENCH_PG_CHILD";

double seconds(std::chrono::steady_clock::time_point from) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - from).count();
}

using PgParams = BenchPgParams;

bool makeRows(const PgParams& p, const std::string& table, int rows) {
    const std::string sql =
        "DROP TABLE IF EXISTS " + table + "; CREATE UNLOGGED TABLE " + table +
        " AS SELECT i AS id, i * 7919::bigint AS big, 'name ' || i AS name,"
        " md5(i::text) AS hash, i / 3.0::float8 AS ratio, (i % 1000) / 8.0::float4 AS amount,"
        " DATE '2000-01-01' + (i % 9000) AS day,"
        " CASE WHEN i % 3 = 0 THEN NULL ELSE 'note ' || (i % 97) END AS note"
        " FROM generate_series(1, " +
        std::to_string(rows) + ") AS g(i); ANALYZE " + table + ";";
    return benchPgExec(p, sql, "fetch_postgres");
}

// CPU time of the whole process (every thread), in seconds.
double cpuSeconds() {
    rusage ru{};
    getrusage(RUSAGE_SELF, &ru);
    return double(ru.ru_utime.tv_sec + ru.ru_stime.tv_sec) +
           double(ru.ru_utime.tv_usec + ru.ru_stime.tv_usec) / 1e6;
}

// The baseline: single-row mode, every value looked at once, nothing kept.
bool rawFetch(const PgParams& p, const std::string& query, long* rows, double* secs) {
    PGconn* cn = benchPgConnect(p, "fetch_postgres");
    if (!cn)
        return false;
    const auto t0 = std::chrono::steady_clock::now();
    if (!PQsendQuery(cn, query.c_str()) || !PQsetSingleRowMode(cn)) {
        PQfinish(cn);
        return false;
    }
    long n = 0;
    size_t bytes = 0;
    bool ok = true;
    while (PGresult* r = PQgetResult(cn)) {
        const ExecStatusType st = PQresultStatus(r);
        if (st == PGRES_SINGLE_TUPLE) {
            const int cols = PQnfields(r);
            for (int c = 0; c < cols; ++c)
                if (!PQgetisnull(r, 0, c))
                    bytes += size_t(PQgetlength(r, 0, c)) + (PQgetvalue(r, 0, c)[0] != 0);
            ++n;
        } else if (st != PGRES_TUPLES_OK) {
            failBenchf("fetch_postgres", "%s", PQerrorMessage(cn));
            ok = false;
        }
        PQclear(r);
    }
    *secs = seconds(t0);
    *rows = n;
    PQfinish(cn);
    if (bytes == 0)
        ok = false;
    return ok;
}

// One size's pairs: wall times and the process's CPU time of each side.
struct SizeRun {
    PairedTimes wall;
    double rawCpu = 0, ourCpu = 0;  // medians, seconds
    bool ok = false;
};

SizeRun measureSize(const QString& cnStr, const PgParams& params, const std::string& table,
                    long rows) {
    const std::string query = "SELECT * FROM " + table;
    SizeRun run;
    // Warm the server's cache once, then medians of alternating pairs, so
    // that the load of a shared machine falls on both sides; the recordset's
    // first, cold fetch of the process is one of them at the first size.
    long rawRows = 0, ourRows = 0;
    double secs = 0;
    rawFetch(params, query, &rawRows, &secs);
    QString error;
    bool failed = false;
    std::vector<double> rawCpu, ourCpu;
    run.wall = pairedMedians(
        kPairs,
        [&] {
            const double cpu0 = cpuSeconds();
            // On a thread of its own, as the recordset's fetch runs on its
            // connection's: where the system places the thread beside the
            // server's backend then varies alike for both sides, instead of
            // favouring one side for a whole process.
            std::thread fetch(
                [&] { failed = !rawFetch(params, query, &rawRows, &secs) || failed; });
            fetch.join();
            rawCpu.push_back(cpuSeconds() - cpu0);
            return secs;
        },
        [&] {
            const double cpu0 = cpuSeconds();
            failed = !fetchIntoStaticRecordset(cnStr, QString::fromStdString(query), &ourRows,
                                               &secs, &error) ||
                     failed;
            ourCpu.push_back(cpuSeconds() - cpu0);
            return secs;
        });
    if (failed || rawRows != rows || ourRows != rows) {
        failBenchf("fetch_postgres", "a fetch failed (%s), rows raw=%ld recordset=%ld",
                   qPrintable(error), rawRows, ourRows);
        return run;
    }
    run.rawCpu = medianOf(rawCpu);
    run.ourCpu = medianOf(ourCpu);
    run.ok = true;
    return run;
}

}  // namespace

DORVEX_BENCH(fetch_postgres) {
    // Child mode: fetch once into a recordset and exit, so the parent reads a
    // clean peak memory figure.
    if (argc >= 3 && std::strcmp(argv[2], "--recordset-child") == 0) {
        int appArgc = 1;
        QCoreApplication app(appArgc, argv);
        long rows = 0;
        double secs = 0;
        QString error;
        const bool ok = fetchIntoStaticRecordset(
            qEnvironmentVariable(kChildEnv),
            QStringLiteral("SELECT * FROM ") + QLatin1String(kTable), &rows, &secs, &error);
        if (!ok)
            std::fprintf(stderr, "fetch_postgres child: %s\n", qPrintable(error));
        std::fflush(stderr);
        std::_Exit(ok && rows == kRows ? 0 : 1);
    }

    std::optional<QCoreApplication> app;
    ensureCoreApp(app);

    std::unique_ptr<PgServer> server;
    const QString cnStr = benchPgConnectionString(server, "fetch_postgres");
    if (cnStr.isEmpty())
        return;
    const PgParams params = benchPgParams(cnStr);
    if (!makeRows(params, kTable, kRows) || !makeRows(params, kTable5M, kRows5M))
        return;

    // Peak memory first: a child's figure counts the memory of this process
    // as it was when the child started (the spawn shares it until exec).
    const long ourKiB = runProgram({benchExecutablePath(), "fetch_postgres", "--recordset-child"},
                                   {std::string(kChildEnv) + "=" + cnStr.toStdString()}, false);
    double psqlSecs = 0;
    const std::string psql =
        (server ? PgServer::binDir() + QStringLiteral("/psql") : QStringLiteral("psql"))
            .toStdString();
    const long psqlKiB =
        runProgram({psql, "-X", "-At", "-h", params.host, "-p", params.port, "-U", params.user,
                    "-d", params.dbname, "-c", std::string("SELECT * FROM ") + kTable},
                   {"PGPASSWORD=" + params.password}, true, &psqlSecs);
    if (ourKiB < 0 || psqlKiB <= 0) {
        failBenchf("fetch_postgres", "peak memory not measured (ours %ld, psql %ld)", ourKiB,
                   psqlKiB);
        return;
    }
    const SizeRun one = measureSize(cnStr, params, kTable, kRows);
    const SizeRun five = measureSize(cnStr, params, kTable5M, kRows5M);
    if (!one.ok || !five.ok)
        return;

    char extra[400];
    std::snprintf(extra, sizeof extra,
                  "rows=1M fetch_s=%.3f raw_s=%.3f cpu_s=%.3f raw_cpu_s=%.3f cpu_ratio=%.3f "
                  "spread=%.3f peak_mib=%ld psql_peak_mib=%ld mem_ratio=%.3f psql_s=%.3f "
                  "psql_ratio=%.3f",
                  one.wall.measured, one.wall.baseline, one.ourCpu, one.rawCpu,
                  one.ourCpu / one.rawCpu, one.wall.spread, ourKiB / 1024, psqlKiB / 1024,
                  double(ourKiB) / double(psqlKiB), psqlSecs, one.wall.measured / psqlSecs);
    printBench("fetch_postgres", one.wall.ratio, 1.15, extra);
    std::snprintf(extra, sizeof extra,
                  "rows=5M fetch_s=%.3f raw_s=%.3f cpu_s=%.3f raw_cpu_s=%.3f cpu_ratio=%.3f "
                  "spread=%.3f",
                  five.wall.measured, five.wall.baseline, five.ourCpu, five.rawCpu,
                  five.ourCpu / five.rawCpu, five.wall.spread);
    printBench("fetch_postgres_5m", five.wall.ratio, 1.15, extra);
    // Growth beyond the noise of the pairs fails.
    const double allowance =
        std::max(0.05, 2 * std::max(one.wall.spread, five.wall.spread) / one.wall.ratio);
    std::snprintf(extra, sizeof extra, "ratio_1m=%.3f ratio_5m=%.3f allowance=%.3f", one.wall.ratio,
                  five.wall.ratio, allowance);
    printBench("fetch_postgres_growth", five.wall.ratio / one.wall.ratio, 1 + allowance, extra);
}
