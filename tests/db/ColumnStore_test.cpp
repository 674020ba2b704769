/*
 * Checks that a column store gives back what was appended to it, and that it does so in bounded
 * memory. Cells are appended column by column and finishRow() closes each row, after which values,
 * texts, sizes and null bits are read by row and column. A column takes its kind from the values
 * it receives and turns Mixed when they differ, while each cell keeps its own kind. The later
 * tests load many rows or very large cells and hold memoryUsed() against limits worked out from
 * the bytes stored.
 */
#include "db/ColumnStore.h"

#include <gtest/gtest.h>
#include <QDate>
#include <QDateTime>
#include <vector>

using db::ColumnStore;
using Kind = ColumnStore::Kind;

TEST(ColumnStore, TypedColumnsGiveTheirValuesTextsAndSizes) {
    ColumnStore s(6);
    // The length is given because the bytes contain NULs; without it the array would end before
    // its first byte.
    const QByteArray bin("\x00\x01\x00", 3);
    s.appendInt64(0, 5000000000LL);
    s.appendDouble(1, 0.1);
    // Three bytes but two characters, since the accented letter takes two bytes in UTF-8.
    // byteSize() must report 3, the bytes and not the characters.
    s.appendText(2, "h\xc3\xa9", 3);
    s.appendBytes(3, bin.constData(), bin.size());
    // A date is passed as days from 1970-01-01, so this is -1: dates before the epoch are negative
    // numbers.
    s.appendDate(4, QDate(1969, 12, 31).toJulianDay() - QDate(1970, 1, 1).toJulianDay());
    s.appendDateTime(5, -1);  // one millisecond before the epoch
    s.finishRow();

    EXPECT_EQ(s.rowCount(), 1);
    EXPECT_EQ(s.value(0, 0).toLongLong(), 5000000000LL);
    EXPECT_EQ(s.text(0, 0), QStringLiteral("5000000000"));
    EXPECT_EQ(s.text(0, 1), QStringLiteral("0.1"));
    EXPECT_EQ(s.value(0, 2).toString(), QString::fromUtf8("h\xc3\xa9"));
    EXPECT_EQ(s.byteSize(0, 2), 3);
    EXPECT_EQ(s.value(0, 3).toByteArray(), bin);
    // Binary cells have no text form, so the text is empty although the cell holds 3 bytes.
    EXPECT_EQ(s.text(0, 3), QString());
    EXPECT_EQ(s.byteSize(0, 3), 3);
    EXPECT_EQ(s.value(0, 4).toDate(), QDate(1969, 12, 31));
    EXPECT_EQ(s.text(0, 4), QStringLiteral("1969-12-31"));
    // -1 ms has to round down to the previous day. Rounding toward zero would place it on
    // 1970-01-01.
    EXPECT_EQ(s.text(0, 5), QStringLiteral("1969-12-31 23:59:59.999"));
    EXPECT_EQ(s.value(0, 5).toDateTime().time(), QTime(23, 59, 59, 999));
}

TEST(ColumnStore, NullsBeforeTheFirstValueAndBetweenValues) {
    ColumnStore s(1);
    // Rows 0 to 64 are null, 65 to 67 hold numbers, 68 is null and 69 holds a number. The 65
    // leading nulls run one past 64, where a 64-bit group of null bits would end.
    for (int i = 0; i < 70; ++i) {
        if (i < 65 || i == 68)
            s.appendNull(0);
        else
            s.appendInt64(0, i);
        s.finishRow();
    }
    // Nulls do not choose a kind: after 65 of them the first integer still makes this a plain
    // Int64 column.
    EXPECT_EQ(s.columnKind(0), Kind::Int64);
    EXPECT_TRUE(s.isNull(0, 0));
    EXPECT_TRUE(s.isNull(64, 0));
    EXPECT_FALSE(s.isNull(65, 0));
    EXPECT_EQ(s.value(66, 0).toLongLong(), 66);
    EXPECT_FALSE(s.value(68, 0).isValid());
    EXPECT_EQ(s.text(68, 0), QString());
    EXPECT_EQ(s.byteSize(68, 0), 0);
    EXPECT_EQ(s.value(69, 0).toLongLong(), 69);
}

