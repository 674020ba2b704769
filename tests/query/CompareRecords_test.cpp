// Comparing two results: columns, counts, keyed and multiset matching, value
// kinds (numbers by value, dates by instant), deleted and written-back
// records, and the text the outcome window shows.
#include "query/CompareRecords.h"

#include "SqliteFiles.h"
#include "TestSupport.h"
#include "db/Connection.h"
#include "db/RecordData.h"
#include "db/Recordset.h"

#include <gtest/gtest.h>
#include <QFile>
#include <functional>

#include <memory>

namespace {

using db::ColumnStore;
using db::RecordData;

// A result of integer id (the key when keyed) and a text name.
std::shared_ptr<RecordData> idNames(const QList<std::pair<qint64, QString>>& rows,
                                    bool keyed = true) {
    // The keyed flag sets both the key mark on id and uniqueRows of the shape. An unkeyed result
    // differs in nothing else, so the tests can show that SharedKey finds no key in it.
    db::ResultShape shape;
    db::FieldInfo id;
    id.name = QStringLiteral("id");
    id.key = keyed;
    db::FieldInfo name;
    name.name = QStringLiteral("name");
    shape.fields = {id, name};
    shape.uniqueRows = keyed;
    auto data = std::make_shared<RecordData>(shape);
    for (const auto& [i, n] : rows) {
        data->store.appendInt64(0, i);
        // appendText takes a pointer and a size in bytes, so the encoded name is held in a local
        // that lives through the call, and its size is that of the UTF-8 bytes, not of the
        // QString.
        const QByteArray utf8 = n.toUtf8();
        data->store.appendText(1, utf8.constData(), utf8.size());
        // A row counts once finishRow closes it, after one value has been appended for both
        // columns.
        data->store.finishRow();
    }
    return data;
}

// One column of one value each row, appended as the given kinds.
std::shared_ptr<RecordData> oneColumn(const std::function<void(ColumnStore&)>& fill) {
    db::ResultShape shape;
    db::FieldInfo f;
    f.name = QStringLiteral("v");
    shape.fields = {f};
    auto data = std::make_shared<RecordData>(shape);
    // The callback must append the value and also call finishRow; nothing here closes a row for
    // it. The shape has no key mark, so these results are matched as multisets.
    fill(data->store);
    return data;
}

// The loop matches the same two results first with an empty key, as multisets, and then by id. The
// order of the rows must not show in either way of matching.
TEST(CompareRecordsTest, EqualResultsInAnotherOrderAreIdentical) {
    auto a = idNames({{1, QStringLiteral("apple")}, {2, QStringLiteral("pear")}});
    auto b = idNames({{2, QStringLiteral("pear")}, {1, QStringLiteral("apple")}});
    for (const QStringList& key : {QStringList{}, QStringList{QStringLiteral("id")}}) {
        const CompareResult r = CompareRecords(*a, *b, key);
        EXPECT_TRUE(r.identical());
        EXPECT_EQ(DescribeComparison(r), QStringLiteral("identical"));
        EXPECT_EQ(r.count, 2);
        EXPECT_EQ(r.referenceCount, 2);
    }
}

// Against the reference a, record 2 differs in its name only, record 4 is new and record 3 is
// missing, which gives one difference of each sort. The key is taken from SharedKey rather than
// written out, so the two functions are tested together.
TEST(CompareRecordsTest, ByKeyAChangedRecordIsChangedNotAddedAndRemoved) {
    auto a = idNames(
        {{1, QStringLiteral("apple")}, {2, QStringLiteral("pear")}, {3, QStringLiteral("plum")}});
    auto b = idNames(
        {{1, QStringLiteral("apple")}, {2, QStringLiteral("PEAR")}, {4, QStringLiteral("fig")}});
    const QStringList key = SharedKey({a.get(), b.get()});
    ASSERT_EQ(key, QStringList{QStringLiteral("id")});
    const CompareResult r = CompareRecords(*a, *b, key);
    EXPECT_FALSE(r.identical());
    EXPECT_EQ(r.keyColumns, QStringList{QStringLiteral("id")});
    EXPECT_EQ(r.changed, 1);
    EXPECT_EQ(r.onlyHere, 1);
    EXPECT_EQ(r.onlyInReference, 1);
    // Samples come in a fixed order: changed records, then those only here, then those only in the
    // reference. The size is asserted because the lines below index the list. The side that has no
    // such record is an empty list.
    ASSERT_EQ(r.samples.size(), 3);
    EXPECT_EQ(r.samples[0].reference, (QStringList{QStringLiteral("2"), QStringLiteral("pear")}));
    EXPECT_EQ(r.samples[0].other, (QStringList{QStringLiteral("2"), QStringLiteral("PEAR")}));
    EXPECT_TRUE(r.samples[1].reference.isEmpty());
    EXPECT_EQ(r.samples[1].other, (QStringList{QStringLiteral("4"), QStringLiteral("fig")}));
    EXPECT_EQ(r.samples[2].reference, (QStringList{QStringLiteral("3"), QStringLiteral("plum")}));
    EXPECT_TRUE(r.samples[2].other.isEmpty());
    const QString text = DescribeComparison(r);
    EXPECT_TRUE(text.contains(QStringLiteral("1 record(s) changed (by id)"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("1 record(s) only here")));
    EXPECT_TRUE(text.contains(QStringLiteral("1 record(s) only in the reference")));
    // In the text the reference stands left of the bar and the other result right of it; a dash
    // takes the place of a side without a record.
    EXPECT_TRUE(text.contains(QStringLiteral("  2, pear | 2, PEAR")));
    EXPECT_TRUE(text.contains(QStringLiteral("  - | 4, fig")));
}

// Without a key a repeated record must be matched as often as it occurs. Here a holds (1, x) twice
// and b holds (2, y) twice, so one copy is left over on both sides after matching. A difference
// can't count as changed, since nothing ties two unequal records together.
TEST(CompareRecordsTest, WithoutAKeyRecordsCompareAsMultisets) {
    auto a = idNames({{1, QStringLiteral("x")}, {1, QStringLiteral("x")}, {2, QStringLiteral("y")}},
                     false);
    auto b = idNames({{1, QStringLiteral("x")}, {2, QStringLiteral("y")}, {2, QStringLiteral("y")}},
                     false);
    EXPECT_TRUE(SharedKey({a.get(), b.get()}).isEmpty());
    const CompareResult r = CompareRecords(*a, *b);
    EXPECT_TRUE(r.keyColumns.isEmpty());
    EXPECT_EQ(r.changed, 0);
    EXPECT_EQ(r.onlyHere, 1);         // the second (2, y)
    EXPECT_EQ(r.onlyInReference, 1);  // the second (1, x)
    // Both sides hold three records, so equal counts alone must not make the results identical.
    EXPECT_EQ(r.count, r.referenceCount);
    EXPECT_FALSE(r.identical());
}

// The key mark in one result is not enough: b has the same id column without it, and the shared
// key is empty. The same result given twice shares its own key, and an empty list gives an empty
// key instead of failing.
TEST(CompareRecordsTest, KeysMustBeSharedByEveryResult) {
    auto a = idNames({{1, QStringLiteral("x")}});
    auto b = idNames({{1, QStringLiteral("x")}}, false);
    EXPECT_TRUE(SharedKey({a.get(), b.get()}).isEmpty());
    EXPECT_EQ(SharedKey({a.get(), a.get()}), QStringList{QStringLiteral("id")});
    EXPECT_TRUE(SharedKey({}).isEmpty());
}

TEST(CompareRecordsTest, ColumnsMissingExtraAndOfAnotherKind) {
    db::ResultShape shape;
    // ID differs from the reference's id only in case and so is the common column. The reference
    // has neither label nor added, and its name column has no partner here.
    for (const char* n : {"ID", "label", "added"}) {
        db::FieldInfo f;
        f.name = QLatin1String(n);
        shape.fields.append(f);
    }
    auto b = std::make_shared<RecordData>(shape);
    b->store.appendInt64(0, 1);
    b->store.appendInt64(1, 5);  // a number where the reference has none
    b->store.appendInt64(2, 7);
    b->store.finishRow();
    auto a = idNames({{1, QStringLiteral("apple")}});
    const CompareResult r = CompareRecords(*a, *b);
    // Missing columns are those of the reference that the other result lacks; extra ones are the
    // reverse, listed in the order of the other result.
    EXPECT_EQ(r.missingColumns, QStringList{QStringLiteral("name")});
    EXPECT_EQ(r.extraColumns, (QStringList{QStringLiteral("label"), QStringLiteral("added")}));
    // Kinds are compared for common columns only. The number in label is no mismatch with the
    // texts in name, because the two columns are never paired.
    EXPECT_TRUE(r.kindMismatches.isEmpty());
    // The common column (names match whatever the case) has equal records.
    EXPECT_EQ(r.sampleColumns, QStringList{QStringLiteral("id")});
    EXPECT_EQ(r.onlyHere, 0);
    // No record differs in the common column, yet the missing and extra columns alone keep the
    // results from being identical.
    EXPECT_FALSE(r.identical());

    auto texts = oneColumn([](ColumnStore& s) {
        s.appendText(0, "1", 1);
        s.finishRow();
    });
    auto numbers = oneColumn([](ColumnStore& s) {
        s.appendInt64(0, 1);
        s.finishRow();
    });
    const CompareResult k = CompareRecords(*numbers, *texts);
    // The message names the kind found in the compared result first and the kind of the reference
    // second; numbers is the reference here.
    EXPECT_EQ(k.kindMismatches, QStringList{QStringLiteral("v (text, not number)")});
    EXPECT_EQ(k.onlyHere, 1);  // "1" is not 1
}

// Each case makes two results of one column and one record and compares them without a key. Equal
// values leave nothing over on either side; unequal ones leave a record on at least one side.
TEST(CompareRecordsTest, ValuesCompareByValueAndInstant) {
    struct Case {
        const char* name;
        std::function<void(ColumnStore&)> a, b;
        bool equal;
    };
    // The last argument of the decimal, text and bytes calls is the length of the literal:
    // "-12.00" has 6 characters. Dates are days and moments are milliseconds, so day 10 begins at
    // 10 * 86400000 and one millisecond more is another instant. The large integers are 2^53 + 1
    // and 2^53; a double can't hold the first, so comparing them as doubles would wrongly make
    // them equal.
    const std::vector<Case> cases = {
        {"integer and integral double", [](ColumnStore& s) { s.appendInt64(0, 3); },
         [](ColumnStore& s) { s.appendDouble(0, 3.0); }, true},
        {"integer and decimal", [](ColumnStore& s) { s.appendInt64(0, -12); },
         [](ColumnStore& s) { s.appendDecimal(0, "-12.00", 6); }, true},
        {"decimal and double", [](ColumnStore& s) { s.appendDecimal(0, "2.50", 4); },
         [](ColumnStore& s) { s.appendDouble(0, 2.5); }, true},
        {"different doubles", [](ColumnStore& s) { s.appendDouble(0, 0.1); },
         [](ColumnStore& s) { s.appendDouble(0, 0.10000001); }, false},
        {"bool and integer", [](ColumnStore& s) { s.appendBool(0, true); },
         [](ColumnStore& s) { s.appendInt64(0, 1); }, true},
        {"date and midnight", [](ColumnStore& s) { s.appendDate(0, 10); },
         [](ColumnStore& s) { s.appendDateTime(0, 10 * 86400000LL); }, true},
        {"date and a later moment", [](ColumnStore& s) { s.appendDate(0, 10); },
         [](ColumnStore& s) { s.appendDateTime(0, 10 * 86400000LL + 1); }, false},
        {"texts differing in case", [](ColumnStore& s) { s.appendText(0, "a", 1); },
         [](ColumnStore& s) { s.appendText(0, "A", 1); }, false},
        {"text and bytes", [](ColumnStore& s) { s.appendText(0, "a", 1); },
         [](ColumnStore& s) { s.appendBytes(0, "a", 1); }, false},
        {"nulls", [](ColumnStore& s) { s.appendNull(0); }, [](ColumnStore& s) { s.appendNull(0); },
         true},
        {"null and empty text", [](ColumnStore& s) { s.appendNull(0); },
         [](ColumnStore& s) { s.appendText(0, "", 0); }, false},
        {"large integers", [](ColumnStore& s) { s.appendInt64(0, 9007199254740993LL); },
         [](ColumnStore& s) { s.appendInt64(0, 9007199254740992LL); }, false},
    };
    for (const Case& c : cases) {
        // The cases append only their value, so the row is closed here. Capturing c by reference
        // is enough because oneColumn runs the callback before it returns.
        auto a = oneColumn([&c](ColumnStore& s) {
            c.a(s);
            s.finishRow();
        });
        auto b = oneColumn([&c](ColumnStore& s) {
            c.b(s);
            s.finishRow();
        });
        const CompareResult r = CompareRecords(*a, *b);
        EXPECT_EQ(r.onlyHere == 0 && r.onlyInReference == 0, c.equal) << c.name;
    }
}

TEST(CompareRecordsTest, DeletedRecordsAreLeftOutAndWrittenValuesCount) {
    auto a = idNames({{1, QStringLiteral("apple")}, {2, QStringLiteral("pear")}});
    auto b = idNames(
        {{1, QStringLiteral("apple")}, {2, QStringLiteral("PEAR")}, {3, QStringLiteral("gone")}});
    // One flag for each row: the third, id 3, is marked deleted and must not be reported as only
    // here.
    b->deleted = {false, false, true};
    // Row 1, column 1 is the name of id 2. The store still holds PEAR; the written value pear
    // takes its place in the comparison, so the record equals the reference.
    b->written[1][1] = QStringLiteral("pear");
    const CompareResult r = CompareRecords(*a, *b, {QStringLiteral("id")});
    EXPECT_TRUE(r.identical()) << DescribeComparison(r).toStdString();
}

TEST(CompareRecordsTest, FewSamplesOfManyDifferences) {
    QList<std::pair<qint64, QString>> ra, rb;
    // The ids agree and the names differ (n0 and m0, n1 and m1), so by key all 100 records are
    // changed and none is only on one side.
    for (int i = 0; i < 100; ++i) {
        ra.append({i, QStringLiteral("n%1").arg(i)});
        rb.append({i, QStringLiteral("m%1").arg(i)});
    }
    // The last argument limits the samples kept, not the differences counted: changed is still
    // 100.
    const CompareResult r = CompareRecords(*idNames(ra), *idNames(rb), {QStringLiteral("id")}, 3);
    EXPECT_EQ(r.changed, 100);
    ASSERT_EQ(r.samples.size(), 3);
    // The first ones, in the reference's order.
    EXPECT_EQ(r.samples[0].reference.first(), QStringLiteral("0"));
    EXPECT_EQ(r.samples[2].reference.first(), QStringLiteral("2"));
}

// Copies of Chinook: identical; then a changed, a deleted record and an
// added column in one copy.
TEST(CompareRecordsTest, ChinookCopies) {
    const auto open = [](const QString& file) {
        auto cn = std::make_unique<db::Connection>();
        cn->setConnectionString(sqliteString(file, SqliteOpen::Existing));
        cn->open();
        return cn;
    };
    const QString original = copyTestData(QStringLiteral("chinook/Chinook_Sqlite.sqlite"));
    const QString copy = testFolder() + QStringLiteral("/copy.sqlite");
    // The copy is made before either file is opened, so both connections start from the same
    // contents.
    ASSERT_TRUE(QFile::copy(original, copy));
    auto a = open(original);
    auto b = open(copy);
    const QString sql = QStringLiteral("SELECT * FROM Track");
    auto ra = a->execute(sql);
    auto rb = b->execute(sql);
    const QStringList key = SharedKey({ra->recordData().get(), rb->recordData().get()});
    // The key name comes out in lower case, while the statements below write TrackId.
    EXPECT_EQ(key, QStringList{QStringLiteral("trackid")});
    CompareResult r = CompareRecords(*ra->recordData(), *rb->recordData(), key);
    EXPECT_TRUE(r.identical()) << DescribeComparison(r).toStdString();
    EXPECT_EQ(r.count, 3503);

    b->execute(QStringLiteral("UPDATE Track SET Name = 'Changed' WHERE TrackId = 5"));
    // Playlist and invoice lines refer to tracks, so those for track 7 go first; otherwise an
    // enforced foreign key would refuse the delete of the track.
    b->execute(QStringLiteral("DELETE FROM PlaylistTrack WHERE TrackId = 7"));
    b->execute(QStringLiteral("DELETE FROM InvoiceLine WHERE TrackId = 7"));
    b->execute(QStringLiteral("DELETE FROM Track WHERE TrackId = 7"));
    b->execute(QStringLiteral("ALTER TABLE Track ADD COLUMN Rating INTEGER"));
    // The query runs again on the copy only. The result ra from before the changes stays as the
    // reference, and its key is used again.
    rb = b->execute(sql);
    r = CompareRecords(*ra->recordData(), *rb->recordData(), key);
    EXPECT_EQ(r.extraColumns, QStringList{QStringLiteral("Rating")});
    // Rating was added to all records of the copy, but only track 5 counts as changed, since a
    // column the reference lacks takes no part in comparing records.
    EXPECT_EQ(r.changed, 1);
    EXPECT_EQ(r.onlyInReference, 1);
    EXPECT_EQ(r.onlyHere, 0);
    EXPECT_EQ(r.count, 3502);
    const QString text = DescribeComparison(r);
    EXPECT_TRUE(text.contains(QStringLiteral("3502 record(s), the reference has 3503")));
    EXPECT_TRUE(text.contains(QStringLiteral("columns extra: Rating")));
    EXPECT_TRUE(text.contains(QStringLiteral("| 5, Changed,"))) << text.toStdString();

    // Without the key, the changed record is one only here and one only there.
    const CompareResult m = CompareRecords(*ra->recordData(), *rb->recordData());
    EXPECT_EQ(m.onlyHere, 1);
    // The two are track 5 with its old name and the deleted track 7.
    EXPECT_EQ(m.onlyInReference, 2);
}

}  // namespace
