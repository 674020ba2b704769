// Every text format's whole output, byte for byte, on a few records holding
// what each format must quote or escape: NULL, quotes, separators, CR and LF,
// a pipe and markup, Unicode, binary values with a NUL, numbers of each kind,
// Booleans, dates, times and date-times; over the whole column range and over
// one column, and the SQL formats in every engine's spelling.
#include "TestSupport.h"
#include "db/Connection.h"
#include "db/Recordset.h"
#include "db/SqlDialect.h"
#include "records/RecordsConverter.h"

#include <gtest/gtest.h>

#include <cctype>
#include <cstdio>
#include <memory>
#include <string>
#include <string_view>

using namespace std::string_view_literals;

namespace {

// The bytes as a C string literal, to show a difference exactly.
std::string cLiteral(const QByteArray& bytes) {
    // The text is built as one or more quoted pieces. C joins neighbouring literals, so closing a
    // piece and opening the next changes the layout but not the bytes: A, LF, B comes out as "A\n"
    // on one line and "B" on the next.
    std::string s = "\"";
    // The loop goes by size and not to a terminator, because the converted binary values can hold
    // a NUL.
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        const char c = bytes[i];
        // Where char is signed, a UTF-8 byte such as 0xC3 is negative and would print as ffffffc3
        // instead of c3.
        const auto u = static_cast<unsigned char>(c);
        switch (c) {
            case '\r':
                s += "\\r";
                break;
            case '\n':
                // A real line break follows the escape, so the shown literal has the same lines as
                // the output. After the last byte no new piece is opened, which would only add an
                // empty "" at the end.
                s += i + 1 < bytes.size() ? "\\n\"\n\"" : "\\n";
                break;
            case '\t':
                s += "\\t";
                break;
            case '"':
                s += "\\\"";
                break;
            case '\\':
                s += "\\\\";
                break;
            default:
                // Codes 32 to 126 are copied as they are. Everything else is escaped byte by byte,
                // so a UTF-8 character shows as its separate bytes: é becomes \xc3\xa9.
                if (u < 32 || u >= 127) {
                    char buf[8];
                    // An unsigned char needs at most two hexadecimal digits, so the escape and its
                    // terminator take five of the eight bytes.
                    std::snprintf(buf, sizeof buf, "\\x%02x", u);
                    s += buf;
                    // A hexadecimal escape would take a digit after it.
                    if (i + 1 < bytes.size() &&
                        std::isxdigit(static_cast<unsigned char>(bytes[i + 1])))
                        s += "\"\"";
                } else {
                    s += c;
                }
        }
    }
    return s + "\"";
}

// Gives each test a newly filled SQLite table and an open recordset over it. The four records are
// a plain one, one full of characters to escape, one that is NULL throughout, and one with
// extremes such as the largest 64-bit integer, the year 1 and an empty binary value. The expected
// texts of all the tests follow from these records, so a change here changes every one of them.
class ConvertEveryFormat : public ::testing::Test {
protected:
    void SetUp() override {
        // The CREATE TABLE below has no IF NOT EXISTS, so the folder must not already hold an
        // every.db with a table t.
        cn.setConnectionString(QStringLiteral("Provider=SQLite;Mode=ReadWriteCreate;Data Source=") +
                               testFolder() + QStringLiteral("/every.db"));
        cn.open();
        // SQLite has no Boolean or date storage of its own; the declared column types carry that.
        // The JSON cases rely on it: the stored 1 is written as 1 for id but as true for ok.
        cn.execute(
            QStringLiteral("CREATE TABLE t (id INTEGER, txt TEXT, r REAL, ok BOOLEAN, day DATE, "
                           "at TIME, stamp DATETIME, data BLOB)"));
        // SQLite literals know no backslash escapes, so CR, LF, tab and escape are made with
        // char(). In the second record the text has a CR LF, then a lone LF, then a tab, which
        // shows that each is handled by itself. X'4142' is the readable "AB", while X'00FF0A'
        // holds a NUL, a byte outside ASCII and a line feed. The two spaces before "two" matter to
        // HTML, which would show them as one.
        cn.execute(QString::fromUtf8(
            "INSERT INTO t VALUES "
            "(1, 'plain', 2.5, 1, '2024-03-05', '07:08:09.250', '2024-03-05 07:08:09', X'4142'), "
            "(-7, 'a,b \"q\" it''s' || char(13, 10) || 'next' || char(10) || 'tab' || char(9) || "
            "'|pipe <i>&amp;</i>', -0.125, 0, '1999-12-31', '23:59:59', '2000-01-01 00:00:00', "
            "X'00FF0A'), "
            "(NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL), "
            "(9223372036854775807, '\xc3\xa9t\xc3\xa9 \xf0\x9f\x98\x80 back\\slash  two' || "
            "char(27), 1e300, 1, '0001-01-01', '00:00:00', '1969-12-31 23:59:59', X'')"));
        rs = std::make_unique<db::Recordset>();
        // The alias puts quotes, a comma, markup, a pipe and an ampersand into a column name, so
        // that headers, keys and column lists need escaping as well as values. The order here
        // gives the column numbers used in the cases: id is 0, this text 1, r 2, ok 3 and data 7.
        rs->setSource(QStringLiteral(
            "SELECT id, txt AS [say \"hi\", <b>|x&y], r, ok, day, at, stamp, data FROM t"));
        rs->setActiveConnection(&cn);
        rs->open(db::Recordset::adCmdText);
    }

