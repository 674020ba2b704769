// Every connection's records in one set: the connection column, the order and
// the written-back values of each window, the connections whose columns
// differ named and left out, and the merged records compared and converted
// as any records are. SQLite files stand for the connections.
#include "query/MergedRecords.h"

#include "SqliteFiles.h"
#include "TestSupport.h"
#include "db/Connection.h"
#include "db/RecordData.h"
#include "db/Recordset.h"
#include "query/CompareRecords.h"
#include "records/RecordsConverter.h"

#include <gtest/gtest.h>
#include <QSignalSpy>

#include <memory>
#include <vector>

namespace {

class MergedRecordsTest : public ::testing::Test {
protected:
    // A connection of its own holding table t made by create, and its records of query.
    db::Recordset* records(const QString& name, const QString& create,
                           const QString& query = QStringLiteral("SELECT * FROM t")) {
        auto cn = std::make_unique<db::Connection>();
        cn->setConnectionString(sqliteString(testFolder() + QLatin1Char('/') + name + ".db"));
        cn->open();
        for (const QString& sql : create.split(QLatin1Char(';'), Qt::SkipEmptyParts))
            cn->execute(sql);
        auto rs = cn->execute(query);
        connections.push_back(std::move(cn));
        shown.push_back(std::move(rs));
        return shown.back().get();
    }
    db::Recordset* items(const QString& name, const QString& values) {
        return records(name, QStringLiteral("CREATE TABLE t(id INTEGER, name TEXT);"
                                            "INSERT INTO t VALUES ") +
                                 values);
    }
    // Puts them together and waits for the end.
    static void await(MergedRecords& merged) {
        QSignalSpy finished(&merged, &MergedRecords::finished);
        merged.start();
        ASSERT_TRUE(waitUntil([&] { return merged.isFinished(); }, 20000));
        EXPECT_EQ(finished.count(), 1);
    }
    // The merged records as rows of texts.
    static QList<QStringList> rowsOf(const db::RecordData& data) {
        QList<QStringList> rows;
        for (qint64 r = 0; r < data.store.rowCount(); ++r) {
            QStringList row;
            for (int c = 0; c < data.store.columnCount(); ++c)
                row << (data.store.isNull(r, c) ? QStringLiteral("NULL") : data.store.text(r, c));
            rows << row;
        }
        return rows;
    }

    std::vector<std::unique_ptr<db::Connection>> connections;
    std::vector<std::unique_ptr<db::Recordset>> shown;
};

}  // namespace

TEST_F(MergedRecordsTest, EveryConnectionsRecordsUnderItsCaptionInOrder) {
    db::Recordset* eu = items(QStringLiteral("eu"), QStringLiteral("(1, 'apple'), (2, NULL)"));
    db::Recordset* us = items(QStringLiteral("us"), QStringLiteral("(3, 'pear')"));
    MergedRecords merged({MergeSource::of(QStringLiteral("Sales EU"), eu),
                          MergeSource::of(QStringLiteral("Sales US"), us)});
    ASSERT_FALSE(merged.empty());
    EXPECT_TRUE(merged.leftOut().isEmpty());
    EXPECT_EQ(merged.included(), (QStringList{"Sales EU", "Sales US"}));
    EXPECT_EQ(merged.total(), 3);
    await(merged);
    const db::RecordData& data = *merged.records();
    ASSERT_EQ(data.shape.fields.size(), 3);
    EXPECT_EQ(data.shape.fields[0].name, QStringLiteral("Connection"));
    EXPECT_EQ(data.shape.fields[1].name, QStringLiteral("id"));
    EXPECT_EQ(data.shape.fields[2].name, QStringLiteral("name"));
    EXPECT_EQ(data.fetched.load(), 3);
    EXPECT_EQ(rowsOf(data), (QList<QStringList>{{"Sales EU", "1", "apple"},
                                                {"Sales EU", "2", "NULL"},
                                                {"Sales US", "3", "pear"}}));
    // Values keep their kind: numbers stay numbers.
    EXPECT_EQ(data.store.cellKind(2, 1), db::ColumnStore::Kind::Int64);
}

