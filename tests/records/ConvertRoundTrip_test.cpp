// INSERT and Set conversions run back into each real engine: every record
// written as INSERT statements into a copy of its table comes back value for
// value, statement by statement and as one script run by the engine's own
// shell, and a Set of each column finds the records it came from. Values of
// every awkward kind: quotes, backslashes, CR and LF in texts, NULL,
// Booleans, binary values, dates, exact decimals and doubles.
#include "../db/OdbcMariaDbFixture.h"
#include "../db/PostgresFixture.h"
#include "../db/SqliteFixture.h"

#include "MariaDbServer.h"
#include "PgServer.h"
#include "TestSupport.h"
#include "app/AppError.h"
#include "db/Connection.h"
#include "db/Recordset.h"
#include "db/SqlDialect.h"
#include "records/RecordsConverter.h"

#include <gtest/gtest.h>
#include <QDate>
#include <QFile>
#include <QProcess>

#include <memory>

namespace {

using FixturePtr = std::shared_ptr<DriverFixture>;

// Runs each test once per engine. SetUp fills src and leaves dst empty with the same columns; the
// tests then write src into dst through the converter, or query src with a converted Set, and let
// the engine judge the result.
class ConvertRoundTrip : public ::testing::TestWithParam<FixturePtr> {
protected:
    void SetUp() override {
        // An engine that is not available skips its tests: GTEST_SKIP leaves SetUp, and the test
        // body does not run.
        const QString why = GetParam()->unavailableReason();
        if (!why.isEmpty())
            GTEST_SKIP() << why.toStdString();
        cn = std::make_unique<db::Connection>();
        connectionString = GetParam()->freshDatabase();
        cn->setConnectionString(connectionString);
        cn->open();
        const DriverFixture& f = *GetParam();
        // Only the type names differ between engines. The column order is fixed, since values()
        // picks out b and amount by position.
        const QString columns =
            QStringLiteral("(id INTEGER, txt %1, b BOOLEAN, bin %2, d %3, amount %4, r %5)")
                .arg(f.textType(), f.blobType(), f.dateType(), f.decimalType(), f.doubleType());
        for (const char* t : {"src", "dst"})
            cn->execute(QStringLiteral("CREATE TABLE %1 %2").arg(QLatin1String(t), columns));
        const db::SqlDialect& d = cn->dialect();
        // The decimals are kept as text so that they reach the SQL exactly, without passing
        // through a double; a null pointer stands for NULL. The byte arrays that hold data are
        // given their length, because the first starts with a zero byte.
        const struct {
            int id;
            QVariant txt, b, bin, d;
            const char* dec;
            QVariant r;
        } rows[] = {
            {1, QStringLiteral("O'Neil"), true, QByteArray("\x00\x41\xff", 3), QDate(2024, 3, 5),
             "-12.5000", 2.5},
            {2, QStringLiteral("C:\\new\\table"), false, QByteArray(), QDate(1999, 12, 31),
             "0.0001", -1e-5},
            {3, QStringLiteral("two\r\nlines\nand\rcr 'q' \"dq\" \\'"), QVariant(), QVariant(),
             QVariant(), nullptr, QVariant()},
            {4, QString(), true, QByteArray("\\x", 2), QDate(1970, 1, 1), "12345678.1234",
             123456.789},
        };
        // The id is filled in first and the six literals in one call, which replaces them in a
        // single pass, so a percent sign and digit inside a value would not be taken for a
        // placeholder.
        for (const auto& r : rows) {
            cn->execute(
                QStringLiteral("INSERT INTO src VALUES (%1, %2, %3, %4, %5, %6, %7)")
                    .arg(r.id)
                    .arg(d.literal(r.txt), d.literal(r.b), d.literal(r.bin), d.literal(r.d),
                         r.dec ? d.decimalLiteral(QLatin1String(r.dec)) : QStringLiteral("NULL"),
                         d.literal(r.r)));
        }
    }

