// fetch_memory: the peak memory of SELECT * over 5M rows x 8 columns (SQLite)
// in a Database window, per row, over the result's own bytes per row (8 per
// number and date, a text's UTF-8 length plus 4); and the peak of running the
// same query twice in the window over the peak of running it once. Every
// measurement runs in a process of its own, so no other case's memory counts.
#include "BenchApp.h"
#include "BenchPrompter.h"
#include "BenchRegistry.h"
#include "BigTable.h"
#include "ChildRun.h"
#include "query/db/Recordset.h"
#include "query/ui/frmRecords.h"

#include <sqlite3.h>
#include <QTemporaryDir>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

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

// In the child: runs the query `runs` times in one window and prints the
// resident memory before the first run and the peak.
int child(const char* path, int runs) {
    std::optional<QApplication> app;
    if (!ensureWidgetApp(app, "fetch_memory"))
        return 1;
    setPrompter(std::make_unique<BenchPrompter>());
    auto w = std::make_unique<frmRecords>();
    w->setAttribute(Qt::WA_DeleteOnClose, false);
    if (!w->Connect(
            QStringLiteral("Provider=SQLite;Mode=Read;Data Source=") + QString::fromUtf8(path),
            QString(), QString(), QStringLiteral("fetch_memory"), false)) {
        w.release();  // the window deletes itself after a failed connect
        return 1;
    }
    w->resize(1000, 700);
    w->show();
    QApplication::processEvents();
    const long before = currentRssKib();
    for (int i = 0; i < runs; ++i) {
        if (!w->DoQueryTags(QString::fromLatin1(kBigTableQuery), false, -1) ||
            w->records()->recordCount() != kRows)
            return 1;
        QApplication::processEvents();
    }
    std::printf("%ld %ld\n", before, peakRssKib());
    return 0;
}

// The peak above the resident memory before the first run, in bytes; 0 if failed.
double peakOfRuns(const QString& path, int runs) {
    const std::string out =
        runBenchChild({"fetch_memory", "--child", path.toStdString(), std::to_string(runs)});
    long before = 0, peak = 0;
    if (std::sscanf(out.c_str(), "%ld %ld", &before, &peak) != 2)
        return 0;
    return (peak - before) * 1024.0;
}

}  // namespace

DORVEX_BENCH(fetch_memory) {
    if (argc >= 5 && std::strcmp(argv[2], "--child") == 0)
        std::exit(child(argv[3], std::atoi(argv[4])));
    QTemporaryDir dir;
    const QString path = dir.path() + QStringLiteral("/memory.db");
    if (!makeBigTable(path, kRows)) {
        failBench("fetch_memory", "cannot make the table");
        return;
    }
    const double own = ownBytes(path) / kRows;
    const double once = peakOfRuns(path, 1);
    const double twice = peakOfRuns(path, 2);
    if (once <= 0 || twice <= 0) {
        failBench("fetch_memory", "a run failed");
        return;
    }
    const double perRow = once / kRows;
    char extra[160];
    std::snprintf(extra, sizeof extra, "bytes_per_row=%.1f own_bytes_per_row=%.1f peak_mib=%.0f",
                  perRow, own, once / (1 << 20));
    printBench("fetch_memory", perRow / own, 1.5, extra);
    std::snprintf(extra, sizeof extra, "once_mib=%.0f twice_mib=%.0f", once / (1 << 20),
                  twice / (1 << 20));
    printBench("fetch_memory_requery", twice / once, 1.1, extra);
}
