// The ODBC driver against real drivers: MariaDB (the private server), Access
// files through MDBTools, FreeTDS on a closed port, and the driver manager's
// own errors.
#include "db/OdbcDriver.h"
#include "MariaDbTestServer.h"
#include "OdbcMariaDbFixture.h"
#include "PgTestServer.h"
#include "RaisedMessage.h"
#include "TestServerUtil.h"
#include "TestSupport.h"
#include "app/AppError.h"
#include "db/Connection.h"
#include "db/DataType.h"
#include "db/Field.h"
#include "db/Fields.h"
#include "db/OdbcConnectionString.h"
#include "db/Properties.h"
#include "db/Recordset.h"

#include <gtest/gtest.h>
#include <QDir>
#include <QFile>

namespace {

// Runs connections, statements, recordsets and schema listings through installed ODBC drivers and
// checks the values, the errors and the state left behind. Most tests take a new database on a
// shared MariaDB server, open a db::Connection and read through query and column; the Access tests
// open copies of sample files instead. Tests whose driver is not installed are skipped where they
// check for it. A recordset from query points at the caller's connection, so that connection has
// to outlive it. After a failure the tests look both at the thrown AppError and at the
// connection's own error list.
std::unique_ptr<db::Recordset> query(db::Connection& cn, const QString& sql,
                                     db::Recordset::LockType lock = db::Recordset::adLockReadOnly) {
    auto rs = std::make_unique<db::Recordset>();
    rs->setSource(sql);
    rs->setActiveConnection(&cn);
    // column goes back to the first row and some tests read recordCount, so the cursor is static
    // and not forward-only.
    rs->setCursorType(db::Recordset::adOpenStatic);
    rs->setLockType(lock);
    rs->open(db::Recordset::adCmdText);
    return rs;
}

// Walks the whole recordset and leaves it past the last row, so a caller has to move to a row
// again before reading fields. The values come back as text, in row order.
QStringList column(db::Recordset& rs, const QString& field) {
    QStringList out;
    for (rs.moveFirst(); !rs.eof(); rs.moveNext())
        out << rs.fields().item(field).value().toString();
    return out;
}

// The name has to match the installed spelling exactly, including its case.
bool hasDriver(const char* name) {
    return db::OdbcSession::installedDrivers().contains(QLatin1String(name));
}

// A fresh MariaDB database of the shared server for one test.
QString freshMariaDb(MariaDbServer* server, bool withPassword = true) {
    // Numbers the databases within one run: odbc_1, odbc_2 and so on, so tests sharing the server
    // do not see each other's tables.
    static int count = 0;
    const QString name = QStringLiteral("odbc_%1").arg(++count);
    QString why;
    // Dropping first clears a database of the same name that the server may still hold. The check
    // is an EXPECT because an ASSERT cannot be used in a function that returns a value.
    EXPECT_TRUE(server->runSql(QStringLiteral("DROP DATABASE IF EXISTS `%1`; CREATE DATABASE `%1` "
                                              "CHARACTER SET utf8mb4")
                                   .arg(name),
                               {}, &why))
        << why.toStdString();
    // Without the password, the caller has to supply it when opening the connection.
    return OdbcMariaDbFixture::connectionString(server, name, withPassword);
}

}  // namespace

