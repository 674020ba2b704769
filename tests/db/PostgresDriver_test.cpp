// The PostgreSQL driver through the data-access layer, on a private server.
#include "PgTestServer.h"
#include "PostgresFixture.h"
#include "SilentListener.h"
#include "TestSupport.h"
#include "app/AppError.h"
#include "db/Connection.h"
#include "db/DataType.h"
#include "db/Recordset.h"

#include <gtest/gtest.h>
#include <QDate>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QScopeGuard>

#include <csignal>

#include <memory>

using db::Connection;
using db::Recordset;

namespace {

// Drives the data-access layer against a real PostgreSQL server, so that connecting, cancelling,
// type decoding, base-table lookup and write-back are checked end to end. Before each test, SetUp
// takes the server, asks for a database for that test and opens cn on it; this is why two tests
// can both create a table called notes. Tests usually prepare data with cn->execute, read or edit
// it through query(), then read it again through a second recordset, so that the check sees what
// the server holds. Session state such as BEGIN or SET lives on cn and affects the queries that
// follow it.
class PostgresDriver : public ::testing::Test {
protected:
    void SetUp() override {
        // The macro has to bring the name server into scope, because the next line stores it. The
        // fixture keeps only a plain pointer and does not delete the server.
        DORVEX_SHARED_PG(server);
        pg = server;
        database = PostgresFixture::newDatabase(QStringLiteral("driver"));
        cn = openOn(database);
    }

    std::unique_ptr<Connection> openOn(const QString& db) {
        auto c = std::make_unique<Connection>();
        c->setConnectionString(pg->connectionString(db));
        c->open();
        return c;
    }

    // Opens a static recordset on cn, or on the connection passed as the last argument. Read-only
    // is the default, so a test that edits must ask for adLockOptimistic. An exception from open()
    // passes through to the caller, which tests that expect a failing SELECT rely on.
    std::unique_ptr<Recordset> query(const QString& sql,
                                     Recordset::LockType lock = Recordset::adLockReadOnly,
                                     Connection* on = nullptr) {
        auto rs = std::make_unique<Recordset>();
        rs->setSource(sql);
        rs->setActiveConnection(on ? on : cn.get());
        rs->setCursorType(Recordset::adOpenStatic);
        rs->setLockType(lock);
        rs->open(Recordset::adCmdText);
        return rs;
    }

    // Walks the recordset from the first row to the end and leaves it at eof, so a caller that
    // wants to read a field afterwards must call moveFirst() first. Values are compared as text:
    // an integer key 7 comes out as "7".
    QStringList column(Recordset& rs, const QString& field) {
        QStringList out;
        for (rs.moveFirst(); !rs.eof(); rs.moveNext())
            out << rs.fields().item(field).value().toString();
        return out;
    }

    PgServer* pg = nullptr;
    QString database;
    std::unique_ptr<Connection> cn;
};

}  // namespace

TEST_F(PostgresDriver, ConnectFailuresSayWhatFailedAndShowNoPassword) {
    QString closedPort;
    {
        // The server is started only to obtain a port number. It is destroyed at the end of this
        // block, so by the time the cases run nothing listens there and the connection is refused.
        PgServer gone;
        ASSERT_TRUE(gone.start());
        closedPort = QString::number(gone.port());
    }
    struct Case {
        QString cnStr;
        const char* mustSay;
    } cases[] = {
        {pg->connectionString(database, false) + QStringLiteral(";Password=wrong-secret"),
         "password authentication failed for user"},
        {pg->connectionString(QStringLiteral("no_such_database")),
         "database \"no_such_database\" does not exist"},
        {QString(pg->connectionString(database))
             .replace(QStringLiteral("Port=%1").arg(pg->port()),
                      QStringLiteral("Port=") + closedPort),
         "Connection refused"},
    };
    // Each case gets a new Connection, so the state and error list checked below belong to this
    // attempt alone. The cases differ only in the text they must produce; source, sign of the
    // number and SQLSTATE are expected to be the same.
    for (const Case& c : cases) {
        Connection bad;
        bad.setConnectionString(c.cnStr);
        try {
            bad.open();
            ADD_FAILURE() << "opened: " << c.mustSay;
        } catch (const AppError& e) {
            EXPECT_TRUE(e.description().contains(QLatin1String(c.mustSay)))
                << e.description().toStdString();
            EXPECT_FALSE(e.description().contains(QLatin1String("wrong-secret")));
            EXPECT_FALSE(e.description().contains(pg->password()));
            EXPECT_EQ(e.source(), QStringLiteral("PostgreSQL"));
            EXPECT_LT(e.number(), 0);
        }
        EXPECT_EQ(bad.state(), Connection::adStateClosed);
        ASSERT_FALSE(bad.errors().isEmpty());
        // One SQLSTATE stands for all three causes, although PostgreSQL has codes of its own for a
        // wrong password (28P01) and an unknown database (3D000). Code that needs the cause has to
        // look at the description.
        EXPECT_EQ(bad.errors().first().sqlState, QStringLiteral("08001"));
    }
}

