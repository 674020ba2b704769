// The literal and name forms of each engine as text. SQL Server and Access
// have no server here, so their forms are checked only this way; the engines
// that run here are checked by round trips too (DialectRoundTrip_test).
#include "db/SqlDialect.h"
#include "db/SqlKeywordLists.h"

#include "RaisedMessage.h"
#include "app/AppError.h"

#include <gtest/gtest.h>
#include <QDate>
#include <QDateTime>
#include <QLocale>
#include <QTime>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

using db::Engine;
using db::SqlDialect;

namespace {

// The dialects by short name, as the case tables below use them.
struct NamedDialect {
    // Names the dialect in failure traces, and is the key by which TextFormsOfValues finds an
    // entry, so a name changed here must change in that test's cases too.
    const char* name;
    SqlDialect dialect;
};

const std::vector<NamedDialect>& dialects() {
    // Built at the first call and then kept, so the references and iterators that separate calls
    // give belong to one and the same vector. TextFormsOfValues compares an iterator with end()
    // from another call and needs this.
    static const std::vector<NamedDialect> all = {
        {"sqlite", SqlDialect::sqlite()},
        {"postgres", SqlDialect::postgres()},
        {"mariadb", SqlDialect::mariaDb(true)},
        {"mariadb-nobackslash", SqlDialect::mariaDb(false)},
        {"sqlserver", SqlDialect::sqlServer()},
        {"access", SqlDialect::access()},
        {"other", SqlDialect::other(QuoteStyle::DoubleQuotes)},
    };
    return all;
}

// A value and its literal on each engine, in the order of dialects(); "!"
// stands for the error a value without a literal raises.
struct LiteralCase {
    // Together with the dialect's name this tells which cell of the table failed, as in "Backslash
    // on mariadb".
    const char* label;
    // The type held in the variant picks the form as much as the value does: true as a bool
    // becomes TRUE on PostgreSQL, while the int 42 is written as its digits.
    QVariant value;
    // UTF-8 text, compared by content because the other side is a std::string. A C string ends at
    // its first NUL, so no cell holds a real one: MariaDB's literal for the Nul row is a backslash
    // and the digit 0, and SQLite's joins the parts with char(0).
    std::vector<const char*> literals;
};

// Cannot be mistaken for a literal: a text holding just this character would still come with
// quotes around it.
const char* const kNaNError = "!";

// Turns a refusal into a value that can be compared, so one table holds both literals and errors.
// Only AppError counts as a refusal; another exception leaves the function and fails the test. The
// wording of the error is lost here and is checked in ValuesWithoutALiteralRaiseAClearError.
std::string literalOrError(const SqlDialect& d, const QVariant& v) {
    try {
        // toStdString gives UTF-8, the same encoding as the byte escapes in the table, so Ω
        // compares as the two bytes ce a9.
        return d.literal(v).toStdString();
    } catch (const AppError&) {
        return kNaNError;
    }
}

// Decodes the tables' byte escapes: c3 a9 becomes the one character é, and f0 9f 98 80 becomes one
// emoji, which a QString holds as a surrogate pair of two QChars.
QString text(const char* utf8) {
    return QString::fromUtf8(utf8);
}

// Holds each byte value once, in rising order from 00 to FF, so that NUL, the quote (27) and the
// backslash (5C) are all among them.
QByteArray allBytes() {
    QByteArray b;
    // The counter is an int because it must reach 256 for the loop to end, which an 8-bit type
    // cannot hold. From 128 on the conversion to char may give a negative number, but the bits
    // stay the same.
    for (int i = 0; i < 256; ++i)
        b.append(char(i));
    return b;
}

}  // namespace