TEST(OdbcDriver, AStatementErrorCarriesSqlStateAndNativeError) {
    DORVEX_SHARED_MARIADB(server);
    db::Connection cn;
    cn.setConnectionString(freshMariaDb(server));
    cn.open();
    EXPECT_EQ(cn.providerName(), QStringLiteral("MSDASQL"));
    try {
        cn.execute(QStringLiteral("SELEC 1"));
        FAIL() << "no error";
    } catch (const AppError& e) {
        // The exception carries the number that errorNumberFor makes of the server's code 1064,
        // while the entry in the connection's list keeps 1064 itself.
        EXPECT_EQ(e.number(), db::errorNumberFor(1064));
        EXPECT_EQ(e.source(), QStringLiteral("MSDASQL"));
        EXPECT_TRUE(e.description().contains(QLatin1String("SQL syntax")))
            << e.description().toStdString();
    }
    // Stops the test here if the list is empty, since first() must not be called on an empty list.
    ASSERT_EQ(cn.errors().size(), 1);
    const db::DbError& error = cn.errors().first();
    EXPECT_EQ(error.sqlState, QStringLiteral("42000"));
    EXPECT_EQ(error.nativeError, 1064);
    EXPECT_FALSE(error.warning);

    // A missing table: another state, another code.
    EXPECT_THROW(cn.execute(QStringLiteral("SELECT * FROM nosuch")), AppError);
    // The first entry now belongs to this statement, so the syntax error from before no longer
    // leads the list.
    ASSERT_FALSE(cn.errors().isEmpty());
    EXPECT_EQ(cn.errors().first().sqlState, QStringLiteral("42S02"));
    EXPECT_EQ(cn.errors().first().nativeError, 1146);
}

TEST(OdbcDriver, TheOpenCallsCredentialsAreUsedAndAWrongPasswordIsNeverShown) {
    DORVEX_SHARED_MARIADB(server);
    // The string carries no password, so the first open succeeds only if the arguments of the call
    // reach the driver.
    const QString cs = freshMariaDb(server, false);
    {
        db::Connection cn;
        cn.setConnectionString(cs);
        cn.open(server->user(), server->password());
        EXPECT_EQ(cn.state(), db::Connection::adStateOpen);
        auto rs = query(cn, QStringLiteral("SELECT CURRENT_USER() AS who"));
        // The server answers with user@host, hence the comparison of the beginning only.
        EXPECT_TRUE(rs->fields().item(0).value().toString().startsWith(server->user()));
        const db::Properties p = cn.properties();
        // Either product name is accepted, because a driver may report a MariaDB server as MySQL.
        EXPECT_TRUE(p.value(QStringLiteral("DBMS Name"))
                        .toString()
                        .contains(QLatin1String("MariaDB"), Qt::CaseInsensitive) ||
                    p.value(QStringLiteral("DBMS Name"))
                        .toString()
                        .contains(QLatin1String("MySQL"), Qt::CaseInsensitive))
            << p.value(QStringLiteral("DBMS Name")).toString().toStdString();
        EXPECT_FALSE(p.value(QStringLiteral("DBMS Version")).toString().isEmpty());
        EXPECT_FALSE(p.value(QStringLiteral("Driver Name")).toString().isEmpty());
        // Looks through each property value, so a property that repeats the connection string with
        // its password would fail the test.
        for (const db::Property& prop : p)
            EXPECT_FALSE(prop.value.toString().contains(server->password()))
                << prop.name.toStdString();
    }
    // The random part makes the text unmistakable, so finding it in a message can only mean that
    // the password leaked into it.
    const QString wrong = QStringLiteral("Wrong") + randomTestPassword(12);
    db::Connection cn;
    // This time the password travels in the connection string and open gets no arguments, which
    // covers the other way in.
    cn.setConnectionString(cs + QStringLiteral(";PWD=") + wrong);
    try {
        cn.open();
        FAIL() << "a wrong password opened the connection";
    } catch (const AppError& e) {
        EXPECT_TRUE(e.description().contains(QLatin1String("Access denied")))
            << e.description().toStdString();
        EXPECT_FALSE(e.description().contains(wrong));
    }
    EXPECT_EQ(cn.state(), db::Connection::adStateClosed);
    ASSERT_FALSE(cn.errors().isEmpty());
    EXPECT_EQ(cn.errors().first().sqlState, QStringLiteral("28000"));
    // The exception shows one description, but the list can hold several records, so each of them
    // is searched as well.
    for (const db::DbError& e : cn.errors())
        EXPECT_FALSE(e.description.contains(wrong));
}