TEST_F(PostgresDriver, AsyncOpenReportsAFailureInConnectComplete) {
    Connection bad;
    bad.setConnectionString(pg->connectionString(database, false));
    // Zero means that the signal has not come yet; the waits in this test and the next one rely on
    // no completion status being 0.
    int status = 0;
    db::ErrorPtr error;
    QObject::connect(&bad, &Connection::connectComplete, [&](const db::ErrorPtr& e, int s) {
        status = s;
        error = e;
    });
    // The wrong password is not thrown from here: the call returns, and the failure arrives later
    // through connectComplete with its status and error object.
    bad.openAsync(pg->user(), QStringLiteral("not-it"));
    ASSERT_TRUE(waitUntil([&] { return status != 0; }, 10000));
    EXPECT_EQ(status, Connection::adStatusErrorsOccurred);
    ASSERT_TRUE(error);
    EXPECT_TRUE(error->description.contains(QLatin1String("password authentication failed")));
    EXPECT_EQ(bad.state(), Connection::adStateClosed);

    // The user and password given to open stand in for missing keys.
    Connection good;
    // This string uses the other spelling of the keys, with host and port joined by a comma under
    // Server and the database under Initial Catalog, and it names no user or password.
    good.setConnectionString(QStringLiteral("Provider=PostgreSQL;Server=127.0.0.1,%1;"
                                            "Initial Catalog=%2")
                                 .arg(pg->port())
                                 .arg(database));
    good.open(pg->user(), pg->password());
    EXPECT_EQ(good.defaultDatabase(), database);
}

TEST_F(PostgresDriver, CancelWhileConnectingEndsTheAttempt) {
    SilentListener silent;
    Connection c;
    c.setConnectionString(
        QStringLiteral("Provider=PostgreSQL;Host=127.0.0.1;Port=%1;Database=x;User ID=u")
            .arg(silent.port()));
    int status = 0;
    QObject::connect(&c, &Connection::connectComplete,
                     [&](const db::ErrorPtr&, int s) { status = s; });
    c.openAsync();
    // Here the wait is meant to run out: 300 ms without a signal shows that the attempt is still
    // pending, so that the cancel below really interrupts a connect in progress.
    EXPECT_FALSE(waitUntil([&] { return status != 0; }, 300));
    EXPECT_EQ(c.state(), Connection::adStateConnecting);
    c.cancel();
    ASSERT_TRUE(waitUntil([&] { return status != 0; }, 3000));
    // Cancelling still has to raise connectComplete, so that a waiting caller is released. Only
    // "not OK" is required of the status.
    EXPECT_NE(status, Connection::adStatusOK);
    EXPECT_EQ(c.state(), Connection::adStateClosed);
}

// The threads of this process, each cancel request in flight being one.
int threadCount() {
    // Linux shows one directory per thread here. The "." and ".." entries must be left out, or the
    // count would be two too high.
    return int(QDir(QStringLiteral("/proc/self/task"))
                   .entryList(QDir::Dirs | QDir::NoDotAndDotDot)
                   .size());
}