TEST(SqlDialect, LiteralsOfEveryKindOnEveryEngine) {
    const double inf = std::numeric_limits<double>::infinity();
    // NaN is not equal even to itself, so a test on the value could not succeed; the table
    // compares the written text instead.
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // clang-format off
    const std::vector<LiteralCase> cases = {
        //                                      sqlite postgres mariadb mariadb-nobackslash sqlserver access other
        {"Null", QVariant(), {"NULL", "NULL", "NULL", "NULL", "NULL", "NULL", "NULL"}},
        {"TypedNull", QVariant(QMetaType(QMetaType::QString)), {"NULL", "NULL", "NULL", "NULL", "NULL", "NULL", "NULL"}},
        {"Quote", text("it's"), {"'it''s'", "'it''s'", "'it''s'", "'it''s'", "'it''s'", "'it''s'", "'it''s'"}},
        {"Backslash", text("C:\\new\\"), {"'C:\\new\\'", "'C:\\new\\'", "'C:\\\\new\\\\'", "'C:\\new\\'", "'C:\\new\\'", "'C:\\new\\'", "'C:\\new\\'"}},
        {"BackslashQuote", text("\\'"), {"'\\'''", "'\\'''", "'\\\\'''", "'\\'''", "'\\'''", "'\\'''", "'\\'''"}},
        {"DoubleQuote", text("say \"hi\""), {"'say \"hi\"'", "'say \"hi\"'", "'say \"hi\"'", "'say \"hi\"'", "'say \"hi\"'", "'say \"hi\"'", "'say \"hi\"'"}},
        {"Controls", text("a\r\n\tb"), {"'a\r\n\tb'", "'a\r\n\tb'", "'a\r\n\tb'", "'a\r\n\tb'", "'a\r\n\tb'", "'a\r\n\tb'", "'a\r\n\tb'"}},
        {"Nul", QString(QStringLiteral("a") + QChar(0) + QStringLiteral("b")), {"('a'||char(0)||'b')", "!", "'a\\0b'", "!", "!", "!", "!"}},
        {"Empty", QString(""), {"''", "''", "''", "''", "''", "''", "''"}},
        {"Latin1", text("Caf\xc3\xa9"), {"'Caf\xc3\xa9'", "'Caf\xc3\xa9'", "'Caf\xc3\xa9'", "'Caf\xc3\xa9'", "'Caf\xc3\xa9'", "'Caf\xc3\xa9'", "'Caf\xc3\xa9'"}},
        {"BeyondLatin1", text("\xce\xa9 \xf0\x9f\x98\x80"), {"'\xce\xa9 \xf0\x9f\x98\x80'", "'\xce\xa9 \xf0\x9f\x98\x80'", "'\xce\xa9 \xf0\x9f\x98\x80'", "'\xce\xa9 \xf0\x9f\x98\x80'", "N'\xce\xa9 \xf0\x9f\x98\x80'", "'\xce\xa9 \xf0\x9f\x98\x80'", "'\xce\xa9 \xf0\x9f\x98\x80'"}},
        {"True", true, {"1", "TRUE", "1", "1", "1", "1", "1"}},
        {"False", false, {"0", "FALSE", "0", "0", "0", "0", "0"}},
        {"Int", 42, {"42", "42", "42", "42", "42", "42", "42"}},
        {"Int64Min", QVariant(std::numeric_limits<qint64>::min()), {"-9223372036854775808", "-9223372036854775808", "-9223372036854775808", "-9223372036854775808", "-9223372036854775808", "-9223372036854775808", "-9223372036854775808"}},
        {"UInt64Max", QVariant(std::numeric_limits<quint64>::max()), {"18446744073709551615", "18446744073709551615", "18446744073709551615", "18446744073709551615", "18446744073709551615", "18446744073709551615", "18446744073709551615"}},
        {"Double", 0.1, {"0.1", "0.1", "0.1", "0.1", "0.1", "0.1", "0.1"}},
        {"Double17", 0.30000000000000004, {"0.30000000000000004", "0.30000000000000004", "0.30000000000000004", "0.30000000000000004", "0.30000000000000004", "0.30000000000000004", "0.30000000000000004"}},
        {"DoubleHuge", 1e300, {"1e+300", "1e+300", "1e+300", "1e+300", "1e+300", "1e+300", "1e+300"}},
        {"NaN", nan, {"!", "'NaN'::float8", "!", "!", "!", "!", "!"}},
        {"Infinity", inf, {"9e999", "'Infinity'::float8", "!", "!", "!", "!", "!"}},
        {"MinusInfinity", -inf, {"-9e999", "'-Infinity'::float8", "!", "!", "!", "!", "!"}},
        {"Date", QDate(1850, 7, 4), {"'1850-07-04'", "'1850-07-04'", "'1850-07-04'", "'1850-07-04'", "'1850-07-04'", "'1850-07-04'", "'1850-07-04'"}},
        {"LateDate", QDate(12345, 6, 7), {"'12345-06-07'", "'12345-06-07'", "'12345-06-07'", "'12345-06-07'", "'12345-06-07'", "'12345-06-07'", "'12345-06-07'"}},
        {"Time", QTime(7, 8, 9, 250), {"'07:08:09.250'", "'07:08:09.250'", "'07:08:09.250'", "'07:08:09.250'", "'07:08:09.250'", "'07:08:09.250'", "'07:08:09.250'"}},
        {"DateTime", QDateTime(QDate(2024, 12, 31), QTime(23, 59, 58)), {"'2024-12-31 23:59:58'", "'2024-12-31 23:59:58'", "'2024-12-31 23:59:58'", "'2024-12-31 23:59:58'", "'2024-12-31 23:59:58'", "'2024-12-31 23:59:58'", "'2024-12-31 23:59:58'"}},
        {"Bytes", QByteArray("\x0a\xff\x00", 3), {"X'0AFF00'", "'\\x0aff00'::bytea", "X'0AFF00'", "X'0AFF00'", "0x0AFF00", "0x0AFF00", "X'0AFF00'"}},
        {"NoBytes", QByteArray(""), {"X''", "'\\x'::bytea", "X''", "X''", "0x", "0x", "X''"}},
    };
    // clang-format on
    for (const LiteralCase& c : cases) {
        // Must come before the inner loop, which indexes the row by dialect. A row with a missing
        // or extra literal ends the test here, with its label shown, instead of being read past
        // its end.
        ASSERT_EQ(c.literals.size(), dialects().size()) << c.label;
        // One index picks both the dialect and its expected literal, which is why a row must
        // follow the order of dialects().
        for (size_t i = 0; i < dialects().size(); ++i) {
            SCOPED_TRACE(std::string(c.label) + " on " + dialects()[i].name);
            // EXPECT and not ASSERT, so one wrong cell does not hide the others and a single run
            // shows all that a change has broken.
            EXPECT_EQ(literalOrError(dialects()[i].dialect, c.value), c.literals[i]);
        }
    }
}

