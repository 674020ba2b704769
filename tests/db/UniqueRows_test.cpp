/*
 * Checks when a result's claim of unique rows survives a comparison of its key cells. Each test
 * describes rows through a callback; unique() builds the result with the claim set, runs the check
 * and reports what is left of the claim. The cases cover integer, text, composite and mixed keys,
 * nulls, and results without keys or rows.
 */
#include "db/RecordData.h"
#include "db/UniqueRowsCheck.h"

#include <gtest/gtest.h>
#include <QString>
#include <functional>
#include <string>

using db::ColumnStore;
using db::RecordData;
using db::ResultShape;

namespace {

// A result of the given key flags whose rows fill() appends; returns whether
// the check kept its "unique rows".
bool unique(const std::vector<bool>& keyFlags, qint64 rows,
            const std::function<void(ColumnStore&, qint64)>& fill) {
    ResultShape shape;
    for (size_t i = 0; i < keyFlags.size(); ++i) {
        db::FieldInfo f;
        f.name = QStringLiteral("c%1").arg(i);
        f.key = keyFlags[i];
        shape.fields.append(f);
    }
    // The claim starts as true, so a false result shows that the check withdrew it. The shape has
    // to be complete here, because RecordData is built from it before the first cell is appended.
    shape.uniqueRows = true;
    RecordData data(shape);
    for (qint64 r = 0; r < rows; ++r) {
        // fill must append one cell to each column before finishRow() closes the row.
        fill(data.store, r);
        data.store.finishRow();
    }
    db::confirmUniqueRows(data);
    return data.shape.uniqueRows;
}

// The length is passed along, so a zero byte inside the text does not end it.
void text(ColumnStore& s, int col, const std::string& t) {
    s.appendText(col, t.data(), static_cast<qsizetype>(t.size()));
}

}  // namespace

TEST(UniqueRows, SingleIntegerKeys) {
    // In key order, out of order, and repeated.
    EXPECT_TRUE(unique({true}, 1000, [](ColumnStore& s, qint64 r) { s.appendInt64(0, r); }));
    // 1009 is prime and does not divide 7919, so the products give distinct remainders for r below
    // 1009: unordered keys without a repeat.
    EXPECT_TRUE(unique({true}, 1000,
                       [](ColumnStore& s, qint64 r) { s.appendInt64(0, (r * 7919) % 1009); }));
    // Row 920 already holds 500 (920 * 7919 % 1009), so the last row repeats a key far from its
    // neighbours.
    EXPECT_FALSE(unique({true}, 1000, [](ColumnStore& s, qint64 r) {
        s.appendInt64(0, r == 999 ? 500 : (r * 7919) % 1009);
    }));
    // One null in a key column is enough to lose the claim, although the other nine keys differ.
    EXPECT_FALSE(unique({true}, 10, [](ColumnStore& s, qint64 r) {
        if (r == 4)
            s.appendNull(0);
        else
            s.appendInt64(0, r);
    }));
}

TEST(UniqueRows, TextKeysAreComparedByTheirBytes) {
    const auto distinct = [](ColumnStore& s, qint64 r) {
        text(s, 0, "key " + std::to_string(r * 7919 % 100003));
    };
    EXPECT_TRUE(unique({true}, 100000, distinct));
    EXPECT_FALSE(unique({true}, 100000, [](ColumnStore& s, qint64 r) {
        text(s, 0, "key " + std::to_string(r == 99999 ? 12345 : r));
    }));
    // A prefix, an empty text and a text with a zero byte are keys of their own.
    const std::vector<std::string> keys = {"", "a", "ab", std::string("a\0b", 3),
                                           std::string("a\0", 2)};
    EXPECT_TRUE(unique({true}, static_cast<qint64>(keys.size()),
                       [&](ColumnStore& s, qint64 r) { text(s, 0, keys[r]); }));
    EXPECT_FALSE(unique({true}, 3, [](ColumnStore& s, qint64 r) { text(s, 0, r ? "" : ""); }));
    EXPECT_FALSE(unique({true}, 3, [](ColumnStore& s, qint64 r) {
        if (r == 2)
            s.appendNull(0);
        else
            text(s, 0, std::to_string(r));
    }));
}

TEST(UniqueRows, CompositeKeysNeedEveryColumnToRepeat) {
    // (r / 10, r % 10) is distinct; the text parts cannot run together.
    EXPECT_TRUE(unique({true, false, true}, 10000, [](ColumnStore& s, qint64 r) {
        s.appendInt64(0, r / 10);
        text(s, 1, "same");
        text(s, 2, std::to_string(r % 10));
    }));
    // Joined without a boundary, both rows would read "abc": "a" + "bc" and "ab" + "c".
    EXPECT_TRUE(unique({true, true}, 2, [](ColumnStore& s, qint64 r) {
        text(s, 0, r ? "ab" : "a");
        text(s, 1, r ? "c" : "bc");
    }));
    // Rows 9990 and 9999 both have the key (999, "0x"). Column 1 differs in every row but is no
    // key, so it must not rescue the claim.
    EXPECT_FALSE(unique({true, false, true}, 10000, [](ColumnStore& s, qint64 r) {
        s.appendInt64(0, r / 10);
        text(s, 1, std::to_string(r));
        text(s, 2, std::to_string(r == 9999 ? 0 : r % 10) + "x");
    }));
    EXPECT_TRUE(unique({true, true}, 2, [](ColumnStore& s, qint64 r) {
        s.appendDouble(0, r ? 0.5 : 0.25);
        s.appendInt64(1, 1);
    }));
    EXPECT_FALSE(unique({true, true}, 2, [](ColumnStore& s, qint64) {
        s.appendDouble(0, 0.5);
        s.appendInt64(1, 1);
    }));
}

TEST(UniqueRows, CellsOfDifferentKindsAreDifferentKeys) {
    // A mixed column: the integer 1 and the text "1" name different rows.
    EXPECT_TRUE(unique({true}, 2, [](ColumnStore& s, qint64 r) {
        if (r)
            text(s, 0, "1");
        else
            s.appendInt64(0, 1);
    }));
    // Rows 0 and 2 repeat the integer 1 with the text "1" between them.
    EXPECT_FALSE(unique({true}, 3, [](ColumnStore& s, qint64 r) {
        if (r == 1)
            text(s, 0, "1");
        else
            s.appendInt64(0, 1);
    }));
}

TEST(UniqueRows, AResultWithoutKeysOrRowsIsLeftAsItIs) {
    // Three equal values keep the claim, since no column is flagged as a key.
    EXPECT_TRUE(unique({false}, 3, [](ColumnStore& s, qint64) { s.appendInt64(0, 1); }));
    EXPECT_TRUE(unique({true}, 0, [](ColumnStore&, qint64) {}));
}