// Against a server that answers nothing, not even a cancel, the cancel the
// connection repeats every 100 ms keeps one request open at a time: each
// request holds a thread and a socket until the server answers it.
TEST_F(PostgresDriver, ACancelTheServerDoesNotAnswerIsNotSentAgainMeanwhile) {
    // Both process ids must be read before the freeze, since the server can answer no query after
    // it.
    const qint64 backend =
        query(QStringLiteral("SELECT pg_backend_pid()"))->fields().item(0).value().toLongLong();
    QFile pidFile(pg->folder() + QStringLiteral("/data/postmaster.pid"));
    ASSERT_TRUE(pidFile.open(QIODevice::ReadOnly));
    // The first line of postmaster.pid holds the process id of the main server process.
    const qint64 postmaster = pidFile.readLine().trimmed().toLongLong();
    // A failed parse gives 0, and kill() with pid 0 would signal the whole process group of the
    // test itself, so both ids are checked before they are used.
    ASSERT_GT(backend, 0);
    ASSERT_GT(postmaster, 0);
    // A cancel request travels over a new connection that the main process has to handle, so
    // stopping that process leaves the cancel unanswered. Stopping the backend as well keeps the
    // statement itself from finishing.
    ASSERT_EQ(::kill(pid_t(postmaster), SIGSTOP), 0);
    ASSERT_EQ(::kill(pid_t(backend), SIGSTOP), 0);
    // If the test is left early by an exception or a failed assertion, the guard wakes both
    // processes; otherwise the server would stay frozen for whatever uses it next. The normal path
    // dismisses it and wakes them by hand.
    auto thaw = qScopeGuard([&] {
        ::kill(pid_t(backend), SIGCONT);
        ::kill(pid_t(postmaster), SIGCONT);
    });

    Recordset rs;
    rs.setSource(QStringLiteral("SELECT 1 AS one"));
    rs.setActiveConnection(cn.get());
    // The open must be asynchronous, because a blocking one would wait for the frozen backend.
    rs.open(Recordset::adAsyncOpen);
    // Counted after the open, so threads started for the statement are already in the baseline and
    // only those added by the cancel show up in the difference.
    const int before = threadCount();
    cn->cancel();
    // Fifteen repeats of the cancel while the server stays silent.
    EXPECT_FALSE(waitUntil([&] { return rs.state() == Recordset::adStateOpen; }, 1500));
    // At one repeat every 100 ms, 1500 ms would add about fifteen threads if each repeat opened a
    // request of its own. One extra thread is the most allowed.
    EXPECT_LE(threadCount() - before, 1);

    thaw.dismiss();
    ::kill(pid_t(backend), SIGCONT);
    ::kill(pid_t(postmaster), SIGCONT);
    // The state is a set of bits, so each one is tested with a mask. The wait asks only that the
    // work has ended, whether the cancel or the result came first.
    EXPECT_TRUE(waitUntil(
        [&] {
            return (rs.state() & Recordset::adStateExecuting) == 0 &&
                   (rs.state() & Recordset::adStateFetching) == 0;
        },
        30000));
    // The server answers the next statement.
    EXPECT_EQ(query(QStringLiteral("SELECT 2 AS two"))->fields().item(0).value().toInt(), 2);
}

TEST_F(PostgresDriver, NoticesAndWarningsReachTheErrorList) {
    cn->execute(
        QStringLiteral("DO $$ BEGIN RAISE NOTICE 'first note'; "
                       "RAISE WARNING 'then a warning'; END $$"));
    const auto& errors = cn->errors();
    // A statement that succeeds can still fill the error list, so a non-empty list is not a sign
    // of failure; the warning flag tells the two apart.
    ASSERT_EQ(errors.size(), 2);
    EXPECT_EQ(errors[0].description, QStringLiteral("first note"));
    // With no code given in RAISE, a notice carries 00000 and a warning 01000.
    EXPECT_EQ(errors[0].sqlState, QStringLiteral("00000"));
    EXPECT_TRUE(errors[0].warning);
    EXPECT_EQ(errors[1].description, QStringLiteral("then a warning"));
    EXPECT_EQ(errors[1].sqlState, QStringLiteral("01000"));
    EXPECT_EQ(errors[1].source, QStringLiteral("PostgreSQL"));
    EXPECT_LT(errors[1].number, 0);

    // A notice before a failure comes first, the error after it.
    EXPECT_THROW(cn->execute(QStringLiteral("DO $$ BEGIN RAISE NOTICE 'before'; "
                                            "PERFORM 1 / 0; END $$")),
                 AppError);
    // Two entries, not four: the list was started afresh for this statement and the messages of
    // the previous one are gone.
    ASSERT_EQ(cn->errors().size(), 2);
    EXPECT_EQ(cn->errors()[0].description, QStringLiteral("before"));
    // 22012 is division by zero.
    EXPECT_EQ(cn->errors()[1].sqlState, QStringLiteral("22012"));
    EXPECT_FALSE(cn->errors()[1].warning);
}