// The expected digits come from Qt's own hex conversion of the same bytes, not from the dialect.
// Each byte must give exactly two digits, 0a and not a for the value 10, so 256 bytes make 512
// digits.
TEST(SqlDialect, EveryByteValueInEachBinaryForm) {
    // toHex writes lower-case letters. PostgreSQL's form is compared with them as they are, while
    // the SQLite and SQL Server forms use capitals and need toUpper.
    const QString hex = QString::fromLatin1(allBytes().toHex());
    EXPECT_EQ(SqlDialect::sqlite().binaryLiteral(allBytes()),
              QStringLiteral("X'") + hex.toUpper() + QStringLiteral("'"));
    // The doubled backslash is C++ escaping: the SQL holds a single one, as in '\x0aff'::bytea.
    // The cast belongs to the literal and gives the quoted text its type.
    EXPECT_EQ(SqlDialect::postgres().binaryLiteral(allBytes()),
              QStringLiteral("'\\x") + hex + QStringLiteral("'::bytea"));
    EXPECT_EQ(SqlDialect::sqlServer().binaryLiteral(allBytes()),
              QStringLiteral("0x") + hex.toUpper());
}

// Number and date literals must be the same whatever the user's locale. German is a telling choice
// because it swaps the roles of point and comma.
TEST(SqlDialect, NumbersKeepTheirFormInEveryLocale) {
    // A default-constructed QLocale is a copy of the current default, so this has to run before
    // the default is replaced.
    const QLocale saved;
    // This sets the default for the whole process, so tests that run later would see it as well if
    // it were not put back at the end.
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    // German formatting would give 1.234.567,25, where the points break the number and the comma
    // would separate two values in an SQL list.
    EXPECT_EQ(SqlDialect::postgres().literal(1234567.25), QStringLiteral("1234567.25"));
    // The variant holds a float here, not a double. 2.5 is exact in both, so the expected text
    // does not depend on how a float is widened.
    EXPECT_EQ(SqlDialect::mariaDb().literal(QVariant(2.5f)), QStringLiteral("2.5"));
    EXPECT_EQ(SqlDialect::sqlServer().literal(QDate(2024, 3, 5)), QStringLiteral("'2024-03-05'"));
    // Reached even when a check above fails, because EXPECT carries on. An ASSERT in this test
    // would return early and leave German as the default.
    QLocale::setDefault(saved);
}

// The literal table sees only that an error came; here its words are checked. They name the engine
// and the value, with the sign of an infinity kept, so that the user can tell what was refused and
// where.
TEST(SqlDialect, ValuesWithoutALiteralRaiseAClearError) {
    EXPECT_EQ(raisedMessage([] { SqlDialect::mariaDb().literal(std::nan("")); }),
              QStringLiteral("The number NaN cannot be written in SQL for MariaDB."));
    EXPECT_EQ(raisedMessage([] {
                  SqlDialect::sqlServer().literal(-std::numeric_limits<double>::infinity());
              }),
              QStringLiteral("The number -Infinity cannot be written in SQL for SQL Server."));
    // The string is one character long, not empty. PostgreSQL cannot hold NUL in a text at all, so
    // there is no escape to fall back on.
    EXPECT_EQ(raisedMessage([] { SqlDialect::postgres().stringLiteral(QString(QChar(0))); }),
              QStringLiteral("The character NUL cannot be written in an SQL text for PostgreSQL."));
    // A decimal is written without quotes, so whatever is let through becomes part of the
    // statement. With this input the text after the semicolon would be read as SQL of its own,
    // which is why the form is checked first.
    EXPECT_EQ(raisedMessage([] { SqlDialect::sqlite().decimalLiteral(QStringLiteral("1; DROP")); }),
              QStringLiteral("'1; DROP' is not a number."));
}