TEST(OdbcDriver, CancelStopsSleepWithinASecondAndTheConnectionGoesOn) {
    DORVEX_SHARED_MARIADB(server);
    db::Connection cn;
    cn.setConnectionString(freshMariaDb(server));
    cn.open();
    db::Recordset rs;
    rs.setSource(QStringLiteral("SELECT SLEEP(30) AS slept"));
    db::ErrorPtr error;
    QObject::connect(&cn, &db::Connection::executeComplete,
                     [&](qint64, const db::ErrorPtr& e, int, db::RunId) { error = e; });
    rs.setActiveConnection(&cn);
    // Both flags are needed: a synchronous open would block for the 30 seconds of the SLEEP and
    // leave no moment to cancel.
    rs.open(db::Recordset::adCmdText | db::Recordset::adAsyncExecute | db::Recordset::adAsyncFetch);
    // Running on the server for a moment first.
    EXPECT_FALSE(waitUntil([&] { return rs.state() == 0 || rs.state() == 1; }, 500));
    rs.cancel();
    // States 0 and 1 are closed and open, so either one means the statement has ended. With 1.5
    // seconds allowed out of a 30 second sleep, only the cancel can bring that about.
    ASSERT_TRUE(waitUntil([&] { return rs.state() == 0 || rs.state() == 1; }, 1500));
    // A cancel by the caller is not reported as an error, so the completion signal leaves this
    // pointer empty.
    EXPECT_FALSE(error) << error->description.toStdString();
    EXPECT_EQ(cn.state(), db::Connection::adStateOpen);
    // Runs on the same connection, which shows that the cancelled statement does not block the
    // next one.
    auto again = query(cn, QStringLiteral("SELECT 41 + 1 AS answer"));
    EXPECT_EQ(again->fields().item(0).value().toInt(), 42);
}

TEST(OdbcDriver, WriteBackQuotesNamesWithTheDriversQuoteCharacter) {
    DORVEX_SHARED_MARIADB(server);
    db::Connection cn;
    cn.setConnectionString(freshMariaDb(server));
    cn.open();
    // The blanks in the table and column names make any UPDATE with unquoted names a syntax error.
    // The primary key gives each row an identity for the write.
    cn.execute(
        QStringLiteral("CREATE TABLE `Order Details` (`Order ID` INT PRIMARY KEY, "
                       "`Unit Price` DECIMAL(10,2), Note VARCHAR(50), Pic BLOB)"));
    cn.execute(
        QStringLiteral("INSERT INTO `Order Details` VALUES (1, 9.50, 'first', NULL), "
                       "(2, 3.25, 'second', NULL)"));
    // The key column is selected along with the edited ones, and the ORDER BY makes the second row
    // the one with Order ID 2.
    auto rs = query(cn,
                    QStringLiteral("SELECT `Order ID`, `Unit Price`, Note, Pic FROM `Order "
                                   "Details` ORDER BY `Order ID`"),
                    db::Recordset::adLockOptimistic);
    EXPECT_TRUE(rs->uniqueRows());
    // The length is given because the data starts with a zero byte; without it the constructor
    // would stop there and make an empty array. The seven bytes are 00, 89, P, N, G, 00 and 00.
    const QByteArray picture("\x00\x89PNG\x00\x00", 7);
    rs->moveNext();
    // The three assignments change only the current record, and update sends them to the table.
    rs->fields().item(QStringLiteral("Unit Price")).setValue(QStringLiteral("4.75"));
    rs->fields().item(QStringLiteral("Note")).setValue(QString::fromUtf8("zweite – 二"));
    rs->fields().item(QStringLiteral("Pic")).setValue(picture);
    rs->update();

    // Reads the row with a new statement, so the values come from the server and not from the
    // edited recordset.
    auto check = query(cn, QStringLiteral("SELECT `Unit Price`, Note, Pic FROM `Order Details` "
                                          "WHERE `Order ID` = 2"));
    EXPECT_EQ(check->fields().item(0).value().toString(), QStringLiteral("4.75"));
    EXPECT_EQ(check->fields().item(1).value().toString(), QString::fromUtf8("zweite – 二"));
    EXPECT_EQ(check->fields().item(2).value().toByteArray(), picture);
    EXPECT_TRUE(db::isBinaryType(check->fields().item(2).type()));
}

