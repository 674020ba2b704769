// fetch_postgres: 1M rows x 8 columns fetched from PostgreSQL into a recordset,
// against a raw libpq single-row loop over the same rows (time) and against
// psql -At -c (peak memory). The server is a private one on loopback unless
// DORVEX_BENCH_PG gives a connection string.
#include "BenchApp.h"
#include "BenchPostgres.h"
#include "BenchRegistry.h"
#include "PairedRuns.h"
#include "app/AppError.h"
#include "query/db/Connection.h"
#include "query/db/Recordset.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QString>

#include <fcntl.h>
#include <libpq-fe.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

extern char** environ;

namespace {

const char* const kTable = "dorvex_bench_rows";
const char* const kQuery = "SELECT * FROM dorvex_bench_rows";
const int kRows = 1000000;
// The child that fetches into a recordset reads its connection string here,
// so no password shows on a command line.
const char* const kChildEnv = "DORVEX_BENCH_PG_CHILD";

double seconds(std::chrono::steady_clock::time_point from) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - from).count();
}

// libpq parameters from one of the program's connection strings.
struct PgParams {
    std::string host = "127.0.0.1", port = "5432", dbname = "postgres", user, password;

    std::vector<const char*> keys() const {
        return {"host", "port", "dbname", "user", "password", nullptr};
    }
    std::vector<const char*> values() const {
        return {host.c_str(), port.c_str(),     dbname.c_str(),
                user.c_str(), password.c_str(), nullptr};
    }
};

PgParams paramsFrom(const QString& cnStr) {
    PgParams p;
    for (const QString& piece : cnStr.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        const int eq = piece.indexOf(QLatin1Char('='));
        if (eq < 0)
            continue;
        const QString key = piece.left(eq).trimmed().toUpper();
        const std::string value = piece.mid(eq + 1).trimmed().toStdString();
        if (key == QLatin1String("HOST") || key == QLatin1String("SERVER") ||
            key == QLatin1String("DATA SOURCE"))
            p.host = value;
        else if (key == QLatin1String("PORT"))
            p.port = value;
        else if (key == QLatin1String("DATABASE") || key == QLatin1String("INITIAL CATALOG"))
            p.dbname = value;
        else if (key == QLatin1String("USER ID") || key == QLatin1String("UID"))
            p.user = value;
        else if (key == QLatin1String("PASSWORD") || key == QLatin1String("PWD"))
            p.password = value;
    }
    return p;
}

PGconn* connectRaw(const PgParams& p) {
    const auto k = p.keys();
    const auto v = p.values();
    PGconn* cn = PQconnectdbParams(k.data(), v.data(), 0);
    if (PQstatus(cn) != CONNECTION_OK) {
        failBenchf("fetch_postgres", "%s", PQerrorMessage(cn));
        PQfinish(cn);
        return nullptr;
    }
    PQsetNoticeProcessor(
        cn, [](void*, const char*) {}, nullptr);
    return cn;
}

bool exec(PGconn* cn, const char* sql) {
    PGresult* r = PQexec(cn, sql);
    const bool ok = PQresultStatus(r) == PGRES_COMMAND_OK || PQresultStatus(r) == PGRES_TUPLES_OK;
    if (!ok)
        failBenchf("fetch_postgres", "%s", PQerrorMessage(cn));
    PQclear(r);
    return ok;
}

bool makeRows(const PgParams& p) {
    PGconn* cn = connectRaw(p);
    if (!cn)
        return false;
    const std::string sql =
        std::string("DROP TABLE IF EXISTS ") + kTable + "; CREATE UNLOGGED TABLE " + kTable +
        " AS SELECT i AS id, i * 7919::bigint AS big, 'name ' || i AS name,"
        " md5(i::text) AS hash, i / 3.0::float8 AS ratio, (i % 1000) / 8.0::float4 AS amount,"
        " DATE '2000-01-01' + (i % 9000) AS day,"
        " CASE WHEN i % 3 = 0 THEN NULL ELSE 'note ' || (i % 97) END AS note"
        " FROM generate_series(1, " +
        std::to_string(kRows) + ") AS g(i); ANALYZE " + kTable + ";";
    const bool ok = exec(cn, sql.c_str());
    PQfinish(cn);
    return ok;
}