TEST(ColumnStore, AColumnOfSeveralKindsBecomesMixedAndLosesNothing) {
    ColumnStore s(1);
    s.appendText(0, "a", 1);
    s.finishRow();
    s.appendText(0, "bc", 2);
    s.finishRow();
    // The column has held only texts so far. This integer makes it Mixed, and the two texts
    // already stored must stay readable as texts.
    s.appendInt64(0, 7);
    s.finishRow();
    s.appendNull(0);
    s.finishRow();
    s.appendDouble(0, 2.5);
    s.finishRow();
    s.appendText(0, "def", 3);
    s.finishRow();
    EXPECT_EQ(s.columnKind(0), Kind::Mixed);
    EXPECT_EQ(s.cellKind(0, 0), Kind::Text);
    EXPECT_EQ(s.value(0, 0).toString(), QStringLiteral("a"));
    EXPECT_EQ(s.value(1, 0).toString(), QStringLiteral("bc"));
    EXPECT_EQ(s.value(2, 0).toLongLong(), 7);
    EXPECT_TRUE(s.isNull(3, 0));
    EXPECT_EQ(s.value(4, 0).toDouble(), 2.5);
    EXPECT_EQ(s.value(5, 0).toString(), QStringLiteral("def"));
    EXPECT_EQ(s.byteSize(5, 0), 3);
}

TEST(ColumnStore, VariantsMapOntoTheStorageKinds) {
    // The last case is the largest unsigned 64-bit number, which does not fit a signed Int64 and
    // so has to be kept as Decimal to lose no digits.
    struct Case {
        QVariant in;
        Kind kind;
        QString text;
    } cases[] = {
        {QVariant(true), Kind::Bool, QStringLiteral("True")},
        {QVariant(42), Kind::Int64, QStringLiteral("42")},
        {QVariant(-1.25), Kind::Double, QStringLiteral("-1.25")},
        {QVariant(QDate(2024, 2, 29)), Kind::Date, QStringLiteral("2024-02-29")},
        {QVariant(QTime(1, 2, 3)), Kind::Time, QStringLiteral("01:02:03")},
        {QVariant(QDateTime(QDate(2000, 1, 1), QTime(12, 0), Qt::UTC)), Kind::DateTime,
         QStringLiteral("2000-01-01 12:00:00")},
        {QVariant(QStringLiteral("x")), Kind::Text, QStringLiteral("x")},
        {QVariant(QByteArray("\x01", 1)), Kind::Bytes, QString()},
        {QVariant(std::numeric_limits<qulonglong>::max()), Kind::Decimal,
         QStringLiteral("18446744073709551615")},
    };
    for (const Case& c : cases) {
        // A new store for each case, because values of different kinds in one column would make it
        // Mixed.
        ColumnStore s(1);
        s.appendVariant(0, c.in);
        s.finishRow();
        EXPECT_EQ(s.cellKind(0, 0), c.kind) << c.in.typeName();
        EXPECT_EQ(s.text(0, 0), c.text) << c.in.typeName();
    }
}

TEST(ColumnStore, ManyRowsStayCompact) {
    ColumnStore s(3);
    const int n = 200000;
    for (int i = 0; i < n; ++i) {
        s.appendInt64(0, i);
        s.appendDouble(1, i * 0.5);
        if (i % 10 == 0)
            s.appendNull(2);
        else
            s.appendText(2, "abcdefgh", 8);
        s.finishRow();
    }
    EXPECT_EQ(s.text(n - 1, 2), QStringLiteral("abcdefgh"));
    // n - 10 is 199990, a multiple of ten and so a null row, while the last row, 199999, holds a
    // text.
    EXPECT_TRUE(s.isNull(n - 10, 2));
    // About 8 + 8 + 8 + 8 bytes a row with the text and its offset; capacity may double.
    EXPECT_LT(s.memoryUsed(), qint64(n) * 32 * 2);
}

