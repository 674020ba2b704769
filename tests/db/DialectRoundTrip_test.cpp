// Round trips through each real engine: every value kind is written with the
// connection's dialect into an INSERT and a SELECT ... WHERE c = ..., both
// run on the engine, and the value read back must equal the original while
// the WHERE finds the row. Names of every awkward kind are created, selected
// and dropped through the dialect.
#include "OdbcMariaDbFixture.h"
#include "PostgresFixture.h"
#include "SqliteFixture.h"

#include "app/AppError.h"
#include "db/Connection.h"
#include "db/Recordset.h"
#include "db/SqlDialect.h"
#include "db/ValueKind.h"

#include <gtest/gtest.h>
#include <QDate>
#include <QDateTime>
#include <QTime>

#include <cmath>
#include <limits>
#include <memory>
#include <vector>

namespace {

using FixturePtr = std::shared_ptr<DriverFixture>;

// One value in a column of the given type. decimal: the value is the digits
// of an exact number (a QString), written with decimalLiteral. readAs: an
// expression of c the value is read back through, with the value it must
// give, where the driver cannot hand the value itself over unchanged.
struct RoundTripCase {
    // The label only names the case in failure messages. The type goes unquoted into the CREATE
    // TABLE statement, so it must be written as the engine spells it.
    const char* label;
    const char* type;
    QVariant value;
    bool decimal = false;
    const char* readAs = nullptr;
    // Used only when readAs is set; otherwise the value itself is expected back.
    QVariant readBack = {};
};

QString text(const char* utf8) {
    return QString::fromUtf8(utf8);
}

// Covers NUL, the quote and the backslash along with bytes that are not valid UTF-8. The counter
// is an int because a char could never reach 256.
QByteArray allBytes() {
    QByteArray b;
    for (int i = 0; i < 256; ++i)
        b.append(char(i));
    return b;
}

// Put together from parts because a C string would end at the NUL. The result has three
// characters.
QString withNul() {
    return QStringLiteral("a") + QChar(0) + QStringLiteral("b");
}

// The cases every engine shares, in its own type names.
struct TypeNames {
    // The names are filled in by position in casesFor, so a change of order here has to be made in
    // all three lists there.
    const char* text;
    const char* integer;
    const char* real;
    const char* boolean;
    const char* binary;
    const char* date;
    const char* time;
    const char* dateTime;
};

// The numbers sit at the edges of what a literal can carry. 0.30000000000000004, for example,
// becomes 0.3, a different double, when written with 16 digits, so all 17 are needed. The smallest
// Int64 is one whose digits without the sign exceed the largest.
std::vector<RoundTripCase> commonCases(const TypeNames& t) {
    return {
        {"Quote", t.text, text("it's")},
        {"Backslash", t.text, text("C:\\new")},
        {"TrailingBackslash", t.text, text("C:\\new\\")},
        {"BackslashQuote", t.text, text("\\'; SELECT 1; --")},
        {"DoubleQuote", t.text, text("say \"hi\"")},
        {"Controls", t.text, text("CR\rLF\nTAB\t")},
        {"Emoji", t.text, text("emoji \xf0\x9f\x98\x80 \xce\xa9 \xc3\xbc")},
        {"Empty", t.text, QString("")},
        {"Null", t.text, QVariant()},
        {"Int64Min", t.integer, QVariant(std::numeric_limits<qint64>::min())},
        {"Int64Max", t.integer, QVariant(std::numeric_limits<qint64>::max())},
        {"Zero", t.integer, QVariant(qint64(0))},
        {"Tenth", t.real, 0.1},
        {"Third", t.real, 1.0 / 3},
        {"Needs17Digits", t.real, 0.30000000000000004},
        {"Huge", t.real, 1e300},
        {"Largest", t.real, std::numeric_limits<double>::max()},
        {"SmallestNormal", t.real, std::numeric_limits<double>::min()},
        {"Tiny", t.real, -2.5e-12},
        {"True", t.boolean, true},
        {"False", t.boolean, false},
        {"EveryByte", t.binary, allBytes()},
        {"NoBytes", t.binary, QByteArray("")},
        {"Date", t.date, QDate(1850, 7, 4)},
        {"LeapDay", t.date, QDate(2024, 2, 29)},
        {"TimeWithFraction", t.time, QTime(7, 8, 9, 250)},
        {"LastMillisecond", t.time, QTime(23, 59, 59, 999)},
        {"DateTime", t.dateTime, QDateTime(QDate(1899, 12, 30), QTime(0, 0))},
        {"DateTimeWithFraction", t.dateTime,
         QDateTime(QDate(2024, 12, 31), QTime(23, 59, 58, 125))},
    };
}

// Joins the shared cases, in the engine's type names, with those only this engine can store. Any
// name other than SQLite or PostgreSQL is treated as MariaDB.
std::vector<RoundTripCase> casesFor(const QString& engine) {
    const double inf = std::numeric_limits<double>::infinity();
    std::vector<RoundTripCase> cases;
    std::vector<RoundTripCase> own;
    if (engine == QLatin1String("SQLite")) {
        cases =
            commonCases({"TEXT", "INTEGER", "REAL", "BOOLEAN", "BLOB", "DATE", "TIME", "DATETIME"});
        own = {
            {"Nul", "TEXT", withNul()},
            {"Infinity", "REAL", inf},
            {"MinusInfinity", "REAL", -inf},
            {"EarlyDate", "DATE", QDate(812, 1, 9)},
        };
    } else if (engine == QLatin1String("PostgreSQL")) {
        // The (3) keeps milliseconds, the finest step a QTime has, so nothing is rounded on the
        // way through the column.
        cases = commonCases({"TEXT", "BIGINT", "DOUBLE PRECISION", "BOOLEAN", "BYTEA", "DATE",
                             "TIME(3)", "TIMESTAMP(3)"});
        // The largest unsigned 64-bit number has 20 digits and exceeds BIGINT, hence
        // NUMERIC(20,0). ManyDigits fills all 38 digits, 20 before the point and 18 after. A
        // double would keep only about 17 of them, so these values travel as text, and the true
        // sends them through decimalLiteral.
        own = {
            {"UInt64Max", "NUMERIC(20,0)", QVariant(std::numeric_limits<quint64>::max())},
            {"ManyDigits", "NUMERIC(38,18)", text("-12345678901234567890.123456789012345678"),
             true},
            {"SmallDecimal", "NUMERIC(38,18)", text("0.000000000000000001"), true},
            {"NaN", "DOUBLE PRECISION", std::nan("")},
            {"Infinity", "DOUBLE PRECISION", inf},
            {"MinusInfinity", "DOUBLE PRECISION", -inf},
            {"EarlyDate", "DATE", QDate(812, 1, 9)},
            {"After9999", "DATE", QDate(12345, 6, 7)},
        };
    } else {
        // Without the (3), MariaDB keeps no fraction of a second in either type, and 23:59:59.999
        // could not come back.
        cases = commonCases(
            {"TEXT", "BIGINT", "DOUBLE", "BOOLEAN", "LONGBLOB", "DATE", "TIME(3)", "DATETIME(3)"});
        // The ODBC driver hands over no fractions of a TIME and texts only
        // up to a NUL: those values are read back as text.
        for (RoundTripCase& c : cases) {
            // Picks the time cases by their type name, so the DATETIME(3) cases are still read
            // directly. The text expected is the value's own plain form.
            if (QLatin1String(c.type) == QLatin1String("TIME(3)")) {
                c.readAs = "CAST(c AS CHAR)";
                c.readBack = db::SqlDialect().plainText(c.value);
            }
        }
        // The text with the NUL is compared as hex digits: 61 for a, 00 for the NUL and 62 for b.
        // The two dates are the ends of the range MariaDB documents for DATE.
        own = {
            {"Nul", "TEXT", withNul(), false, "HEX(c)", QStringLiteral("610062")},
            {"UInt64Max", "BIGINT UNSIGNED", QVariant(std::numeric_limits<quint64>::max())},
            {"ManyDigits", "DECIMAL(38,18)", text("-12345678901234567890.123456789012345678"),
             true},
            {"SmallDecimal", "DECIMAL(38,18)", text("0.000000000000000001"), true},
            {"FirstDate", "DATE", QDate(1000, 1, 1)},
            {"LastDate", "DATE", QDate(9999, 12, 31)},
        };
    }
    cases.insert(cases.end(), own.begin(), own.end());
    return cases;
}

// Values the engine has no literal for: writing them raises a clear error.
std::vector<QVariant> withoutLiteral(const QString& engine) {
    const double inf = std::numeric_limits<double>::infinity();
    // SQLite stores a NaN as NULL, so it could not come back as a number. Both infinities do work
    // there and are among its own cases.
    if (engine == QLatin1String("SQLite"))
        return {std::nan("")};
    // PostgreSQL's text types cannot hold a NUL character at all.
    if (engine == QLatin1String("PostgreSQL"))
        return {withNul()};
    // MariaDB's DOUBLE has neither NaN nor infinities.
    return {std::nan(""), inf, -inf};
}

// Equal as values: numbers by value (NaN equal to NaN), bytes by bytes, the
// rest by their fixed text form (a driver may hand an exact number or a
// date as text).
::testing::AssertionResult sameValue(const QVariant& expected, const QVariant& actual) {
    // A default dialect, not the connection's, so both sides are put into the same text form
    // whichever engine is tested.
    const db::SqlDialect form;
    const auto fail = [&] {
        return ::testing::AssertionFailure()
               << "read back " << actual.typeName() << " " << actual.toString().toStdString();
    };
    // The expected value's kind picks the comparison. Only Null and Bytes demand the same kind
    // from the value read; the others accept another type that means the same.
    switch (db::valueKind(expected)) {
        case db::ValueKind::Null:
            return db::valueKind(actual) == db::ValueKind::Null ? ::testing::AssertionSuccess()
                                                                : fail();
        case db::ValueKind::Bytes:
            return db::valueKind(actual) == db::ValueKind::Bytes &&
                           actual.toByteArray() == expected.toByteArray()
                       ? ::testing::AssertionSuccess()
                       : fail();
        // A driver may return a boolean as a number, as with MariaDB, where BOOLEAN is a TINYINT.
        // True therefore has to read as exactly 1 and false as 0.
        case db::ValueKind::Bool:
            return actual.toLongLong() == (expected.toBool() ? 1 : 0)
                       ? ::testing::AssertionSuccess()
                       : fail();
        case db::ValueKind::Double: {
            // NaN is tested apart because it never equals itself. All other doubles must match
            // exactly, with no tolerance, so one lost digit in a literal shows.
            const double e = expected.toDouble(), a = actual.toDouble();
            return (std::isnan(e) && std::isnan(a)) || e == a ? ::testing::AssertionSuccess()
                                                              : fail();
        }
        default:
            return form.plainText(actual) == form.plainText(expected)
                       ? ::testing::AssertionSuccess()
                       : fail();
    }
}

class DialectRoundTrip : public ::testing::TestWithParam<FixturePtr> {
protected:
    void SetUp() override {
        // An empty reason means the engine can be used. A skip in SetUp also keeps the test body
        // from running, where cn would still be null.
        const QString why = GetParam()->unavailableReason();
        if (!why.isEmpty())
            GTEST_SKIP() << why.toStdString();
        cn = std::make_unique<db::Connection>();
        // Each test asks for a fresh database, so tables left by a test that stopped early do not
        // get in the way of the next.
        cn->setConnectionString(GetParam()->freshDatabase());
        cn->open();
    }

