/*
 * Tests the helpers that quote names and strings for SQL, recognise name characters and cut text
 * at a delimiter. Quoting and cutting run from tables of inputs and expected results. CutAt and
 * KeepAfterLast change the string they are given, so their tests pass a local variable and look at
 * it afterwards.
 */
#include "app/TextUtils.h"

#include <gtest/gtest.h>

namespace {

// A name and its expected form in each quoting style, as UTF-8. A form equal to the name means
// that the style leaves it bare.
struct QuoteCase {
    const char* name;
    const char* brackets;
    const char* doubleQuotes;
    const char* backticks;
};

// Blanks, punctuation, a leading digit or an accented letter force quoting in each style; a
// capital letter does so just for double quotes. The closing mark is doubled inside the name, so
// [x] becomes [[x]]] in brackets. Keywords get no special treatment, and an empty name stays empty
// instead of becoming a pair of quotes.
const QuoteCase kQuoteCases[] = {
    {"Orders", "Orders", "\"Orders\"", "Orders"},
    {"orders", "orders", "orders", "orders"},
    {"Order_2", "Order_2", "\"Order_2\"", "Order_2"},
    {"order_2", "order_2", "order_2", "order_2"},
    {"Order Details", "[Order Details]", "\"Order Details\"", "`Order Details`"},
    {"2004Sales", "[2004Sales]", "\"2004Sales\"", "`2004Sales`"},
    {"Ord-Items", "[Ord-Items]", "\"Ord-Items\"", "`Ord-Items`"},
    {"a]b", "[a]]b]", "\"a]b\"", "`a]b`"},
    {"a\"b", "[a\"b]", "\"a\"\"b\"", "`a\"b`"},
    {"a`b", "[a`b]", "\"a`b\"", "`a``b`"},
    {"Select", "Select", "\"Select\"", "Select"},
    {"select", "select", "select", "select"},
    {"", "", "", ""},
    {"dbo.Orders", "[dbo.Orders]", "\"dbo.Orders\"", "`dbo.Orders`"},
    {"x;y", "[x;y]", "\"x;y\"", "`x;y`"},
    {"it's", "[it's]", "\"it's\"", "`it's`"},
    {"[x]", "[[x]]]", "\"[x]\"", "`[x]`"},
    {"_9", "_9", "_9", "_9"},
    {"9", "[9]", "\"9\"", "`9`"},
    {"Caf\xc3\xa9", "[Caf\xc3\xa9]", "\"Caf\xc3\xa9\"", "`Caf\xc3\xa9`"},
};

}  // namespace

TEST(QuoteName, QuotesInEachStyle) {
    for (const QuoteCase& c : kQuoteCases) {
        const QString name = QString::fromUtf8(c.name);
        SCOPED_TRACE(c.name);
        // Leaving out the style has to mean brackets.
        EXPECT_EQ(QuoteName(name), QString::fromUtf8(c.brackets));
        EXPECT_EQ(QuoteName(name, QuoteStyle::Brackets), QString::fromUtf8(c.brackets));
        EXPECT_EQ(QuoteName(name, QuoteStyle::DoubleQuotes), QString::fromUtf8(c.doubleQuotes));
        EXPECT_EQ(QuoteName(name, QuoteStyle::Backticks), QString::fromUtf8(c.backticks));
    }
}

TEST(QuoteSQLString, DoublesSingleQuotes) {
    EXPECT_EQ(QuoteSQLString(QStringLiteral("O'Neil")), QStringLiteral("'O''Neil'"));
    // A null string gives an empty SQL string, not the word NULL.
    EXPECT_EQ(QuoteSQLString(QString()), QStringLiteral("''"));
    EXPECT_EQ(QuoteSQLString(QStringLiteral("'")), QStringLiteral("''''"));
    EXPECT_EQ(QuoteSQLString(QStringLiteral("a\"b\\c")), QStringLiteral("'a\"b\\c'"));
    // Two quotes on each side double to four, and the enclosing one makes five.
    EXPECT_EQ(QuoteSQLString(QStringLiteral("''x''")), QStringLiteral("'''''x'''''"));
    EXPECT_EQ(QuoteSQLString(QStringLiteral("line\nbreak")), QStringLiteral("'line\nbreak'"));
}

TEST(IsNameChar, AcceptsExactlyOneNameCharacter) {
    for (const char* yes : {"a", "Z", "0", "9", "_", "#", "@", "$"})
        EXPECT_TRUE(IsNameChar(QString::fromLatin1(yes))) << yes;
    // The last two are single accented letters. They need fromUtf8 below: read as Latin-1 they
    // would be two characters and fail for their length instead.
    for (const char* no : {"", "ab", "-", " ", ".", "[", "'", "\"", "%", "\xc3\xa9", "\xc3\x84"})
        EXPECT_FALSE(IsNameChar(QString::fromUtf8(no))) << no;
}

TEST(CutAt, KeepsThePartBeforeTheFirstDelimiter) {
    struct Case {
        const char* text;
        const char* delimiter;
        const char* result;
    };
    // A delimiter that is not found leaves the text whole, and one at the very start leaves
    // nothing.
    const Case cases[] = {
        {"dbo.Orders WHERE", " ", "dbo.Orders"},
        {"a, b, c", ", ", "a"},
        {"no delimiter", "|", "no delimiter"},
        {"xAy", "a", "xAy"},  // case-sensitive
        {"xAy", "A", "x"},
        {" leading", " ", ""},
        {"", " ", ""},
    };
    for (const Case& c : cases) {
        QString text = QString::fromLatin1(c.text);
        CutAt(text, QString::fromLatin1(c.delimiter));
        EXPECT_EQ(text, QString::fromLatin1(c.result)) << c.text << " / " << c.delimiter;
    }
}

TEST(KeepAfterLast, KeepsWhatFollowsTheLastDelimiter) {
    struct Case {
        const char* text;
        const char* delimiter;
        const char* result;
    };
    // Here a delimiter at the very end leaves nothing, as with a path that names just a folder.
    const Case cases[] = {
        {"C:\\data\\x.mdb", "\\", "x.mdb"},
        {"/home/u/db/x.db", "/", "x.db"},
        {"x.mdb", "\\", "x.mdb"},
        {"folder\\", "\\", ""},
        {"a.b.c", ".", "c"},
        {"", "/", ""},
    };
    for (const Case& c : cases) {
        QString text = QString::fromLatin1(c.text);
        KeepAfterLast(text, QString::fromLatin1(c.delimiter));
        EXPECT_EQ(text, QString::fromLatin1(c.result)) << c.text << " / " << c.delimiter;
    }
}

TEST(KeepAfterLast, StripsBothSeparatorsInTurn) {
    QString text = QStringLiteral("C:\\mixed/folders\\and/x.schema.xml");
    // This leaves "and/x.schema.xml"; the second call then removes "and/".
    KeepAfterLast(text, QStringLiteral("\\"));
    KeepAfterLast(text, QStringLiteral("/"));
    EXPECT_EQ(text, QStringLiteral("x.schema.xml"));
}
