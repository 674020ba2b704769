/*
 * Checks how a tag value becomes SQL text, first without naming a dialect and then per database
 * engine. Tables of cases feed parameterized tests that write the same value twice, bare and with
 * quoting asked for, and compare both texts. Further tests send values through SubstituteTags, to
 * see that field, stored and clipboard values come out as the right literals inside a whole text.
 * The locale fixture swaps the process-wide default locale and puts it back afterwards. A value
 * for which an engine has no literal is expected to surface as an AppError.
 */
#include "tags/SqlLiteral.h"
#include "FakeTagRecords.h"
#include "app/AppError.h"
#include "tags/TagStore.h"
#include "tags/TagSubstitution.h"
#include "tags/WrapTagValue.h"

#include <gtest/gtest.h>
#include <QDate>
#include <QDateTime>
#include <QLocale>
#include <QTime>

#include <limits>
#include <ostream>

namespace {

// One value with the two texts expected for it: plain when no quotes are asked for, quoted when
// they are. The label names the case in failure output.
struct LiteralCase {
    const char* label;
    QVariant value;
    const char* plain;
    const char* quoted;
};

// GoogleTest finds this operator through the namespace of the type and prints the label for a
// failing parameter; without it the raw bytes of the struct would be shown.
std::ostream& operator<<(std::ostream& os, const LiteralCase& c) {
    return os << c.label;
}

class SqlLiteralTest : public ::testing::TestWithParam<LiteralCase> {};

TEST_P(SqlLiteralTest, WritesTheValue) {
    const LiteralCase& c = GetParam();
    // Converted to std::string so that the comparison with the C string goes by content and a
    // failure prints legible text.
    EXPECT_EQ(SqlLiteral(c.value, false).toStdString(), c.plain);
    EXPECT_EQ(SqlLiteral(c.value, true).toStdString(), c.quoted);
}

INSTANTIATE_TEST_SUITE_P(
    Values, SqlLiteralTest,
    ::testing::Values(
        LiteralCase{"Invalid", QVariant(), "NULL", "NULL"},
        LiteralCase{"TypedNull", QVariant(QMetaType(QMetaType::Int)), "NULL", "NULL"},
        LiteralCase{"TypedNullText", QVariant(QMetaType(QMetaType::QString)), "NULL", "NULL"},
        LiteralCase{"True", true, "1", "'1'"}, LiteralCase{"False", false, "0", "'0'"},
        LiteralCase{"Int", 42, "42", "'42'"},
        LiteralCase{"Negative", QVariant(qint64(-7)), "-7", "'-7'"},
        LiteralCase{"BigInt", QVariant(std::numeric_limits<qint64>::min()), "-9223372036854775808",
                    "'-9223372036854775808'"},
        LiteralCase{"Unsigned", QVariant(std::numeric_limits<quint64>::max()),
                    "18446744073709551615", "'18446744073709551615'"},
        LiteralCase{"Short", QVariant::fromValue<short>(-3), "-3", "'-3'"},
        LiteralCase{"Byte", QVariant::fromValue<uchar>(200), "200", "'200'"},
        LiteralCase{"Double", 1.5, "1.5", "'1.5'"},
        LiteralCase{"DoubleNoGroupSeparator", 1234567.25, "1234567.25", "'1234567.25'"},
        LiteralCase{"DoubleWhole", 100000.0, "100000", "'100000'"},
        LiteralCase{"DoubleZero", 0.0, "0", "'0'"},
        LiteralCase{"DoubleShortest", 0.1, "0.1", "'0.1'"},
        LiteralCase{"DoubleThird", 1.0 / 3, "0.3333333333333333", "'0.3333333333333333'"},
        LiteralCase{"DoubleSmall", -0.000125, "-0.000125", "'-0.000125'"},
        LiteralCase{"DoubleHuge", 1e300, "1e+300", "'1e+300'"},
        LiteralCase{"DoubleTiny", 2.5e-12, "2.5e-12", "'2.5e-12'"},
        LiteralCase{"Float", QVariant(0.1f), "0.1", "'0.1'"},
        LiteralCase{"Date", QDate(2024, 3, 5), "2024-03-05", "'2024-03-05'"},
        LiteralCase{"EarlyDate", QDate(812, 1, 9), "0812-01-09", "'0812-01-09'"},
        LiteralCase{"Time", QTime(7, 8, 9), "07:08:09", "'07:08:09'"},
        LiteralCase{"TimeWithMilliseconds", QTime(7, 8, 9, 250), "07:08:09.250", "'07:08:09.250'"},
        LiteralCase{"DateTime", QDateTime(QDate(2024, 12, 31), QTime(23, 59, 58)),
                    "2024-12-31 23:59:58", "'2024-12-31 23:59:58'"},
        LiteralCase{"DateTimeWithMilliseconds", QDateTime(QDate(2024, 12, 31), QTime(0, 0, 0, 5)),
                    "2024-12-31 00:00:00.005", "'2024-12-31 00:00:00.005'"},
        LiteralCase{"Bytes", QByteArray("\x0a\xff\x00", 3), "X'0AFF00'", "X'0AFF00'"},
        LiteralCase{"NoBytes", QByteArray(""), "X''", "X''"},
        LiteralCase{"Text", QStringLiteral("it's"), "it's", "'it''s'"},
        LiteralCase{"EmptyText", QStringLiteral(""), "", "''"},
        LiteralCase{"TextLikeNull", QStringLiteral("NULL"), "NULL", "'NULL'"}));

// The text is changed in place. With both flags on, the quotes go inside the parentheses, so
// O'Neil, 2 becomes ('O''Neil, 2'), a set of one literal; the other order would put the
// parentheses into the literal. Without quoting the apostrophe stays single.
TEST(WrapTagValue, QuotesThenParenthesises) {
    const struct {
        bool set;
        bool quote;
        const char* expected;
    } cases[] = {{false, false, "O'Neil, 2"},
                 {false, true, "'O''Neil, 2'"},
                 {true, false, "(O'Neil, 2)"},
                 {true, true, "('O''Neil, 2')"}};
    for (const auto& c : cases) {
        QString text = QStringLiteral("O'Neil, 2");
        WrapTagValue(text, c.set, c.quote);
        EXPECT_EQ(text.toStdString(), c.expected) << c.set << c.quote;
    }
}

// The SQL must stay valid whatever the user's regional settings.
class GermanLocale : public ::testing::Test {
protected:
    // Saves the current default before replacing it. The default locale belongs to the whole
    // process, so TearDown has to restore it for the tests that follow.
    void SetUp() override {
        mSaved = QLocale();
        QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    }
    void TearDown() override { QLocale::setDefault(mSaved); }

private:
    QLocale mSaved;
};

TEST_F(GermanLocale, NumbersAndDatesKeepTheirForm) {
    // Without a decimal comma in force the checks below would pass and prove nothing, so the test
    // stops here if the locale did not take.
    ASSERT_EQ(QLocale().toString(1.5), QStringLiteral("1,5")) << "the locale is in force";
    EXPECT_EQ(SqlLiteral(1.5, false), QStringLiteral("1.5"));
    EXPECT_EQ(SqlLiteral(1234567.25, true), QStringLiteral("'1234567.25'"));
    EXPECT_EQ(SqlLiteral(QVariant(2.5f), false), QStringLiteral("2.5"));
    EXPECT_EQ(SqlLiteral(1234567, false), QStringLiteral("1234567"));
    EXPECT_EQ(SqlLiteral(QDateTime(QDate(2024, 3, 5), QTime(14, 5, 6)), false),
              QStringLiteral("2024-03-05 14:05:06"));
}

// In a value list a decimal comma would go unnoticed: 1,5 still parses as SQL but reads as two
// items. The null record keeps its place in the list as NULL.
TEST_F(GermanLocale, ValueSetOfDecimals) {
    FakeTagRecords records;
    records.fields = {QStringLiteral("Price")};
    records.rows = {{1.5}, {-2.25}, {QVariant()}};
    TagContext context;
    context.records = &records;
    TagKind kinds = 0;
    EXPECT_EQ(SubstituteTags(QStringLiteral("IN {%=Price%}"), kinds, context),
              QStringLiteral("IN (1.5, -2.25, NULL)"));
}

}  // namespace

