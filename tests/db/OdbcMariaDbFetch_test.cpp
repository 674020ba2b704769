// Reading results through MariaDB's ODBC driver: wide results, long values,
// blocks of rows, every value exact. The private MariaDB server of the tests.
#include "MariaDbTestServer.h"
#include "OdbcMariaDbFixture.h"
#include "db/ColumnStore.h"
#include "db/ConnectionParams.h"
#include "db/OdbcDriver.h"
#include "db/Recordset.h"
#include "db/ResultSink.h"

#include <gtest/gtest.h>
#include <QDate>
#include <QDateTime>
#include <QRandomGenerator>

#include <sql.h>
#include <sqlext.h>

#include <memory>

namespace {

// Keeps the rows a statement returns.
class StoreSink : public db::ResultSink {
public:
    // Replaces any store of an earlier statement with a new one that has a column for each field
    // of the shape. The reference returned points into this sink, so the sink must outlive the
    // execute() call that fills it.
    db::ColumnStore& beginRows(const db::ResultShape& s) override {
        shape = s;
        store = std::make_unique<db::ColumnStore>(int(s.fields.size()));
        return *store;
    }
    bool rowFetched() override { return true; }
    bool cancelRequested() const override { return false; }

    db::ResultShape shape;
    // Null until beginRows() has run, which is why the tests assert it before they take a
    // reference to the store.
    std::unique_ptr<db::ColumnStore> store;
};

// Gives each test a database of its own: SetUp() creates it, sql() fills it as administrator, and
// open() reads it back through the ODBC driver under test.
class OdbcMariaDbFetch : public ::testing::Test {
protected:
    void SetUp() override {
        // The skip returns from SetUp() before the server is touched, and gtest then leaves the
        // test body out.
        if (!db::OdbcSession::installedDrivers().contains(QLatin1String("MariaDB Unicode")))
            GTEST_SKIP() << "the MariaDB ODBC driver is not installed";
        DORVEX_SHARED_MARIADB(server);
        mServer = server;
        // Static because gtest builds a new fixture object for each test; the names run fetch_1,
        // fetch_2 and so on. A new process starts again at fetch_1, so the DROP clears a database
        // of that name before the CREATE.
        static int count = 0;
        mDatabase = QStringLiteral("fetch_%1").arg(++count);
        sql(QStringLiteral("DROP DATABASE IF EXISTS `%1`; CREATE DATABASE `%1` CHARACTER SET "
                           "utf8mb4")
                .arg(mDatabase),
            false);
    }

    // Runs SQL as the server's administrator, in the test's database.
    void sql(const QString& text, bool inDatabase = true) {
        QString why;
        // A fatal assertion leaves only this function, which has to return void for it. The test
        // is marked as failed, but its next line still runs.
        ASSERT_TRUE(mServer->runSql(text, inDatabase ? mDatabase : QString(), &why))
            << why.toStdString();
    }

    // The extra keys are appended as they are, so they must bring their own leading semicolon, as
    // in ";CHARSET=latin1".
    std::unique_ptr<db::OdbcSession> open(const QString& extra = {}) {
        auto session = std::make_unique<db::OdbcSession>();
        session->open(
            db::ConnectionParams(OdbcMariaDbFixture::connectionString(mServer, mDatabase) + extra),
            {}, {});
        return session;
    }