TEST(OdbcDriver, InsertAndAnUpdateMatchingNothingReportTheirCounts) {
    DORVEX_SHARED_MARIADB(server);
    db::Connection cn;
    cn.setConnectionString(freshMariaDb(server));
    cn.open();
    cn.execute(QStringLiteral("CREATE TABLE t (a INT)"));
    db::Recordset rs;
    rs.setSource(QStringLiteral("INSERT INTO t VALUES (1), (2), (3)"));
    // Differs from both expected counts, so a completion signal that never arrives cannot pass for
    // a result.
    qint64 affected = -2;
    // Connected to the connection, not to a recordset, so this one handler receives the counts of
    // both statements.
    QObject::connect(&cn, &db::Connection::executeComplete,
                     [&](qint64 n, const db::ErrorPtr&, int, db::RunId) { affected = n; });
    rs.setActiveConnection(&cn);
    rs.open(db::Recordset::adCmdText | db::Recordset::adAsyncExecute);
    ASSERT_TRUE(waitUntil([&] { return rs.state() == 0 || rs.state() == 1; }, 10000));
    EXPECT_EQ(affected, 3);
    // An UPDATE that matches nothing reports 0, not "unknown".
    db::Recordset none;
    none.setSource(QStringLiteral("UPDATE t SET a = 0 WHERE a > 100"));
    none.setActiveConnection(&cn);
    none.open(db::Recordset::adCmdText | db::Recordset::adAsyncExecute);
    ASSERT_TRUE(waitUntil([&] { return none.state() == 0 || none.state() == 1; }, 10000));
    // The variable still held 3 from the INSERT, so 0 shows that the second signal came and
    // carried a count.
    EXPECT_EQ(affected, 0);
}

TEST(OdbcDriver, ADsnFromTheUsersOdbcIniIsReached) {
    DORVEX_SHARED_MARIADB(server);
    if (!hasDriver("MariaDB Unicode"))
        GTEST_SKIP() << "the MariaDB ODBC driver is not installed";
    const QString cs = freshMariaDb(server);
    // Reads the generated database name back out of the connection string, for the file below and
    // for the final comparison.
    const QString database = db::ConnectionParams(cs).value(QStringLiteral("Database"));
    const QString ini = testFolder() + QStringLiteral("/odbc.ini");
    QFile f(ini);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // A name of its own per run: the driver manager keeps what it read of a DSN.
    const QString dsn = QStringLiteral("dorvex_") + database;
    // Each single-argument call fills the lowest remaining placeholder, so the host takes %1 and
    // the port %2; the last call fills %3 with the database and %4, the section name, with the
    // DSN.
    f.write(QStringLiteral("[%4]\nDriver=MariaDB Unicode\nServer=%1\nPort=%2\n"
                           "Database=%3\n")
                .arg(server->host())
                .arg(server->port())
                .arg(database, dsn)
                .toUtf8());
    // Closing writes out the buffered text, which the driver manager has to find in the file when
    // it looks up the DSN.
    f.close();
    // A null result means the variable was not set at all, which differs from set but empty; the
    // restore below relies on that.
    const QByteArray old = qgetenv("ODBCINI");
    qputenv("ODBCINI", QFile::encodeName(ini));
    db::Connection cn;
    cn.setConnectionString(QStringLiteral("DSN=") + dsn);
    QString failure;
    // The error is caught and kept, so that ODBCINI is restored before the ASSERT below can leave
    // the test; otherwise later tests would use this file.
    try {
        cn.open(server->user(), server->password());
    } catch (const AppError& e) {
        failure = e.description();
    }
    if (old.isNull())
        qunsetenv("ODBCINI");
    else
        qputenv("ODBCINI", old);
    ASSERT_TRUE(failure.isEmpty()) << failure.toStdString();
    // Only the DSN section names the database, so this value shows that the section was read.
    EXPECT_EQ(cn.defaultDatabase(), database);

    db::Connection unknown;
    unknown.setConnectionString(QStringLiteral("DSN=no_such_dsn_here"));
    EXPECT_THROW(unknown.open(), AppError);
    ASSERT_FALSE(unknown.errors().isEmpty());
    // IM002 comes from the driver manager itself, which found neither the data source nor a
    // default driver.
    EXPECT_EQ(unknown.errors().first().sqlState, QStringLiteral("IM002"));
}