TEST_F(PostgresDriver, TypesMapToAdoNumbersAndValues) {
    // Several values are chosen to expose a lossy path. 9007199254740993 is 2^53 + 1, which a
    // double cannot hold; 12.3400 must keep its trailing zeros; the bytea contains zero bytes;
    // char(3) comes back padded to three characters.
    auto rs = query(QStringLiteral(
        "SELECT 1::int2 AS i2, 2::int4 AS i4, 9007199254740993::int8 AS i8,"
        " 12.3400::numeric(10,4) AS num, 1.5::float4 AS f4, 0.1::float8 AS f8, true AS b,"
        " 'txt'::text AS t, 'v'::varchar(5) AS v, 'c'::char(3) AS c,"
        " '\\x00ff0000'::bytea AS bin, DATE '0044-03-15 BC' AS bc, DATE '2024-02-29' AS d,"
        " TIME '13:45:07.25' AS tm, TIMESTAMP '2001-02-03 04:05:06.789' AS ts,"
        " 'a0eebc99-9c0b-4ef8-bb6d-6bb9bd380a11'::uuid AS u, '{\"k\": [1, 2]}'::json AS j,"
        " 'infinity'::date AS inf, 'NaN'::numeric AS nan, ARRAY[1, 2] AS arr,"
        " INTERVAL '1 day 2 hours' AS iv, 1234.5::money AS m"));
    ASSERT_EQ(rs->recordCount(), 1);
    auto f = rs->fields();
    // The C++ type of value also selects the comparison used in the loop below, so a new row has
    // to be written with the type it should be compared as.
    struct Case {
        const char* name;
        int type;
        QVariant value;
    } cases[] = {
        {"i2", db::adSmallInt, 1},
        {"i4", db::adInteger, 2},
        {"i8", db::adBigInt, qlonglong(9007199254740993LL)},
        {"num", db::adNumeric, QStringLiteral("12.3400")},
        {"f4", db::adSingle, 1.5},
        {"f8", db::adDouble, 0.1},
        {"b", db::adBoolean, true},
        {"t", db::adLongVarWChar, QStringLiteral("txt")},
        {"v", db::adVarWChar, QStringLiteral("v")},
        {"c", db::adWChar, QStringLiteral("c  ")},
        {"bin", db::adLongVarBinary, QByteArray("\x00\xff\x00\x00", 4)},
        {"bc", db::adDBDate, QDate(-44, 3, 15)},
        {"d", db::adDBDate, QDate(2024, 2, 29)},
        {"tm", db::adDBTime, QTime(13, 45, 7, 250)},
        {"ts", db::adDBTimeStamp, QDateTime(QDate(2001, 2, 3), QTime(4, 5, 6, 789), Qt::UTC)},
        {"u", db::adGUID, QStringLiteral("a0eebc99-9c0b-4ef8-bb6d-6bb9bd380a11")},
        {"j", db::adLongVarWChar, QStringLiteral("{\"k\": [1, 2]}")},
        {"inf", db::adDBDate, QStringLiteral("infinity")},  // kept as the server wrote it
        {"nan", db::adNumeric, QStringLiteral("NaN")},
        {"arr", db::adVarWChar, QStringLiteral("{1,2}")},
        {"iv", db::adVarWChar, QStringLiteral("1 day 02:00:00")},
        {"m", db::adCurrency, QStringLiteral("1234.50")},
    };
    for (const Case& c : cases) {
        const QString name = QString::fromLatin1(c.name);
        EXPECT_EQ(f.item(name).type(), c.type) << c.name;
        const QVariant v = f.item(name).value();
        // Doubles and strings are converted before comparing, so 1.5 matches whether it is held as
        // a float or a double, and a numeric is checked digit by digit as text. The rest compare
        // as QVariant values.
        if (c.value.typeId() == QMetaType::Double)
            EXPECT_EQ(v.toDouble(), c.value.toDouble()) << c.name;
        else if (c.value.typeId() == QMetaType::QString)
            EXPECT_EQ(v.toString(), c.value.toString()) << c.name;
        else
            EXPECT_EQ(v, c.value) << c.name << " got " << v.toString().toStdString();
    }
    // The actual size counts the bytes of the value, including the zero bytes, whereas the defined
    // size below is the declared limit: 5 for varchar(5), though "v" is one character long.
    EXPECT_EQ(f.item(QStringLiteral("bin")).actualSize(), 4);
    EXPECT_EQ(f.item(QStringLiteral("v")).definedSize(), 5);
    EXPECT_EQ(f.item(QStringLiteral("num")).precision(), 10);
    EXPECT_EQ(f.item(QStringLiteral("num")).numericScale(), 4);
}

