// grid_accept: Accept of one edited cell in the Database window's grid over a
// 1M-row SQLite result, against the same in a 1,000-row result, in one run.
// Writing a row back should cost the row, whatever the number of records.
#include "BenchApp.h"
#include "BenchProgress.h"
#include "BenchPrompter.h"
#include "BenchRegistry.h"
#include "db/Recordset.h"
#include "query/ui/dlgAsync.h"
#include "query/ui/frmRecords.h"
#include "records/RecordsetModel.h"

#include <sqlite3.h>
#include <QElapsedTimer>
#include <QTableView>
#include <QTemporaryDir>
#include <QToolButton>
#include <algorithm>
#include <memory>
#include <vector>

namespace {

constexpr int kRows = 1000000;
constexpr int kSmallRows = 1000;
constexpr int kEdits = 60;

bool makeTable(const QString& path, int rows) {
    sqlite3* db = nullptr;
    if (sqlite3_open(path.toUtf8().constData(), &db) != SQLITE_OK)
        return false;
    const QByteArray sql =
        QByteArray(
            "CREATE TABLE big (id INTEGER PRIMARY KEY, name TEXT, price REAL);"
            "WITH RECURSIVE c(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM c WHERE i < ") +
        QByteArray::number(rows) + ") INSERT INTO big SELECT i, 'name ' || i, i * 0.25 FROM c;";
    char* err = nullptr;
    const int rc = sqlite3_exec(db, sql.constData(), nullptr, nullptr, &err);
    if (err)
        failBenchf("grid_accept", "%s", err);
    sqlite3_free(err);
    sqlite3_close(db);
    return rc == SQLITE_OK;
}

// A shown Database window with the editable records of the table, or none.
std::unique_ptr<frmRecords> showEditable(const QString& path, int rows) {
    auto w = std::make_unique<frmRecords>(BenchProgress);
    w->setAttribute(Qt::WA_DeleteOnClose, false);
    if (!w->Connect(QStringLiteral("Provider=SQLite;Data Source=") + path, QString(), QString(),
                    QStringLiteral("grid_accept"), false)) {
        w.release();  // the window deletes itself after a failed connect
        return nullptr;
    }
    w->resize(1000, 700);
    w->show();
    w->HandleShortcut(Qt::Key_L, Qt::ControlModifier, false);  // editable
    if (!w->DoQueryTags(QStringLiteral("SELECT id, name, price FROM big"), false, -1) ||
        !w->model()->editable() || w->model()->recordset()->recordCount() != rows)
        return nullptr;
    QApplication::processEvents();
    return w;
}

// Milliseconds of Accept after one typed cell at the edit's row of those
// spread over the result.
double acceptMs(frmRecords* w, int rows, int edit) {
    RecordsetModel* model = w->model();
    const int row = int(qint64(rows - 1) * edit / (kEdits - 1));
    w->findChild<QTableView*>(QStringLiteral("DataGrid"))->setCurrentIndex(model->index(row, 1));
    model->setData(model->index(row, 1), QStringLiteral("edited %1").arg(edit));
    w->findChild<QToolButton*>(QStringLiteral("cmdAccept"))->show();
    QElapsedTimer timer;
    timer.start();
    w->cmdAccept_Click();
    QApplication::processEvents();
    const double ms = timer.nsecsElapsed() / 1e6;
    if (model->pendingRow() >= 0)
        failBench("grid_accept", "the row was not written");
    return ms;
}

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

}  // namespace

DORVEX_BENCH(grid_accept) {
    std::optional<QApplication> app;
    if (!ensureWidgetApp(app, "grid_accept"))
        return;
    setPrompter(std::make_unique<BenchPrompter>());
    QTemporaryDir dir;
    const int counts[2] = {kRows, kSmallRows};
    std::unique_ptr<frmRecords> windows[2];
    for (int k = 0; k < 2; ++k) {
        const QString path = dir.path() + QStringLiteral("/accept%1.db").arg(k);
        if (!makeTable(path, counts[k])) {
            failBench("grid_accept", "cannot make the table");
            return;
        }
        windows[k] = showEditable(path, counts[k]);
        if (!windows[k]) {
            failBench("grid_accept", "the window did not show editable records");
            return;
        }
    }
    // The two grids take turns, so that the disk's moods fall on both alike.
    std::vector<double> times[2];
    for (int edit = 0; edit < kEdits; ++edit)
        for (int k = 0; k < 2; ++k)
            times[k].push_back(acceptMs(windows[k].get(), counts[k], edit));
    const double ms[2] = {median(times[0]), median(times[1])};
    for (auto& w : windows) {
        w->close();
        w.reset();
    }
    UnloadBenchProgress();
    char extra[128];
    std::snprintf(extra, sizeof extra, "rows_1m_ms=%.3f rows_1k_ms=%.3f", ms[0], ms[1]);
    printBench("grid_accept", ms[0] / ms[1], 1.50, extra);
}
