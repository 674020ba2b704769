// grid_sort: the records grid's sort of 1,000,000 records by a text column
// (the locale's collation) and by a number column, on the recordset's order
// over its column store, against std::stable_sort of the same values copied
// into a plain vector (QStrings by the same collator, doubles by value);
// pairs in alternating order, medians. The ratio is the larger of the two.
// The quick filter is timed too: each key of a text typed into it over the
// same records sorted by name, the longest of them printed as filter_key_ms
// (at most 50 ms, so typing stays responsive).
#include "BenchRegistry.h"
#include "PairedRuns.h"
#include "db/RecordData.h"
#include "db/Recordset.h"
#include "records/RecordsetModel.h"

#include <QCollator>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QLocale>
#include <QRandomGenerator>
#include <algorithm>
#include <cstdio>
#include <memory>
#include <optional>

namespace {

constexpr int kRows = 1000000;
constexpr int kPairs = 5;
constexpr double kFilterKeyLimitMs = 50;

const char* const kWords[] = {"amber",  "Birch",  "cedar",   "Delta",   "ember",  "fjord", "Grove",
                              "harbor", "iris",   "Juniper", "kestrel", "Lumen",  "maple", "Nectar",
                              "orchid", "Pebble", "quartz",  "Raven",   "sierra", "Tundra"};

// Records of an id, a name of two words and a number, in random order.
std::shared_ptr<db::RecordData> makeRecords() {
    db::ResultShape shape;
    for (const char* name : {"id", "name", "price"}) {
        db::FieldInfo field;
        field.name = QString::fromLatin1(name);
        shape.fields.append(field);
    }
    auto data = std::make_shared<db::RecordData>(shape);
    data->store.reserve(kRows);
    QRandomGenerator random(20240501);
    for (int i = 0; i < kRows; ++i) {
        data->store.appendVariant(0, QVariant(qint64(i)));
        const QString name = QString::fromLatin1(kWords[random.bounded(20)]) + QLatin1Char(' ') +
                             QString::fromLatin1(kWords[random.bounded(20)]) + QLatin1Char(' ') +
                             QString::number(random.bounded(100000));
        data->store.appendVariant(1, QVariant(name));
        data->store.appendVariant(2, QVariant(random.bounded(1000000) / 100.0));
        data->store.finishRow();
    }
    data->fetched.store(kRows);
    return data;
}

double msSince(const QElapsedTimer& timer) {
    return timer.nsecsElapsed() / 1e6;
}

}  // namespace

DORVEX_BENCH(grid_sort) {
    int args = 1;
    char name[] = "dorvex_bench";
    char* argv0[] = {name, nullptr};
    std::optional<QCoreApplication> app;
    if (!QCoreApplication::instance())
        app.emplace(args, argv0);
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));

    const std::shared_ptr<db::RecordData> data = makeRecords();
    db::Recordset rs;
    rs.openOver(data, true);
    if (rs.recordCount() != kRows) {
        failBench("grid_sort", "the records did not open");
        return;
    }
    QStringList texts;
    std::vector<double> numbers;
    for (qint64 r = 0; r < kRows; ++r) {
        texts.append(data->store.text(r, 1));
        numbers.push_back(data->store.doubleAt(r, 2));
    }
    const QCollator collator{QLocale()};

    auto sortByGrid = [&](int col) {
        rs.setSortKeys({}, db::RecordSorter::TextOrder::Locale);  // back to the fetched order
        QElapsedTimer timer;
        timer.start();
        rs.setSortKeys({{col, false}}, db::RecordSorter::TextOrder::Locale);
        return msSince(timer);
    };
    const PairedTimes text = pairedMedians(
        kPairs,
        [&] {
            std::vector<QString> values(texts.begin(), texts.end());
            QElapsedTimer timer;
            timer.start();
            std::stable_sort(values.begin(), values.end(), [&](const QString& a, const QString& b) {
                return collator.compare(a, b) < 0;
            });
            return msSince(timer);
        },
        [&] { return sortByGrid(1); });
    const PairedTimes number = pairedMedians(
        kPairs,
        [&] {
            std::vector<double> values = numbers;
            QElapsedTimer timer;
            timer.start();
            std::stable_sort(values.begin(), values.end());
            return msSince(timer);
        },
        [&] { return sortByGrid(2); });

    // The filter, a key at a time, on the model the grid shows, the records
    // sorted by name (a filter takes records out of the sorted order).
    rs.setSortKeys({{1, false}}, db::RecordSorter::TextOrder::Locale);
    RecordsetModel model;
    model.setRecordset(&rs);
    const QString typed = QStringLiteral("cedar r");
    double slowestKey = 0;
    for (int k = 1; k <= typed.size(); ++k) {
        QElapsedTimer timer;
        timer.start();
        model.setFilterText(typed.left(k));
        slowestKey = std::max(slowestKey, msSince(timer));
    }
    const int filtered = model.rowCount();
    QElapsedTimer clearTimer;
    clearTimer.start();
    model.setFilterText(QString());
    slowestKey = std::max(slowestKey, msSince(clearTimer));

    const double ratio = std::max(text.ratio, number.ratio);
    char extra[400];
    std::snprintf(extra, sizeof extra,
                  "text_ms=%.1f text_baseline_ms=%.1f text_ratio=%.3f number_ms=%.1f "
                  "number_baseline_ms=%.1f number_ratio=%.3f filter_key_ms=%.1f "
                  "filter_key_limit_ms=%.0f filtered=%d",
                  text.measured, text.baseline, text.ratio, number.measured, number.baseline,
                  number.ratio, slowestKey, kFilterKeyLimitMs, filtered);
    if (slowestKey > kFilterKeyLimitMs)
        benchOverLimit() = true;
    printBench("grid_sort", ratio, 1.50, extra);
}