    // The recordset is given the address of this connection. Members are destroyed in reverse
    // order, so declaring the connection first keeps it alive until the recordset is gone.
    db::Connection cn;
    std::unique_ptr<db::Recordset> rs;
};

// One conversion: a format, the columns it covers and the exact bytes it must give.
struct Case {
    ConvertFormat format;
    int first, last;  // the column range (-1: to the end)
    // The length comes from the sv suffix on the literals. The CSV outputs contain a NUL, and a
    // view made from a plain char pointer would end there, dropping the rest of the expected text.
    std::string_view expected;
};

// Runs the cases one after the other on the same recordset. Nothing here moves it back to the
// first record, yet each expected text starts with that record, so a conversion must not depend on
// where the one before it stopped.
void expectEach(db::Recordset& rs, const db::SqlDialect& dialect, const Case* cases, size_t n) {
    for (size_t i = 0; i < n; ++i) {
        const Case& c = cases[i];
        SCOPED_TRACE(testing::Message()
                     << "format " << int(c.format) << ", columns " << c.first << " to " << c.last);
        // A new converter for each case keeps the column range and table name of one case from
        // reaching the next.
        RecordsConverter conv(rs, dialect);
        conv.setColumns(c.first, c.last);
        // The name shows up only in the INSERT statements, but it is set for every format.
        conv.setTableName(QStringLiteral("t"));
        const QByteArray out = conv.convert(c.format);
        // The size is passed along because QByteArray would otherwise measure the literal up to
        // its first NUL. On a mismatch the actual output is printed as a C literal, which makes
        // control characters and line ends visible.
        EXPECT_EQ(out, QByteArray(c.expected.data(), c.expected.size())) << cLiteral(out);
    }
}

}  // namespace