TEST_F(PostgresDriver, TimestampsWithZoneShowTheSessionsWallTime) {
    // The server writes a timestamptz in the zone of the session, so the zone is fixed first.
    // 12:00 at +02 then reads as 10:00.
    cn->execute(QStringLiteral("SET TIME ZONE 'UTC'"));
    auto rs = query(QStringLiteral("SELECT TIMESTAMPTZ '2020-01-01 12:00:00+02' AS t"));
    EXPECT_EQ(rs->fields().item(0).value().toDateTime(),
              QDateTime(QDate(2020, 1, 1), QTime(10, 0), Qt::UTC));
    // A date style the decoders do not read: the dates stay as text.
    cn->execute(QStringLiteral("SET DateStyle TO German"));
    auto german = query(QStringLiteral("SELECT DATE '2024-02-29' AS d"));
    EXPECT_EQ(german->fields().item(0).value().toString(), QStringLiteral("29.02.2024"));
}

TEST_F(PostgresDriver, FieldsKnowTheirBaseTableAndKey) {
    cn->execute(QStringLiteral(
        "CREATE SCHEMA shop; CREATE TABLE shop.orders (id serial PRIMARY KEY, item text NOT NULL,"
        " qty int); CREATE TABLE notes (body text);"
        " INSERT INTO shop.orders (item, qty) VALUES ('pen', 2), ('ink', NULL);"
        " INSERT INTO notes VALUES ('a')"));
    // The primary key is reported as not nullable without a NOT NULL in its declaration, and
    // serial shows as autoIncrement. The computed third column has no base table, which alone
    // makes uniqueRows() false even though id is selected.
    auto rs = query(QStringLiteral("SELECT id, item, qty * 2 AS twice FROM shop.orders"));
    EXPECT_EQ(rs->fieldInfo(0).baseSchema, QStringLiteral("shop"));
    EXPECT_EQ(rs->fieldInfo(0).baseTable, QStringLiteral("orders"));
    EXPECT_EQ(rs->fieldInfo(0).baseColumn, QStringLiteral("id"));
    EXPECT_TRUE(rs->fieldInfo(0).key);
    EXPECT_TRUE(rs->fieldInfo(0).autoIncrement);
    EXPECT_FALSE(rs->fieldInfo(0).nullable);
    EXPECT_FALSE(rs->fieldInfo(1).key);
    EXPECT_FALSE(rs->fieldInfo(1).nullable);
    EXPECT_TRUE(rs->fieldInfo(2).baseTable.isEmpty());
    EXPECT_FALSE(rs->uniqueRows());  // an expression is not from the table

    // Rows count as unique when the columns come from one table and include its key, in any
    // position. The cases after this one each break that: the key is not selected, two tables are
    // joined, or the table has no key.
    EXPECT_TRUE(query(QStringLiteral("SELECT item, id FROM shop.orders"))->uniqueRows());
    EXPECT_FALSE(query(QStringLiteral("SELECT item FROM shop.orders"))->uniqueRows());
    EXPECT_FALSE(
        query(QStringLiteral("SELECT o.id, n.body FROM shop.orders o, notes n"))->uniqueRows());
    EXPECT_FALSE(query(QStringLiteral("SELECT body FROM notes"))->uniqueRows());
}