TEST(OdbcDriver, AMissingDriverNamesTheInstalledOnes) {
    db::Connection cn;
    cn.setConnectionString(QStringLiteral("Driver={No Such Driver 9};Server=x"));
    const QString message = raisedMessage([&] { cn.open(); });
    EXPECT_TRUE(message.contains(QLatin1String("'No Such Driver 9' is not installed")))
        << message.toStdString();
    // Each name the driver manager reports has to appear in the message, whatever the machine has
    // installed.
    for (const QString& installed : db::OdbcSession::installedDrivers())
        EXPECT_TRUE(message.contains(installed)) << installed.toStdString();
    EXPECT_EQ(cn.state(), db::Connection::adStateClosed);
}

TEST(OdbcDriver, SqlServerOnAClosedPortIsAClearErrorWithoutThePassword) {
    if (db::OdbcConnectionString::sqlServerDriver(db::OdbcSession::installedDrivers()).isEmpty())
        GTEST_SKIP() << "no ODBC driver for SQL Server is installed";
    const int port = freeLoopbackPort();  // free a moment ago: nothing listens there
    ASSERT_GT(port, 0);
    // The random part lets the test search the error texts for the password without chance
    // matches.
    const QString password = QStringLiteral("Secret") + randomTestPassword(10);
    db::Connection cn;
    cn.setConnectionString(
        QStringLiteral("Provider=SQLOLEDB;Data Source=127.0.0.1,%1;Initial Catalog=master;"
                       "User ID=sa;Password=%2;Network Library=DBMSSOCN")
            .arg(port)
            .arg(password));
    try {
        cn.open();
        FAIL() << "a closed port opened";
    } catch (const AppError& e) {
        EXPECT_LT(e.number(), 0);
        // The source is the provider named in the connection string, although the call goes
        // through ODBC like those reported as MSDASQL.
        EXPECT_EQ(e.source(), QStringLiteral("SQLOLEDB"));
        EXPECT_FALSE(e.description().isEmpty());
        EXPECT_FALSE(e.description().contains(password));
    }
    ASSERT_FALSE(cn.errors().isEmpty());
    // Only the class 08, a connection failure, is compared, because drivers differ in the last
    // three characters.
    EXPECT_EQ(cn.errors().first().sqlState.left(2), QStringLiteral("08"))
        << cn.errors().first().sqlState.toStdString() << " "
        << cn.errors().first().description.toStdString();
    for (const db::DbError& e : cn.errors())
        EXPECT_FALSE(e.description.contains(password));
    EXPECT_EQ(cn.state(), db::Connection::adStateClosed);
}

class OdbcAccess : public ::testing::Test {
protected:
    // A skip in SetUp keeps the test body from running, so the tests of this fixture need no check
    // of their own.
    void SetUp() override {
        if (!hasDriver("MDBTools"))
            GTEST_SKIP() << "the MDBTools ODBC driver is not installed";
    }
    // Opens a copy of the sample file, so nothing a test does reaches the original. The caller
    // owns the connection and has to keep it longer than the recordsets made from it.
    std::unique_ptr<db::Connection> openFile(const QString& name) {
        auto cn = std::make_unique<db::Connection>();
        cn->setConnectionString(QStringLiteral("Provider=Microsoft.Jet.OLEDB.4.0;Data Source=") +
                                copyTestData(QStringLiteral("access/") + name));
        cn->open();
        return cn;
    }
};