// The baseline: single-row mode, every value looked at once, nothing kept.
bool rawFetch(const PgParams& p, long* rows, double* secs) {
    PGconn* cn = connectRaw(p);
    if (!cn)
        return false;
    const auto t0 = std::chrono::steady_clock::now();
    if (!PQsendQuery(cn, kQuery) || !PQsetSingleRowMode(cn)) {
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

// Runs argv as a child and returns its peak resident memory in KiB (-1 on failure).
long childPeakKiB(std::vector<std::string> args, const std::vector<std::string>& extraEnv,
                  bool quiet, double* secs = nullptr) {
    std::vector<char*> argv;
    for (std::string& a : args)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    std::vector<std::string> envStore;
    for (char** e = environ; *e; ++e)
        envStore.emplace_back(*e);
    for (const std::string& e : extraEnv)
        envStore.push_back(e);
    std::vector<char*> envp;
    for (std::string& e : envStore)
        envp.push_back(e.data());
    envp.push_back(nullptr);

    posix_spawn_file_actions_t fa;
    posix_spawn_file_actions_init(&fa);
    if (quiet)
        posix_spawn_file_actions_addopen(&fa, 1, "/dev/null", O_WRONLY, 0);
    const auto t0 = std::chrono::steady_clock::now();
    pid_t pid = 0;
    const int rc = posix_spawnp(&pid, argv[0], &fa, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&fa);
    if (rc != 0)
        return -1;
    int status = 0;
    rusage ru{};
    if (wait4(pid, &status, 0, &ru) != pid)
        return -1;
    if (secs)
        *secs = seconds(t0);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return -1;
    return ru.ru_maxrss;
}

// Our side: the program's connection and a static, read-only recordset.
bool fetchIntoRecordset(const QString& cnStr, long* rows, double* secs, QString* error) {
    try {
        db::Connection cn;
        cn.setConnectionString(cnStr);
        cn.open();
        const auto t0 = std::chrono::steady_clock::now();
        db::Recordset rs;
        rs.setSource(QString::fromLatin1(kQuery));
        rs.setActiveConnection(&cn);
        rs.setCursorType(db::Recordset::adOpenStatic);
        rs.setLockType(db::Recordset::adLockReadOnly);
        rs.open(db::Recordset::adCmdText);
        *secs = seconds(t0);
        *rows = long(rs.recordCount());
        return true;
    } catch (const AppError& e) {
        *error = e.description();
        return false;
    }
}

std::string selfPath() {
    std::vector<char> buf(4096);
    const ssize_t n = readlink("/proc/self/exe", buf.data(), buf.size() - 1);
    return n > 0 ? std::string(buf.data(), size_t(n)) : std::string();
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
        const bool ok = fetchIntoRecordset(qEnvironmentVariable(kChildEnv), &rows, &secs, &error);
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
    const PgParams params = paramsFrom(cnStr);
    if (!makeRows(params)) {
        failBench("fetch_postgres", "cannot make the table");
        return;
    }

    // Warm the server's cache once, then medians of alternating pairs, so
    // that the load of a shared machine falls on both sides; the recordset's
    // first, cold fetch of the process is one of them.
    long rawRows = 0, ourRows = 0;
    double secs = 0;
    rawFetch(params, &rawRows, &secs);
    QString error;
    bool failed = false;
    const PairedTimes t = pairedMedians(
        5,
        [&] {
            failed = !rawFetch(params, &rawRows, &secs) || failed;
            return secs;
        },
        [&] {
            failed = !fetchIntoRecordset(cnStr, &ourRows, &secs, &error) || failed;
            return secs;
        });
    if (failed || rawRows != kRows || ourRows != kRows) {
        failBenchf("fetch_postgres", "a fetch failed (%s), rows raw=%ld recordset=%ld",
                   qPrintable(error), rawRows, ourRows);
        return;
    }
    const double rawSecs = t.baseline, ourSecs = t.measured;

    const long ourKiB = childPeakKiB({selfPath(), "fetch_postgres", "--recordset-child"},
                                     {std::string(kChildEnv) + "=" + cnStr.toStdString()}, false);
    double psqlSecs = 0;
    const std::string psql =
        (server ? PgServer::binDir() + QStringLiteral("/psql") : QStringLiteral("psql"))
            .toStdString();
    const long psqlKiB = childPeakKiB({psql, "-X", "-At", "-h", params.host, "-p", params.port,
                                       "-U", params.user, "-d", params.dbname, "-c", kQuery},
                                      {"PGPASSWORD=" + params.password}, true, &psqlSecs);
    if (ourKiB < 0 || psqlKiB <= 0) {
        failBenchf("fetch_postgres", "peak memory not measured (ours %ld, psql %ld)", ourKiB,
                   psqlKiB);
        return;
    }
    char extra[320];
    std::snprintf(extra, sizeof extra,
                  "peak_mib=%ld psql_peak_mib=%ld mem_ratio=%.3f fetch_s=%.3f raw_s=%.3f "
                  "psql_s=%.3f psql_ratio=%.3f",
                  ourKiB / 1024, psqlKiB / 1024, double(ourKiB) / double(psqlKiB), ourSecs, rawSecs,
                  psqlSecs, ourSecs / psqlSecs);
    printBench("fetch_postgres", t.ratio, 1.30, extra);
}