TEST_F(PostgresDriver, ATableOfAnOpenTransactionIsReadButNotEditable) {
    cn->execute(
        QStringLiteral("BEGIN; CREATE TABLE fresh (id int PRIMARY KEY, v text);"
                       " INSERT INTO fresh VALUES (1, 'a')"));
    // The table's definition is not committed yet: the rows come, the table
    // behind them is not known.
    auto rs = query(QStringLiteral("SELECT id, v FROM fresh"));
    EXPECT_EQ(rs->recordCount(), 1);
    EXPECT_TRUE(rs->fieldInfo(0).baseTable.isEmpty());
    EXPECT_FALSE(rs->uniqueRows());
    cn->execute(QStringLiteral("COMMIT"));
    // The same SELECT is opened anew after the commit, and now both the table name and the key are
    // found.
    auto after = query(QStringLiteral("SELECT id, v FROM fresh"));
    EXPECT_EQ(after->fieldInfo(0).baseTable, QStringLiteral("fresh"));
    EXPECT_TRUE(after->uniqueRows());
}

TEST_F(PostgresDriver, WritesBackByKeyWithBinaryValuesAndNewKeys) {
    cn->execute(
        QStringLiteral("CREATE TABLE docs (id serial PRIMARY KEY, name text,"
                       " data bytea, at timestamp);"
                       " INSERT INTO docs (name) VALUES ('first')"));
    auto rs = query(QStringLiteral("SELECT id, name, data, at FROM docs ORDER BY id"),
                    Recordset::adLockOptimistic);
    // The length is given explicitly because the data starts with a zero byte: 1 + 4 + 1 + 1 = 7
    // bytes. Without it the array would be built as an empty C string.
    const QByteArray bytes("\x00zero\x00\xff", 7);
    rs->fields().item(QStringLiteral("data")).setValue(bytes);
    rs->fields()
        .item(QStringLiteral("at"))
        .setValue(QDateTime(QDate(1999, 12, 31), QTime(23, 59, 58), Qt::UTC));
    rs->update();
    // The id is left unset so that the sequence supplies it. The first row took 1 in the setup, so
    // this one gets 2.
    rs->addNew();
    rs->fields().item(QStringLiteral("name")).setValue(QStringLiteral("second"));
    rs->update();
    // The new record shows the key the sequence gave it.
    EXPECT_EQ(rs->fields().item(QStringLiteral("id")).value().toLongLong(), 2);

    auto check = query(QStringLiteral("SELECT id, name, data, at FROM docs ORDER BY id"));
    EXPECT_EQ(column(*check, QStringLiteral("name")), (QStringList{"first", "second"}));
    // column() has left the recordset at eof, so it must go back to the first row before the
    // fields are read.
    check->moveFirst();
    EXPECT_EQ(check->fields().item(QStringLiteral("data")).value().toByteArray(), bytes);
    EXPECT_EQ(check->fields().item(QStringLiteral("at")).value().toDateTime(),
              QDateTime(QDate(1999, 12, 31), QTime(23, 59, 58), Qt::UTC));
}

// A text parameter would end at a NUL and PostgreSQL text cannot hold one:
// the write is refused with a message and the row keeps its value.
TEST_F(PostgresDriver, ATextWithNulIsRefusedNotCut) {
    cn->execute(
        QStringLiteral("CREATE TABLE notes (id int PRIMARY KEY, body text);"
                       " INSERT INTO notes VALUES (1, 'kept')"));
    auto rs = query(QStringLiteral("SELECT id, body FROM notes"), Recordset::adLockOptimistic);
    rs->fields()
        .item(QStringLiteral("body"))
        .setValue(QStringLiteral("a") + QChar(0) + QStringLiteral("b"));
    try {
        rs->update();
        FAIL() << "a text with NUL was written";
    } catch (const AppError& e) {
        EXPECT_TRUE(e.description().contains(QLatin1String("NUL")))
            << e.description().toStdString();
    }
    // Drops the refused value. The same recordset is then edited again below, so a refused write
    // must leave both it and the connection usable.
    rs->cancelUpdate();
    auto check = query(QStringLiteral("SELECT body FROM notes"));
    EXPECT_EQ(check->fields().item(0).value().toString(), QStringLiteral("kept"));
    // The connection goes on.
    rs->fields().item(QStringLiteral("body")).setValue(QStringLiteral("ab"));
    rs->update();
    EXPECT_EQ(query(QStringLiteral("SELECT body FROM notes"))->fields().item(0).value().toString(),
              QStringLiteral("ab"));
}