    // Set in SetUp() and never deleted here.
    MariaDbServer* mServer = nullptr;
    QString mDatabase;
};

// The same value of the same type (QVariant's == converts between some).
bool same(const QVariant& got, const QVariant& want) {
    // A NULL is expected as an invalid QVariant, and two invalid ones count as equal. The type
    // check keeps the text "4" from passing for the number 4.
    return got.isValid() == want.isValid() && got.typeId() == want.typeId() && got == want;
}

// The text of a DECIMAL(12,2) value given in hundredths.
QString cents(qint64 v) {
    // The remainder is padded to two digits, so 705 gives "7.05" and not "7.5". Needs v of zero or
    // more, which the wide tables keep to.
    return QStringLiteral("%1.%2").arg(v / 100).arg(v % 100, 2, 10, QLatin1Char('0'));
}

// Column i (1..1999) of the wide tables: its type and its value in row seq
// (SQL and expected), null every 17th column; k tells the tables apart.
const char* wideType(int i) {
    // The types go round by i % 5, so column 7 is types[2], a DOUBLE. wideExpression() and
    // wideExpected() switch on the same remainder: a type changed here must be changed in both.
    static const char* const types[] = {"INT", "VARCHAR(8)", "DOUBLE", "DATE", "DECIMAL(12,2)"};
    return types[i % 5];
}

// Since 17 and 5 share no factor, the NULL columns fall on all five types: 17 is a DOUBLE, 34 a
// DECIMAL, 51 a VARCHAR, 68 a DATE and 85 an INT.
QString wideExpression(int i, int k) {
    if (i % 17 == 0)
        return QStringLiteral("NULL");
    switch (i % 5) {
        case 0:
            return QStringLiteral("seq * %1 + %2").arg(i).arg(k);
        case 1:
            // The two leading characters take four and two bytes in UTF-8. With at most four
            // digits after them, the text stays within VARCHAR(8).
            return QStringLiteral("CONCAT('😀é', seq + %1)").arg(k);
        case 2:
            // The exponent makes the literal a DOUBLE instead of a DECIMAL. Quarters are exact in
            // binary, so the result can be compared with == and no tolerance.
            return QStringLiteral("seq * 0.25e0 + %1").arg(i);
        case 3:
            return QStringLiteral("DATE '2000-01-01' + INTERVAL (seq + %1) DAY").arg(i);
        default:
            return QStringLiteral("(seq * %1 + %2) / 100").arg(i).arg(k);
    }
}

// Computes in C++ what wideExpression() makes the server compute. For i = 6, k = 7 and seq = 3 the
// remainder is 1, so the text ends in 10. Integers are expected as qlonglong, whatever the
// column's width, and decimals as text.
QVariant wideExpected(int i, int k, qint64 seq) {
    // Must come before the NULL rule: 0 is also a multiple of 17, but column 0 is the id.
    if (i == 0)
        return QVariant(qlonglong(seq));
    if (i % 17 == 0)
        return {};
    switch (i % 5) {
        case 0:
            return QVariant(qlonglong(seq * i + k));
        case 1:
            return QString(QStringLiteral("😀é") + QString::number(seq + k));
        case 2:
            return seq * 0.25 + i;
        case 3:
            return QDate(2000, 1, 1).addDays(seq + i);
        default:
            return cents(seq * i + k);
    }
}

}  // namespace

// Fills two tables from the wide helpers, joins them on id, then compares all four million values
// with wideExpected().
TEST_F(OdbcMariaDbFetch, AResultOf4000ColumnsAnd1000RowsIsReadWholeAndExact) {
    // A table holds at most some 2,800 columns: two of 2,000 joined.
    const int perTable = 2000;
    const int rows = 1000;
    for (int t = 0; t < 2; ++t) {
        const QString name = t == 0 ? QStringLiteral("wa") : QStringLiteral("wb");
        // The id stands in for column 0, so the loop starts at 1 and each table still ends up with
        // perTable columns.
        QStringList cols{QStringLiteral("id INT PRIMARY KEY")};
        QStringList values{QStringLiteral("seq")};
        for (int i = 1; i < perTable; ++i) {
            cols << QStringLiteral("%1_%2 %3").arg(name).arg(i).arg(QLatin1String(wideType(i)));
            // k is 0 for wa and 7 for wb, so the INT, VARCHAR and DECIMAL columns differ between
            // the tables and a value taken from the wrong half of the row shows up.
            values << wideExpression(i, t * 7);
        }
        // seq_1_to_1000 is a virtual table of MariaDB's Sequence engine that yields the numbers 1
        // to 1000 as seq.
        sql(QStringLiteral("CREATE TABLE %1 (%2) ENGINE=MyISAM CHARACTER SET utf8mb4;\n"
                           "INSERT INTO %1 SELECT %3 FROM seq_1_to_%4;")
                .arg(name, cols.join(QLatin1Char(',')), values.join(QLatin1Char(',')))
                .arg(rows));
    }
    auto session = open();
    StoreSink sink;
    session->execute(QStringLiteral("SELECT * FROM wa JOIN wb ON wa.id = wb.id ORDER BY wa.id"),
                     sink);
    ASSERT_TRUE(sink.store);
    const db::ColumnStore& store = *sink.store;
    // Fatal, because the loops below index the store by these counts.
    ASSERT_EQ(store.columnCount(), 2 * perTable);
    ASSERT_EQ(store.rowCount(), rows);

    const db::OdbcReadPlan& plan = session->lastReadPlan();
    ASSERT_EQ(int(plan.columns.size()), 2 * perTable);
    for (const db::OdbcColumnRead& c : plan.columns)
        ASSERT_TRUE(c.bound) << "every column is read from a bound buffer";

    int wrong = 0;
    for (qint64 r = 0; r < rows; ++r) {
        for (int col = 0; col < 2 * perTable; ++col) {
            // The quotient picks the table and the remainder its column; rows are sorted by id, so
            // row r holds seq r + 1. Column 2003 in row 0 gives i = 3, k = 7 and seq = 1, which is
            // 2000-01-05.
            const QVariant want = wideExpected(col % perTable, (col / perTable) * 7, r + 1);
            const QVariant got = store.value(r, col);
            if (!same(got, want)) {
                // Counts each mismatch but prints only the first five, or one general error could
                // print millions of lines.
                if (++wrong <= 5)
                    ADD_FAILURE() << "row " << r << " column " << col << ": "
                                  << got.toString().toStdString() << " instead of "
                                  << want.toString().toStdString();
            }
        }
    }
    EXPECT_EQ(wrong, 0);
}