// The formats differ in how they tell NULL from an empty value, seen in the data column of the
// last two records. Csv and HtmlTable write both as nothing. QuotedCsv leaves NULL bare and writes
// "" for the empty value, TabDelimited writes the word NULL, Markdown leaves NULL blank and writes
// 0x, and the JSON formats write null and "". Line ends are fixed by the format too: JsonLines
// ends its records with LF, while the rows of the CSV formats end with CR LF.
TEST_F(ConvertEveryFormat, EachTextFormatWholly) {
    // The binary value 00 FF 0A shows each format's treatment of bytes. The CSV, tab, HTML and C
    // array outputs take each byte as a Latin-1 character and write it in UTF-8, so FF becomes C3
    // BF. InsertSql writes X'00FF0A', the JSON formats write Base64, AP8K, and Markdown writes
    // 0x00FF0A. Likewise 41 42 is AB, X'4142', QUI= or 0x4142.
    const Case cases[] = {
        {ConvertFormat::Csv, 0, -1,
         "id,\"say \"\"hi\"\", <b>|x&y\",r,ok,day,at,stamp,data\r\n"
         "1,plain,2.5,1,2024-03-05,07:08:09.250,2024-03-05 07:08:09,AB\r\n"
         "-7,\"a,b \"\"q\"\" it's\r\n"
         "next\n"
         "tab\t|pipe <i>&amp;</i>\",-0.125,0,1999-12-31,23:59:59,2000-01-01 "
         "00:00:00,\"\x00\xc3\xbf\n"
         "\"\r\n"
         ",,,,,,,\r\n"
         "9223372036854775807,\xc3\xa9t\xc3\xa9 \xf0\x9f\x98\x80 back\\slash  two\x1b,1e+300,1,0001-01-01,00:00:00,1969-12-31 23:59:59,\r\n"sv},
        {ConvertFormat::QuotedCsv, 0, -1,
         "id,\"say \"\"hi\"\", <b>|x&y\",r,ok,day,at,stamp,data\r\n"
         "1,\"plain\",2.5,1,\"2024-03-05\",\"07:08:09.250\",\"2024-03-05 07:08:09\",\"AB\"\r\n"
         "-7,\"a,b \"\"q\"\" it's\r\n"
         "next\n"
         "tab\t|pipe <i>&amp;</i>\",-0.125,0,\"1999-12-31\",\"23:59:59\",\"2000-01-01 "
         "00:00:00\",\"\x00\xc3\xbf\n"
         "\"\r\n"
         ",,,,,,,\r\n"
         "9223372036854775807,\"\xc3\xa9t\xc3\xa9 \xf0\x9f\x98\x80 back\\slash  two\x1b\",1e+300,1,\"0001-01-01\",\"00:00:00\",\"1969-12-31 23:59:59\",\"\"\r\n"sv},
        {ConvertFormat::TabDelimited, 0, -1,
         "id\t\"say \"\"hi\"\", <b>|x&y\"\tr\tok\tday\tat\tstamp\tdata\r\n"
         "1\tplain\t2.5\t1\t2024-03-05\t07:08:09.250\t2024-03-05 07:08:09\tAB\r\n"
         "-7\t\"a,b \"\"q\"\" it's\r\n"
         "next\n"
         "tab\t|pipe <i>&amp;</i>\"\t-0.125\t0\t1999-12-31\t23:59:59\t2000-01-01 "
         "00:00:00\t\"\x00\xc3\xbf\n"
         "\"\r\n"
         "NULL\tNULL\tNULL\tNULL\tNULL\tNULL\tNULL\tNULL\r\n"
         "9223372036854775807\t\xc3\xa9t\xc3\xa9 \xf0\x9f\x98\x80 back\\slash  two\x1b\t1e+300\t1\t0001-01-01\t00:00:00\t1969-12-31 23:59:59\t\r\n"sv},
        {ConvertFormat::InsertSql, 0, -1,
         "INSERT INTO t(id, [say \"hi\", <b>|x&y], r, ok, day, at, stamp, data) VALUES(1, 'plain', "
         "2.5, 1, '2024-03-05', '07:08:09.250', '2024-03-05 07:08:09', X'4142');\r\n"
         "INSERT INTO t(id, [say \"hi\", <b>|x&y], r, ok, day, at, stamp, data) VALUES(-7, ('a,b "
         "\"q\" it''s'||char(13)||'\n"
         "next\n"
         "tab\t|pipe <i>&amp;</i>'), -0.125, 0, '1999-12-31', '23:59:59', '2000-01-01 00:00:00', "
         "X'00FF0A');\r\n"
         "INSERT INTO t(id, [say \"hi\", <b>|x&y], r, ok, day, at, stamp, data) VALUES(NULL, NULL, "
         "NULL, NULL, NULL, NULL, NULL, NULL);\r\n"
         "INSERT INTO t(id, [say \"hi\", <b>|x&y], r, ok, day, at, stamp, data) VALUES(9223372036854775807, '\xc3\xa9t\xc3\xa9 \xf0\x9f\x98\x80 back\\slash  two\x1b', 1e+300, 1, '0001-01-01', '00:00:00', '1969-12-31 23:59:59', X'');\r\n"sv},
        {ConvertFormat::SetSql, 0, -1, "(1, -7, NULL, 9223372036854775807)"sv},
        {ConvertFormat::HtmlTable, 0, -1,
         "<table border=\"1\">\r\n"
         "<tr><th>id</th><th>say &quot;hi&quot;, "
         "&lt;b&gt;|x&amp;y</th><th>r</th><th>ok</th><th>day</th><th>at</th><th>stamp</"
         "th><th>data</th></tr>\r\n"
         "<tr><td>1</td><td>plain</td><td>2.5</td><td>1</td><td>2024-03-05</td><td>07:08:09.250</"
         "td><td>2024-03-05 07:08:09</td><td>AB</td></tr>\r\n"
         "<tr><td>-7</td><td>a,b &quot;q&quot; it's<br>\r\n"
         "next<br>\r\n"
         "tab&#09;|pipe "
         "&lt;i&gt;&amp;amp;&lt;/i&gt;</td><td>-0.125</td><td>0</td><td>1999-12-31</"
         "td><td>23:59:59</td><td>2000-01-01 00:00:00</td><td>&#00;\xc3\xbf<br>\r\n"
         "</td></tr>\r\n"
         "<tr><td></td><td></td><td></td><td></td><td></td><td></td><td></td><td></td></tr>\r\n"
         "<tr><td>9223372036854775807</td><td>\xc3\xa9t\xc3\xa9 \xf0\x9f\x98\x80 back\\slash "
         "&nbsp;two&#27;</td><td>1e+300</td><td>1</td><td>0001-01-01</td><td>00:00:00</"
         "td><td>1969-12-31 23:59:59</td><td></td></tr>\r\n"
         "</table>\r\n"sv},
        {ConvertFormat::ArrayC, 0, -1,
         "{\r\n"
         "{1, \"plain\", 2.5, 1, \"2024-03-05\", \"07:08:09.250\", \"2024-03-05 07:08:09\", "
         "\"AB\"},\r\n"
         "{-7, \"a,b \\\"q\\\" it's\\r\\nnext\\ntab\\t|pipe <i>&amp;</i>\", -0.125, 0, "
         "\"1999-12-31\", \"23:59:59\", \"2000-01-01 00:00:00\", \"\\x00\xc3\xbf\\n\"},\r\n"
         "{NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL},\r\n"
         "{9223372036854775807, \"\xc3\xa9t\xc3\xa9 \xf0\x9f\x98\x80 back\\\\slash  two\\x1B\", "
         "1e+300, 1, \"0001-01-01\", \"00:00:00\", \"1969-12-31 23:59:59\", \"\"}\r\n"
         "}"sv},
        {ConvertFormat::Json, 0, -1,
         "[\r\n"
         "{\"id\":1,\"say \\\"hi\\\", "
         "<b>|x&y\":\"plain\",\"r\":2.5,\"ok\":true,\"day\":\"2024-03-05\",\"at\":\"07:08:09.250\","
         "\"stamp\":\"2024-03-05T07:08:09\",\"data\":\"QUI=\"},\r\n"
         "{\"id\":-7,\"say \\\"hi\\\", <b>|x&y\":\"a,b \\\"q\\\" it's\\r\\nnext\\ntab\\t|pipe "
         "<i>&amp;</"
         "i>\",\"r\":-0.125,\"ok\":false,\"day\":\"1999-12-31\",\"at\":\"23:59:59\",\"stamp\":"
         "\"2000-01-01T00:00:00\",\"data\":\"AP8K\"},\r\n"
         "{\"id\":null,\"say \\\"hi\\\", "
         "<b>|x&y\":null,\"r\":null,\"ok\":null,\"day\":null,\"at\":null,\"stamp\":null,\"data\":"
         "null},\r\n"
         "{\"id\":9223372036854775807,\"say \\\"hi\\\", <b>|x&y\":\"\xc3\xa9t\xc3\xa9 "
         "\xf0\x9f\x98\x80 back\\\\slash  "
         "two\\u001B\",\"r\":1e+300,\"ok\":true,\"day\":\"0001-01-01\",\"at\":\"00:00:00\","
         "\"stamp\":\"1969-12-31T23:59:59\",\"data\":\"\"}\r\n"
         "]\r\n"sv},
        {ConvertFormat::JsonLines, 0, -1,
         "{\"id\":1,\"say \\\"hi\\\", "
         "<b>|x&y\":\"plain\",\"r\":2.5,\"ok\":true,\"day\":\"2024-03-05\",\"at\":\"07:08:09.250\","
         "\"stamp\":\"2024-03-05T07:08:09\",\"data\":\"QUI=\"}\n"
         "{\"id\":-7,\"say \\\"hi\\\", <b>|x&y\":\"a,b \\\"q\\\" it's\\r\\nnext\\ntab\\t|pipe "
         "<i>&amp;</"
         "i>\",\"r\":-0.125,\"ok\":false,\"day\":\"1999-12-31\",\"at\":\"23:59:59\",\"stamp\":"
         "\"2000-01-01T00:00:00\",\"data\":\"AP8K\"}\n"
         "{\"id\":null,\"say \\\"hi\\\", "
         "<b>|x&y\":null,\"r\":null,\"ok\":null,\"day\":null,\"at\":null,\"stamp\":null,\"data\":"
         "null}\n"
         "{\"id\":9223372036854775807,\"say \\\"hi\\\", <b>|x&y\":\"\xc3\xa9t\xc3\xa9 \xf0\x9f\x98\x80 back\\\\slash  two\\u001B\",\"r\":1e+300,\"ok\":true,\"day\":\"0001-01-01\",\"at\":\"00:00:00\",\"stamp\":\"1969-12-31T23:59:59\",\"data\":\"\"}\n"sv},
        {ConvertFormat::Markdown, 0, -1,
         "| id | say \"hi\", &lt;b&gt;\\|x&amp;y | r | ok | day | at | stamp | data |\r\n"
         "| --- | --- | --- | --- | --- | --- | --- | --- |\r\n"
         "| 1 | plain | 2.5 | 1 | 2024-03-05 | 07:08:09.250 | 2024-03-05 07:08:09 | 0x4142 |\r\n"
         "| -7 | a,b \"q\" it's<br>next<br>tab\t\\|pipe &lt;i&gt;&amp;amp;&lt;/i&gt; | -0.125 | 0 "
         "| 1999-12-31 | "
         "23:59:59 | 2000-01-01 00:00:00 | 0x00FF0A |\r\n"
         "|  |  |  |  |  |  |  |  |\r\n"
         "| 9223372036854775807 | \xc3\xa9t\xc3\xa9 \xf0\x9f\x98\x80 back\\slash  two\x1b | 1e+300 | 1 | 0001-01-01 | 00:00:00 | 1969-12-31 23:59:59 | 0x |\r\n"sv},
    };
    // SetSql is the exception to the full range: asked for all columns, it lists the values of the
    // first one only, hence (1, -7, NULL, 9223372036854775807).
    expectEach(*rs, db::SqlDialect::sqlite(), cases, std::size(cases));
}

