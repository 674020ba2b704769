// Reading the rows a fetch has published while the fetching thread goes on
// appending: values never move under a reader, kinds change safely, and the
// null bits of later rows do not disturb earlier ones.
#include "db/ChunkedArena.h"
#include "db/ChunkedArray.h"
#include "db/ColumnStore.h"

#include <gtest/gtest.h>
#include <QByteArray>

#include <atomic>
#include <random>
#include <string>
#include <thread>

using db::ChunkedArena;
using db::ChunkedArray;
using db::ColumnStore;
using Kind = ColumnStore::Kind;

namespace {

constexpr qint64 kRows = 200000;
constexpr qint64 kBecomesMixed = 50000;  // column 3 takes texts from here on
constexpr qint64 kFirstValue = 1000;     // column 2 is null before

bool nullAt(qint64 row) {
    return row % 7 == 0;
}

QByteArray textAt(qint64 row) {
    // Now and then a cell larger than an arena slot.
    if (row % 40000 == 39999)
        return QByteArray(300 * 1024, char('a' + row % 26));
    return QByteArray("r") + QByteArray::number(row).repeated(int(row % 13) + 1);
}

bool mixedTextAt(qint64 row) {
    return row >= kBecomesMixed && row % 2 == 1;
}

QByteArray mixedText(qint64 row) {
    return QByteArray("t") + QByteArray::number(row);
}

void appendRow(ColumnStore& s, qint64 row) {
    if (nullAt(row))
        s.appendNull(0);
    else
        s.appendInt64(0, row * 3);
    const QByteArray t = textAt(row);
    s.appendText(1, t.constData(), t.size());
    if (row < kFirstValue)
        s.appendNull(2);
    else
        s.appendInt64(2, row);
    if (mixedTextAt(row)) {
        const QByteArray m = mixedText(row);
        s.appendText(3, m.constData(), m.size());
    } else {
        s.appendInt64(3, row);
    }
    s.finishRow();
}

// The first difference between a row as read and as appended, or empty.
std::string checkRow(const ColumnStore& s, qint64 row) {
    const std::string at = " at row " + std::to_string(row);
    if (s.isNull(row, 0) != nullAt(row))
        return "null bit" + at;
    if (!nullAt(row) && s.int64At(row, 0) != row * 3)
        return "integer" + at;
    if (s.bytesAt(row, 1) != textAt(row))
        return "text" + at;
    if (s.isNull(row, 2) != (row < kFirstValue))
        return "late column's null" + at;
    if (row >= kFirstValue && s.int64At(row, 2) != row)
        return "late column's value" + at;
    if (mixedTextAt(row)) {
        if (s.cellKind(row, 3) != Kind::Text || s.bytesAt(row, 3) != mixedText(row))
            return "mixed text" + at;
    } else if (s.int64At(row, 3) != row) {
        return "mixed integer" + at;
    }
    return {};
}

}  // namespace

TEST(ColumnStoreReaders, AnArrayKeepsWhatItPublishedWhereItWasWhileItGrows) {
    ChunkedArray<qint64> a;
    for (qint64 i = 0; i < 10; ++i)
        a.push_back(i);
    const qint64* early = &a[3];
    // Past the first chunk's doublings and many chunk lists.
    for (qint64 i = 10; i < 3000000; ++i)
        a.push_back(i);
    EXPECT_EQ(*early, 3);  // a reader still holding the old first chunk
    EXPECT_EQ(a[3], 3);
    EXPECT_EQ(a[2999999], 2999999);
    const size_t kept = a.capacityBytes();
    a.dropRetired();
    EXPECT_LT(a.capacityBytes(), kept);
    EXPECT_GE(a.capacityBytes(), a.size() * sizeof(qint64));
    EXPECT_EQ(a[3], 3);
}

TEST(ColumnStoreReaders, AnArenaKeepsWhatItPublishedWhereItWasWhileItGrows) {
    ChunkedArena arena;
    const quint64 firstEnd = arena.append("first", 5);
    const char* early = arena.cell(0, firstEnd).data();
    quint64 end = firstEnd;
    const QByteArray cell(1000, 'x');
    for (int i = 0; i < 2000; ++i)
        end = arena.append(cell.constData(), cell.size());
    EXPECT_EQ(QByteArray(early, 5), QByteArray("first"));
    EXPECT_EQ(arena.cell(0, firstEnd), QByteArrayView("first"));
    EXPECT_EQ(arena.cell(end - 1000, end), QByteArrayView(cell));
    const qint64 kept = arena.capacityBytes();
    arena.dropRetired();
    EXPECT_LT(arena.capacityBytes(), kept);
    EXPECT_EQ(arena.cell(0, firstEnd), QByteArrayView("first"));
}

TEST(ColumnStoreReaders, PublishedRowsReadTheSameWhileTheFetchGoesOn) {
    ColumnStore s(4);
    std::atomic<qint64> published{0};
    std::thread writer([&] {
        for (qint64 row = 0; row < kRows; ++row) {
            appendRow(s, row);
            published.store(row + 1, std::memory_order_release);
        }
    });

    // The reader follows the fetch row by row and reads earlier rows again
    // at random, as a grid scrolled back would.
    std::string failure;
    std::mt19937_64 random(20);
    qint64 checked = 0;
    while (failure.empty() && checked < kRows) {
        const qint64 count = published.load(std::memory_order_acquire);
        for (; checked < count && failure.empty(); ++checked)
            failure = checkRow(s, checked);
        for (int i = 0; i < 64 && count > 0 && failure.empty(); ++i)
            failure = checkRow(s, qint64(random() % quint64(count)));
    }
    writer.join();
    EXPECT_EQ(failure, std::string());

    // All of it again once the fetch has ended and the replaced storage is gone.
    s.dropRetired();
    ASSERT_EQ(s.rowCount(), kRows);
    EXPECT_EQ(s.columnKind(2), Kind::Int64);
    EXPECT_EQ(s.columnKind(3), Kind::Mixed);
    for (qint64 row = 0; row < kRows && failure.empty(); ++row)
        failure = checkRow(s, row);
    EXPECT_EQ(failure, std::string());
}
