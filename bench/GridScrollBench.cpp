// grid_scroll: the Database window's grid painting its visible rows at 100
// scroll positions spread over a 1M-row SQLite result, against the same on a
// 1,000-row result, in one run on the offscreen platform. Scrolling should
// cost what the visible rows cost, whatever the number of records.
#include "BenchApp.h"
#include "BenchProgress.h"
#include "BenchRegistry.h"
#include "app/ui/QtPrompter.h"
#include "db/Recordset.h"
#include "query/ui/dlgAsync.h"
#include "query/ui/frmRecords.h"
#include "records/RecordsetModel.h"

#include <sqlite3.h>
#include <QApplication>
#include <QElapsedTimer>
#include <QScrollBar>
#include <QTableView>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <optional>

namespace {

constexpr int kRows = 1000000;
constexpr int kSmallRows = 1000;
constexpr int kPositions = 100;
constexpr int kRounds = 5;

bool makeTable(const QString& path) {
    sqlite3* db = nullptr;
    if (sqlite3_open(path.toUtf8().constData(), &db) != SQLITE_OK)
        return false;
    const QByteArray sql = QByteArray(
                               "CREATE TABLE big (id INTEGER PRIMARY KEY, name TEXT, city "
                               "VARCHAR(40), price REAL, at DATETIME, note TEXT, data BLOB);"
                               "WITH RECURSIVE c(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM c "
                               "WHERE i < ") +
                           QByteArray::number(kRows) +
                           ") INSERT INTO big SELECT i, 'name ' || i, 'city ' || (i % 500), "
                           "i * 0.25, strftime('%Y-%m-%d %H:%M:%S', 1600000000 + i * 37, "
                           "'unixepoch'), CASE WHEN i % 3 = 0 THEN NULL ELSE 'note ' || (i % "
                           "1000) END, CASE WHEN i % 2 = 0 THEN randomblob(i % 64) END FROM c;";
    char* err = nullptr;
    const int rc = sqlite3_exec(db, sql.constData(), nullptr, nullptr, &err);
    if (err)
        failBenchf("grid_scroll", "%s", err);
    sqlite3_free(err);
    sqlite3_close(db);
    return rc == SQLITE_OK;
}

// A shown Database window with the records of sql in its grid, or none.
std::unique_ptr<frmRecords> showRecords(const QString& path, const QString& sql) {
    auto w = std::make_unique<frmRecords>(BenchProgress);
    w->setAttribute(Qt::WA_DeleteOnClose, false);
    if (!w->Connect(QStringLiteral("Provider=SQLite;Mode=Read;Data Source=") + path, QString(),
                    QString(), QStringLiteral("grid_scroll"), false)) {
        w.release();  // the window deletes itself after a failed connect
        return nullptr;
    }
    w->resize(1000, 700);
    w->show();
    if (!w->DoQueryTags(sql, false, -1))
        return nullptr;
    QApplication::processEvents();
    return w;
}

// Milliseconds to paint the grid at kPositions scroll positions from the top
// to the bottom of its range; the best of a few rounds.
double scrollMs(QTableView* grid) {
    if (!grid->isVisible() || grid->rowAt(0) < 0)
        failBench("grid_scroll", "the grid shows no rows");
    QScrollBar* bar = grid->verticalScrollBar();
    const int maximum = bar->maximum();
    auto round = [&] {
        QElapsedTimer timer;
        timer.start();
        for (int i = 0; i < kPositions; ++i) {
            bar->setValue(int(qint64(maximum) * i / (kPositions - 1)));
            grid->viewport()->repaint();
        }
        return timer.nsecsElapsed() / 1e6;
    };
    round();  // the first paints lay out the header and fill the caches
    double best = 1e300;
    for (int r = 0; r < kRounds; ++r)
        best = std::min(best, round());
    return best;
}

}  // namespace

DORVEX_BENCH(grid_scroll) {
    std::optional<QApplication> app;
    if (!ensureWidgetApp(app, "grid_scroll"))
        return;
    // Nothing prompts when the statements succeed; a failure shows its box.
    setPrompter(std::make_unique<QtPrompter>());

    QTemporaryDir dir;
    const QString path = dir.path() + QStringLiteral("/grid.db");
    if (!makeTable(path)) {
        failBench("grid_scroll", "cannot make the table");
        return;
    }
    const QString columns = QStringLiteral("SELECT id, name, city, price, at, note, data FROM big");
    double ms[2] = {0, 0};
    const int counts[2] = {kRows, kSmallRows};
    for (int k = 0; k < 2; ++k) {
        const QString sql =
            k == 0 ? columns : columns + QStringLiteral(" WHERE id <= %1").arg(kSmallRows);
        std::unique_ptr<frmRecords> w = showRecords(path, sql);
        if (!w) {
            failBench("grid_scroll", "the window did not show the records");
            return;
        }
        if (w->model()->rowCount() != counts[k])
            failBenchf("grid_scroll", "%d rows shown, %d expected", w->model()->rowCount(),
                       counts[k]);
        ms[k] = scrollMs(w->findChild<QTableView*>(QStringLiteral("DataGrid")));
        w->close();
        w.reset();
        UnloadBenchProgress();
    }
    char extra[128];
    std::snprintf(extra, sizeof extra, "rows_1m_ms=%.1f rows_1k_ms=%.1f", ms[0], ms[1]);
    printBench("grid_scroll", ms[0] / ms[1], 1.50, extra);
}