namespace {

// The same tag values on each engine: a text differs only in its escaping;
// Booleans and bytes take the engine's literal unquoted.
struct DialectTagCase {
    const char* label;
    QVariant value;
    db::SqlDialect dialect;
    const char* plain;
    const char* quoted;
};

std::ostream& operator<<(std::ostream& os, const DialectTagCase& c) {
    return os << c.label;
}

class SqlLiteralDialectTest : public ::testing::TestWithParam<DialectTagCase> {};

// Turns an AppError into a marker text, so that one table row can expect a literal for one form
// and a failure for the other. Other exceptions pass through and fail the test.
std::string literalOrError(const DialectTagCase& c, bool quote) {
    try {
        return SqlLiteral(c.value, quote, c.dialect).toStdString();
    } catch (const AppError&) {
        return "<error>";
    }
}

TEST_P(SqlLiteralDialectTest, WritesTheValueForTheEngine) {
    const DialectTagCase& c = GetParam();
    EXPECT_EQ(literalOrError(c, false), c.plain);
    EXPECT_EQ(literalOrError(c, true), c.quoted);
}

// C++ doubles the backslashes here; the path itself is C:\new\. MariaDB doubles them inside
// quotes, since the last one would otherwise escape the closing quote; with backslash escapes off,
// and on PostgreSQL, they stay single. The two bytes ce a9 are one non-ASCII letter in UTF-8,
// which SQL Server needs under the N prefix. Infinity on SQLite has a bare form but raises when
// quotes are asked for.
INSTANTIATE_TEST_SUITE_P(
    Engines, SqlLiteralDialectTest,
    ::testing::Values(
        DialectTagCase{"MariaDbBackslash", QStringLiteral("C:\\new\\"), db::SqlDialect::mariaDb(),
                       "C:\\new\\", "'C:\\\\new\\\\'"},
        DialectTagCase{"MariaDbNoBackslashEscapes", QStringLiteral("C:\\new\\"),
                       db::SqlDialect::mariaDb(false), "C:\\new\\", "'C:\\new\\'"},
        DialectTagCase{"PostgresBackslash", QStringLiteral("C:\\new\\"), db::SqlDialect::postgres(),
                       "C:\\new\\", "'C:\\new\\'"},
        DialectTagCase{"PostgresTrue", true, db::SqlDialect::postgres(), "TRUE", "'1'"},
        DialectTagCase{"PostgresFalse", false, db::SqlDialect::postgres(), "FALSE", "'0'"},
        DialectTagCase{"MariaDbTrue", true, db::SqlDialect::mariaDb(), "1", "'1'"},
        DialectTagCase{"PostgresBytes", QByteArray("AB"), db::SqlDialect::postgres(),
                       "'\\x4142'::bytea", "'\\x4142'::bytea"},
        DialectTagCase{"SqlServerBytes", QByteArray("AB"), db::SqlDialect::sqlServer(), "0x4142",
                       "0x4142"},
        DialectTagCase{"SqlServerWideText", QString::fromUtf8("\xce\xa9"),
                       db::SqlDialect::sqlServer(), "\xce\xa9", "N'\xce\xa9'"},
        DialectTagCase{"PostgresNaN", std::numeric_limits<double>::quiet_NaN(),
                       db::SqlDialect::postgres(), "'NaN'::float8", "'NaN'"},
        DialectTagCase{"SqliteInfinity", std::numeric_limits<double>::infinity(),
                       db::SqlDialect::sqlite(), "9e999", "<error>"},
        DialectTagCase{"MariaDbNull", QVariant(), db::SqlDialect::mariaDb(), "NULL", "NULL"}));

// The error for a value the engine cannot express must come out of SubstituteTags itself, with a
// message naming both the value and the engine.
TEST(SqlLiteralDialect, AValueWithoutALiteralStopsTheSubstitution) {
    FakeTagRecords records;
    records.fields = {QStringLiteral("X")};
    records.rows = {{std::numeric_limits<double>::quiet_NaN()}};
    TagContext context;
    context.records = &records;
    context.dialect = db::SqlDialect::mariaDb();
    TagKind kinds = 0;
    try {
        SubstituteTags(QStringLiteral("WHERE x = <%=X%>"), kinds, context);
        ADD_FAILURE() << "nothing raised";
    } catch (const AppError& e) {
        EXPECT_EQ(e.description(),
                  QStringLiteral("The number NaN cannot be written in SQL for MariaDB."));
    }
}

TEST(SqlLiteralDialect, StoredAndClipboardTagsQuoteForTheEngine) {
    TagStore store;
    store.add(QStringLiteral("Path"));
    store.giveValue(QStringLiteral("Path"), QStringLiteral("C:\\new\\"));
    TagContext context;
    context.store = &store;
    context.clipboardText = [] { return QStringLiteral("it's \\"); };
    context.confirmTagValue = [](const QString&) {};
    context.dialect = db::SqlDialect::mariaDb();
    TagKind kinds = 0;
    EXPECT_EQ(SubstituteTags(QStringLiteral("<*?Path*> {*^*} <%?Path%>"), kinds, context),
              QStringLiteral("'C:\\\\new\\\\' ('it''s \\\\') C:\\new\\"));
}

}  // namespace
