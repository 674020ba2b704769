// Tags through the Database window on PostgreSQL and on MariaDB: a value
// taken from the shown records is written in the connection's own dialect,
// so the next statement finds its row with no error, whatever the value
// holds (backslashes, Booleans, bytes).
#include "query/ui/frmRecords.h"

#include "MariaDbServer.h"
#include "PgServer.h"
#include "ScriptedPrompter.h"
#include "TestProgress.h"
#include "TestSupport.h"
#include "WindowControls.h"
#include "db/Connection.h"
#include "db/Recordset.h"
#include "query/ui/dlgAsync.h"
#include "records/RecordsetModel.h"

#include <gtest/gtest.h>
#include <unistd.h>
#include <QItemSelectionModel>
#include <QPointer>
#include <QTableView>

namespace {

// Runs the same tag tests against PostgreSQL and MariaDB, with the engine as the test parameter.
// For each test the fixture takes the engine's shared server, creates a database of its own there,
// fills it with hand-written SQL and connects a window. A test then runs one statement to show
// records and a second whose tags take values from them, and compares the ids found. The servers
// outlive the single test, so database names must not repeat; a test is skipped when its server
// cannot be had.
QString uniqueName(const QString& prefix) {
    static int count = 0;
    // The counter keeps names apart within one run and the process id between runs that share a
    // server, as in dialect_4321_1 and dialect_4321_2.
    return QStringLiteral("%1_%2_%3").arg(prefix).arg(::getpid()).arg(++count);
}

// The rows every engine's table holds, written in that engine's own SQL by
// hand (not through the dialect under test).
struct Engine {
    const char* name;
    const char* createTable;
};

// Once C++ has read the literal, row 1 holds C:\new with a real backslash. In row 3 the E'' form
// turns \n into a line break. Row 3 is thus what row 1's path becomes if its backslash is taken
// for an escape, and a tag written that way would find row 3 instead of row 1. Row 2 ends in a
// backslash, next to the closing quote.
const Engine kPostgres = {
    "PostgreSQL",
    "CREATE TABLE files(id integer PRIMARY KEY, path text, flag boolean, data bytea);"
    "INSERT INTO files VALUES (1, 'C:\\new', true, '\\x4142'::bytea), "
    "(2, 'C:\\new\\', false, '\\x00ff27'::bytea), (3, E'C:\\new', true, NULL);"
    "CREATE TABLE \"Order Details\"(n integer); INSERT INTO \"Order Details\" VALUES (5);"};

// Holds the same values as the PostgreSQL rows. MariaDB reads backslash escapes in ordinary
// quotes, so a real backslash takes four in the C++ source, and the two in row 3 give the line
// break.
const Engine kMariaDb = {
    "MariaDB",
    "CREATE TABLE files(id integer PRIMARY KEY, path text, flag boolean, data blob);"
    "INSERT INTO files VALUES (1, 'C:\\\\new', true, X'4142'), "
    "(2, 'C:\\\\new\\\\', false, X'00FF27'), (3, 'C:\\new', true, NULL);"
    "CREATE TABLE `Order Details`(n integer); INSERT INTO `Order Details` VALUES (5);"};

class FrmRecordsDialectTest : public ::testing::TestWithParam<const Engine*> {
protected:
    void SetUp() override {
        const QString database = uniqueName(QStringLiteral("dialect"));
        QString err, cnStr;
        if (GetParam() == &kPostgres) {
            PgServer* pg = PgServer::shared(&err);
            if (!pg)
                GTEST_SKIP() << "no private PostgreSQL server: " << err.toStdString();
            // The new database cannot be connected to before it exists, so this runs in the
            // postgres database and the tables are then made in the new one.
            ASSERT_TRUE(pg->runSql(QStringLiteral("CREATE DATABASE %1;").arg(database),
                                   QStringLiteral("postgres"), &err))
                << err.toStdString();
            ASSERT_TRUE(pg->runSql(QString::fromLatin1(GetParam()->createTable), database, &err))
                << err.toStdString();
            cnStr = pg->connectionString(database);
        } else {
            MariaDbServer* maria = MariaDbServer::shared(&err);
            if (!maria)
                GTEST_SKIP() << "no private MariaDB server: " << err.toStdString();
            ASSERT_TRUE(maria->runSql(
                QStringLiteral("CREATE DATABASE `%1` CHARACTER SET utf8mb4").arg(database), {},
                &err))
                << err.toStdString();
            ASSERT_TRUE(maria->runSql(QString::fromLatin1(GetParam()->createTable), database, &err))
                << err.toStdString();
            // The last three values go in with one arg() call, so a percent sign and digit inside
            // one of them is not taken for a place marker.
            cnStr = QStringLiteral(
                        "Driver={MariaDB Unicode};Server=%1;Port=%2;Database=%3;UID=%4;PWD=%5")
                        .arg(maria->host())
                        .arg(maria->port())
                        .arg(database, maria->user(), maria->password());
        }
        w = new frmRecords(TestProgress);
        ASSERT_TRUE(
            w->Connect(cnStr, QString(), QString(), QString::fromLatin1(GetParam()->name), false));
    }
    void TearDown() override {
        // TearDown also runs after a skip or a failure in SetUp. The pointer is then still null,
        // which delete accepts.
        delete w.data();
        UnloadTestProgress();
    }