    // Turns the fixture's name into the engine name that casesFor and withoutLiteral compare with;
    // the other fixtures' names pass unchanged.
    QString engine() const {
        return GetParam()->name().replace(QLatin1String("OdbcMariaDb"), QLatin1String("MariaDB"));
    }
    // The reference belongs to the connection and is good only as long as cn is. The tests use it
    // after the open in SetUp.
    const db::SqlDialect& dialect() const { return cn->dialect(); }

    std::unique_ptr<db::Recordset> query(const QString& sql) {
        auto rs = std::make_unique<db::Recordset>();
        rs->setSource(sql);
        rs->setActiveConnection(cn.get());
        rs->open(db::Recordset::adCmdText);
        return rs;
    }

    // Writes the case's value into a table of its own and reads it back.
    void roundTrip(const RoundTripCase& c, int number) {
        // The name contains a space, as in rt 1, so it works only when quoted. The number gives
        // each case its own table, even when an earlier case failed before its DROP.
        const QString table = dialect().quoteIdentifier(QStringLiteral("rt %1").arg(number));
        const QString literal =
            c.decimal ? dialect().decimalLiteral(c.value.toString()) : dialect().literal(c.value);
        cn->execute(QStringLiteral("CREATE TABLE %1 (id INTEGER, c %2)").arg(table, c.type));
        // Both texts are passed in one arg() call, which replaces them in a single pass. With
        // chained calls, a %2 inside the first text would be replaced by the second.
        cn->execute(QStringLiteral("INSERT INTO %1 VALUES(1, %2)").arg(table, literal));
        // A row the condition must not confuse with the first. In the Null case both rows satisfy
        // c IS NULL, and only the id = 1 in the query keeps the count at one.
        cn->execute(QStringLiteral("INSERT INTO %1 VALUES(2, NULL)").arg(table));
        // In SQL a comparison with NULL is never true, so c = NULL would find no row.
        const QString condition =
            c.value.isNull() ? QStringLiteral("c IS NULL") : QStringLiteral("c = ") + literal;
        const QString read = c.readAs ? QString::fromLatin1(c.readAs) : QStringLiteral("c");
        const QVariant expected = c.readAs ? c.readBack : c.value;
        auto rs = query(QStringLiteral("SELECT id, %3 FROM %1 WHERE %2 AND id = 1")
                            .arg(table, condition, read));
        // The literal is cut to 200 characters because the one for all 256 bytes would flood the
        // message. A failure here leaves roundTrip before the DROP, but the loop over the cases
        // goes on.
        ASSERT_EQ(rs->recordCount(), 1) << literal.left(200).toStdString();
        EXPECT_TRUE(sameValue(expected, rs->fields().item(1).value()))
            << literal.left(200).toStdString();
        rs->close();
        // Reads the value again by id alone. A wrong value is thereby told apart from a condition
        // that does not match.
        auto all = query(QStringLiteral("SELECT %2 FROM %1 WHERE id = 1").arg(table, read));
        ASSERT_EQ(all->recordCount(), 1);
        EXPECT_TRUE(sameValue(expected, all->fields().item(0).value()));
        all->close();
        cn->execute(QStringLiteral("DROP TABLE %1").arg(table));
    }