// Each window's records as it shows them: its sort, its filter, the values
// written back since the fetch.
TEST_F(MergedRecordsTest, TheWindowsOrderFilterAndWrittenValuesCount) {
    db::Recordset* a = items(QStringLiteral("a"), QStringLiteral("(1, 'b'), (2, 'a'), (3, 'c')"));
    a->setSort(QStringLiteral("name DESC"));
    auto keep = std::make_shared<std::vector<bool>>(std::vector<bool>{true, true, false});
    a->setRowFilter(keep);
    a->recordData()->written[1][1] = QStringLiteral("written");
    MergedRecords merged({MergeSource::of(QStringLiteral("A"), a)});
    await(merged);
    EXPECT_EQ(rowsOf(*merged.records()),
              (QList<QStringList>{{"A", "1", "b"}, {"A", "2", "written"}}));
}

// Columns are compared by place, name and kind of value; a connection that
// differs is named with how, and left out; one showing no records is left
// out without a word.
TEST_F(MergedRecordsTest, AConnectionWhoseColumnsDifferIsNamedAndLeftOut) {
    const QString base = QStringLiteral(
        "CREATE TABLE t(id INTEGER, amount INTEGER);"
        "INSERT INTO t VALUES (1, 10)");
    struct Case {
        const char* caption;
        const char* create;
        const char* why;
    };
    const Case cases[] = {
        {"Kind", "CREATE TABLE t(id INTEGER, amount TEXT); INSERT INTO t VALUES (2, 'x')",
         "Kind: column 2 is \"amount\" (text), not \"amount\" (integer)"},
        {"Name", "CREATE TABLE t(id INTEGER, total INTEGER); INSERT INTO t VALUES (3, 30)",
         "Name: column 2 is \"total\" (integer), not \"amount\" (integer)"},
        {"More",
         "CREATE TABLE t(id INTEGER, amount INTEGER, note TEXT); INSERT INTO t VALUES (4, 4, 'n')",
         "More: column 3 is \"note\" (text), which the others do not have"},
        {"Fewer", "CREATE TABLE t(id INTEGER); INSERT INTO t VALUES (5)",
         "Fewer: has 1 columns, not 2: no \"amount\" (integer)"},
    };
    QList<MergeSource> sources{
        MergeSource::of(QStringLiteral("First"), records(QStringLiteral("first"), base))};
    QStringList expected;
    for (const Case& c : cases) {
        sources << MergeSource::of(
            QString::fromLatin1(c.caption),
            records(QString::fromLatin1(c.caption).toLower(), QString::fromLatin1(c.create)));
        expected << QString::fromLatin1(c.why);
    }
    // Same columns in another letter case, and of one kind in another width.
    sources << MergeSource::of(
        QStringLiteral("Same"),
        records(QStringLiteral("same"),
                QStringLiteral("CREATE TABLE t(ID SMALLINT, Amount BIGINT); INSERT INTO t "
                               "VALUES (6, 60)")));
    sources << MergeSource::of(QStringLiteral("Closed"), nullptr);
    MergedRecords merged(sources);
    EXPECT_EQ(merged.leftOut(), expected);
    EXPECT_EQ(merged.included(), (QStringList{"First", "Same"}));
    await(merged);
    EXPECT_EQ(rowsOf(*merged.records()),
              (QList<QStringList>{{"First", "1", "10"}, {"Same", "6", "60"}}));
}

TEST_F(MergedRecordsTest, NoRecordsAnywhereIsEmpty) {
    MergedRecords merged({MergeSource::of(QStringLiteral("Closed"), nullptr)});
    EXPECT_TRUE(merged.empty());
    EXPECT_EQ(merged.records(), nullptr);
    QSignalSpy finished(&merged, &MergedRecords::finished);
    merged.start();
    EXPECT_TRUE(merged.isFinished());
    EXPECT_EQ(finished.count(), 1);
}