    std::unique_ptr<db::Recordset> query(const QString& sql) {
        auto rs = std::make_unique<db::Recordset>();
        rs->setSource(sql);
        rs->setActiveConnection(cn.get());
        rs->open(db::Recordset::adCmdText);
        return rs;
    }
    // The values of a record in their fixed text form (exact numbers and dates
    // may come back as text from some drivers).
    QStringList values(db::Recordset& rs) {
        // A default dialect gives the same text form whichever engine the values came from.
        const db::SqlDialect form;
        QStringList out;
        for (int i = 0; i < rs.fieldCount(); ++i) {
            const QVariant v = rs.fields().item(i).value();
            // Drivers may return a Boolean as a bool or as a number, so both become 1 or 0. NULL
            // goes to the last branch and stays distinct from false.
            if (i == 2 && v.isValid() && !v.isNull())
                out << (v.toLongLong() ? QStringLiteral("1") : QStringLiteral("0"));
            else if (i == 5 && v.isValid() && !v.isNull())
                out << QString::number(v.toString().toDouble(), 'f', 4);
            else
                out << form.plainText(v);
        }
        return out;
    }

    // Runs the text as one script with the engine's own shell: the sqlite3
    // shell, psql -f, or the mariadb client reading it; false with the
    // shell's error.
    bool runScript(const QByteArray& script, QString* error) {
        const QString engine = GetParam()->name();
        const QString database = GetParam()->defaultCatalog();
        if (engine == QLatin1String("PostgreSQL"))
            return PgServer::shared()->runSql(QString::fromUtf8(script), database, error);
        if (engine == QLatin1String("OdbcMariaDb"))
            return MariaDbServer::shared()->runSql(QString::fromUtf8(script), database, error);
        const QString path = testFolder() + QStringLiteral("/script.sql");
        QFile file(path);
        // A short write counts as a failure as well, so the shell never runs half a script. The
        // error text stays empty in this case.
        if (!file.open(QIODevice::WriteOnly) || file.write(script) != script.size())
            return false;
        // Flushes the script to disk before the shell opens it as its standard input.
        file.close();
        const QString marker = QStringLiteral("Data Source=");
        QProcess shell;
        shell.setStandardInputFile(path);
        // The database path is everything after the marker, so Data Source must be the last part
        // of the connection string. With -bail the shell stops at the first failing statement and
        // does not go on to the next.
        shell.start(QStringLiteral("sqlite3"),
                    {QStringLiteral("-bail"),
                     connectionString.mid(connectionString.indexOf(marker) + marker.size())});
        const bool ran = shell.waitForFinished(60000) && shell.exitStatus() == QProcess::NormalExit;
        *error = QString::fromUtf8(shell.readAllStandardError());
        // Anything the shell writes to standard error fails the run, even with exit code 0.
        return ran && shell.exitCode() == 0 && error->isEmpty();
    }
    // Compares the two tables record by record. Both are sorted by id, so equal positions hold the
    // same record, and the counts are checked first because the loop watches only the end of src.
    void expectTheSameRecords() {
        auto src = query(QStringLiteral("SELECT * FROM src ORDER BY id"));
        auto dst = query(QStringLiteral("SELECT * FROM dst ORDER BY id"));
        ASSERT_EQ(dst->recordCount(), src->recordCount());
        while (!src->eof()) {
            SCOPED_TRACE(src->fields().item(0).value().toLongLong());
            EXPECT_EQ(values(*dst), values(*src));
            src->moveNext();
            dst->moveNext();
        }
    }

    QString connectionString;
    std::unique_ptr<db::Connection> cn;
};

// The engine's name becomes part of the test's name, so it must be unique and made of letters,
// digits and underscores only.
std::string fixtureName(const ::testing::TestParamInfo<FixturePtr>& info) {
    return info.param->name().toStdString();
}

}  // namespace