// Leap days before Christ (1 BC and 5 BC are leap years) read and write as
// themselves.
TEST_F(PostgresDriver, LeapDaysBeforeChristRoundTrip) {
    // There is no year 0 in QDate or in PostgreSQL dates, so 1 BC is -1 and 5 BC is -5. Counted
    // with a year zero they are 0 and -4, both divisible by 4; the 9 BC written below is -8.
    cn->execute(
        QStringLiteral("CREATE TABLE days (id int PRIMARY KEY, d date, t timestamp);"
                       " INSERT INTO days VALUES (1, '0005-02-29 BC',"
                       " '0001-02-29 12:00:00 BC')"));
    auto rs = query(QStringLiteral("SELECT id, d, t FROM days"), Recordset::adLockOptimistic);
    EXPECT_EQ(rs->fields().item(QStringLiteral("d")).value().toDate(), QDate(-5, 2, 29));
    EXPECT_EQ(rs->fields().item(QStringLiteral("t")).value().toDateTime(),
              QDateTime(QDate(-1, 2, 29), QTime(12, 0)));
    rs->fields().item(QStringLiteral("d")).setValue(QDate(-9, 2, 29));
    rs->update();
    // The cast makes the server format the date, so the check does not depend on the driver's own
    // reading of dates before Christ.
    auto check = query(QStringLiteral("SELECT d::text FROM days"));
    EXPECT_EQ(check->fields().item(0).value().toString(), QStringLiteral("0009-02-29 BC"));
}

TEST_F(PostgresDriver, AnInsertWithoutASequenceStillWorks) {
    cn->execute(QStringLiteral("CREATE TABLE plain (k int PRIMARY KEY, v text)"));
    auto rs = query(QStringLiteral("SELECT k, v FROM plain"), Recordset::adLockOptimistic);
    // The key has no default and nothing in this session has used a sequence, so there is no
    // generated value to fetch after the insert; the update must succeed without one.
    rs->addNew();
    rs->fields().item(QStringLiteral("k")).setValue(7);
    rs->update();
    auto check = query(QStringLiteral("SELECT k FROM plain"));
    EXPECT_EQ(column(*check, QStringLiteral("k")), QStringList{"7"});
}

TEST_F(PostgresDriver, WritesInsideTheUsersTransactionLeaveItToTheUser) {
    cn->execute(
        QStringLiteral("CREATE TABLE acct (id int PRIMARY KEY, amount int);"
                       " INSERT INTO acct VALUES (1, 10)"));
    // The transaction is begun with plain SQL, so the write-back has to cope with one already
    // open. If update() committed by itself, the ROLLBACK below could not bring the amount back
    // from 99 to 10.
    cn->execute(QStringLiteral("BEGIN"));
    auto rs = query(QStringLiteral("SELECT id, amount FROM acct"), Recordset::adLockOptimistic);
    rs->fields().item(QStringLiteral("amount")).setValue(99);
    rs->update();
    // Seen inside the transaction, gone after the user rolls it back.
    EXPECT_EQ(column(*query(QStringLiteral("SELECT amount FROM acct")), QStringLiteral("amount")),
              QStringList{"99"});
    cn->execute(QStringLiteral("ROLLBACK"));
    EXPECT_EQ(column(*query(QStringLiteral("SELECT amount FROM acct")), QStringLiteral("amount")),
              QStringList{"10"});
}