// The merged records are records like any: a read-only recordset over them
// converts to CSV and compares with another set.
TEST_F(MergedRecordsTest, ConvertedAndComparedAsAnyRecords) {
    db::Recordset* eu = items(QStringLiteral("eu"), QStringLiteral("(1, 'apple')"));
    db::Recordset* us = items(QStringLiteral("us"), QStringLiteral("(2, 'pear')"));
    MergedRecords merged(
        {MergeSource::of(QStringLiteral("EU"), eu), MergeSource::of(QStringLiteral("US"), us)});
    db::Recordset rs;
    rs.openArriving(merged.records());
    EXPECT_EQ(rs.state(), db::Recordset::adStateOpen | db::Recordset::adStateFetching);
    QSignalSpy progress(&rs, &db::Recordset::fetchProgress);
    QObject::connect(&merged, &MergedRecords::progress, &rs, &db::Recordset::reportArrival);
    await(merged);
    EXPECT_GE(progress.count(), 1);
    rs.endArrival();
    EXPECT_EQ(rs.state(), db::Recordset::adStateOpen);
    EXPECT_EQ(rs.recordCount(), 2);
    RecordsConverter converter(rs);
    EXPECT_EQ(QString::fromUtf8(converter.convert(ConvertFormat::Csv)),
              QStringLiteral("Connection,id,name\r\nEU,1,apple\r\nUS,2,pear\r\n"));

    MergedRecords again(
        {MergeSource::of(QStringLiteral("EU"), eu), MergeSource::of(QStringLiteral("US"), us)});
    await(again);
    EXPECT_TRUE(CompareRecords(*merged.records(), *again.records()).identical());
    MergedRecords one({MergeSource::of(QStringLiteral("EU"), eu)});
    await(one);
    const CompareResult differs = CompareRecords(*merged.records(), *one.records());
    EXPECT_EQ(differs.onlyInReference, 1);
}

// Read-only: the recordset over the merged records takes no edit.
TEST_F(MergedRecordsTest, TheRecordsTakeNoEdit) {
    db::Recordset* eu = items(QStringLiteral("eu"), QStringLiteral("(1, 'apple')"));
    MergedRecords merged({MergeSource::of(QStringLiteral("EU"), eu)});
    db::Recordset rs;
    rs.openArriving(merged.records());
    await(merged);
    rs.endArrival();
    rs.moveFirst();
    EXPECT_ANY_THROW(rs.fields().item(2).setValue(QStringLiteral("changed")));
    EXPECT_ANY_THROW(rs.addNew());
    EXPECT_ANY_THROW(rs.deleteCurrent());
}

// More columns than copying threads and more records than a batch: every
// record whole, in order; stopped half-way, the records published so far are
// whole too.
TEST_F(MergedRecordsTest, WideAndLongRecordsArriveWholeInOrder) {
    const QString create = QStringLiteral(
        "CREATE TABLE t(a INTEGER, b TEXT, c REAL, d INTEGER, e TEXT, f BLOB, g TEXT);"
        "WITH RECURSIVE n(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM n WHERE x < 5000) "
        "INSERT INTO t SELECT x, 'b' || x, x * 0.5, CASE WHEN x % 7 = 0 THEN NULL ELSE x END, "
        "'e', x'00ff', NULL FROM n");
    QList<MergeSource> sources;
    for (int i = 0; i < 3; ++i)
        sources << MergeSource::of(QStringLiteral("S%1").arg(i),
                                   records(QStringLiteral("wide%1").arg(i), create));
    MergedRecords merged(sources);
    await(merged);
    const db::RecordData& data = *merged.records();
    ASSERT_EQ(data.store.rowCount(), 15000);
    ASSERT_EQ(data.store.columnCount(), 8);
    for (qint64 r : {qint64(0), qint64(4999), qint64(5000), qint64(13999), qint64(14999)}) {
        const qint64 x = r % 5000 + 1;
        EXPECT_EQ(data.store.text(r, 0), QStringLiteral("S%1").arg(r / 5000));
        EXPECT_EQ(data.store.value(r, 1).toLongLong(), x);
        EXPECT_EQ(data.store.text(r, 2), QStringLiteral("b%1").arg(x));
        EXPECT_DOUBLE_EQ(data.store.value(r, 3).toDouble(), double(x) * 0.5);
        EXPECT_EQ(data.store.isNull(r, 4), x % 7 == 0) << r;
        EXPECT_EQ(data.store.value(r, 6).toByteArray(), QByteArray("\x00\xff", 2));
        EXPECT_TRUE(data.store.isNull(r, 7));
    }

    MergedRecords stopped(sources);
    stopped.start();
    stopped.stop();
    const qint64 published = stopped.records()->fetched.load();
    EXPECT_LE(published, 15000);
    for (qint64 r = 0; r < published; ++r)
        ASSERT_EQ(stopped.records()->store.text(r, 0), QStringLiteral("S%1").arg(r / 5000));
}