TEST_F(OdbcMariaDbFetch, AHundredMegabyteTextIsReadExact) {
    // The server's packets must hold the value (for connections made after).
    sql(QStringLiteral("SET GLOBAL max_allowed_packet = 268435456"), false);
    const QByteArray unit = QStringLiteral("Größe 😀 ").toUtf8();
    // The unit is 13 bytes in UTF-8. The division rounds down, so one more repeat is needed to
    // pass 100 MB: 8,065,970 repeats and "end" make 104,857,613 bytes.
    const int repeats = int(100 * 1024 * 1024 / unit.size()) + 1;
    // The repeated text must stay the same as unit above, from which the expected bytes are built.
    // REPEAT gives NULL if its result would exceed max_allowed_packet, so the limit is raised
    // first.
    sql(QStringLiteral("CREATE TABLE big (id INT PRIMARY KEY, t LONGTEXT) ENGINE=MyISAM "
                       "CHARACTER SET utf8mb4;\n"
                       "INSERT INTO big VALUES (1, CONCAT(REPEAT('Größe 😀 ', %1), 'end')), "
                       "(2, NULL), (3, '');")
            .arg(repeats));
    QByteArray want = unit.repeated(repeats) + "end";
    ASSERT_GE(want.size(), 100 * 1024 * 1024);

    auto session = open();
    {
        StoreSink sink;
        session->execute(QStringLiteral("SELECT id, t FROM big ORDER BY id"), sink);
        ASSERT_TRUE(sink.store);
        const db::ColumnStore& store = *sink.store;
        ASSERT_EQ(store.rowCount(), 3);
        // A view into the store's own bytes, valid only while the store lives.
        const QByteArrayView got = store.bytesAt(0, 1);
        EXPECT_EQ(got.size(), want.size());
        EXPECT_TRUE(got == QByteArrayView(want)) << "the text differs";
        // NULL and the empty text must stay apart: row 1 is null, row 2 is present with no bytes.
        EXPECT_TRUE(store.isNull(1, 1));
        EXPECT_FALSE(store.isNull(2, 1));
        EXPECT_EQ(store.bytesAt(2, 1).size(), 0);
    }
}