// Decimals arrive as text and leave with the same characters: +3 keeps its sign, .5 gains no zero,
// and the E of 2.5E-3 stays a capital. Going through a double would spoil the 38-digit number,
// since a double carries about 17 significant digits.
TEST(SqlDialect, DecimalsAreWrittenAsTheirDigits) {
    for (const char* digits :
         {"0", "-12.50", "+3", ".5", "12345678901234567890.123456789012345678", "1e10", "2.5E-3"}) {
        EXPECT_EQ(SqlDialect::postgres().decimalLiteral(QString::fromLatin1(digits)),
                  QString::fromLatin1(digits));
    }
    // The whole text has to be a number. A sign or an exponent without digits, a second point, a
    // hex form, the word NaN and a leading space are each refused; nothing is trimmed or cut off
    // to make it fit.
    for (const char* bad : {"", "-", "1.2.3", "0x10", "1e", "NaN", " 1"}) {
        EXPECT_THROW(SqlDialect::postgres().decimalLiteral(QString::fromLatin1(bad)), AppError)
            << bad;
    }
}

// The two forms differ where a literal has its own spelling: true on PostgreSQL is 1 as plain text
// but TRUE as a value, and infinity is the bare word against the quoted one with its cast. For
// bytes both forms give the binary literal. The backslash in C:\new stays single even on MariaDB,
// since neither form is a quoted literal.
TEST(SqlDialect, TextFormsOfValues) {
    // plainText: the ordinary text a quoted tag uses; valueText: the value as
    // it is written unquoted.
    const struct {
        // Looked up by name in dialects(), so these rows may stand in any order and need not cover
        // each dialect.
        const char* dialect;
        QVariant value;
        const char* plain;
        const char* asIs;
    } cases[] = {
        {"sqlite", true, "1", "1"},
        {"postgres", true, "1", "TRUE"},
        {"postgres", false, "0", "FALSE"},
        {"postgres", std::numeric_limits<double>::infinity(), "Infinity", "'Infinity'::float8"},
        {"postgres", std::nan(""), "NaN", "'NaN'::float8"},
        {"mariadb", text("C:\\new"), "C:\\new", "C:\\new"},
        {"sqlserver", QDateTime(QDate(2024, 3, 5), QTime(1, 2, 3, 4)), "2024-03-05 01:02:03.004",
         "2024-03-05 01:02:03.004"},
        {"sqlite", QVariant(), "NULL", "NULL"},
        {"postgres", QByteArray("AB"), "'\\x4142'::bytea", "'\\x4142'::bytea"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.dialect);
        // One side of the comparison is made a std::string on purpose: two C strings compared with
        // == would compare addresses, not characters.
        const auto it =
            std::find_if(dialects().begin(), dialects().end(),
                         [&](const NamedDialect& d) { return d.name == std::string(c.dialect); });
        // A misspelt dialect name ends the test here, before the iterator is dereferenced below.
        ASSERT_NE(it, dialects().end());
        // The milliseconds are padded to three digits: 4 ms is written as .004, as .4 would mean
        // 400 ms.
        EXPECT_EQ(it->dialect.plainText(c.value).toStdString(), c.plain);
        EXPECT_EQ(it->dialect.valueText(c.value).toStdString(), c.asIs);
    }
}

// Inside a quoted name the closing character is doubled: a]b becomes [a]]b] on SQL Server and
// Access, and back`tick becomes `back``tick` on MariaDB. SQLite has no way to escape ] within
// brackets, so such a name changes to double quotes there. Quote characters of other engines stay
// as they are, and so does a dot, which is here just a letter of the name.
TEST(SqlDialect, IdentifiersInEachEnginesQuotes) {
    const struct {
        const char* name;
        std::vector<const char*> quoted;  // in the order of dialects()
    } cases[] = {
        {"Order Details",
         {"[Order Details]", "\"Order Details\"", "`Order Details`", "`Order Details`",
          "[Order Details]", "[Order Details]", "\"Order Details\""}},
        {"a]b", {"\"a]b\"", "\"a]b\"", "`a]b`", "`a]b`", "[a]]b]", "[a]]b]", "\"a]b\""}},
        {"say \"hi\"",
         {"[say \"hi\"]", "\"say \"\"hi\"\"\"", "`say \"hi\"`", "`say \"hi\"`", "[say \"hi\"]",
          "[say \"hi\"]", "\"say \"\"hi\"\"\""}},
        {"back`tick",
         {"[back`tick]", "\"back`tick\"", "`back``tick`", "`back``tick`", "[back`tick]",
          "[back`tick]", "\"back`tick\""}},
        {"dot.ted",
         {"[dot.ted]", "\"dot.ted\"", "`dot.ted`", "`dot.ted`", "[dot.ted]", "[dot.ted]",
          "\"dot.ted\""}},
    };
    for (const auto& c : cases) {
        for (size_t i = 0; i < dialects().size(); ++i) {
            SCOPED_TRACE(std::string(c.name) + " on " + dialects()[i].name);
            EXPECT_EQ(dialects()[i].dialect.quoteIdentifier(text(c.name)).toStdString(),
                      c.quoted[i]);
        }
    }
}