TEST_F(OdbcAccess, ListsUserTablesOfEveryFileVersion) {
    struct File {
        const char* name;
        QStringList tables;
    };
    const File files[] = {
        {"testV1997.mdb", {"Table1", "Table2", "Table3", "Table4"}},
        {"testV2007.accdb", {"Table1", "Table2", "Table3", "Table4"}},
        {"test2V2003.mdb", {"MSP_PROJECTS"}},
        {"testUnicodeCompV2003.mdb", {"Table"}},
    };
    for (const File& file : files) {
        auto cn = openFile(QString::fromLatin1(file.name));
        // The restrictions go by position and an empty string leaves its position open: the fourth
        // is the table type, and the third, used further down for columns, is the table name.
        auto tables = cn->openSchema(db::SchemaKind::Tables,
                                     {QString(), QString(), QString(), QStringLiteral("TABLE")});
        QStringList names = column(*tables, QStringLiteral("TABLE_NAME"));
        // Sorted because the listing's order is not part of what is tested.
        names.sort();
        EXPECT_EQ(names, file.tables) << file.name;
        // removeDuplicates returns how many entries it removed. Four tables of one type leave one
        // entry and give 3, and a single table gives 0, so size - 1 means that all rows share one
        // type.
        EXPECT_EQ(column(*tables, QStringLiteral("TABLE_TYPE")).removeDuplicates(),
                  file.tables.size() - 1)
            << file.name;
        // Without the type the system tables come too, each marked as such.
        auto all = cn->openSchema(db::SchemaKind::Tables);
        const QStringList allNames = column(*all, QStringLiteral("TABLE_NAME"));
        EXPECT_TRUE(allNames.contains(QStringLiteral("MSysObjects"))) << file.name;
        for (all->moveFirst(); !all->eof(); all->moveNext()) {
            auto f = all->fields();
            const QString name = f.item(QStringLiteral("TABLE_NAME")).value().toString();
            // Checks the type of the MSys tables only; the user tables were covered by the
            // restricted listing above.
            if (name.startsWith(QLatin1String("MSys"))) {
                EXPECT_EQ(f.item(QStringLiteral("TABLE_TYPE")).value().toString(),
                          QStringLiteral("SYSTEM TABLE"));
            }
        }
    }
}

TEST_F(OdbcAccess, SelectsRowsWithTypedValuesAndUnicodeText) {
    auto cn = openFile(QStringLiteral("testV1997.mdb"));
    auto rs = query(*cn, QStringLiteral("SELECT * FROM Table1"));
    ASSERT_EQ(rs->recordCount(), 2);
    // Taken once before the cursor moves, and the checks below rely on it reading whichever row is
    // current at the time.
    auto f = rs->fields();
    ASSERT_EQ(f.count(), 9);
    EXPECT_EQ(column(*rs, QStringLiteral("A")), (QStringList{"a", "abcdefg"}));
    // column left the cursor past the end, so the row has to be chosen again before its fields are
    // read.
    rs->moveLast();
    EXPECT_EQ(f.item(QStringLiteral("E")).value().toLongLong(), 333333333);
    EXPECT_DOUBLE_EQ(f.item(QStringLiteral("F")).value().toDouble(), 444.555);
    EXPECT_EQ(f.item(QStringLiteral("G")).value().toDateTime().date(), QDate(1974, 9, 21));
    EXPECT_TRUE(db::isDecimalType(f.item(QStringLiteral("H")).type()));
    // Compared as a number, so a decimal text with trailing zeros such as 3.5000 passes too.
    EXPECT_EQ(f.item(QStringLiteral("H")).value().toString().toDouble(), 3.5);
    EXPECT_TRUE(f.item(QStringLiteral("I")).value().toBool());

    auto unicode = openFile(QStringLiteral("testUnicodeCompV2003.mdb"));
    // Table is a reserved word in SQL, hence the brackets.
    auto texts = query(*unicode, QStringLiteral("SELECT * FROM [Table]"));
    const QStringList values = column(*texts, QStringLiteral("Unicode"));
    // Accented Latin, Cyrillic and Japanese texts come from one column, so a conversion through a
    // single 8-bit code page would lose some of them.
    EXPECT_TRUE(values.contains(QString::fromUtf8("ääkkösiä")));
    EXPECT_TRUE(values.contains(QString::fromUtf8("Мир")));
    EXPECT_TRUE(values.contains(QString::fromUtf8("漢字仮名交じり文")));
}

