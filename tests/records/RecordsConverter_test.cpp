// Conversions of records to text on SQLite: the Records menu's examples and
// edge cases, the sound quoting of CSV, HTML headers and C escapes, the
// selection and column range rules, progress with Cancel, and the formats
// beyond the menu's seven.
#include "records/RecordsConverter.h"
#include "SqliteFiles.h"
#include "TestSupport.h"
#include "app/AppError.h"
#include "db/Connection.h"
#include "db/Recordset.h"
#include "db/SqlDialect.h"
#include "records/ConvertCellText.h"
#include "records/ConvertTableName.h"

#include <gtest/gtest.h>
#include <QDate>
#include <QDateTime>
#include <QLocale>
#include <QTime>
#include <QTimeZone>

#include <cmath>
#include <limits>
#include <memory>

namespace {

// Gives each test a SQLite database, helpers that fill and query it, and one connection. Tests
// build a RecordsConverter on an open recordset, narrow it by rows or columns if needed, and
// compare the bytes that convert returns.
class RecordsConvert : public ::testing::Test {
protected:
    void SetUp() override {
        cn.setConnectionString(sqliteString(testFolder() + QStringLiteral("/convert.db")));
        cn.open();
    }
    void run(const char* sql) { cn.execute(QString::fromUtf8(sql)); }
    // The recordset keeps a pointer to cn. Tests hold it in a local variable, so it is destroyed
    // before the fixture and its connection.
    std::unique_ptr<db::Recordset> query(const char* sql) {
        auto rs = std::make_unique<db::Recordset>();
        rs->setSource(QString::fromUtf8(sql));
        rs->setActiveConnection(&cn);
        rs->open(db::Recordset::adCmdText);
        return rs;
    }
    // The example of one record 1, O'Neil, NULL.
    std::unique_ptr<db::Recordset> oneRecord() {
        // A plain CREATE TABLE fails if the table exists, so this helper can run once per
        // database.
        run("CREATE TABLE Customers (ID INTEGER, Name TEXT, Note TEXT)");
        run("INSERT INTO Customers VALUES (1, 'O''Neil', NULL)");
        return query("SELECT ID, Name, Note FROM Customers");
    }
    std::unique_ptr<db::Recordset> threeRecords() {
        run("CREATE TABLE Three (ID INTEGER, Name TEXT, Note TEXT)");
        run("INSERT INTO Three VALUES (1, 'a', 'x'), (2, 'b', 'y'), (3, 'c', 'z')");
        return query("SELECT ID, Name, Note FROM Three");
    }
    // One text column holding each value, converted with the format.
    QByteArray convertText(const QString& value, ConvertFormat f) {
        // Called in a loop by one test, so the table of the previous value must go first. The
        // recordset of that call has already been destroyed on return and no longer holds the
        // table.
        cn.execute(QStringLiteral("DROP TABLE IF EXISTS One"));
        cn.execute(QStringLiteral("CREATE TABLE One (v TEXT)"));
        // The dialect writes the literal, so quotes and line ends in the test value reach the
        // column unchanged.
        cn.execute(QStringLiteral("INSERT INTO One VALUES (%1)")
                       .arg(db::SqlDialect::sqlite().stringLiteral(value)));
        auto rs = query("SELECT v FROM One");
        RecordsConverter c(*rs);
        c.setTableName(QStringLiteral("One"));
        return c.convert(f);
    }