TEST(SqlDialect, QualifiedNamesQuoteEachPart) {
    // The empty first part stands for a catalog that is not given. It is left out together with
    // its dot, so the result begins with the schema.
    const QStringList parts = {QString(), QStringLiteral("sales"), QStringLiteral("orders")};
    EXPECT_EQ(SqlDialect::postgres().quoteQualifiedName(parts),
              QStringLiteral("\"sales\".\"orders\""));
    // Parts are quoted even where they would not need it, as db and dbo here; quoteName below is
    // the method that leaves plain names bare.
    EXPECT_EQ(SqlDialect::sqlServer().quoteQualifiedName(
                  {QStringLiteral("db"), QStringLiteral("dbo"), QStringLiteral("Order Details")}),
              QStringLiteral("[db].[dbo].[Order Details]"));
    // The dot in a.b lies inside its quotes and does not separate. Quoting has to come before
    // joining: if the joined text were split again, this would name three parts instead of two.
    EXPECT_EQ(
        SqlDialect::mariaDb().quoteQualifiedName({QStringLiteral("shop"), QStringLiteral("a.b")}),
        QStringLiteral("`shop`.`a.b`"));
    EXPECT_EQ(SqlDialect::sqlite().quoteQualifiedName({QStringLiteral("t")}),
              QStringLiteral("[t]"));
}

// quoteName leaves a name bare when the engine would read it back unchanged, and otherwise quotes
// it in the engine's style.
TEST(SqlDialect, NamesQuotedOnlyWhenNeeded) {
    EXPECT_EQ(SqlDialect::sqlite().quoteName(QStringLiteral("Orders")), QStringLiteral("Orders"));
    EXPECT_EQ(SqlDialect::sqlServer().quoteName(QStringLiteral("Order Details")),
              QStringLiteral("[Order Details]"));
    // PostgreSQL folds an unquoted name to lower case, so a bare Orders would look for the table
    // orders. The lower-case name on the next check loses nothing and stays bare.
    EXPECT_EQ(SqlDialect::postgres().quoteName(QStringLiteral("Orders")),
              QStringLiteral("\"Orders\""));
    EXPECT_EQ(SqlDialect::postgres().quoteName(QStringLiteral("orders")), QStringLiteral("orders"));
    EXPECT_EQ(SqlDialect::mariaDb().quoteName(QStringLiteral("Order Details")),
              QStringLiteral("`Order Details`"));
    // The same change to double quotes as in quoteIdentifier, for the bracket that SQLite cannot
    // escape.
    EXPECT_EQ(SqlDialect::sqlite().quoteName(QStringLiteral("a]b")), QStringLiteral("\"a]b\""));
}