TEST_F(OdbcAccess, ColumnsListAndTheDriversLimitsAreErrorsNotCrashes) {
    auto cn = openFile(QStringLiteral("testV1997.mdb"));
    auto columns =
        cn->openSchema(db::SchemaKind::Columns, {QString(), QString(), QStringLiteral("Table1")});
    // Not sorted here, because the columns are expected in the order they have in the table.
    EXPECT_EQ(column(*columns, QStringLiteral("COLUMN_NAME")),
              (QStringList{"A", "B", "C", "D", "E", "F", "G", "H", "I"}));
    EXPECT_EQ(column(*columns, QStringLiteral("ORDINAL_POSITION")),
              (QStringList{"1", "2", "3", "4", "5", "6", "7", "8", "9"}));
    // Back to the first row, column A, after column has run to the end twice.
    columns->moveFirst();
    EXPECT_TRUE(
        db::isTextType(columns->fields().item(QStringLiteral("DATA_TYPE")).value().toInt()));

    // No ORDER BY in its SQL: an error with the driver's message, and the
    // connection goes on.
    EXPECT_THROW(query(*cn, QStringLiteral("SELECT * FROM Table1 ORDER BY A")), AppError);
    ASSERT_FALSE(cn->errors().isEmpty());
    EXPECT_FALSE(cn->errors().first().description.isEmpty());
    // The same connection serves another query after the failed one and still returns both rows.
    EXPECT_EQ(query(*cn, QStringLiteral("SELECT A FROM Table1"))->recordCount(), 2);
}

TEST(OdbcDriver, NoticesOfASuccessfulStatementAreListedAsWarnings) {
    if (!hasDriver("PostgreSQL Unicode"))
        GTEST_SKIP() << "the PostgreSQL ODBC driver is not installed";
    DORVEX_SHARED_PG(pg);
    db::Connection cn;
    cn.setConnectionString(
        QStringLiteral("Driver={PostgreSQL Unicode};Server=%1;Port=%2;Database=postgres;UID=%3")
            .arg(pg->host())
            .arg(pg->port())
            .arg(pg->user()));
    // The empty user leaves the UID from the string in force, and only the password comes from the
    // call.
    cn.open(QString(), pg->password());
    // The server puts 42 in place of the % sign, so the notice arrives as "careful: 42".
    cn.execute(QStringLiteral("DO $$ BEGIN RAISE NOTICE 'careful: %', 42; END $$"));
    // The checks inside the loop run only for a matching entry; without this flag an empty list
    // would pass unnoticed.
    bool found = false;
    for (const db::DbError& e : cn.errors()) {
        if (e.description.contains(QLatin1String("careful: 42"))) {
            found = true;
            EXPECT_TRUE(e.warning);
            EXPECT_EQ(e.source, QStringLiteral("MSDASQL"));
        }
    }
    EXPECT_TRUE(found) << cn.errors().size();
    // The next statement starts a fresh list.
    cn.execute(QStringLiteral("SELECT 1"));
    EXPECT_TRUE(cn.errors().isEmpty());
}

TEST(OdbcDriver, AnAddedRecordGetsItsAutoIncrementKey) {
    DORVEX_SHARED_MARIADB(server);
    db::Connection cn;
    cn.setConnectionString(freshMariaDb(server));
    cn.open();
    cn.execute(
        QStringLiteral("CREATE TABLE people (id INT AUTO_INCREMENT PRIMARY KEY, "
                       "name VARCHAR(40))"));
    // Takes key 1, so the record added below is expected to get 2.
    cn.execute(QStringLiteral("INSERT INTO people (name) VALUES ('first')"));
    auto rs =
        query(cn, QStringLiteral("SELECT id, name FROM people"), db::Recordset::adLockOptimistic);
    rs->addNew();
    rs->fields().item(QStringLiteral("name")).setValue(QStringLiteral("second"));
    rs->update();
    // The test never set id and did not run the query again, so the key the server generated must
    // have reached the current record through update.
    EXPECT_EQ(rs->fields().item(QStringLiteral("id")).value().toInt(), 2);
    // Looks the row up by that key on the server, which shows that 2 belongs to the record just
    // added.
    auto check = query(cn, QStringLiteral("SELECT name FROM people WHERE id = 2"));
    EXPECT_EQ(check->fields().item(0).value().toString(), QStringLiteral("second"));
}