// Column 1 is the text with the awkward name, so each output is short but still needs escaping in
// header and value. The range also changes a shape: ArrayC gives one flat list here, where several
// columns give a braced list for each record. In the CSV formats the NULL record is an empty line,
// which must still be written to keep the number of records.
TEST_F(ConvertEveryFormat, EachTextFormatOverOneColumn) {
    // A CR inside a value is written in two ways in SQL. InsertSql closes the literal, adds
    // char(13) with || and opens it again, leaving the LF after it as it is, and puts the whole in
    // parentheses. SetSql keeps CR and LF inside the literal.
    const Case cases[] = {
        {ConvertFormat::Csv, 1, 1,
         "\"say \"\"hi\"\", <b>|x&y\"\r\n"
         "plain\r\n"
         "\"a,b \"\"q\"\" it's\r\n"
         "next\n"
         "tab\t|pipe <i>&amp;</i>\"\r\n"
         "\r\n"
         "\xc3\xa9t\xc3\xa9 \xf0\x9f\x98\x80 back\\slash  two\x1b\r\n"sv},
        {ConvertFormat::QuotedCsv, 1, 1,
         "\"say \"\"hi\"\", <b>|x&y\"\r\n"
         "\"plain\"\r\n"
         "\"a,b \"\"q\"\" it's\r\n"
         "next\n"
         "tab\t|pipe <i>&amp;</i>\"\r\n"
         "\r\n"
         "\"\xc3\xa9t\xc3\xa9 \xf0\x9f\x98\x80 back\\slash  two\x1b\"\r\n"sv},
        {ConvertFormat::TabDelimited, 1, 1,
         "\"say \"\"hi\"\", <b>|x&y\"\r\n"
         "plain\r\n"
         "\"a,b \"\"q\"\" it's\r\n"
         "next\n"
         "tab\t|pipe <i>&amp;</i>\"\r\n"
         "NULL\r\n"
         "\xc3\xa9t\xc3\xa9 \xf0\x9f\x98\x80 back\\slash  two\x1b\r\n"sv},
        {ConvertFormat::InsertSql, 1, 1,
         "INSERT INTO t([say \"hi\", <b>|x&y]) VALUES('plain');\r\n"
         "INSERT INTO t([say \"hi\", <b>|x&y]) VALUES(('a,b \"q\" it''s'||char(13)||'\n"
         "next\n"
         "tab\t|pipe <i>&amp;</i>'));\r\n"
         "INSERT INTO t([say \"hi\", <b>|x&y]) VALUES(NULL);\r\n"
         "INSERT INTO t([say \"hi\", <b>|x&y]) VALUES('\xc3\xa9t\xc3\xa9 \xf0\x9f\x98\x80 back\\slash  two\x1b');\r\n"sv},
        {ConvertFormat::SetSql, 1, 1,
         "('plain', 'a,b \"q\" it''s\r\n"
         "next\n"
         "tab\t|pipe <i>&amp;</i>', NULL, '\xc3\xa9t\xc3\xa9 \xf0\x9f\x98\x80 back\\slash  two\x1b')"sv},
        {ConvertFormat::HtmlTable, 1, 1,
         "<table border=\"1\">\r\n"
         "<tr><th>say &quot;hi&quot;, &lt;b&gt;|x&amp;y</th></tr>\r\n"
         "<tr><td>plain</td></tr>\r\n"
         "<tr><td>a,b &quot;q&quot; it's<br>\r\n"
         "next<br>\r\n"
         "tab&#09;|pipe &lt;i&gt;&amp;amp;&lt;/i&gt;</td></tr>\r\n"
         "<tr><td></td></tr>\r\n"
         "<tr><td>\xc3\xa9t\xc3\xa9 \xf0\x9f\x98\x80 back\\slash &nbsp;two&#27;</td></tr>\r\n"
         "</table>\r\n"sv},
        {ConvertFormat::ArrayC, 1, 1,
         "{\"plain\", \"a,b \\\"q\\\" it's\\r\\nnext\\ntab\\t|pipe <i>&amp;</i>\", NULL, \"\xc3\xa9t\xc3\xa9 \xf0\x9f\x98\x80 back\\\\slash  two\\x1B\"}"sv},
        {ConvertFormat::Json, 1, 1,
         "[\r\n"
         "{\"say \\\"hi\\\", <b>|x&y\":\"plain\"},\r\n"
         "{\"say \\\"hi\\\", <b>|x&y\":\"a,b \\\"q\\\" it's\\r\\nnext\\ntab\\t|pipe "
         "<i>&amp;</i>\"},\r\n"
         "{\"say \\\"hi\\\", <b>|x&y\":null},\r\n"
         "{\"say \\\"hi\\\", <b>|x&y\":\"\xc3\xa9t\xc3\xa9 \xf0\x9f\x98\x80 back\\\\slash  "
         "two\\u001B\"}\r\n"
         "]\r\n"sv},
        {ConvertFormat::JsonLines, 1, 1,
         "{\"say \\\"hi\\\", <b>|x&y\":\"plain\"}\n"
         "{\"say \\\"hi\\\", <b>|x&y\":\"a,b \\\"q\\\" it's\\r\\nnext\\ntab\\t|pipe "
         "<i>&amp;</i>\"}\n"
         "{\"say \\\"hi\\\", <b>|x&y\":null}\n"
         "{\"say \\\"hi\\\", <b>|x&y\":\"\xc3\xa9t\xc3\xa9 \xf0\x9f\x98\x80 back\\\\slash  two\\u001B\"}\n"sv},
        {ConvertFormat::Markdown, 1, 1,
         "| say \"hi\", &lt;b&gt;\\|x&amp;y |\r\n"
         "| --- |\r\n"
         "| plain |\r\n"
         "| a,b \"q\" it's<br>next<br>tab\t\\|pipe &lt;i&gt;&amp;amp;&lt;/i&gt; |\r\n"
         "|  |\r\n"
         "| \xc3\xa9t\xc3\xa9 \xf0\x9f\x98\x80 back\\slash  two\x1b |\r\n"sv},
    };
    // The array is passed as a pointer, which carries no length, so the count goes with it.
    expectEach(*rs, db::SqlDialect::sqlite(), cases, std::size(cases));
}