// The reserved words the program keeps, for the engines with no server here:
// SQL Server and Access as their ODBC drivers name them, and ODBC's own list
// for an engine the program knows nothing of. A keyword is quoted in any
// letter case; a plain name, or a keyword of another engine only, stays bare.
TEST(SqlDialect, KeywordsOfTheEnginesWithoutAServerHereAreQuoted) {
    // The driver reports a double quote, yet the expected names are in brackets: for an engine
    // that is recognised the dialect's own style counts, not the reported character. The same
    // holds for Access and its backtick.
    const SqlDialect sqlServer =
        SqlDialect::fromOdbc(QStringLiteral("Microsoft SQL Server"), QStringLiteral("\""));
    const SqlDialect access = SqlDialect::fromOdbc(QStringLiteral("ACCESS"), QStringLiteral("`"));
    // Firebird is not recognised, so here the reported quote character does decide the style. The
    // words come from withKeywords, which gives back a changed dialect.
    const SqlDialect odbc = SqlDialect::fromOdbc(QStringLiteral("Firebird"), QStringLiteral("\""))
                                .withKeywords(db::odbcReservedKeywords());
    const struct {
        const char* name;
        const char* sqlServer;
        const char* access;
        const char* odbc;
    } cases[] = {
        {"order", "[order]", "[order]", "\"order\""},
        {"Select", "[Select]", "[Select]", "\"Select\""},
        {"user", "[user]", "[user]", "\"user\""},
        {"group", "[group]", "[group]", "\"group\""},
        {"percent", "[percent]", "[percent]", "percent"},
        {"top", "[top]", "[top]", "top"},
        {"identity_insert", "[identity_insert]", "identity_insert", "identity_insert"},
        {"date", "date", "[date]", "\"date\""},
        {"memo", "memo", "[memo]", "memo"},
        {"interval", "interval", "[interval]", "\"interval\""},
        {"limit", "limit", "limit", "limit"},
        // In double quotes an upper-case letter is quoted (as on PostgreSQL).
        {"Customers", "Customers", "Customers", "\"Customers\""},
        {"city", "city", "city", "city"},
        {"Order Details", "[Order Details]", "[Order Details]", "\"Order Details\""},
    };
    // The rows tell the word lists apart: identity_insert is reserved for SQL Server alone, memo
    // for Access alone, date for Access and ODBC, and limit for none of the three. A quoted
    // keyword keeps its letters as typed, so Select becomes [Select].
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(sqlServer.quoteName(text(c.name)).toStdString(), c.sqlServer);
        EXPECT_EQ(access.quoteName(text(c.name)).toStdString(), c.access);
        EXPECT_EQ(odbc.quoteName(text(c.name)).toStdString(), c.odbc);
    }
    // The drivers replace a dialect's keywords with the engine's own.
    const SqlDialect none = SqlDialect::sqlServer().withKeywords({});
    // With an empty list no word is reserved, so even order stays bare. If withKeywords added to
    // the built-in list instead of replacing it, this would still give [order].
    EXPECT_EQ(none.quoteName(QStringLiteral("order")), QStringLiteral("order"));
    // The keywords take part in the comparison: both sides are SQL Server dialects and differ in
    // nothing but their words.
    EXPECT_NE(none, SqlDialect::sqlServer());
    EXPECT_EQ(SqlDialect::sqlServer(), SqlDialect::sqlServer());
}

TEST(SqlKeywords, WordsInAnyCaseUnitedAndIntersected) {
    // An untidy list on purpose: mixed case, spaces around a word and an empty entry, all of which
    // have to be evened out when the set is built.
    const db::SqlKeywords a(QStringList{"select", " From ", "", "ORDER"});
    // The words come back trimmed, in capitals and sorted, without the empty entry: four entries
    // give three words.
    EXPECT_EQ(a.words(), (QStringList{"FROM", "ORDER", "SELECT"}));
    EXPECT_TRUE(a.contains(QStringLiteral("from")));
    // Only whole words match; the beginning of FROM is not a keyword.
    EXPECT_FALSE(a.contains(QStringLiteral("fro")));
    // Follows from dropping empty entries: had the "" above been kept, an empty name would count
    // as reserved.
    EXPECT_FALSE(a.contains(QString()));
    const db::SqlKeywords b(QStringList{"order", "limit"});
    // ORDER is in both sets and appears once. The call gives a new set; a is const and serves
    // unchanged in the checks after it.
    EXPECT_EQ(a.united(b).words(), (QStringList{"FROM", "LIMIT", "ORDER", "SELECT"}));
    EXPECT_EQ(a.intersected(b).words(), QStringList{"ORDER"});
    EXPECT_TRUE(a.intersected(db::SqlKeywords()).isEmpty());
    // Two sets are equal when they hold the same words, whatever the order or letter case they
    // were given in.
    EXPECT_EQ(a, db::SqlKeywords(QStringList{"ORDER", "SELECT", "FROM"}));
    EXPECT_EQ(db::SqlKeywords(), db::SqlKeywords(QStringList{""}));
}

