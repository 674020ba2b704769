// Converted records read back by other programs: the CSV by Python's csv
// module into the same values, the JSON by python3 -m json.tool and json, and
// the Excel workbook by openpyxl with each cell's type.
#include "SqliteFiles.h"
#include "TestSupport.h"
#include "db/Connection.h"
#include "db/Recordset.h"
#include "records/RecordsConverter.h"
#include "records/XlsxConvert.h"

#include <gtest/gtest.h>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QProcess>

#include <memory>

namespace {

// Runs a Python script on a file; its standard output, or a failure. The
// system's Python, where the set-up script installs openpyxl.
QByteArray python(const QStringList& args, bool* ok) {
    QProcess p;
    const QString system = QStringLiteral("/usr/bin/python3");
    // Without the system interpreter, whichever python3 the PATH finds is run instead. A script
    // that hangs counts as a failure after 60 seconds.
    p.start(QFile::exists(system) ? system : QStringLiteral("python3"), args);
    *ok = p.waitForFinished(60000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
    // ADD_FAILURE marks the test as failed but does not stop it, so callers test ok themselves
    // before they parse the output.
    if (!*ok)
        ADD_FAILURE() << p.readAllStandardError().toStdString();
    return p.readAllStandardOutput();
}

// Each test gets a fresh four-record SQLite table and an open recordset on it, converts the
// recordset to a file and lets Python report what it reads there. The expected values are written
// out by hand in each test, so a change to the records in SetUp must be repeated in all the
// expectations that list them.
class ConvertReadBack : public ::testing::Test {
protected:
    void SetUp() override {
        cn.setConnectionString(sqliteString(testFolder() + QStringLiteral("/readback.db")));
        cn.open();
        cn.execute(
            QStringLiteral("CREATE TABLE t (id INTEGER, name TEXT, price REAL, ok BOOLEAN, "
                           "day DATE, at DATETIME, data BLOB)"));
        // Record 1 is ordinary, record 2 holds a comma, quotes and a CR LF made by char(13, 10),
        // and record 3 has a NULL text and a blob with a zero byte. Record 4 mixes UTF-8 letters,
        // a backslash, a tab, a large double and an empty blob, which must stay distinct from the
        // NULL blob of record 2.
        cn.execute(QString::fromUtf8(
            "INSERT INTO t VALUES (1, 'plain', 1.5, 1, '2024-03-05', '2024-03-05 07:08:09', "
            "X'4142'), (2, 'a,b \"q\"' || char(13, 10) || 'next', -0.25, 0, NULL, NULL, NULL), "
            "(3, NULL, NULL, NULL, '1999-12-31', '2000-01-01 00:00:00', X'00FF'), "
            "(4, '\xc3\xa9t\xc3\xa9 \\ tab' || char(9) || 'end', 1e20, 1, NULL, NULL, X'')"));
        rs = std::make_unique<db::Recordset>();
        rs->setSource(QStringLiteral("SELECT id, name, price, ok, day, at, data FROM t"));
        rs->setActiveConnection(&cn);
        rs->open(db::Recordset::adCmdText);
    }
    // Converts the whole recordset into a file in the test folder and returns its path. WriteOnly
    // truncates, so a loop may reuse one name, and the QFile is closed on return, before Python
    // opens the path.
    QString write(ConvertFormat f, const char* name) {
        const QString path = testFolder() + QLatin1Char('/') + QLatin1String(name);
        QFile file(path);
        // An ASSERT cannot be used here, because it returns without a value and this method
        // returns the path.
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        RecordsConverter c(*rs);
        file.write(c.convert(f));
        return path;
    }

    // Declared before the recordset, so it is destroyed after it: rs was given a pointer to this
    // connection.
    db::Connection cn;
    std::unique_ptr<db::Recordset> rs;
};

}  // namespace

TEST_F(ConvertReadBack, CsvReadsBackIntoTheSameValues) {
    for (ConvertFormat f :
         {ConvertFormat::Csv, ConvertFormat::QuotedCsv, ConvertFormat::TabDelimited}) {
        const QString path = write(f, "out.csv");
        bool ok = false;
        // The csv module needs newline='' to keep the CR LF inside a quoted field; otherwise
        // Python would turn it into a single LF. The rows come back as JSON, whose ASCII escapes
        // carry the zero byte and the accented letters through standard output unchanged.
        const QByteArray out = python(
            {QStringLiteral("-c"),
             QStringLiteral("import csv, json, sys\n"
                            "with open(sys.argv[1], newline='', encoding='utf-8') as f:\n"
                            "    print(json.dumps(list(csv.reader(f, delimiter=sys.argv[2]))))"),
             path, f == ConvertFormat::TabDelimited ? QStringLiteral("\t") : QStringLiteral(",")},
            &ok);
        ASSERT_TRUE(ok);
        const QJsonArray rows = QJsonDocument::fromJson(out).array();
        // One header row and four records; the line break inside record 2 must not add a row.
        ASSERT_EQ(rows.size(), 5) << out.toStdString();
        // Tab-delimited text spells NULL as a word, while both CSV forms leave the field empty, so
        // only the tab-delimited pass tells the NULL blob of record 2 from the empty blob of
        // record 4.
        const QString null = f == ConvertFormat::TabDelimited ? QStringLiteral("NULL") : QString();
        // A blob reads back as one character per byte: X'4142' is AB and X'00FF' is U+0000
        // followed by U+00FF. The double 1e20 is written out in full as 1 and twenty zeros,
        // without an exponent.
        const QStringList expected[] = {
            {"id", "name", "price", "ok", "day", "at", "data"},
            {"1", "plain", "1.5", "1", "2024-03-05", "2024-03-05 07:08:09", "AB"},
            {"2", QStringLiteral("a,b \"q\"\r\nnext"), "-0.25", "0", null, null, null},
            {"3", null, null, null, "1999-12-31", "2000-01-01 00:00:00",
             QString(QChar(0)) + QChar(0xFF)},
            {"4", QStringLiteral("\u00e9t\u00e9 \\ tab\tend"), "100000000000000000000", "1", null,
             null, ""},
        };
        for (int r = 0; r < 5; ++r) {
            QStringList got;
            for (const auto& v : rows[r].toArray())
                got << v.toString();
            EXPECT_EQ(got, expected[r]) << int(f) << " row " << r;
        }
    }
}

// Each format is checked twice: json.tool proves the syntax, then a script lists the Python type
// of every value, which shows whether numbers, Booleans and nulls were written as such and not as
// texts.
TEST_F(ConvertReadBack, JsonIsValidAndHoldsTypedValues) {
    for (ConvertFormat f : {ConvertFormat::Json, ConvertFormat::JsonLines}) {
        const QString path = write(f, "out.json");
        bool ok = false;
        if (f == ConvertFormat::Json)
            python({QStringLiteral("-m"), QStringLiteral("json.tool"), path}, &ok);
        else
            python({QStringLiteral("-m"), QStringLiteral("json.tool"),
                    QStringLiteral("--json-lines"), path},
                   &ok);
        EXPECT_TRUE(ok);
        // The argument a parses the file as one array, and l parses each line as an object of its
        // own. The second form works only while the CR LF in record 2 is escaped, as a raw line
        // break would cut its object in two.
        const QByteArray types = python(
            {QStringLiteral("-c"),
             QStringLiteral("import json, sys\n"
                            "text = open(sys.argv[1], encoding='utf-8').read()\n"
                            "rows = json.loads(text) if sys.argv[2] == 'a' else "
                            "[json.loads(l) for l in text.splitlines()]\n"
                            "print(json.dumps([[type(v).__name__ for v in r.values()] for r in "
                            "rows]))\n"
                            "print(json.dumps(rows[1]['name']), json.dumps(rows[0]['data']))"),
             path, f == ConvertFormat::Json ? QStringLiteral("a") : QStringLiteral("l")},
            &ok);
        ASSERT_TRUE(ok);
        const QList<QByteArray> lines = types.trimmed().split('\n');
        ASSERT_EQ(lines.size(), 2);
        // The price of record 4 is an int because 1e20 is written without a point or exponent.
        // Dates are texts, and the empty blob is a str where a NULL blob is NoneType.
        EXPECT_EQ(lines[0],
                  QByteArray("[[\"int\", \"str\", \"float\", \"bool\", \"str\", \"str\", \"str\"], "
                             "[\"int\", \"str\", \"float\", \"bool\", \"NoneType\", \"NoneType\", "
                             "\"NoneType\"], [\"int\", \"NoneType\", \"NoneType\", \"NoneType\", "
                             "\"str\", \"str\", \"str\"], [\"int\", \"str\", \"int\", \"bool\", "
                             "\"NoneType\", \"NoneType\", \"str\"]]"));
        // The text keeps its quotes and CR LF, and the blob is in Base64: the bytes 41 42 become
        // QUI=.
        EXPECT_EQ(lines[1], QByteArray("\"a,b \\\"q\\\"\\r\\nnext\" \"QUI=\""));
    }
}

TEST_F(ConvertReadBack, TheWorkbookHoldsTypedCells) {
    const QString path = testFolder() + QStringLiteral("/out.xlsx");
    RecordsConverter c(*rs);
    WriteRecordsXlsx(c, path);
    bool ok = false;
    // Prints one line per worksheet row, each cell as its type and value. Strings go through
    // json.dumps so that the line break in record 2 becomes \n and does not split the row's line.
    const QByteArray out = python(
        {QStringLiteral("-c"),
         QStringLiteral("import json, openpyxl, sys\n"
                        "ws = openpyxl.load_workbook(sys.argv[1]).active\n"
                        "for row in ws.iter_rows():\n"
                        "    print('|'.join(type(c.value).__name__ + ':' + (json.dumps(c.value) if "
                        "isinstance(c.value, str) else str(c.value)) for c in row))"),
         path},
        &ok);
    ASSERT_TRUE(ok);
    const QList<QByteArray> lines = out.trimmed().split('\n');
    // The header and four records. Blobs are stored as hexadecimal text, so an empty one is 0x
    // while a NULL leaves the cell empty; a date without a time is read as a datetime at midnight.
    ASSERT_EQ(lines.size(), 5);
    // Texts are shown as JSON; a worksheet stores CR as _x000D_, which Excel reads back as CR.
    const char* const expected[] = {
        R"(str:"id"|str:"name"|str:"price"|str:"ok"|str:"day"|str:"at"|str:"data")",
        R"(int:1|str:"plain"|float:1.5|bool:True|datetime:2024-03-05 00:00:00|)"
        R"(datetime:2024-03-05 07:08:09|str:"0x4142")",
        R"(int:2|str:"a,b \"q\"_x000D_\nnext"|float:-0.25|bool:False|NoneType:None|)"
        R"(NoneType:None|NoneType:None)",
        R"(int:3|NoneType:None|NoneType:None|NoneType:None|datetime:1999-12-31 00:00:00|)"
        R"(datetime:2000-01-01 00:00:00|str:"0x00FF")",
        R"(int:4|str:"\u00e9t\u00e9 \\ tab\tend"|float:1e+20|bool:True|NoneType:None|)"
        R"(NoneType:None|str:"0x")",
    };
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(lines[i], QByteArray(expected[i]));
}