// Converts one record at a time, picked by its bookmark, and sends the text over the connection as
// a single statement.
TEST_P(ConvertRoundTrip, InsertStatementsWriteEveryValueBack) {
    try {
        auto src = query(QStringLiteral("SELECT * FROM src ORDER BY id"));
        ASSERT_EQ(src->recordCount(), 4);
        for (qint64 p = 0; p < src->recordCount(); ++p) {
            RecordsConverter c(*src, cn->dialect());
            c.setTableName(QStringLiteral("dst"));
            c.setRows({src->bookmarkAt(p)});
            QByteArray sql = c.convert(ConvertFormat::InsertSql);
            // The converter ends the statement with CR LF; that line break is cut off before the
            // statement is executed.
            ASSERT_TRUE(sql.endsWith("\r\n"));
            sql.chop(2);
            cn->execute(QString::fromUtf8(sql));
        }
        expectTheSameRecords();
    } catch (const AppError& e) {
        FAIL() << e.description().toStdString();
    }
}

TEST_P(ConvertRoundTrip, TheInsertTextRunsAsOneScript) {
    try {
        auto src = query(QStringLiteral("SELECT * FROM src ORDER BY id"));
        ASSERT_EQ(src->recordCount(), 4);
        RecordsConverter c(*src, cn->dialect());
        c.setTableName(QStringLiteral("dst"));
        const QByteArray script = c.convert(ConvertFormat::InsertSql);
        QString error;
        ASSERT_TRUE(runScript(script, &error)) << error.toStdString() << "\n"
                                               << script.toStdString();
        expectTheSameRecords();
        // The other engines are done here; MariaDB runs the script again in a mode where a
        // backslash is an ordinary character.
        if (cn->dialect().engine() != db::Engine::MariaDB)
            return;
        // A session that reads backslashes as they are.
        cn->execute(QStringLiteral("DELETE FROM dst"));
        RecordsConverter plain(*src, db::SqlDialect::mariaDb(false));
        plain.setTableName(QStringLiteral("dst"));
        // The mode is set inside the script because the shell runs in a session of its own, which
        // a SET on cn would not reach. CONCAT adds it to the modes already in force.
        const QByteArray plainScript =
            "SET SESSION sql_mode = CONCAT(@@sql_mode, ',NO_BACKSLASH_ESCAPES');\n" +
            plain.convert(ConvertFormat::InsertSql);
        ASSERT_TRUE(runScript(plainScript, &error)) << error.toStdString() << "\n"
                                                    << plainScript.toStdString();
        expectTheSameRecords();
    } catch (const AppError& e) {
        FAIL() << e.description().toStdString();
    }
}

TEST_P(ConvertRoundTrip, ASetOfEachColumnFindsItsRecords) {
    try {
        // The five columns to test come first, so the loop index is also the column index; id is
        // last and is not tested.
        auto src = query(QStringLiteral("SELECT txt, bin, d, amount, r, id FROM src"));
        for (int col = 0; col < 5; ++col) {
            const QString name = src->fieldInfo(col).name;
            SCOPED_TRACE(name.toStdString());
            RecordsConverter c(*src, cn->dialect());
            // First and last column are the same, which limits the Set to this one column.
            c.setColumns(col, col);
            const QString set = QString::fromUtf8(c.convert(ConvertFormat::SetSql));
            auto found =
                query(QStringLiteral("SELECT count(*) FROM src WHERE %1 IN %2").arg(name, set));
            // NULL never matches IN, so the Set should find just the records with a value. For
            // amount, which is NULL in record 3, both counts are 3 of 4.
            auto expected =
                query(QStringLiteral("SELECT count(*) FROM src WHERE %1 IS NOT NULL").arg(name));
            EXPECT_EQ(found->fields().item(0).value().toLongLong(),
                      expected->fields().item(0).value().toLongLong())
                << set.toStdString();
        }
    } catch (const AppError& e) {
        FAIL() << e.description().toStdString();
    }
}

// One instance of the suite per engine; the fixtures are shared pointers, so all tests of an
// engine use the same fixture object.
INSTANTIATE_TEST_SUITE_P(Engines, ConvertRoundTrip,
                         ::testing::Values(std::make_shared<SqliteFixture>(),
                                           std::make_shared<PostgresFixture>(),
                                           std::make_shared<OdbcMariaDbFixture>()),
                         fixtureName);