TEST_F(OdbcMariaDbFetch, LongTextsReadAsWideTextAreExact) {
    // A latin1 connection: texts come as UTF-16 from the driver.
    sql(QStringLiteral("SET GLOBAL max_allowed_packet = 268435456"), false);
    // Gives 2,995,931 repeats of six characters, about 24 MB in UTF-8 and 36 MB in UTF-16.
    const int repeats = 20 * 1024 * 1024 / 7;
    sql(QStringLiteral("CREATE TABLE lt (id INT PRIMARY KEY, t LONGTEXT) ENGINE=MyISAM "
                       "CHARACTER SET utf8mb4;\n"
                       "INSERT INTO lt VALUES (1, REPEAT('Größe ', %1)), (2, REPEAT('ä', 300)), "
                       "(3, 'short'), (4, NULL), (5, REPEAT('x', 255)), (6, REPEAT('y', 256));")
            .arg(repeats));
    auto session = open(QStringLiteral(";CHARSET=latin1"));
    StoreSink sink;
    session->execute(QStringLiteral("SELECT id, t FROM lt ORDER BY id"), sink);
    ASSERT_TRUE(sink.store);
    const db::ColumnStore& store = *sink.store;
    ASSERT_EQ(store.rowCount(), 6);
    ASSERT_EQ(session->lastReadPlan().columns.size(), 2u);
    // Proves that the texts really came as UTF-16; otherwise the comparisons below could pass on
    // another way of reading.
    EXPECT_EQ(session->lastReadPlan().columns[1].cType, SQL_C_WCHAR);
    EXPECT_EQ(store.value(0, 1).toString(), QStringLiteral("Größe ").repeated(repeats));
    EXPECT_EQ(store.value(1, 1).toString(), QStringLiteral("ä").repeated(300));
    EXPECT_EQ(store.value(2, 1).toString(), QStringLiteral("short"));
    EXPECT_TRUE(store.isNull(3, 1));
    EXPECT_EQ(store.value(4, 1).toString(), QStringLiteral("x").repeated(255));
    EXPECT_EQ(store.value(5, 1).toString(), QStringLiteral("y").repeated(256));
}

TEST_F(OdbcMariaDbFetch, FixedSizeColumnsComeInBlocksAndStayExact) {
    auto session = open();
    StoreSink sink;
    const int rows = 5003;  // not a whole number of blocks
    // Each column is computed from seq, so the row number alone gives the expected values. The
    // last column is NULL in each third row, which mixes nulls and values within a block.
    session->execute(QStringLiteral("SELECT CAST(seq AS SIGNED) AS i, seq * 0.5e0 AS d, "
                                    "DATE '2000-01-01' + INTERVAL seq DAY AS day, "
                                    "CAST(TIMESTAMP '2001-02-03 04:05:06.789' + INTERVAL seq "
                                    "SECOND AS DATETIME(3)) AS ts, "
                                    "CAST(SEC_TO_TIME(seq % 86400) AS TIME) AS tm, "
                                    "IF(seq % 3 = 0, NULL, -seq) AS n "
                                    "FROM seq_1_to_%1")
                         .arg(rows),
                     sink);
    ASSERT_TRUE(sink.store);
    const db::ColumnStore& store = *sink.store;
    ASSERT_EQ(store.rowCount(), rows);
    // Without this the test could pass while reading row by row.
    EXPECT_GT(session->lastReadPlan().blockRows, 1);
    // In UTC, so addSecs() meets no daylight saving change. Row 0 has seq 1 and expects
    // 04:05:07.789.
    const QDateTime base(QDate(2001, 2, 3), QTime(4, 5, 6, 789), Qt::UTC);
    int wrong = 0;
    for (qint64 r = 0; r < rows; ++r) {
        const qint64 seq = r + 1;
        const bool ok = same(store.value(r, 0), QVariant(qlonglong(seq))) &&
                        same(store.value(r, 1), QVariant(seq * 0.5)) &&
                        same(store.value(r, 2), QVariant(QDate(2000, 1, 1).addDays(seq))) &&
                        same(store.value(r, 3), QVariant(base.addSecs(seq))) &&
                        same(store.value(r, 4), QVariant(QTime(0, 0).addSecs(int(seq % 86400)))) &&
                        (seq % 3 == 0 ? store.isNull(r, 5)
                                      : same(store.value(r, 5), QVariant(qlonglong(-seq))));
        // The && raises the count only for a wrong row.
        if (!ok && ++wrong <= 5)
            ADD_FAILURE() << "row " << r
                          << " differs: " << store.value(r, 3).toString().toStdString();
    }
    EXPECT_EQ(wrong, 0);
}