    std::unique_ptr<db::Connection> cn;
};

// Gives the tests readable suffixes in place of 0, 1 and 2. GoogleTest accepts only letters,
// digits and underscores here and needs each name to be different.
std::string fixtureName(const ::testing::TestParamInfo<FixturePtr>& info) {
    return info.param->name().toStdString();
}

}  // namespace

TEST_P(DialectRoundTrip, EveryValueKindComesBackAndIsFound) {
    int number = 0;
    for (const RoundTripCase& c : casesFor(engine())) {
        SCOPED_TRACE(c.label);
        // Caught inside the loop, so an engine that rejects one value is reported under that
        // case's label and the remaining cases still run.
        try {
            roundTrip(c, ++number);
        } catch (const AppError& e) {
            ADD_FAILURE() << e.description().toStdString();
        }
    }
}

TEST_P(DialectRoundTrip, ValuesWithoutALiteralRaiseInsteadOfWritingBadSql) {
    for (const QVariant& v : withoutLiteral(engine())) {
        SCOPED_TRACE(v.toString().toStdString());
        // The literal is never sent to the engine: the dialect itself has to refuse the value
        // while writing it.
        EXPECT_THROW(dialect().literal(v), AppError);
    }
}

TEST_P(DialectRoundTrip, TheConnectionReportsItsEngine) {
    const db::Engine expected = engine() == QLatin1String("SQLite")       ? db::Engine::SQLite
                                : engine() == QLatin1String("PostgreSQL") ? db::Engine::PostgreSQL
                                                                          : db::Engine::MariaDB;
    EXPECT_EQ(dialect().engine(), expected);
    // MariaDB's default sql_mode lets backslashes escape.
    EXPECT_EQ(dialect().backslashEscapes(), expected == db::Engine::MariaDB);
}

