// merged_grid: Show All Records Together over 200 connections' records of
// 10,000 records each (5 columns: integer, text, number, date, text), into
// one grid window. The ratio is the whole, from the command to every record
// in the grid, over 200 times the time to store 10,000 records (as a driver
// stores them, value by value into a column store, each connection's records
// kept as its window keeps them), in alternating pairs (medians). The first screen, the grid
// painted with the first records, must come within 50 ms of the command.
#include "BenchApp.h"
#include "BenchProgress.h"
#include "BenchRegistry.h"
#include "PairedRuns.h"
#include "db/FieldInfo.h"
#include "db/RecordData.h"
#include "db/Recordset.h"
#include "query/MergedRecords.h"
#include "query/ui/dlgAsync.h"
#include "query/ui/frmMergedRecords.h"
#include "records/RecordsetModel.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTableView>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

namespace {

const char* const kName = "merged_grid";
constexpr int kConnections = 200;
constexpr int kRecords = 10000;
constexpr double kFirstScreenLimitMs = 50;

// The values of one connection's records, as a driver has them before
// storing them.
struct Values {
    std::vector<qint64> ids;
    std::vector<std::string> names;
    std::vector<double> amounts;
    std::vector<qint64> days;
    std::vector<std::string> notes;
};

Values makeValues(int connection) {
    Values v;
    for (int r = 0; r < kRecords; ++r) {
        v.ids.push_back(qint64(connection) * kRecords + r);
        v.names.push_back("name " + std::to_string(r % 977));
        v.amounts.push_back(double(r) * 1.25);
        v.days.push_back(18000 + r % 3650);
        v.notes.push_back("a note of record " + std::to_string(r));
    }
    return v;
}

db::ResultShape shape() {
    db::ResultShape s;
    const std::pair<const char*, int> fields[] = {{"id", db::adBigInt},
                                                  {"name", db::adVarWChar},
                                                  {"amount", db::adDouble},
                                                  {"day", db::adDBDate},
                                                  {"note", db::adVarWChar}};
    for (const auto& [name, type] : fields) {
        db::FieldInfo f;
        f.name = QString::fromLatin1(name);
        f.type = type;
        s.fields << f;
    }
    return s;
}

// Stores the records value by value, row by row, as a fetch does.
std::shared_ptr<db::RecordData> store(const Values& v, const db::ResultShape& s) {
    auto data = std::make_shared<db::RecordData>(s);
    db::ColumnStore& out = data->store;
    for (int r = 0; r < kRecords; ++r) {
        out.appendInt64(0, v.ids[size_t(r)]);
        out.appendText(1, v.names[size_t(r)].data(), qsizetype(v.names[size_t(r)].size()));
        out.appendDouble(2, v.amounts[size_t(r)]);
        out.appendDate(3, v.days[size_t(r)]);
        out.appendText(4, v.notes[size_t(r)].data(), qsizetype(v.notes[size_t(r)].size()));
        out.finishRow();
        data->fetched.store(out.rowCount(), std::memory_order_release);
    }
    return data;
}

struct Together {
    double wholeSecs = 0;
    double firstScreenMs = 0;
    qint64 rows = 0;
};

// The command: every connection's shown records taken, the window opened,
// to its first screen and then to the last record in the grid.
Together showAllTogether(const std::vector<std::unique_ptr<db::Recordset>>& shown) {
    Together t;
    QElapsedTimer timer;
    timer.start();
    QList<MergeSource> sources;
    for (size_t i = 0; i < shown.size(); ++i)
        sources << MergeSource::of(QStringLiteral("shard %1").arg(i + 1), shown[i].get());
    frmMergedRecords window(std::make_unique<MergedRecords>(sources), BenchProgress);
    window.resize(900, 600);
    window.show();
    RecordsetModel* model = window.model();
    while (model->rowCount() == 0)
        QApplication::processEvents();
    window.DataGrid->viewport()->repaint();
    t.firstScreenMs = double(timer.nsecsElapsed()) / 1e6;
    while (!window.finished())
        QApplication::processEvents(QEventLoop::WaitForMoreEvents);
    t.wholeSecs = double(timer.nsecsElapsed()) / 1e9;
    t.rows = model->rowCount();
    return t;
}

}  // namespace

DORVEX_BENCH(merged_grid) {
    std::optional<QApplication> app;
    if (!ensureWidgetApp(app, kName))
        return;
    const db::ResultShape s = shape();
    std::vector<Values> values;
    std::vector<std::unique_ptr<db::Recordset>> shown;
    for (int i = 0; i < kConnections; ++i) {
        values.push_back(makeValues(i));
        auto rs = std::make_unique<db::Recordset>();
        rs->openOver(store(values.back(), s), true);
        shown.push_back(std::move(rs));
    }

    showAllTogether(shown);  // warm up
    double firstScreenMs = 0;
    bool complete = true;
    const PairedTimes t = pairedMedians(
        5,
        [&] {
            // Each connection's records stay, as its window keeps them.
            std::vector<std::shared_ptr<db::RecordData>> kept;
            QElapsedTimer timer;
            timer.start();
            for (int i = 0; i < kConnections; ++i)
                kept.push_back(store(values[size_t(i)], s));
            return double(timer.nsecsElapsed()) / 1e9;
        },
        [&] {
            const Together r = showAllTogether(shown);
            firstScreenMs = std::max(firstScreenMs, r.firstScreenMs);
            complete = complete && r.rows == qint64(kConnections) * kRecords;
            return r.wholeSecs;
        });
    UnloadBenchProgress();
    if (!complete) {
        failBench(kName, "the grid did not show every record");
        return;
    }
    char extra[300];
    std::snprintf(extra, sizeof extra,
                  "store200x10k_s=%.3f whole_s=%.3f spread=%.3f first_screen_ms=%.1f "
                  "first_screen_limit_ms=%.0f",
                  t.baseline, t.measured, t.spread, firstScreenMs, kFirstScreenLimitMs);
    if (firstScreenMs > kFirstScreenLimitMs)
        failBenchf(kName, "the first screen took %.1f ms, over %.0f ms", firstScreenMs,
                   kFirstScreenLimitMs);
    printBench(kName, t.ratio, 1.5, extra);
}