TEST_F(ConvertReadBack, TheWorkbookKeepsNulAndEscapeLikeTexts) {
    // A worksheet writes a control character as _xHHHH_, and a text that
    // looks like such an escape with its "_" escaped (_x005F_).
    cn.execute(QStringLiteral("CREATE TABLE z (id INTEGER, v TEXT)"));
    // Zero bytes stand inside, at the start and at the end of a text, where code that stops at a
    // NUL would cut it. _xZZZZ_ has the shape of an escape but no hexadecimal digits, so it must
    // come through unchanged too.
    cn.execute(QString::fromUtf8(
        "INSERT INTO z VALUES (1, 'a' || char(0) || 'b'), (2, '_x0041_ and _x00e9_ _xZZZZ_'), "
        "(3, char(0) || 'cr' || char(13) || 'bell' || char(7) || char(0))"));
    db::Recordset z;
    // The alias makes the column's own name look like an escape, so the header cell is tested as
    // well.
    z.setSource(QStringLiteral("SELECT id, v AS [_x0041_] FROM z"));
    z.setActiveConnection(&cn);
    z.open(db::Recordset::adCmdText);
    const QString path = testFolder() + QStringLiteral("/escapes.xlsx");
    RecordsConverter c(z);
    WriteRecordsXlsx(c, path);
    bool ok = false;
    // The script undoes the escapes itself in a single pass from left to right. In _x005F_x0041_
    // the first seven characters become an underscore and the remaining x0041_ no longer matches,
    // which gives back _x0041_ and not the letter A.
    const QByteArray out =
        python({QStringLiteral("-c"),
                QStringLiteral("import json, openpyxl, re, sys\n"
                               "ws = openpyxl.load_workbook(sys.argv[1]).active\n"
                               "unescape = lambda s: s if s is None else re.sub("
                               "'_x([0-9A-Fa-f]{4})_', lambda m: chr(int(m.group(1), 16)), s)\n"
                               "print(json.dumps([unescape(r[1].value) for r in ws.iter_rows()]))"),
                path},
               &ok);
    ASSERT_TRUE(ok);
    EXPECT_EQ(out.trimmed(), QByteArray(R"(["_x0041_", "a\u0000b", "_x0041_ and _x00e9_ _xZZZZ_", )"
                                        R"("\u0000cr\rbell\u0007\u0000"])"));
}