// A recognised engine brings its own quote style: SQLite gets brackets although its driver reports
// a double quote. For an engine that is not recognised the reported character decides, " for
// double quotes and ` for backticks, and the rows with a blank or [ end in brackets.
TEST(SqlDialect, OdbcEngineFromTheDbmsName) {
    const struct {
        const char* dbms;
        const char* quote;
        Engine engine;
        QuoteStyle style;
        // Empty unless a row sets it, so the rows above the Access ones show what the DBMS name
        // alone decides.
        const char* connection = "";
    } cases[] = {
        {"MariaDB", "`", Engine::MariaDB, QuoteStyle::Backticks},
        {"MySQL", "`", Engine::MariaDB, QuoteStyle::Backticks},
        {"PostgreSQL", "\"", Engine::PostgreSQL, QuoteStyle::DoubleQuotes},
        {"SQLite", "\"", Engine::SQLite, QuoteStyle::Brackets},
        {"Microsoft SQL Server", "\"", Engine::SqlServer, QuoteStyle::Brackets},
        {"ACCESS", "`", Engine::Access, QuoteStyle::Brackets},
        {"MDBTOOLS", "", Engine::Access, QuoteStyle::Brackets},
        {"Firebird", "\"", Engine::Other, QuoteStyle::DoubleQuotes},
        {"Informix", "`", Engine::Other, QuoteStyle::Backticks},
        {"Some DB", " ", Engine::Other, QuoteStyle::Brackets},
        {"Some DB", "[", Engine::Other, QuoteStyle::Brackets},
        // The words the schema tree told engines by before the driver did:
        // Postgres without SQL, MDB and Jet for Access.
        {"Postgres", "\"", Engine::PostgreSQL, QuoteStyle::DoubleQuotes},
        {"Jet", "`", Engine::Access, QuoteStyle::Brackets},
        {"mdb", "", Engine::Access, QuoteStyle::Brackets},
        // A driver that names no engine on an Access file: the connection
        // string tells it (its Provider, or an Access driver).
        {"", "\"", Engine::Access, QuoteStyle::Brackets, "Driver=MDBTools;DBQ=/x.mdb"},
        {"", "\"", Engine::Access, QuoteStyle::Brackets,
         "Provider=Microsoft.Jet.OLEDB.4.0;Data Source=/x.mdb"},
        {"Some DB", "\"", Engine::Access, QuoteStyle::Brackets,
         "Provider=Microsoft.ACE.OLEDB.12.0;Data Source=/x.accdb"},
        {"", "\"", Engine::Access, QuoteStyle::Brackets,
         "Driver={Microsoft Access Driver (*.mdb, *.accdb)};DBQ=/x.accdb"},
        // The DBMS name comes first; other drivers and providers tell nothing.
        {"PostgreSQL", "\"", Engine::PostgreSQL, QuoteStyle::DoubleQuotes,
         "Driver=MDBTools;DBQ=/x.mdb"},
        {"Other", "\"", Engine::Other, QuoteStyle::DoubleQuotes,
         "Driver={Firebird};Database=/x.fdb"},
        {"", "`", Engine::Other, QuoteStyle::Backticks, "Provider=MSDASQL;DSN=shop"},
    };
    for (const auto& c : cases) {
        // Both parts are needed to find a failing row, since several rows share the name "Some DB"
        // or have none at all.
        SCOPED_TRACE(std::string(c.dbms) + " / " + c.connection);
        // The connection string counts when the name is unknown as well as when it is missing:
        // "Some DB" with an ACE provider is Access, while the same name without one stays Other.
        const SqlDialect d = SqlDialect::fromOdbc(text(c.dbms), text(c.quote),
                                                  db::ConnectionParams(text(c.connection)));
        EXPECT_EQ(d.engine(), c.engine);
        EXPECT_EQ(d.quoteStyle(), c.style);
    }
    // The name cannot tell the server's setting, so the dialect starts with escaping on, which is
    // what a MariaDB server does unless its SQL mode says otherwise.
    EXPECT_TRUE(
        SqlDialect::fromOdbc(QStringLiteral("MariaDB"), QStringLiteral("`")).backslashEscapes());
}