TEST_P(DialectRoundTrip, AwkwardNamesAreCreatedSelectedAndDropped) {
    // The list includes the closing quote character of each quoting style: the double quote, the
    // backtick and the right bracket. The word ending in e is split into two strings because the
    // hex escape before it would otherwise take the e as another digit.
    const char* const names[] = {
        "Order Details",
        "it's",
        "say \"hi\"",
        "back`tick",
        "[brackets]",
        "a]b",
        "dot.ted",
        "MixedCase",
        "lower",
        "UPPER",
        "\xc3\x9cml\xc3\xa4ut Stra\xc3\x9f"
        "e",
        "\xe6\x97\xa5\xe6\x9c\xac",
        "semi;colon",
        "2004Sales",
    };
    for (const char* utf8 : names) {
        const QString name = text(utf8);
        SCOPED_TRACE(utf8);
        try {
            const QString table = dialect().quoteIdentifier(name);
            // The column's name is awkward too, yet differs from the table's, so the two cannot be
            // mistaken for each other.
            const QString column = dialect().quoteIdentifier(name + QStringLiteral(" col"));
            cn->execute(QStringLiteral("CREATE TABLE %1 (%2 INTEGER)").arg(table, column));
            cn->execute(QStringLiteral("INSERT INTO %1 (%2) VALUES (7)").arg(table, column));
            auto rs = query(QStringLiteral("SELECT %2 FROM %1 WHERE %2 = 7").arg(table, column));
            ASSERT_EQ(rs->recordCount(), 1);
            // The name must come back letter for letter. Unquoted, PostgreSQL would fold MixedCase
            // and UPPER to lower case and this would fail.
            EXPECT_EQ(rs->fields().item(0).name(), name + QStringLiteral(" col"));
            EXPECT_EQ(rs->fields().item(0).value().toLongLong(), 7);
            rs->close();
            cn->execute(QStringLiteral("DROP TABLE %1").arg(table));
        } catch (const AppError& e) {
            ADD_FAILURE() << e.description().toStdString();
        }
    }
}