TEST_F(PostgresDriver, ChoosingAnotherDatabaseReconnects) {
    const QString other = PostgresFixture::newDatabase(QStringLiteral("other"));
    cn->execute(QStringLiteral("CREATE TABLE here (x int)"));
    auto catalogs = cn->openSchema(db::SchemaKind::Catalogs);
    const QStringList names = column(*catalogs, QStringLiteral("CATALOG_NAME"));
    EXPECT_TRUE(names.contains(database));
    EXPECT_TRUE(names.contains(other));
    EXPECT_FALSE(names.contains(QStringLiteral("template1")));

    // A PostgreSQL session is bound to one database, so the switch needs a new session. The server
    // is asked for current_database() as well, since the property alone would not prove it.
    cn->setDefaultDatabase(other);
    EXPECT_EQ(cn->defaultDatabase(), other);
    EXPECT_EQ(query(QStringLiteral("SELECT current_database() AS d"))
                  ->fields()
                  .item(0)
                  .value()
                  .toString(),
              other);
    // The table exists only in the first database, so this failure shows that statements really go
    // to the other one.
    EXPECT_THROW(query(QStringLiteral("SELECT * FROM here")), AppError);

    // A bracketed or unknown name fails clearly and keeps the session.
    try {
        // The brackets are taken as part of the name rather than as quoting, so no such database
        // is found. The failed switch must leave the connection on the database it had.
        cn->setDefaultDatabase(QStringLiteral("[") + database + QStringLiteral("]"));
        ADD_FAILURE() << "switched to a bracketed name";
    } catch (const AppError& e) {
        EXPECT_TRUE(e.description().contains(QLatin1String("does not exist")))
            << e.description().toStdString();
    }
    EXPECT_EQ(cn->defaultDatabase(), other);
    cn->setDefaultDatabase(database);
    EXPECT_NO_THROW(query(QStringLiteral("SELECT * FROM here")));
    EXPECT_EQ(cn->properties().value(QStringLiteral("DBMS Name")).toString(),
              QStringLiteral("PostgreSQL"));
    // On a failure only the name of the property is printed, which keeps the password out of the
    // test log.
    for (const auto& p : cn->properties())
        EXPECT_FALSE(p.value.toString().contains(pg->password())) << p.name.toStdString();
}

TEST_F(PostgresDriver, ChinookLoadsAndAnswersQueries) {
    QString err;
    // The script has to create the chinook database itself, since nothing between this call and
    // openOn() does.
    ASSERT_TRUE(pg->runScript(testDataPath(QStringLiteral("chinook/Chinook_PostgreSql.sql")),
                              QStringLiteral("postgres"), &err))
        << err.toStdString();
    auto chinook = openOn(QStringLiteral("chinook"));
    // The artist name as second sort key fixes the order of artists with equal album counts, so
    // the three expected names are stable.
    auto rs = query(QStringLiteral("SELECT ar.name, count(*) AS albums FROM artist ar"
                                   " JOIN album al ON al.artist_id = ar.artist_id"
                                   " GROUP BY ar.name ORDER BY albums DESC, ar.name LIMIT 3"),
                    Recordset::adLockReadOnly, chinook.get());
    EXPECT_EQ(column(*rs, QStringLiteral("name")),
              (QStringList{"Iron Maiden", "Led Zeppelin", "Deep Purple"}));
    rs->moveFirst();
    EXPECT_EQ(rs->fields().item(QStringLiteral("albums")).value().toLongLong(), 21);

    // Restrictions go by position: catalog, schema, table name, table type. An empty entry leaves
    // that position open, so this call asks for tables of type TABLE and the next for the columns
    // of album.
    auto tables =
        chinook->openSchema(db::SchemaKind::Tables, {{}, {}, {}, QStringLiteral("TABLE")});
    EXPECT_EQ(tables->recordCount(), 11);
    auto columns = chinook->openSchema(db::SchemaKind::Columns, {{}, {}, QStringLiteral("album")});
    EXPECT_EQ(column(*columns, QStringLiteral("COLUMN_NAME")),
              (QStringList{"album_id", "title", "artist_id"}));
    EXPECT_EQ(column(*columns, QStringLiteral("ORDINAL_POSITION")), (QStringList{"1", "2", "3"}));

    // An edit by primary key.
    auto albums = query(QStringLiteral("SELECT album_id, title FROM album WHERE album_id = 1"),
                        Recordset::adLockOptimistic, chinook.get());
    // The key album_id is in the SELECT, which lets the update find exactly one row. The result is
    // read back over the chinook connection, because cn is on a different database.
    EXPECT_TRUE(albums->uniqueRows());
    albums->fields().item(QStringLiteral("title")).setValue(QStringLiteral("Renamed"));
    albums->update();
    EXPECT_EQ(column(*query(QStringLiteral("SELECT title FROM album WHERE album_id = 1"),
                            Recordset::adLockReadOnly, chinook.get()),
                     QStringLiteral("title")),
              QStringList{"Renamed"});
}