    db::Connection cn;
};

// Pairs a format with its entire expected output, line ends included.
struct FormatCase {
    ConvertFormat format;
    const char* expected;
};

TEST_F(RecordsConvert, TheExampleRecordInEachFormat) {
    // The formats differ in three ways. NULL is empty in both CSV forms, HTML and Markdown, the
    // word NULL in tab-delimited text, SQL and C, and null in JSON. Lines end in CR LF, except in
    // JSON Lines, which uses LF. The C array and the SQL set end without a line end, as they are
    // meant to be pasted into code. The set takes one column, so it gives just (1).
    const FormatCase cases[] = {
        {ConvertFormat::Csv, "ID,Name,Note\r\n1,O'Neil,\r\n"},
        {ConvertFormat::QuotedCsv, "ID,Name,Note\r\n1,\"O'Neil\",\r\n"},
        {ConvertFormat::TabDelimited, "ID\tName\tNote\r\n1\tO'Neil\tNULL\r\n"},
        {ConvertFormat::InsertSql,
         "INSERT INTO Customers(ID, Name, Note) VALUES(1, 'O''Neil', NULL);\r\n"},
        {ConvertFormat::HtmlTable,
         "<table border=\"1\">\r\n<tr><th>ID</th><th>Name</th><th>Note</th></tr>\r\n"
         "<tr><td>1</td><td>O'Neil</td><td></td></tr>\r\n</table>\r\n"},
        {ConvertFormat::ArrayC, "{\r\n{1, \"O'Neil\", NULL}\r\n}"},
        {ConvertFormat::Json, "[\r\n{\"ID\":1,\"Name\":\"O'Neil\",\"Note\":null}\r\n]\r\n"},
        {ConvertFormat::JsonLines, "{\"ID\":1,\"Name\":\"O'Neil\",\"Note\":null}\n"},
        {ConvertFormat::Markdown,
         "| ID | Name | Note |\r\n| --- | --- | --- |\r\n| 1 | O'Neil |  |\r\n"},
        {ConvertFormat::SetSql, "(1)"},
    };
    auto rs = oneRecord();
    for (const FormatCase& c : cases) {
        SCOPED_TRACE(c.expected);
        // A new converter reads the same recordset in each round, so converting must not use up
        // its records.
        RecordsConverter conv(*rs);
        conv.setTableName(QStringLiteral("Customers"));
        EXPECT_EQ(conv.convert(c.format), QByteArray(c.expected));
        // Without a progress callback nothing can stop the conversion, so it has to report itself
        // complete.
        EXPECT_TRUE(conv.complete());
    }
}

TEST_F(RecordsConvert, OneColumnJoinsTheRecordsOnOneLine) {
    auto rs = threeRecords();
    RecordsConverter c(*rs);
    // Both ends of the range are inclusive and count from 0, so (0, 0) is the ID column alone.
    c.setColumns(0, 0);
    EXPECT_EQ(c.convert(ConvertFormat::SetSql), QByteArray("(1, 2, 3)"));
    EXPECT_EQ(c.convert(ConvertFormat::ArrayC), QByteArray("{1, 2, 3}"));
    // With several columns the C array is nested, one inner brace pair and one line per record.
    // With one column it is flat.
    RecordsConverter all(*rs);
    EXPECT_EQ(
        all.convert(ConvertFormat::ArrayC),
        QByteArray("{\r\n{1, \"a\", \"x\"},\r\n{2, \"b\", \"y\"},\r\n{3, \"c\", \"z\"}\r\n}"));
}

TEST_F(RecordsConvert, NoRecordsGiveTheFrameAlone) {
    run("CREATE TABLE Empty (ID INTEGER, Name TEXT)");
    auto rs = query("SELECT ID, Name FROM Empty");
    // Header and closing lines remain where a format has them. In HTML and the C array the closing
    // part begins with its own line end, which leaves an empty line when no record comes before
    // it. JSON shrinks to a bare pair of brackets instead.
    const FormatCase cases[] = {
        {ConvertFormat::Csv, "ID,Name\r\n"},
        {ConvertFormat::QuotedCsv, "ID,Name\r\n"},
        {ConvertFormat::TabDelimited, "ID\tName\r\n"},
        {ConvertFormat::InsertSql, ""},
        {ConvertFormat::SetSql, "()"},
        {ConvertFormat::HtmlTable,
         "<table border=\"1\">\r\n<tr><th>ID</th><th>Name</th></tr>\r\n\r\n</table>\r\n"},
        {ConvertFormat::ArrayC, "{\r\n\r\n}"},
        {ConvertFormat::Json, "[]\r\n"},
        {ConvertFormat::JsonLines, ""},
        {ConvertFormat::Markdown, "| ID | Name |\r\n| --- | --- |\r\n"},
    };
    for (const FormatCase& c : cases) {
        SCOPED_TRACE(c.expected);
        RecordsConverter conv(*rs);
        conv.setTableName(QStringLiteral("Empty"));
        bool called = false;
        // The lambda sets the flag and returns true in one expression, so a call would be noticed
        // without cancelling anything.
        conv.setProgress([&](qint64) { return called = true; });
        EXPECT_EQ(conv.convert(c.format), QByteArray(c.expected));
        EXPECT_FALSE(called);
        EXPECT_EQ(conv.total(), 0);
    }
}

// The expected text may be a part of the output, since the test searches for it. This keeps the
// HTML and Markdown cases short.
struct TextCase {
    const char* value;
    ConvertFormat format;
    const char* expected;  // the line of the value, without the header
};

TEST_F(RecordsConvert, ValuesAreQuotedAndEscapedForTheirFormat) {
    // A C hexadecimal escape reads on for as long as hexadecimal digits follow. So \x1B before A
    // is closed and the string reopened, giving "\x1B" "A", while z is no such digit and needs no
    // split. In HTML the first space of a run stays plain and the others become &nbsp;, so three
    // spaces give one plain and two fixed ones.
    const TextCase cases[] = {
        // Plain CSV and tab-delimited text quote exactly what would break a row.
        {"a,b", ConvertFormat::Csv, "v\r\n\"a,b\"\r\n"},
        {"say \"hi\"", ConvertFormat::Csv, "v\r\n\"say \"\"hi\"\"\"\r\n"},
        {"two\r\nlines", ConvertFormat::Csv, "v\r\n\"two\r\nlines\"\r\n"},
        {"lf\nonly", ConvertFormat::Csv, "v\r\n\"lf\nonly\"\r\n"},
        {"plain text", ConvertFormat::Csv, "v\r\nplain text\r\n"},
        {"a\tb", ConvertFormat::TabDelimited, "v\r\n\"a\tb\"\r\n"},
        {"a,b", ConvertFormat::TabDelimited, "v\r\na,b\r\n"},
        // Quoted CSV doubles an inner quote.
        {"say \"hi\"", ConvertFormat::QuotedCsv, "v\r\n\"say \"\"hi\"\"\"\r\n"},
        // HTML: runs of spaces, line ends, control characters.
        {"a  b   c", ConvertFormat::HtmlTable, "<td>a &nbsp;b &nbsp;&nbsp;c</td>"},
        {"x\r\ny", ConvertFormat::HtmlTable, "<td>x<br>\r\ny</td>"},
        {"t\tab\x1b", ConvertFormat::HtmlTable, "<td>t&#09;ab&#27;</td>"},
        {"<a href=\"x\">&</a>", ConvertFormat::HtmlTable,
         "<td>&lt;a href=&quot;x&quot;&gt;&amp;&lt;/a&gt;</td>"},
        // C escapes, and a hexadecimal escape that must not swallow the next digit.
        {"back\\slash \"q\"", ConvertFormat::ArrayC, "{\"back\\\\slash \\\"q\\\"\"}"},
        {"\t\n\r", ConvertFormat::ArrayC, "{\"\\t\\n\\r\"}"},
        {"\x1b"
         "A",
         ConvertFormat::ArrayC, "{\"\\x1B\" \"A\"}"},
        {"\x1b"
         "z",
         ConvertFormat::ArrayC, "{\"\\x1Bz\"}"},
        {"\x01"
         "7",
         ConvertFormat::ArrayC, "{\"\\x01\" \"7\"}"},
        {"\xc3\xa9t\xc3\xa9", ConvertFormat::ArrayC, "{\"\xc3\xa9t\xc3\xa9\"}"},
        // SQL: the dialect's literals.
        {"it's", ConvertFormat::SetSql, "('it''s')"},
        {"C:\\new", ConvertFormat::SetSql, "('C:\\new')"},
        // JSON and Markdown.
        {"q\"\\\n\x01", ConvertFormat::JsonLines, "{\"v\":\"q\\\"\\\\\\n\\u0001\"}\n"},
        {"a|b\r\nc", ConvertFormat::Markdown, "| v |\r\n| --- |\r\n| a\\|b<br>c |\r\n"},
        // Markup in a Markdown cell is shown, never run.
        {"<img src=x onerror=alert(1)>", ConvertFormat::Markdown,
         "| &lt;img src=x onerror=alert(1)&gt; |\r\n"},
        {"<script>a & b</script>", ConvertFormat::Markdown,
         "| &lt;script&gt;a &amp; b&lt;/script&gt; |\r\n"},
    };
    for (const TextCase& c : cases) {
        SCOPED_TRACE(c.value);
        const QByteArray out = convertText(QString::fromUtf8(c.value), c.format);
        // On failure the whole output is printed, because a failed search alone would not show
        // what was produced.
        EXPECT_TRUE(out.contains(c.expected)) << out.toStdString();
    }
}

TEST_F(RecordsConvert, HeadersAreQuotedAndEscapedLikeValues) {
    run("CREATE TABLE H (a INTEGER)");
    run("INSERT INTO H VALUES (1)");
    // Brackets let the aliases hold characters that are special in one format or another: angle
    // brackets, an ampersand, a comma and a bar.
    auto rs = query("SELECT a AS [<script>], a AS [a&b], a AS [x,y], a AS [p|q] FROM H");
    RecordsConverter c(*rs);
    EXPECT_TRUE(c.convert(ConvertFormat::HtmlTable)
                    .contains("<tr><th>&lt;script&gt;</th><th>a&amp;b</th><th>x,y</th>"));
    // The comma forces quotes in CSV but not in the tab-delimited header below, just as for
    // values.
    EXPECT_TRUE(c.convert(ConvertFormat::Csv).startsWith("<script>,a&b,\"x,y\",p|q\r\n"));
    EXPECT_TRUE(c.convert(ConvertFormat::TabDelimited).startsWith("<script>\ta&b\tx,y\tp|q\r\n"));
    EXPECT_TRUE(c.convert(ConvertFormat::Markdown)
                    .startsWith("| &lt;script&gt; | a&amp;b | x,y | p\\|q |"));
}

TEST_F(RecordsConvert, NumbersDatesBooleansAndBinaryByTheirKind) {
    // The declared types matter: SQLite stores 1 for the boolean, and the column's type is what
    // turns it into true in JSON.
    run("CREATE TABLE K (i INTEGER, r REAL, b BOOLEAN, d DATE, t TIME, dt DATETIME, "
        "bin BLOB)");
    run("INSERT INTO K VALUES (-42, 2.5, 1, '2024-03-05', '07:08:09.250', "
        "'2024-03-05 07:08:09', X'41FF00')");
    // An empty BLOB is not NULL. It must come out as "" in quoted CSV and X'' in SQL, while the
    // NULL dates beside it give nothing and NULL.
    run("INSERT INTO K VALUES (0, 1e300, 0, NULL, NULL, NULL, X'')");
    auto rs = query("SELECT i, r, b, d, t, dt, bin FROM K");
    // Whatever the regional settings: a point in numbers, ISO dates.
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    // German writes a decimal comma, so 2.5 would become 2,5 and split a CSV field if the
    // conversion followed the locale.
    RecordsConverter c(*rs);
    c.setTableName(QStringLiteral("K"));
    static const char quoted[] =
        "i,r,b,d,t,dt,bin\r\n"
        "-42,2.5,1,\"2024-03-05\",\"07:08:09.250\",\"2024-03-05 07:08:09\",\"A\xc3\xbf\x00\"\r\n"
        "0,1e+300,0,,,,\"\"\r\n";
    // The text holds a zero byte from the BLOB, so its length is passed explicitly, less the
    // terminator. Each byte of 41 FF 00 is written as one character in UTF-8, which makes FF the
    // two bytes C3 BF.
    EXPECT_EQ(c.convert(ConvertFormat::QuotedCsv), QByteArray(quoted, sizeof quoted - 1));
    EXPECT_EQ(c.convert(ConvertFormat::InsertSql),
              QByteArray("INSERT INTO K(i, r, b, d, t, dt, bin) VALUES(-42, 2.5, 1, '2024-03-05', "
                         "'07:08:09.250', '2024-03-05 07:08:09', X'41FF00');\r\n"
                         "INSERT INTO K(i, r, b, d, t, dt, bin) VALUES(0, 1e+300, 0, NULL, NULL, "
                         "NULL, X'');\r\n"));
    // Binary becomes Base64 in JSON: 41 FF 00 gives Qf8A. A date with a time gets the ISO letter
    // T, where CSV and SQL have a space.
    EXPECT_EQ(
        c.convert(ConvertFormat::JsonLines),
        QByteArray("{\"i\":-42,\"r\":2.5,\"b\":true,\"d\":\"2024-03-05\",\"t\":\"07:08:09.250\","
                   "\"dt\":\"2024-03-05T07:08:09\",\"bin\":\"Qf8A\"}\n"
                   "{\"i\":0,\"r\":1e+300,\"b\":false,\"d\":null,\"t\":null,\"dt\":null,"
                   "\"bin\":\"\"}\n"));
    EXPECT_TRUE(c.convert(ConvertFormat::Markdown).contains("| 0x41FF00 |"));
    // The default locale belongs to the whole process, so it is set back for the tests that
    // follow.
    QLocale::setDefault(QLocale::c());
}

// Compares the direct append functions with the dialect's plainText for the same values. Both must
// agree, or a value would read differently depending on the path that wrote it.
TEST_F(RecordsConvert, TheFastFormsAreTheTagLanguagesForms) {
    const db::SqlDialect form;
    // The reals cover negative zero, a fraction with no exact binary form, very small and very
    // large magnitudes, and an integer too long for a double to hold exactly.
    const double reals[] = {0.0,
                            -0.0,
                            0.1,
                            2.5,
                            -1234.5678,
                            1e-7,
                            9.99e-8,
                            1e20,
                            1e21,
                            1e300,
                            std::numeric_limits<double>::min(),
                            123456789012345678.0};
    for (double d : reals) {
        ConvertText::ConvertBuffer out;
        ConvertText::appendReal(out, d);
        EXPECT_EQ(QString::fromLatin1(out.take()), form.plainText(d)) << d;
    }
    // The dates fall on both sides of 1970 and at the ends of the four-digit years. 2000 is a leap
    // year and 1900 is not, so 29 February 2000 and 1 March 1900 test the century rule.
    const QDate dates[] = {QDate(1970, 1, 1), QDate(1969, 12, 31), QDate(2000, 2, 29),
                           QDate(1000, 1, 1), QDate(9999, 12, 31), QDate(1900, 3, 1)};
    for (QDate d : dates) {
        ConvertText::ConvertBuffer out;
        // The function takes days counted from 1 January 1970, so 31 December 1969 is passed as
        // -1.
        ConvertText::appendDate(out, d.toJulianDay() - QDate(1970, 1, 1).toJulianDay());
        EXPECT_EQ(QString::fromLatin1(out.take()), form.plainText(d));
    }
    // A moment before 1970 gives a negative count of milliseconds, where division must round down
    // to stay on the right day. The 7 milliseconds also need their leading zeros. UTC keeps the
    // local time zone out of the result.
    const QDateTime dt(QDate(1960, 6, 7), QTime(23, 59, 58, 7), Qt::UTC);
    ConvertText::ConvertBuffer out;
    ConvertText::appendDateTime(out, dt.toMSecsSinceEpoch());
    EXPECT_EQ(QString::fromLatin1(out.take()), form.plainText(dt));
}

TEST_F(RecordsConvert, SelectedRecordsInSelectionOrderAndTheColumnRange) {
    auto rs = threeRecords();
    RecordsConverter c(*rs);
    // Rows are given as bookmarks, and their order is kept: the second record comes out before the
    // first.
    c.setRows({rs->bookmarkAt(1), rs->bookmarkAt(0)});
    EXPECT_EQ(c.total(), 2);
    EXPECT_EQ(c.progressMessage(), QStringLiteral("Converting 2 selected records..."));
    EXPECT_EQ(c.convert(ConvertFormat::Csv), QByteArray("ID,Name,Note\r\n2,b,y\r\n1,a,x\r\n"));
    // Narrowing the columns leaves the chosen rows in force, so both limits apply together.
    c.setColumns(1, 2);
    EXPECT_EQ(c.convert(ConvertFormat::Csv), QByteArray("Name,Note\r\nb,y\r\na,x\r\n"));
    // Set (SQL) takes the first column of the range.
    EXPECT_EQ(c.convert(ConvertFormat::SetSql), QByteArray("('b', 'a')"));
    // A converter without setRows takes all the records, and its message says so.
    RecordsConverter all(*rs);
    EXPECT_EQ(all.progressMessage(), QStringLiteral("Converting all 3 records..."));
}

TEST_F(RecordsConvert, TheRecordsetKeepsItsPosition) {
    auto rs = threeRecords();
    rs->moveNext();
    RecordsConverter c(*rs);
    c.convert(ConvertFormat::Csv);
    // Positions count from 0 here, so one moveNext leads to 1. The conversion visits each record,
    // yet the caller must find the recordset where it was.
    EXPECT_EQ(rs->absolutePosition(), 1);
}

TEST_F(RecordsConvert, SortedRecordsConvertInTheirShownOrder) {
    auto rs = threeRecords();
    // The sort is set after opening, so the converter must follow the recordset's current order
    // and not that of the query.
    rs->setSort(QStringLiteral("ID DESC"));
    RecordsConverter c(*rs);
    c.setColumns(0, 0);
    EXPECT_EQ(c.convert(ConvertFormat::SetSql), QByteArray("(3, 2, 1)"));
    // bookmarkAt counts in the sorted order too: positions 0 and 2 are the records with ID 3 and
    // 1.
    c.setRows({rs->bookmarkAt(0), rs->bookmarkAt(2)});
    EXPECT_EQ(c.convert(ConvertFormat::SetSql), QByteArray("(3, 1)"));
}

TEST_F(RecordsConvert, CancelKeepsTheRecordsConvertedSoFar) {
    run("CREATE TABLE Many (i INTEGER)");
    run("WITH RECURSIVE c(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM c WHERE x < 1000) "
        "INSERT INTO Many SELECT x FROM c");
    auto rs = query("SELECT i FROM Many");
    RecordsConverter c(*rs);
    std::vector<qint64> calls;
    // Returning false cancels. The calls come after 256 and 512 records: 256 is below 512 and goes
    // on, 512 is not and stops the run.
    c.setProgress([&](qint64 done) {
        calls.push_back(done);
        return done < 512;
    });
    const QByteArray out = c.convert(ConvertFormat::Csv);
    EXPECT_EQ(c.converted(), 512);
    EXPECT_FALSE(c.complete());
    EXPECT_EQ(calls, (std::vector<qint64>{256, 512}));
    // One header line and 512 records make 513 line ends. The output stops after a whole record,
    // so what was converted remains usable.
    EXPECT_EQ(out.count("\r\n"), 513);
    EXPECT_TRUE(out.endsWith("\r\n512\r\n"));
    // Uncancelled, the last call reports every record.
    RecordsConverter whole(*rs);
    qint64 last = 0;
    // The assignment stores the count and the comparison keeps the result true, so this run is
    // never cancelled.
    whole.setProgress([&](qint64 done) { return (last = done) > 0; });
    whole.convert(ConvertFormat::Csv);
    // 1000 is no multiple of 256, the last being 768, so a final call after the last record must
    // report the rest.
    EXPECT_EQ(last, 1000);
    EXPECT_TRUE(whole.complete());
}

TEST_F(RecordsConvert, MixedColumnsConvertEachCellByItsOwnKind) {
    // A SQLite column without a declared type holds values of any kind, so the format cannot be
    // chosen once for the column.
    run("CREATE TABLE M (v)");
    run("INSERT INTO M VALUES (1), ('one'), (1.5), (NULL), (X'00')");
    auto rs = query("SELECT v FROM M");
    RecordsConverter c(*rs);
    EXPECT_EQ(c.convert(ConvertFormat::SetSql), QByteArray("(1, 'one', 1.5, NULL, X'00')"));
    EXPECT_EQ(c.convert(ConvertFormat::Json),
              QByteArray("[\r\n{\"v\":1},\r\n{\"v\":\"one\"},\r\n{\"v\":1.5},\r\n{\"v\":null},\r\n"
                         "{\"v\":\"AA==\"}\r\n]\r\n"));
}

TEST_F(RecordsConvert, WrittenBackValuesAreConverted) {
    run("CREATE TABLE W (id INTEGER PRIMARY KEY, name TEXT)");
    run("INSERT INTO W VALUES (1, 'old')");
    auto rs = std::make_unique<db::Recordset>();
    rs->setSource(QStringLiteral("SELECT id, name FROM W"));
    rs->setActiveConnection(&cn);
    // The optimistic lock opens the records for editing, which the query helper does not ask for.
    rs->open(db::Recordset::adCmdText, db::Recordset::adOpenStatic,
             db::Recordset::adLockOptimistic);
    rs->fields().item(1).setValue(QStringLiteral("new"));
    // The converter must read the value as it is after the update, not the one first fetched.
    rs->update();
    RecordsConverter c(*rs);
    EXPECT_EQ(c.convert(ConvertFormat::Csv), QByteArray("id,name\r\n1,new\r\n"));
}

TEST_F(RecordsConvert, InfinitiesAsTheEngineWritesThem) {
    run("CREATE TABLE N (r REAL)");
    // 9e999 is beyond the range of a double, so SQLite stores it as infinity. The same form is
    // written back in SQL, where reading it overflows again to the same value.
    run("INSERT INTO N VALUES (9e999), (-9e999)");
    auto rs = query("SELECT r FROM N");
    RecordsConverter c(*rs);
    EXPECT_EQ(c.convert(ConvertFormat::SetSql), QByteArray("(9e999, -9e999)"));
    EXPECT_EQ(c.convert(ConvertFormat::Csv), QByteArray("r\r\nInfinity\r\n-Infinity\r\n"));
    // JSON has no infinities.
    EXPECT_EQ(c.convert(ConvertFormat::JsonLines), QByteArray("{\"r\":null}\n{\"r\":null}\n"));
    // Where the engine has no literal for a value, the conversion says so.
    RecordsConverter mariaDb(*rs, db::SqlDialect::mariaDb());
    // The second constructor argument replaces the dialect, although the records still come from
    // SQLite. Throwing is better than writing a statement with a wrong number in it.
    EXPECT_THROW(mariaDb.convert(ConvertFormat::SetSql), AppError);
}

struct NameCase {
    const char* sql;
    const char* expected;
};

TEST(ConvertTableName, TheNameAfterTheStatementsFrom) {
    // The search has to skip a FROM inside strings, comments and parentheses. The first table
    // counts when several are listed, and an alias is dropped. Quoting is redone in the dialect's
    // style and kept where it is needed: [dbo] becomes dbo, but [Order Details] keeps its
    // brackets. A subquery after FROM, or no FROM, gives an empty name.
    const NameCase sqlite[] = {
        {"SELECT * FROM Orders o WHERE o.id = 1", "Orders"},
        {"SELECT * FROM a, b", "a"},
        {"SELECT * FROM dbo.Orders;", "dbo.Orders"},
        {"SELECT * FROM [Order Details]", "[Order Details]"},
        {"SELECT * FROM [dbo].[Order Details] d", "dbo.[Order Details]"},
        {"SELECT * FROM \"Order Details\"", "[Order Details]"},
        {"SELECT (SELECT max(x) FROM inner_t) AS m FROM outer_t", "outer_t"},
        {"SELECT 'a FROM b' AS s FROM real_t", "real_t"},
        {"SELECT x -- FROM comment\nFROM after_comment", "after_comment"},
        {"SELECT x /* FROM c */ FROM after_block", "after_block"},
        {"select *\n\tfrom\r\nlower_case", "lower_case"},
        {"SELECT a.x FROM(SELECT 1 AS x) a", ""},
        {"EXEC dbo.SomeProcedure 1", ""},
        {"SELECT 1", ""},
    };
    for (const NameCase& c : sqlite) {
        SCOPED_TRACE(c.sql);
        EXPECT_EQ(ConvertTableFromSql(QString::fromUtf8(c.sql), db::SqlDialect::sqlite()),
                  QString::fromUtf8(c.expected));
    }
    // PostgreSQL folds bare names to lower case. "Orders" therefore needs its quotes to stay the
    // same table, while "orders" means the same without them.
    const NameCase postgres[] = {
        {"SELECT * FROM Orders", "Orders"},  // bare: as the user wrote it
        {"SELECT * FROM \"Orders\"", "\"Orders\""},
        {"SELECT * FROM \"orders\"", "orders"},
        {"SELECT * FROM sales.\"Order Details\"", "sales.\"Order Details\""},
    };
    for (const NameCase& c : postgres) {
        SCOPED_TRACE(c.sql);
        EXPECT_EQ(ConvertTableFromSql(QString::fromUtf8(c.sql), db::SqlDialect::postgres()),
                  QString::fromUtf8(c.expected));
    }
    EXPECT_EQ(
        ConvertTableFromSql(QStringLiteral("SELECT * FROM `my table`"), db::SqlDialect::mariaDb()),
        QStringLiteral("`my table`"));
}

TEST(ConvertTableName, ATypedNameIsADottedNameOrOneName) {
    const auto sqlite = db::SqlDialect::sqlite();
    EXPECT_EQ(ConvertTableFromInput(QStringLiteral("Customers"), sqlite),
              QStringLiteral("Customers"));
    EXPECT_EQ(ConvertTableFromInput(QStringLiteral(" dbo.Orders "), sqlite),
              QStringLiteral("dbo.Orders"));
    // The text with a space is not a valid dotted name, so it is taken whole as one name and
    // quoted.
    EXPECT_EQ(ConvertTableFromInput(QStringLiteral("Order Details"), sqlite),
              QStringLiteral("[Order Details]"));
    // Blank input gives an empty name, not a quoted pair of spaces.
    EXPECT_EQ(ConvertTableFromInput(QStringLiteral("  "), sqlite), QString());
}

TEST_F(RecordsConvert, TheBaseTableOfTheFieldsNamesTheTable) {
    run("CREATE TABLE [Order Details] (a INTEGER, b TEXT)");
    run("CREATE TABLE Other (c INTEGER)");
    auto rs = query("SELECT a, b, 1 + 1 AS two FROM [Order Details]");
    const auto& dialect = cn.dialect();
    // The field descriptions are collected first, as the function works on them and not on the
    // recordset.
    QList<db::FieldInfo> fields;
    for (int i = 0; i < rs->fieldCount(); ++i)
        fields << rs->fieldInfo(i);
    // The range 0 to 1 is inclusive and leaves out the computed column, so both fields agree on
    // one table.
    EXPECT_EQ(ConvertTableFromFields(fields, 0, 1, dialect), QStringLiteral("[Order Details]"));
    // An expression tells no table.
    EXPECT_EQ(ConvertTableFromFields(fields, 0, 2, dialect), QString());
    auto join = query("SELECT a, c FROM [Order Details], Other");
    QList<db::FieldInfo> joined{join->fieldInfo(0), join->fieldInfo(1)};
    // Two fields from different tables name none, since neither could stand for the whole range.
    EXPECT_EQ(ConvertTableFromFields(joined, 0, 1, dialect), QString());
    // Narrowed to the second field, the same join does have a single table. The selected columns
    // decide, not the query.
    EXPECT_EQ(ConvertTableFromFields(joined, 1, 1, dialect), QStringLiteral("Other"));
}

}  // namespace