TEST_P(DialectRoundTrip, SchemaQualifiedNamesQuoteEachPart) {
    // SQLite's schemas are attached databases, MariaDB's the databases.
    QString schema = text("sales.q\"x`y]");
    // Only PostgreSQL gets the awkward schema name, which has to be created first. The other two
    // use a schema that already exists.
    if (dialect().engine() == db::Engine::SQLite)
        schema = QStringLiteral("main");
    else if (dialect().engine() == db::Engine::MariaDB)
        schema = cn->defaultDatabase();
    else
        cn->execute(QStringLiteral("CREATE SCHEMA ") + dialect().quoteIdentifier(schema));
    // The parts are passed separately because both may contain dots. In order.s the dot belongs to
    // the name, and quoting an already joined string could not tell it from the separator.
    const QString table = dialect().quoteQualifiedName({schema, text("order.s")});
    cn->execute(QStringLiteral("CREATE TABLE %1 (n INTEGER)").arg(table));
    cn->execute(QStringLiteral("INSERT INTO %1 VALUES (3)").arg(table));
    auto rs = query(QStringLiteral("SELECT n FROM %1").arg(table));
    ASSERT_EQ(rs->recordCount(), 1);
    EXPECT_EQ(rs->fields().item(0).value().toLongLong(), 3);
    rs->close();
    cn->execute(QStringLiteral("DROP TABLE %1").arg(table));
}

// All three engines are listed whether or not they can be reached; SetUp skips the ones that are
// unavailable. Each fixture object is shared by all tests of its engine.
INSTANTIATE_TEST_SUITE_P(Engines, DialectRoundTrip,
                         ::testing::Values(std::make_shared<SqliteFixture>(),
                                           std::make_shared<PostgresFixture>(),
                                           std::make_shared<OdbcMariaDbFixture>()),
                         fixtureName);

// MariaDB without backslash escapes: the mode is read when the connection
// opens, and texts are then written with only the quote doubled.
TEST(MariaDbSqlMode, NoBackslashEscapesIsReadAtOpenAndHonoured) {
    // Stands outside the parameterized suite because it needs a connection string of its own, so
    // the check for an available server is repeated here.
    OdbcMariaDbFixture fixture;
    const QString why = fixture.unavailableReason();
    if (!why.isEmpty())
        GTEST_SKIP() << why.toStdString();
    db::Connection cn;
    // The driver runs InitStmt while connecting, so the mode is already in force when the open
    // reads it. The braces keep the statement together as one value of the connection string.
    cn.setConnectionString(
        fixture.freshDatabase() +
        QStringLiteral(";InitStmt={SET SESSION sql_mode='NO_BACKSLASH_ESCAPES'}"));
    cn.open();
    // The keywords are the server's, read at open too (KeywordNames_test).
    ASSERT_EQ(cn.dialect(), db::SqlDialect::mariaDb(false).withKeywords(cn.dialect().keywords()));
    const db::SqlDialect& d = cn.dialect();
    cn.execute(QStringLiteral("CREATE TABLE t (id INTEGER, c TEXT)"));
    int id = 0;
    // The last value is four visible characters, a backslash and 0, then a backslash and n; if
    // escapes applied they would become a NUL and a line feed.
    for (const char* utf8 : {"C:\\new", "C:\\new\\", "\\'", "it's", "\\0\\n"}) {
        SCOPED_TRACE(utf8);
        const QString value = text(utf8);
        // The number is put in first and the literal last, so the literal is not searched for
        // place markers again.
        cn.execute(
            QStringLiteral("INSERT INTO t VALUES(%1, %2)").arg(++id).arg(d.stringLiteral(value)));
        auto rs = std::make_unique<db::Recordset>();
        rs->setSource(QStringLiteral("SELECT c FROM t WHERE c = %1 AND id = %2")
                          .arg(d.stringLiteral(value))
                          .arg(id));
        rs->setActiveConnection(&cn);
        rs->open(db::Recordset::adCmdText);
        ASSERT_EQ(rs->recordCount(), 1);
        // The query alone would not reveal doubled backslashes, since the INSERT and the WHERE
        // write the same literal. C:\new stored with two backslashes would still be found, and
        // only this comparison shows it.
        EXPECT_EQ(rs->fields().item(0).value().toString(), value);
    }
}