// The records still come from SQLite; only the dialect handed to the converter changes, so no
// other engine is needed. What varies is the quoting of names (double quotes, backticks or
// brackets), Booleans (TRUE and FALSE for PostgreSQL, 1 and 0 for the others), binary literals
// such as '\x4142'::bytea, X'4142' and 0x4142, and the semicolon, which the SQL Server and Access
// statements go without.
TEST_F(ConvertEveryFormat, TheSqlFormatsInEachEnginesSpelling) {
    const struct {
        // MariaDB appears twice because the backslash can be an escape character in its literals
        // or an ordinary one. By default the backslash in the data is doubled and a CR in an
        // INSERT is written as \r. With false the backslash stays single, and the CR is joined in
        // with CONCAT and CHAR(13 USING utf8mb4), since an escape would be read as two plain
        // characters.
        db::SqlDialect dialect;
        // Columns 3 to 7: the Boolean, the date and time kinds and the binary value.
        std::string_view insert;
        // Column 1 as INSERT statements. For SQL Server, the text with characters outside ASCII
        // gets the N prefix, while 'plain' goes without it.
        std::string_view insertText;
        // The same column as a list of values, where the N prefix is again decided value by value.
        std::string_view set;
    } engines[] = {
        {db::SqlDialect::postgres(),
         "INSERT INTO t(ok, day, at, stamp, data) VALUES(TRUE, '2024-03-05', '07:08:09.250', "
         "'2024-03-05 07:08:09', '\\x4142'::bytea);\r\n"
         "INSERT INTO t(ok, day, at, stamp, data) VALUES(FALSE, '1999-12-31', '23:59:59', "
         "'2000-01-01 00:00:00', '\\x00ff0a'::bytea);\r\n"
         "INSERT INTO t(ok, day, at, stamp, data) VALUES(NULL, NULL, NULL, NULL, NULL);\r\n"
         "INSERT INTO t(ok, day, at, stamp, data) VALUES(TRUE, '0001-01-01', '00:00:00', '1969-12-31 23:59:59', '\\x'::bytea);\r\n"sv,
         "INSERT INTO t(\"say \"\"hi\"\", <b>|x&y\") VALUES('plain');\r\n"
         "INSERT INTO t(\"say \"\"hi\"\", <b>|x&y\") VALUES('a,b \"q\" it''s\r\n"
         "next\n"
         "tab\t|pipe <i>&amp;</i>');\r\n"
         "INSERT INTO t(\"say \"\"hi\"\", <b>|x&y\") VALUES(NULL);\r\n"
         "INSERT INTO t(\"say \"\"hi\"\", <b>|x&y\") VALUES('\xc3\xa9t\xc3\xa9 \xf0\x9f\x98\x80 back\\slash  two\x1b');\r\n"sv,
         "('plain', 'a,b \"q\" it''s\r\n"
         "next\n"
         "tab\t|pipe <i>&amp;</i>', NULL, '\xc3\xa9t\xc3\xa9 \xf0\x9f\x98\x80 back\\slash  two\x1b')"sv},
        {db::SqlDialect::mariaDb(),
         "INSERT INTO t(ok, day, at, stamp, data) VALUES(1, '2024-03-05', '07:08:09.250', "
         "'2024-03-05 07:08:09', X'4142');\r\n"
         "INSERT INTO t(ok, day, at, stamp, data) VALUES(0, '1999-12-31', '23:59:59', '2000-01-01 "
         "00:00:00', X'00FF0A');\r\n"
         "INSERT INTO t(ok, day, at, stamp, data) VALUES(NULL, NULL, NULL, NULL, NULL);\r\n"
         "INSERT INTO t(ok, day, at, stamp, data) VALUES(1, '0001-01-01', '00:00:00', '1969-12-31 23:59:59', X'');\r\n"sv,
         "INSERT INTO t(`say \"hi\", <b>|x&y`) VALUES('plain');\r\n"
         "INSERT INTO t(`say \"hi\", <b>|x&y`) VALUES('a,b \"q\" it''s\\r\n"
         "next\n"
         "tab\t|pipe <i>&amp;</i>');\r\n"
         "INSERT INTO t(`say \"hi\", <b>|x&y`) VALUES(NULL);\r\n"
         "INSERT INTO t(`say \"hi\", <b>|x&y`) VALUES('\xc3\xa9t\xc3\xa9 \xf0\x9f\x98\x80 back\\\\slash  two\x1b');\r\n"sv,
         "('plain', 'a,b \"q\" it''s\r\n"
         "next\n"
         "tab\t|pipe <i>&amp;</i>', NULL, '\xc3\xa9t\xc3\xa9 \xf0\x9f\x98\x80 back\\\\slash  two\x1b')"sv},
        {db::SqlDialect::mariaDb(false),
         "INSERT INTO t(ok, day, at, stamp, data) VALUES(1, '2024-03-05', '07:08:09.250', "
         "'2024-03-05 07:08:09', X'4142');\r\n"
         "INSERT INTO t(ok, day, at, stamp, data) VALUES(0, '1999-12-31', '23:59:59', '2000-01-01 "
         "00:00:00', X'00FF0A');\r\n"
         "INSERT INTO t(ok, day, at, stamp, data) VALUES(NULL, NULL, NULL, NULL, NULL);\r\n"
         "INSERT INTO t(ok, day, at, stamp, data) VALUES(1, '0001-01-01', '00:00:00', '1969-12-31 23:59:59', X'');\r\n"sv,
         "INSERT INTO t(`say \"hi\", <b>|x&y`) VALUES('plain');\r\n"
         "INSERT INTO t(`say \"hi\", <b>|x&y`) VALUES(CONCAT('a,b \"q\" it''s', CHAR(13 USING "
         "utf8mb4), '\n"
         "next\n"
         "tab\t|pipe <i>&amp;</i>'));\r\n"
         "INSERT INTO t(`say \"hi\", <b>|x&y`) VALUES(NULL);\r\n"
         "INSERT INTO t(`say \"hi\", <b>|x&y`) VALUES('\xc3\xa9t\xc3\xa9 \xf0\x9f\x98\x80 back\\slash  two\x1b');\r\n"sv,
         "('plain', 'a,b \"q\" it''s\r\n"
         "next\n"
         "tab\t|pipe <i>&amp;</i>', NULL, '\xc3\xa9t\xc3\xa9 \xf0\x9f\x98\x80 back\\slash  two\x1b')"sv},
        {db::SqlDialect::sqlServer(),
         "INSERT INTO t(ok, day, at, stamp, data) VALUES(1, '2024-03-05', '07:08:09.250', "
         "'2024-03-05 07:08:09', 0x4142)\r\n"
         "INSERT INTO t(ok, day, at, stamp, data) VALUES(0, '1999-12-31', '23:59:59', '2000-01-01 "
         "00:00:00', 0x00FF0A)\r\n"
         "INSERT INTO t(ok, day, at, stamp, data) VALUES(NULL, NULL, NULL, NULL, NULL)\r\n"
         "INSERT INTO t(ok, day, at, stamp, data) VALUES(1, '0001-01-01', '00:00:00', '1969-12-31 23:59:59', 0x)\r\n"sv,
         "INSERT INTO t([say \"hi\", <b>|x&y]) VALUES('plain')\r\n"
         "INSERT INTO t([say \"hi\", <b>|x&y]) VALUES('a,b \"q\" it''s\r\n"
         "next\n"
         "tab\t|pipe <i>&amp;</i>')\r\n"
         "INSERT INTO t([say \"hi\", <b>|x&y]) VALUES(NULL)\r\n"
         "INSERT INTO t([say \"hi\", <b>|x&y]) VALUES(N'\xc3\xa9t\xc3\xa9 \xf0\x9f\x98\x80 back\\slash  two\x1b')\r\n"sv,
         "('plain', 'a,b \"q\" it''s\r\n"
         "next\n"
         "tab\t|pipe <i>&amp;</i>', NULL, N'\xc3\xa9t\xc3\xa9 \xf0\x9f\x98\x80 back\\slash  two\x1b')"sv},
        // Access reserves DAY and AT.
        {db::SqlDialect::access(),
         "INSERT INTO t(ok, [day], [at], stamp, data) VALUES(1, '2024-03-05', '07:08:09.250', "
         "'2024-03-05 07:08:09', 0x4142)\r\n"
         "INSERT INTO t(ok, [day], [at], stamp, data) VALUES(0, '1999-12-31', '23:59:59', "
         "'2000-01-01 00:00:00', 0x00FF0A)\r\n"
         "INSERT INTO t(ok, [day], [at], stamp, data) VALUES(NULL, NULL, NULL, NULL, NULL)\r\n"
         "INSERT INTO t(ok, [day], [at], stamp, data) VALUES(1, '0001-01-01', '00:00:00', '1969-12-31 23:59:59', 0x)\r\n"sv,
         "INSERT INTO t([say \"hi\", <b>|x&y]) VALUES('plain')\r\n"
         "INSERT INTO t([say \"hi\", <b>|x&y]) VALUES('a,b \"q\" it''s\r\n"
         "next\n"
         "tab\t|pipe <i>&amp;</i>')\r\n"
         "INSERT INTO t([say \"hi\", <b>|x&y]) VALUES(NULL)\r\n"
         "INSERT INTO t([say \"hi\", <b>|x&y]) VALUES('\xc3\xa9t\xc3\xa9 \xf0\x9f\x98\x80 back\\slash  two\x1b')\r\n"sv,
         "('plain', 'a,b \"q\" it''s\r\n"
         "next\n"
         "tab\t|pipe <i>&amp;</i>', NULL, '\xc3\xa9t\xc3\xa9 \xf0\x9f\x98\x80 back\\slash  two\x1b')"sv},
    };
    for (const auto& e : engines) {
        // This adds the engine to the format and columns that expectEach reports, as the three
        // cases below look alike for every engine.
        SCOPED_TRACE(e.dialect.engineName().toStdString());
        // NaN and the infinities have no literal on some engines: the real
        // column is left out.
        const Case cases[] = {
            {ConvertFormat::InsertSql, 3, 7, e.insert},
            {ConvertFormat::InsertSql, 1, 1, e.insertText},
            {ConvertFormat::SetSql, 1, 1, e.set},
        };
        expectEach(*rs, e.dialect, cases, std::size(cases));
    }
}
