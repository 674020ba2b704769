// fetch_odbc_mariadb: 1M rows x 8 columns fetched from MariaDB through its
// ODBC driver into a recordset, against the mariadb client's --batch output
// of the same query to /dev/null (wall time, alternating pairs, medians).
// Also printed: the time of a result of 1,000 rows x 4,000 columns and of one
// 100 MB text, with the client's times on the same queries. The server is a
// private one on loopback.
#include "BenchApp.h"
#include "BenchRecordset.h"
#include "BenchRegistry.h"
#include "ChildRun.h"
#include "MariaDbServer.h"
#include "PairedRuns.h"

#include <QCoreApplication>
#include <QFile>
#include <QString>
#include <QStringList>

#include <cstdio>
#include <string>

namespace {

const int kRows = 1000000;
const char* const kQuery = "SELECT * FROM bench_rows";
const char* const kWideQuery = "SELECT * FROM wa JOIN wb ON wa.id = wb.id";
const char* const kTextQuery = "SELECT id, t FROM big_text";

bool makeTables(MariaDbServer& server, const QString& database) {
    // The packet limit holds for the sessions started after it is set.
    QString why;
    if (!server.runSql(QStringLiteral("SET GLOBAL max_allowed_packet = 268435456"), {}, &why)) {
        failBenchf("fetch_odbc_mariadb", "%s", qPrintable(why));
        return false;
    }
    QString sql = QStringLiteral(
                      "CREATE TABLE bench_rows (id INT PRIMARY KEY, big BIGINT, name VARCHAR(40), "
                      "hash CHAR(32), ratio DOUBLE, amount FLOAT, day DATE, note VARCHAR(20)) "
                      "ENGINE=MyISAM CHARACTER SET utf8mb4;\n"
                      "INSERT INTO bench_rows SELECT seq, seq * 7919, CONCAT('name ', seq), "
                      "MD5(seq), seq / 3e0, (seq % 1000) / 8e0, "
                      "DATE '2000-01-01' + INTERVAL (seq % 9000) DAY, "
                      "IF(seq % 3 = 0, NULL, CONCAT('note ', seq % 97)) FROM seq_1_to_%1;\n"
                      "CREATE TABLE big_text (id INT PRIMARY KEY, t LONGTEXT) ENGINE=MyISAM "
                      "CHARACTER SET utf8mb4;\n"
                      "INSERT INTO big_text VALUES (1, REPEAT('Größe 😀 ', %2));\n")
                      .arg(kRows)
                      .arg(100 * 1024 * 1024 / 13 + 1);
    // A table holds at most some 2,800 columns: two of 2,000 joined.
    static const char* const types[] = {"INT", "VARCHAR(8)", "DOUBLE", "DATE", "DECIMAL(12,2)"};
    static const char* const values[] = {"seq * %1", "CONCAT('é', seq)", "seq / 4e0",
                                         "DATE '2000-01-01' + INTERVAL seq DAY", "seq * 1.25"};
    for (const char* table : {"wa", "wb"}) {
        QStringList cols{QStringLiteral("id INT PRIMARY KEY")}, exprs{QStringLiteral("seq")};
        for (int i = 1; i < 2000; ++i) {
            cols << QStringLiteral("%1_%2 %3")
                        .arg(QLatin1String(table))
                        .arg(i)
                        .arg(QLatin1String(types[i % 5]));
            const QString value = QString::fromUtf8(values[i % 5]);
            exprs << (i % 17 == 0 ? QStringLiteral("NULL") : i % 5 == 0 ? value.arg(i) : value);
        }
        sql += QStringLiteral(
                   "CREATE TABLE %1 (%2) ENGINE=MyISAM CHARACTER SET utf8mb4;\n"
                   "INSERT INTO %1 SELECT %3 FROM seq_1_to_1000;\n")
                   .arg(QLatin1String(table), cols.join(QLatin1Char(',')),
                        exprs.join(QLatin1Char(',')));
    }
    if (!server.runSql(sql, database, &why)) {
        failBenchf("fetch_odbc_mariadb", "%s", qPrintable(why));
        return false;
    }
    return true;
}

}  // namespace

DORVEX_BENCH(fetch_odbc_mariadb) {
    std::optional<QCoreApplication> app;
    ensureCoreApp(app);
    MariaDbServer server;
    QString why;
    if (!server.start(&why)) {
        failBenchf("fetch_odbc_mariadb", "no server: %s", qPrintable(why));
        return;
    }
    if (!makeTables(server, server.database())) {
        failBench("fetch_odbc_mariadb", "cannot make the tables");
        return;
    }
    const QString cnStr =
        QStringLiteral("Driver={MariaDB Unicode};Server=%1;Port=%2;Database=%3;UID=%4;PWD=%5")
            .arg(server.host())
            .arg(server.port())
            .arg(server.database(), server.user(), server.password());

    // The client reads its connection from an option file, so no password
    // shows on a command line.
    const QString options = server.folder() + QStringLiteral("/bench-client.cnf");
    {
        QFile f(options);
        if (!f.open(QIODevice::WriteOnly) ||
            !f.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner)) {
            failBench("fetch_odbc_mariadb", "cannot write the client's options");
            return;
        }
        f.write(QStringLiteral("[client]\nhost=%1\nport=%2\nuser=%3\npassword=%4\n"
                               "max-allowed-packet=1G\n")
                    .arg(server.host())
                    .arg(server.port())
                    .arg(server.user(), server.password())
                    .toUtf8());
    }
    auto client = [&](const char* query, double* secs) {
        return runProgram({"mariadb", "--defaults-extra-file=" + options.toStdString(), "--batch",
                           "-D", server.database().toStdString(), "-e", query},
                          {}, true, secs) > 0;
    };

    // Warm the server's caches once, then medians of alternating pairs, so
    // that the load of a shared machine falls on both sides.
    double secs = 0;
    long rows = 0;
    bool failed = !client(kQuery, &secs);
    const PairedTimes t = pairedMedians(
        5,
        [&] {
            failed = !client(kQuery, &secs) || failed;
            return secs;
        },
        [&] {
            long n = 0;
            failed =
                !fetchIntoStaticRecordset(cnStr, QString::fromLatin1(kQuery), &n, &secs, &why) ||
                failed;
            rows = n;
            return secs;
        });
    if (failed || rows != kRows) {
        failBenchf("fetch_odbc_mariadb", "a fetch failed (%s), %ld rows", qPrintable(why), rows);
        return;
    }

    double wideSecs = 0, wideClient = 0, textSecs = 0, textClient = 0;
    long wideRows = 0, textRows = 0;
    if (!fetchIntoStaticRecordset(cnStr, QString::fromLatin1(kWideQuery), &wideRows, &wideSecs,
                                  &why) ||
        wideRows != 1000 || !client(kWideQuery, &wideClient) ||
        !fetchIntoStaticRecordset(cnStr, QString::fromLatin1(kTextQuery), &textRows, &textSecs,
                                  &why) ||
        textRows != 1 || !client(kTextQuery, &textClient)) {
        failBenchf("fetch_odbc_mariadb", "the wide or long fetch failed (%s)", qPrintable(why));
        return;
    }
    char extra[320];
    std::snprintf(extra, sizeof extra,
                  "fetch_s=%.3f client_s=%.3f wide_1000x4000_s=%.3f wide_client_s=%.3f "
                  "text_100mb_s=%.3f text_client_s=%.3f",
                  t.measured, t.baseline, wideSecs, wideClient, textSecs, textClient);
    printBench("fetch_odbc_mariadb", t.ratio, 1.30, extra);
}