    // Runs the statement; true when it ran without a message.
    bool run(const QString& sql) {
        // A prompt fails the test through the count but does not change the result, which is
        // DoQueryTags's own. Earlier prompts stay in the list, so only the difference counts.
        const size_t before = scripted().prompts().size();
        const bool ok = w->DoQueryTags(sql, false, -1);
        EXPECT_EQ(scripted().prompts().size(), before)
            << "asked: " << scripted().last().text.toStdString();
        return ok;
    }
    // The ids of the records shown.
    QList<qint64> shownIds() {
        QList<qint64> ids;
        db::Recordset* rs = w->model()->recordset();
        if (!rs)
            return ids;
        // Walks the window's own recordset and leaves it past the last record. The first column is
        // read whatever its name.
        for (rs->moveFirst(); !rs->eof(); rs->moveNext())
            ids << rs->currentValue(0).toLongLong();
        return ids;
    }

    QPointer<frmRecords> w;
};

// The name becomes part of the test's name, where GoogleTest allows only letters, digits and
// underscores; an engine added here has to keep to that.
std::string engineName(const ::testing::TestParamInfo<const Engine*>& info) {
    return info.param->name;
}

}  // namespace

TEST_P(FrmRecordsDialectTest, TagValuesFindTheirRows) {
    // The shown records (the first statement) give the tag values of the second.
    const struct {
        const char* shown;
        const char* tagged;
        // Compared as a list, so statements that find several rows sort by id. With row 2 shown,
        // the flag tag gives false and finds row 2; with row 1 it gives true, which rows 1 and 3
        // hold; with both shown, the braces list both values and all three rows match.
        QList<qint64> found;
    } cases[] = {
        // A backslash is an ordinary character of the text.
        {"SELECT id, path FROM files WHERE id = 1",
         "SELECT id FROM files WHERE path = <*=path*>",
         {1}},
        // A trailing backslash does not escape the closing quote.
        {"SELECT id, path FROM files WHERE id = 2",
         "SELECT id FROM files WHERE path = <*=path*>",
         {2}},
        {"SELECT id, path FROM files WHERE id = 3",
         "SELECT id FROM files WHERE path = <*=path*>",
         {3}},
        {"SELECT id, path FROM files WHERE id < 3 ORDER BY id",
         "SELECT id FROM files WHERE path IN {*=path*} ORDER BY id",
         {1, 2}},
        // Booleans compare with a Boolean column.
        {"SELECT id, flag FROM files WHERE id = 2",
         "SELECT id FROM files WHERE flag = <%=flag%>",
         {2}},
        {"SELECT id, flag FROM files WHERE id = 1",
         "SELECT id FROM files WHERE flag = <%=flag%> ORDER BY id",
         {1, 3}},
        {"SELECT id, flag FROM files WHERE id < 3",
         "SELECT id FROM files WHERE flag IN {%=flag%} ORDER BY id",
         {1, 2, 3}},
        {"SELECT id, flag FROM files WHERE id = 2",
         "SELECT id FROM files WHERE flag = <*=flag*>",
         {2}},
        // Bytes as the engine's binary literal.
        {"SELECT id, data FROM files WHERE id = 2",
         "SELECT id FROM files WHERE data = <%=data%>",
         {2}},
        {"SELECT id, data FROM files WHERE id < 3",
         "SELECT id FROM files WHERE data IN {%=data%} ORDER BY id",
         {1, 2}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.tagged);
        ASSERT_TRUE(run(QString::fromLatin1(c.shown)));
        ASSERT_TRUE(run(QString::fromLatin1(c.tagged)));
        EXPECT_EQ(shownIds(), c.found);
    }
}

TEST_P(FrmRecordsDialectTest, NamesInTheConnectionsQuotes) {
    ASSERT_TRUE(
        run(QStringLiteral("SELECT n FROM ") +
            w->session()->connection()->dialect().quoteName(QStringLiteral("Order Details"))));
    EXPECT_EQ(shownIds(), QList<qint64>{5});
}

INSTANTIATE_TEST_SUITE_P(Engines, FrmRecordsDialectTest, ::testing::Values(&kPostgres, &kMariaDb),
                         engineName);