TEST_F(OdbcMariaDbFetch, ValuesLongerThanTheirBuffersAreReadWhole) {
    // The odd seven bytes keep the length from being a multiple of any larger power of two, so
    // reading in pieces of such a size ends with a partial one.
    QByteArray blob(1024 * 1024 + 7, Qt::Uninitialized);
    // The fixed seed gives the same bytes in each run.
    QRandomGenerator rng(17);
    for (char& b : blob)
        b = char(rng.bounded(256));
    // Ensures a zero byte near the start: code that took the value for a C string would stop after
    // ten bytes.
    blob[10] = 0;
    // The texts of t lie just below, at and above 512 characters, and the last has a zero
    // character before its final z, so a cut there would lose the z. The first decimal uses all 30
    // digits, more than a double can hold.
    sql(QStringLiteral(
            "CREATE TABLE lv (id INT PRIMARY KEY, v VARCHAR(10), t TEXT, b LONGBLOB, "
            "vb VARBINARY(20), d DECIMAL(30,10), n INT) ENGINE=InnoDB "
            "CHARACTER SET utf8mb4;\n"
            "INSERT INTO lv VALUES "
            "(1, 'ab€😀', REPEAT('t', 511), X'%1', X'00FF00', -12345678901234567890.0123456789, 1),"
            "(2, '', REPEAT('u', 512), X'', X'', 0.5, NULL),"
            "(3, NULL, REPEAT('ö', 513), NULL, NULL, NULL, 3),"
            "(4, 'x', CONCAT(REPEAT('w', 60000), CHAR(0 USING utf8mb4), 'z'), X'00', "
            "REPEAT(X'AB', 20), 1, 4);")
            .arg(QString::fromLatin1(blob.toHex())));
    auto session = open();
    StoreSink sink;
    session->execute(QStringLiteral("SELECT id, v, t, b, vb, d, n FROM lv ORDER BY id"), sink);
    ASSERT_TRUE(sink.store);
    const db::ColumnStore& s = *sink.store;
    ASSERT_EQ(s.rowCount(), 4);
    EXPECT_EQ(s.value(0, 1).toString(), QStringLiteral("ab€😀"));
    EXPECT_EQ(s.value(1, 1).toString(), QString(QLatin1String("")));
    EXPECT_FALSE(s.isNull(1, 1));
    EXPECT_TRUE(s.isNull(2, 1));
    EXPECT_EQ(s.value(0, 2).toString(), QString(511, QLatin1Char('t')));
    EXPECT_EQ(s.value(1, 2).toString(), QString(512, QLatin1Char('u')));
    EXPECT_EQ(s.value(2, 2).toString(), QString(513, QChar(0xF6)));
    EXPECT_EQ(s.value(3, 2).toString(),
              QString(60000, QLatin1Char('w')) + QChar(0) + QLatin1Char('z'));
    EXPECT_EQ(s.value(0, 3).toByteArray(), blob);
    EXPECT_EQ(s.value(1, 3).toByteArray(), QByteArray());
    EXPECT_FALSE(s.isNull(1, 3));
    EXPECT_TRUE(s.isNull(2, 3));
    EXPECT_EQ(s.value(3, 3).toByteArray(), QByteArray(1, '\0'));
    EXPECT_EQ(s.value(0, 4).toByteArray(), QByteArray::fromHex("00FF00"));
    EXPECT_EQ(s.value(3, 4).toByteArray(), QByteArray(20, char(0xAB)));
    EXPECT_EQ(s.value(0, 5).toString(), QStringLiteral("-12345678901234567890.0123456789"));
    // The text carries the column's full scale of ten decimals, not the 0.5 that was inserted.
    EXPECT_EQ(s.value(1, 5).toString(), QStringLiteral("0.5000000000"));
    EXPECT_TRUE(s.isNull(2, 5));
    EXPECT_TRUE(same(s.value(3, 6), QVariant(qlonglong(4))));
    EXPECT_TRUE(s.isNull(1, 6));
    // Texts and binary values are bound (a prefix for the long ones), one row
    // a fetch: the driver's SQLSetPos cannot be trusted inside a block.
    const db::OdbcReadPlan& plan = session->lastReadPlan();
    EXPECT_EQ(plan.blockRows, 1);
    for (const db::OdbcColumnRead& c : plan.columns)
        EXPECT_TRUE(c.bound);
    // Index 2 is t, the TEXT column.
    EXPECT_EQ(plan.columns[2].width, db::kOdbcLongPrefixBytes);
}
