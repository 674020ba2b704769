// The order of the records grid's sort and of Recordset::setSort, on records
// built in memory (every kind of value a driver can store).
#include "db/RecordSorter.h"

#include "db/RecordData.h"

#include <gtest/gtest.h>
#include <QDateTime>
#include <QLocale>
#include <QTimeZone>

#include <numeric>

namespace {

// Fills RecordData in memory, lets RecordSorter reorder a vector of row numbers, and compares that
// vector with the expected order; the records themselves stay where they are. The parameterized
// cases run one column through both directions, with the text order chosen per case. The two tests
// after them cover values written back over the fetched ones and a sort text with several keys.
db::FieldInfo field(const char* name) {
    db::FieldInfo f;
    f.name = QString::fromLatin1(name);
    return f;
}

using TextOrder = db::RecordSorter::TextOrder;

// One column of values, row by row.
std::unique_ptr<db::RecordData> records(const QList<QVariant>& values) {
    db::ResultShape shape;
    shape.fields.append(field("v"));
    auto data = std::make_unique<db::RecordData>(shape);
    for (const QVariant& v : values) {
        data->store.appendVariant(0, v);
        // A row counts only once it is finished, so this follows the append of its single cell.
        data->store.finishRow();
    }
    return data;
}

std::vector<qint64> sorted(const db::RecordData& data, bool descending, TextOrder order) {
    std::vector<qint64> rows(static_cast<size_t>(data.store.rowCount()));
    // The rows start in fetched order, which is the order that equal values must still have after
    // the sort.
    std::iota(rows.begin(), rows.end(), 0);
    db::RecordSorter(data, std::vector<db::RecordSorter::Key>{{0, descending}}, order).sort(rows);
    return rows;
}

struct SortCase {
    const char* what;
    QList<QVariant> values;
    TextOrder order;
    std::vector<qint64> ascending;  // rows in order
};

class RecordSorterTest : public ::testing::TestWithParam<SortCase> {
protected:
    // Locale text order depends on the default locale, so it is pinned here; otherwise the
    // expected order of b, B and é could change with the machine.
    void SetUp() override { QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates)); }
    void TearDown() override { QLocale::setDefault(QLocale::c()); }
};

const QDateTime kNoon(QDate(2024, 5, 1), QTime(12, 0), Qt::UTC);

}  // namespace

TEST_P(RecordSorterTest, AscendingThenDescendingKeepsEqualValuesInTheirOrder) {
    const SortCase& c = GetParam();
    const auto data = records(c.values);
    EXPECT_EQ(sorted(*data, false, c.order), c.ascending) << c.what;
    // Descending is the reverse, with equal values still in their fetched order.
    std::vector<qint64> expected;
    // Walks the ascending order backwards one run of equal values at a time, and copies each run
    // forwards. For the first case, 1, 4, 2, 3, 0 becomes 0, 3, 2, 1, 4: rows 1 and 4 are both
    // NULL and keep their order. A plain reversal would wrongly expect 4 before 1.
    for (size_t i = c.ascending.size(); i-- > 0;) {
        size_t first = i;
        const auto& v = c.values;
        while (first > 0 && v[c.ascending[first - 1]] == v[c.ascending[i]])
            --first;
        for (size_t j = first; j <= i; ++j)
            expected.push_back(c.ascending[j]);
        // The loop condition steps down once more, so the next run ends just before this one.
        i = first;
    }
    EXPECT_EQ(sorted(*data, true, c.order), expected) << c.what;
}

// The expected lists are row numbers, not values. In the case-blind case the letters decide first
// and capitals win the tie, giving A, a, B, b. A date without a time sorts as the start of its
// day, before noon of the same date. Binary 01 comes before 01 05, as a prefix is smaller. The
// tests are named by index because test names cannot hold the spaces and commas of the
// descriptions.
INSTANTIATE_TEST_SUITE_P(
    Kinds, RecordSorterTest,
    ::testing::Values(
        SortCase{"integers by value, NULL first",
                 {QVariant(10LL), QVariant(), QVariant(-3LL), QVariant(2LL), QVariant()},
                 TextOrder::Locale,
                 {1, 4, 2, 3, 0}},
        SortCase{"doubles and integers together",
                 {QVariant(2.5), QVariant(2LL), QVariant(-0.5), QVariant(3LL)},
                 TextOrder::Locale,
                 {2, 1, 0, 3}},
        SortCase{"texts by the locale: letter case after the letter",
                 {QVariant(QStringLiteral("b")), QVariant(QStringLiteral("B")),
                  QVariant(QStringLiteral("a")), QVariant(QStringLiteral("\u00e9t\u00e9")),
                  QVariant(QStringLiteral("A")), QVariant(QStringLiteral("f"))},
                 TextOrder::Locale,
                 {2, 4, 0, 1, 3, 5}},
        SortCase{"texts without letter case, then with it",
                 {QVariant(QStringLiteral("b")), QVariant(QStringLiteral("B")),
                  QVariant(QStringLiteral("a")), QVariant(QStringLiteral("A"))},
                 TextOrder::CaseBlind,
                 {3, 2, 1, 0}},
        SortCase{"dates and times by instant",
                 {QVariant(kNoon), QVariant(QDate(2024, 5, 1)), QVariant(kNoon.addSecs(-86400)),
                  QVariant(QDate(2024, 4, 30))},
                 TextOrder::Locale,
                 {3, 2, 1, 0}},
        SortCase{"binary values by bytes, after texts",
                 {QVariant(QByteArray("\x02", 1)), QVariant(QByteArray("\x01\x05", 2)),
                  QVariant(QStringLiteral("z")), QVariant(QByteArray("\x01", 1))},
                 TextOrder::Locale,
                 {2, 3, 1, 0}}),
    [](const auto& info) { return "Case" + std::to_string(info.index); });

TEST(RecordSorter, AValueWrittenBackSortsByItsNewValue) {
    auto data = records({QVariant(1LL), QVariant(2LL), QVariant(3LL)});
    // The store still holds 1 for this row; the sorter has to prefer the written 5, which moves
    // the row behind 2 and 3.
    data->written[0][0] = QVariant(5LL);
    EXPECT_EQ(sorted(*data, false, TextOrder::Locale), (std::vector<qint64>{1, 2, 0}));
}

TEST(RecordSorter, LaterKeysOrderTheTiesOfEarlierOnes) {
    db::ResultShape shape;
    shape.fields.append(field("g"));
    shape.fields.append(field("n"));
    db::RecordData data(shape);
    for (auto [g, n] : {std::pair{1, 3}, {0, 9}, {1, 1}, {0, 2}}) {
        data.store.appendVariant(0, QVariant(qint64(g)));
        data.store.appendVariant(1, QVariant(qint64(n)));
        data.store.finishRow();
    }
    std::vector<qint64> rows{0, 1, 2, 3};
    // The sort text takes a direction per key and names in brackets. Rows 0 and 2 share g = 1 and
    // come first, ordered by n as 2, 0; rows 3 and 1 with g = 0 follow, with n 2 before 9.
    db::RecordSorter(data, QStringLiteral("g DESC, [n]")).sort(rows);
    EXPECT_EQ(rows, (std::vector<qint64>{2, 0, 3, 1}));
}