// What differs by engine beside SQL: how the catalog names tables, the BLOB
// limit, what cannot be written, how writes count and keys are read back.
TEST(SqlDialect, EngineRules) {
    const struct {
        SqlDialect dialect;
        bool caseSensitive;
        const char* defaultSchema;
        // In bytes, with 0 where the engine has no fixed figure. PostgreSQL's 1073741823 is 2^30 -
        // 1, one byte short of a full gigabyte.
        qint64 blobLimit;
        const char* blobLimitText;
        // Names the server variable that holds the limit where it is a setting: MariaDB has 0 as
        // its fixed limit and max_allowed_packet here.
        const char* blobLimitVariable;
        bool cannotWrite;
        // Empty where there is no such query; of these dialects only PostgreSQL has one.
        const char* readOnlyQuery;
        bool mariaDbWrites;  // LIMIT on writes, changed rows counted
        // Empty for Access and for an unknown engine, so code that reads a new key back must be
        // ready to find no query.
        const char* lastInsertId;
    } cases[] = {
        {SqlDialect::sqlite(), false, "", 1000000000, "SQLite's limit of 1,000,000,000 bytes", "",
         false, "", false, "SELECT last_insert_rowid()"},
        {SqlDialect::postgres(), true, "public", 1073741823,
         "PostgreSQL's limit of 1 GB (1,073,741,823 bytes) for bytea", "", false,
         "SHOW transaction_read_only", false, "SELECT lastval()"},
        {SqlDialect::mariaDb(), true, "", 0, "", "max_allowed_packet", false, "", true,
         "SELECT LAST_INSERT_ID()"},
        {SqlDialect::mariaDb(false), true, "", 0, "", "max_allowed_packet", false, "", true,
         "SELECT LAST_INSERT_ID()"},
        {SqlDialect::sqlServer(), false, "dbo", 0, "", "", false, "", false, "SELECT @@IDENTITY"},
        {SqlDialect::access(), false, "", 0, "", "", true, "", false, ""},
        {SqlDialect::other(QuoteStyle::DoubleQuotes), false, "", 0, "", "", false, "", false, ""},
    };
    for (const auto& c : cases) {
        const SqlDialect& d = c.dialect;
        SCOPED_TRACE(d.engineName().toStdString());
        EXPECT_EQ(d.caseSensitiveNames(), c.caseSensitive);
        // An empty QString and a null one compare equal, so the empty cells hold whichever of the
        // two the dialect returns.
        EXPECT_EQ(d.defaultSchema(), text(c.defaultSchema));
        EXPECT_EQ(d.blobLimit(), c.blobLimit);
        EXPECT_EQ(d.blobLimitText(), text(c.blobLimitText));
        EXPECT_EQ(d.blobLimitVariable(), text(c.blobLimitVariable));
        EXPECT_EQ(d.cannotWrite(), c.cannotWrite);
        EXPECT_EQ(d.readOnlyQuery(), text(c.readOnlyQuery));
        // One column serves this check and the next, because the two rules go together in each
        // dialect here. An engine with only one of them would need a column of its own.
        EXPECT_EQ(d.writesTakeLimit(), c.mariaDbWrites);
        EXPECT_EQ(d.countsChangedRows(), c.mariaDbWrites);
        EXPECT_EQ(d.lastInsertIdQuery(), text(c.lastInsertId));
    }
}

TEST(SqlDialect, SystemTablesAreWhatTheEngineMade) {
    struct Case {
        SqlDialect dialect;
        const char* catalog;
        const char* schema;
        const char* name;
        bool system;
    };
    // Each engine is judged by a different part of the name. SQLite goes by the prefix sqlite_ in
    // any letter case, Access by MSys, PostgreSQL and SQL Server by the schema. MariaDB goes by
    // the database, so user is a system table in mysql but not in shop. An unknown engine has no
    // system tables, even where a name looks like another engine's.
    const Case cases[] = {
        {SqlDialect::sqlite(), "main", "", "sqlite_sequence", true},
        {SqlDialect::sqlite(), "main", "", "SQLITE_stat1", true},
        {SqlDialect::sqlite(), "main", "", "albums", false},
        {SqlDialect::postgres(), "db", "pg_catalog", "pg_class", true},
        {SqlDialect::postgres(), "db", "information_schema", "sql_parts", true},
        {SqlDialect::postgres(), "db", "pg_temp_3", "t", true},
        {SqlDialect::postgres(), "db", "pg_toast", "pg_toast_1", true},
        {SqlDialect::postgres(), "db", "public", "orders", false},
        {SqlDialect::postgres(), "db", "sales", "orders", false},
        {SqlDialect::mariaDb(), "mysql", "", "user", true},
        {SqlDialect::mariaDb(), "performance_schema", "", "threads", true},
        {SqlDialect::mariaDb(), "sys", "", "sys_config", true},
        {SqlDialect::mariaDb(), "", "INFORMATION_SCHEMA", "TABLES", true},
        {SqlDialect::mariaDb(), "shop", "", "user", false},
        {SqlDialect::sqlServer(), "db", "sys", "objects", true},
        {SqlDialect::sqlServer(), "db", "INFORMATION_SCHEMA", "TABLES", true},
        {SqlDialect::sqlServer(), "db", "dbo", "Orders", false},
        {SqlDialect::access(), "", "", "MSysObjects", true},
        {SqlDialect::access(), "", "", "Orders", false},
        {SqlDialect::other(QuoteStyle::DoubleQuotes), "", "", "sqlite_x", false},
        {SqlDialect::other(QuoteStyle::DoubleQuotes), "", "sys", "MSysObjects", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.dialect.isSystemTable(text(c.catalog), text(c.schema), text(c.name)), c.system)
            << c.name;
}

TEST(SqlDialect, DefaultIsSqlite) {
    // Equality covers the keywords too, so the default is the full SQLite dialect and not merely
    // one with the same engine.
    EXPECT_EQ(SqlDialect(), SqlDialect::sqlite());
    EXPECT_EQ(SqlDialect().stringLiteral(QStringLiteral("O'Neil")), QStringLiteral("'O''Neil'"));
}