TEST(ColumnStore, LargeResultsTakeLittleMoreThanTheirValues) {
    // A million rows of an integer and an 8-byte text: 8 + 8 + 8 bytes a row
    // and a null bit per column; the chunks leave at most one partly used.
    ColumnStore s(2);
    const qint64 n = 1000000;
    for (qint64 i = 0; i < n; ++i) {
        s.appendInt64(0, i);
        s.appendText(1, "abcdefgh", 8);
        s.finishRow();
    }
    // While the rows arrive, the first chunks they outgrew stay for readers
    // (a chunk's worth per array at most); the end of the fetch frees them.
    EXPECT_LT(s.memoryUsed(), n * 24 * 105 / 100 + 5 * (256 << 10));
    // The limit before this call is 25,200,000 bytes plus 1,310,720 for the chunks kept; after it
    // only the first part remains. The two null bits a row come to 250,000 bytes, about 1% of the
    // 24,000,000 for the values, well within the 5% allowed.
    s.dropRetired();
    EXPECT_LT(s.memoryUsed(), n * 24 * 105 / 100);
    EXPECT_EQ(s.int64At(n - 1, 0), n - 1);
    EXPECT_EQ(s.text(n - 1, 1), QStringLiteral("abcdefgh"));
}

TEST(ColumnStore, TextsOfEverySizeKeepTheirBytesAcrossArenaSlots) {
    // Sizes around and beyond the arena's slot, between small ones, so cells
    // start new slots, fill one exactly and span several.
    constexpr qsizetype kSlot = 256 << 10;
    // Laid end to end, the first four sizes give 0 + 1 + (kSlot - 2) + 1 = kSlot, which fills a
    // slot to its last byte. The two halves near the end do not fit behind the cell of kSlot - 7
    // bytes.
    const std::vector<qsizetype> sizes = {0,         1,         kSlot - 2, 1, 2,         kSlot,
                                          0,         3,         kSlot + 1, 5, 3 * kSlot, 7,
                                          kSlot - 7, kSlot / 2, kSlot / 2, 1, 0};
    ColumnStore s(2);
    std::vector<QByteArray> texts;
    qint64 stored = 0;
    for (size_t i = 0; i < sizes.size(); ++i) {
        // Counts the bytes of both columns: each text goes into column 0, and every third one,
        // from row 2 on, into column 1 as well.
        stored += sizes[i] * (i % 3 == 2 ? 2 : 1);
        QByteArray t(sizes[i], Qt::Uninitialized);
        // The letters are shifted by one from row to row, so a cell read from its neighbour's
        // place or a byte off does not compare equal.
        for (qsizetype j = 0; j < t.size(); ++j)
            t[j] = static_cast<char>('a' + (i + j) % 26);
        texts.push_back(t);
        s.appendText(0, t.constData(), t.size());
        // A mixed column: numbers and nulls between the texts.
        if (i % 3 == 0)
            s.appendInt64(1, static_cast<qint64>(i));
        else if (i % 3 == 1)
            s.appendNull(1);
        else
            s.appendBytes(1, t.constData(), t.size());
        s.finishRow();
    }
    for (size_t i = 0; i < sizes.size(); ++i) {
        const qint64 r = static_cast<qint64>(i);
        // Compared inside EXPECT_TRUE so that a failure prints the row and size and not a cell of
        // up to 768 KB.
        EXPECT_TRUE(s.bytesAt(r, 0) == texts[i]) << "row " << i << ", " << sizes[i] << " bytes";
        EXPECT_EQ(s.byteSize(r, 0), sizes[i]);
        if (i % 3 == 0)
            EXPECT_EQ(s.int64At(r, 1), r);
        else if (i % 3 == 1)
            EXPECT_TRUE(s.isNull(r, 1));
        else
            EXPECT_TRUE(s.bytesAt(r, 1) == texts[i]) << "row " << i;
    }
    EXPECT_EQ(s.columnKind(1), Kind::Mixed);
    // Each slot's unused end costs less than the cell that did not fit there.
    EXPECT_LT(s.memoryUsed(), 2 * stored);
}

TEST(ColumnStore, AShortResultStaysSmall) {
    ColumnStore s(20);
    for (int c = 0; c < 20; ++c)
        s.appendText(c, "x", 1);
    s.finishRow();
    // The limit is 163,840 bytes for all twenty columns, less than a single 256 KB slot, so a
    // column must not reserve a full slot for its first cell.
    EXPECT_LT(s.memoryUsed(), 20 * 8 * 1024);
}
