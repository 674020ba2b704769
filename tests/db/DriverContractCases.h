/*
 * Runs one parameterised set of cases against db::Connection and db::Recordset, so that drivers
 * are held to the same observable behaviour. The fixture supplies the connection string and the
 * SQL that differs between databases; SetUp opens a connection for each test, and the cases create
 * the tables they need. Synchronous reads go through query(), which hands back an opened
 * recordset, and asynchronous ones mostly through openAsync(), which waits for a final state.
 * Signal handlers write into local variables of the test, so they are connected before the open
 * and checked after the wait.
 */
#pragma once

// The cases every driver must pass. Include this header in one test file per
// driver and instantiate DriverContract with that driver's fixture.

#include "DriverFixture.h"
#include "TestSupport.h"
#include "app/AppError.h"
#include "db/Connection.h"
#include "db/DataType.h"
#include "db/Properties.h"
#include "db/Recordset.h"

#include <gtest/gtest.h>
#include <QDate>
#include <QDateTime>

#include <memory>

using FixturePtr = std::shared_ptr<DriverFixture>;

// Matches the signature GoogleTest wants for a parameter name generator. The result becomes part
// of the test name, so a fixture's name() has to be unique within an instantiation and use only
// letters, digits and underscores.
inline std::string contractName(const ::testing::TestParamInfo<FixturePtr>& info) {
    return info.param->name().toStdString();
}

// The parameter is a shared pointer, so its copies refer to one fixture object. The connection
// belongs to the single test, while anything the fixture itself stores is carried from one test to
// the next.
class DriverContract : public ::testing::TestWithParam<FixturePtr> {
protected:
    // GTEST_SKIP returns from this function, leaving cn null. GoogleTest then leaves out the test
    // body, which is why the cases use cn without checking it.
    void SetUp() override {
        const QString why = GetParam()->unavailableReason();
        if (!why.isEmpty())
            GTEST_SKIP() << why.toStdString();
        cn = std::make_unique<db::Connection>();
        // The database has to be empty for each test: two cases create a table named items, and
        // the schema case expects to find exactly its own two tables.
        cn->setConnectionString(GetParam()->freshDatabase());
        cn->open();
    }

    DriverFixture& fx() { return *GetParam(); }

    // Runs SQL that returns no records.
    void run(const QString& sql) { cn->execute(sql); }

    // The recordset gets a plain pointer to the connection, so it must be gone before cn is.
    // Locals of a test body meet this, since the fixture object that holds cn outlives them.
    // Editing needs adLockOptimistic passed in; with the default, setValue throws.
    std::unique_ptr<db::Recordset> query(
        const QString& sql, db::Recordset::LockType lock = db::Recordset::adLockReadOnly) {
        auto rs = std::make_unique<db::Recordset>();
        rs->setSource(sql);
        rs->setActiveConnection(cn.get());
        rs->setCursorType(db::Recordset::adOpenStatic);
        rs->setLockType(lock);
        rs->open(db::Recordset::adCmdText);
        return rs;
    }

    // Opens asynchronously (options 49) and waits until the state is final.
    bool openAsync(db::Recordset& rs, int timeoutMs = 10000) {
        rs.setActiveConnection(cn.get());
        // The options add up as 1 + 16 + 32 = 49. The source must be set and the handlers
        // connected before this call, or early signals could be missed.
        rs.open(db::Recordset::adCmdText | db::Recordset::adAsyncExecute |
                db::Recordset::adAsyncFetch);
        // Compares whole values instead of testing bits: 0 is closed and 1 is open with nothing
        // else going on. While rows still arrive the state is adStateOpen combined with
        // adStateFetching, which equals neither, so the wait goes on. A timeout gives false, hence
        // the ASSERT_TRUE around the calls.
        return waitUntil([&] { return rs.state() == 0 || rs.state() == 1; }, timeoutMs);
    }

    // Leaves the recordset past its last record, so a caller that goes on reading has to
    // reposition it first. NULL turns into an empty string and can't be told apart from empty text
    // here.
    QStringList column(db::Recordset& rs, const QString& field) {
        QStringList out;
        for (rs.moveFirst(); !rs.eof(); rs.moveNext())
            out << rs.fields().item(field).value().toString();
        return out;
    }

    std::unique_ptr<db::Connection> cn;
};

// The catalog is asked for in two ways, as the default database and as a row of the Catalogs
// schema, and both must give the name the fixture expects.
TEST_P(DriverContract, OpensWithCatalogAndFreeThreadedProperty) {
    EXPECT_EQ(cn->state(), db::Connection::adStateOpen);
    EXPECT_EQ(cn->defaultDatabase(), fx().defaultCatalog());
    EXPECT_EQ(cn->properties().value(QString::fromLatin1(db::kThreadingModelProperty)).toInt(),
              db::kFreeThreaded);
    EXPECT_TRUE(cn->hasFeature(db::DriverFeature::AsyncExecution));
    auto catalogs = cn->openSchema(db::SchemaKind::Catalogs);
    EXPECT_TRUE(column(*catalogs, QStringLiteral("CATALOG_NAME")).contains(fx().defaultCatalog()));
    cn->close();
    EXPECT_EQ(cn->state(), db::Connection::adStateClosed);
}

TEST_P(DriverContract, ValuesAndNullsRoundTrip) {
    run(QStringLiteral("CREATE TABLE vals (id INTEGER PRIMARY KEY, big %1, amount %2, d %3, ts %4, "
                       "txt %5, bin %6, dbl %7)")
            .arg(fx().bigIntType(), fx().decimalType(), fx().dateType(), fx().timestampType(),
                 fx().textType(), fx().blobType(), fx().doubleType()));
    // The length is given because the data holds zero bytes; without it the array would end at the
    // first one and be empty. Nine bytes are written out and the literal's own terminating zero is
    // the tenth.
    const QByteArray bytes("\x00\x01\xff\x00zero\x00", 10);
    const QString text = QString::fromUtf8("O'Neil \"quoted\" ünïcødé 中文");
    // The apostrophe is doubled in a copy, so text stays as it was for the comparison below. The
    // arg() call with several arguments fills the places in one pass, so a percent sign inside a
    // value is not taken for another place.
    run(QStringLiteral("INSERT INTO vals VALUES (1, 9007199254740993, 12345.6789, %1, %2, '%3', "
                       "%4, -2.5)")
            .arg(fx().dateLiteral(QStringLiteral("2024-02-29")),
                 fx().timestampLiteral(QStringLiteral("2024-02-29 13:45:30")),
                 QString(text).replace(QLatin1String("'"), QLatin1String("''")),
                 fx().blobLiteral(bytes)));
    // Only the key is given, so the seven columns selected below are all NULL in this row.
    run(QStringLiteral("INSERT INTO vals (id) VALUES (2)"));

    auto rs =
        query(QStringLiteral("SELECT big, amount, d, ts, txt, bin, dbl FROM vals ORDER BY id"));
    ASSERT_EQ(rs->recordCount(), 2);
    auto f = rs->fields();
    // The value is 2^53 + 1, the first whole number a double can't hold; a driver that passes it
    // through a double would return 9007199254740992. The upper-case name also checks that fields
    // are found without regard to letter case.
    EXPECT_EQ(f.item(QStringLiteral("BIG")).value().toLongLong(), 9007199254740993LL);
    // Going through text accepts a driver that delivers decimals as strings as well as one that
    // delivers numbers.
    EXPECT_EQ(f.item(QStringLiteral("amount")).value().toString().toDouble(), 12345.6789);
    EXPECT_TRUE(db::isDecimalType(f.item(QStringLiteral("amount")).type()));
    EXPECT_EQ(f.item(QStringLiteral("d")).value().toDate(), QDate(2024, 2, 29));
    EXPECT_EQ(f.item(QStringLiteral("ts")).value().toDateTime().date(), QDate(2024, 2, 29));
    EXPECT_EQ(f.item(QStringLiteral("ts")).value().toDateTime().time(), QTime(13, 45, 30));
    EXPECT_EQ(f.item(QStringLiteral("txt")).value().toString(), text);
    // The size counts UTF-8 bytes, not characters: each of the two Chinese characters adds three,
    // each accented letter two.
    EXPECT_EQ(f.item(QStringLiteral("txt")).actualSize(), text.toUtf8().size());
    EXPECT_EQ(f.item(QStringLiteral("bin")).value().toByteArray(), bytes);
    EXPECT_EQ(f.item(QStringLiteral("bin")).actualSize(), 10);
    EXPECT_TRUE(db::isBinaryType(f.item(QStringLiteral("bin")).type()));
    EXPECT_EQ(f.item(QStringLiteral("dbl")).value().toDouble(), -2.5);
    // f was taken on the first record and is not fetched again, so the loop also shows that a
    // field collection follows the current record.
    rs->moveNext();
    for (int i = 0; i < f.count(); ++i) {
        EXPECT_TRUE(f.item(i).isNull()) << i;
        EXPECT_TRUE(f.item(i).value().isNull()) << i;
        EXPECT_EQ(f.item(i).actualSize(), 0) << i;
    }
}

TEST_P(DriverContract, StatementErrorIsRaisedAndListed) {
    try {
        run(fx().badStatement());
        // FAIL returns from the test and throws nothing, so the catch below can't swallow it.
        FAIL() << "no error";
    } catch (const AppError& e) {
        EXPECT_LT(e.number(), 0);
        EXPECT_FALSE(e.description().isEmpty());
        EXPECT_EQ(e.source(), cn->providerName());
    }
    // The thrown error must also be in the connection's list. This has to stop the test on an
    // empty list, because first() needs an entry.
    ASSERT_GE(cn->errors().size(), 1);
    EXPECT_FALSE(cn->errors().first().description.isEmpty());
    EXPECT_EQ(cn->errors().first().source, cn->providerName());
    // The connection stays usable and the next operation starts a fresh list.
    auto rs = query(QStringLiteral("SELECT 1 AS one"));
    EXPECT_EQ(rs->fields().item(0).value().toInt(), 1);
    EXPECT_TRUE(cn->errors().isEmpty());
    // The list is already empty here, so this checks that clearing it again does no harm.
    cn->clearErrors();
}

TEST_P(DriverContract, AsyncQueryReportsExecuteThenFetchComplete) {
    db::Recordset rs;
    rs.setSource(fx().manyRowsQuery(25000));
    // Each entry holds the signal, its status and 1 or 0 for an error being present. One list for
    // both signals makes their order part of the comparison: "execute 1 0" must come before "fetch
    // 1 0".
    QStringList events;
    int stateAtExecute = -1;
    QObject::connect(cn.get(), &db::Connection::executeComplete,
                     [&](qint64, const db::ErrorPtr& e, int status, db::RunId run) {
                         events << QStringLiteral("execute %1 %2").arg(status).arg(e ? 1 : 0);
                         // The recordset must know its run id before the signal goes out, or a
                         // handler could not match the two. Here run is the handler's parameter,
                         // which hides the helper of that name.
                         EXPECT_EQ(run, rs.runId());
                         stateAtExecute = rs.state();
                     });
    QObject::connect(&rs, &db::Recordset::fetchComplete, [&](const db::ErrorPtr& e, int status) {
        events << QStringLiteral("fetch %1 %2").arg(status).arg(e ? 1 : 0);
    });
    ASSERT_TRUE(openAsync(rs));
    EXPECT_EQ(events, (QStringList{QStringLiteral("execute 1 0"), QStringLiteral("fetch 1 0")}));
    // Completion of the statement is announced while rows are still being fetched, so the
    // recordset is open and fetching at once.
    EXPECT_EQ(stateAtExecute, db::Recordset::adStateOpen | db::Recordset::adStateFetching);
    EXPECT_EQ(rs.state(), db::Recordset::adStateOpen);
    EXPECT_EQ(rs.recordCount(), 25000);
    rs.moveLast();
    // The cases count on manyRowsQuery numbering its first column from 1, so the last row's value
    // equals the number of rows.
    EXPECT_EQ(rs.fields().item(0).value().toLongLong(), 25000);
    EXPECT_EQ(cn->state(), db::Connection::adStateOpen);
}

TEST_P(DriverContract, AsyncStatementWithoutRecordsReportsAffectedAndStaysClosed) {
    run(QStringLiteral("CREATE TABLE t (a INTEGER)"));
    run(QStringLiteral("INSERT INTO t VALUES (1)"));
    run(QStringLiteral("INSERT INTO t VALUES (2)"));
    db::Recordset rs;
    rs.setSource(QStringLiteral("UPDATE t SET a = a + 10"));
    // Starts at -2 because -1 is a real answer, used for runs that report no count. A value still
    // at -2 means the handler did not run.
    qint64 affected = -2;
    int fetches = 0;
    QObject::connect(cn.get(), &db::Connection::executeComplete,
                     [&](qint64 n, const db::ErrorPtr&, int, db::RunId) { affected = n; });
    QObject::connect(&rs, &db::Recordset::fetchComplete, [&] { ++fetches; });
    ASSERT_TRUE(openAsync(rs));
    EXPECT_EQ(affected, 2);
    EXPECT_EQ(rs.state(), db::Recordset::adStateClosed);
    // With no records there is nothing to fetch, so executeComplete is the only one of the two
    // signals to arrive.
    EXPECT_EQ(fetches, 0);
}

// The same statement that raises from a synchronous call must not raise here. The handler keeps
// the error pointer so that it can be examined after the wait.
TEST_P(DriverContract, AsyncFailureArrivesInExecuteComplete) {
    db::Recordset rs;
    rs.setSource(fx().badStatement());
    db::ErrorPtr error;
    int status = 0;
    QObject::connect(cn.get(), &db::Connection::executeComplete,
                     [&](qint64, const db::ErrorPtr& e, int s, db::RunId) {
                         error = e;
                         status = s;
                     });
    ASSERT_TRUE(openAsync(rs));
    EXPECT_EQ(status, db::Connection::adStatusErrorsOccurred);
    ASSERT_TRUE(error);
    EXPECT_FALSE(error->description.isEmpty());
    EXPECT_FALSE(cn->errors().isEmpty());
}

TEST_P(DriverContract, CancelStopsALongStatementAndTheConnectionStaysUsable) {
    db::Recordset rs;
    rs.setSource(fx().longRunningQuery());
    // Both handlers write the same two variables, since the cancelled statement may end in either
    // stage; the last signal to arrive decides.
    int status = 0;
    db::ErrorPtr error;
    QObject::connect(cn.get(), &db::Connection::executeComplete,
                     [&](qint64, const db::ErrorPtr& e, int s, db::RunId) {
                         status = s;
                         error = e;
                     });
    QObject::connect(&rs, &db::Recordset::fetchComplete, [&](const db::ErrorPtr& e, int s) {
        status = s;
        error = e;
    });
    rs.setActiveConnection(cn.get());
    // Opened directly because openAsync would wait for the end, and the cancel has to come while
    // the statement runs.
    rs.open(db::Recordset::adAsyncOpen);
    // Expects the wait to time out: after 300 ms the statement must still be running, or the
    // cancel below would prove nothing.
    EXPECT_FALSE(waitUntil([&] { return rs.state() == 0 || rs.state() == 1; }, 300));
    // Masks out the open bit and wants something left over, the sign of a busy connection. An idle
    // one, whose state is just adStateOpen, would give 0.
    EXPECT_NE(cn->state() & ~db::Connection::adStateOpen, 0);
    rs.cancel();
    // Within a second (with slack for a loaded machine).
    ASSERT_TRUE(waitUntil([&] { return rs.state() == 0 || rs.state() == 1; }, 2000));
    // A cancel is not reported as an error. The text after << is evaluated only when the check
    // fails, that is when error is set, so a null pointer is not followed.
    EXPECT_FALSE(error) << error->description.toStdString();
    EXPECT_NE(status, db::Connection::adStatusErrorsOccurred);
    EXPECT_EQ(cn->state(), db::Connection::adStateOpen);
    auto again = query(QStringLiteral("SELECT 7 AS seven"));
    EXPECT_EQ(again->fields().item(0).value().toInt(), 7);
}

TEST_P(DriverContract, ACancelRightAfterTheStartIsNotLost) {
    db::Recordset rs;
    rs.setSource(fx().longRunningQuery());
    rs.setActiveConnection(cn.get());
    rs.open(db::Recordset::adAsyncOpen);
    // No wait comes between open and cancel, so the request may arrive before the driver has begun
    // the statement. If it were dropped, the long query would run on past the two seconds allowed
    // below.
    rs.cancel();
    ASSERT_TRUE(waitUntil([&] { return rs.state() == 0 || rs.state() == 1; }, 2000));
    EXPECT_EQ(cn->state(), db::Connection::adStateOpen);
}

TEST_P(DriverContract, CancelDuringFetchKeepsTheRowsSoFar) {
    // The fixture picks the number, which must be large enough for rows to be outstanding when the
    // first progress signal arrives.
    const int total = fx().rowsForCancelledFetch();
    db::Recordset rs;
    rs.setSource(fx().manyRowsQuery(total));
    qint64 lastProgress = 0;
    QObject::connect(&rs, &db::Recordset::fetchProgress, [&](qint64 n) {
        lastProgress = n;
        // Cancels from inside the recordset's own signal, so the recordset has to stand being
        // called back while it reports progress.
        rs.cancel();
    });
    int fetchStatus = 0;
    QObject::connect(&rs, &db::Recordset::fetchComplete,
                     [&](const db::ErrorPtr&, int s) { fetchStatus = s; });
    ASSERT_TRUE(openAsync(rs, 30000));
    EXPECT_NE(fetchStatus, db::Connection::adStatusErrorsOccurred);
    ASSERT_EQ(rs.state(), db::Recordset::adStateOpen);
    EXPECT_GT(lastProgress, 0);
    // More rows may come in between the last progress signal and the stop, so the count may exceed
    // lastProgress. Staying below total shows that the fetch did end early.
    EXPECT_GE(rs.recordCount(), lastProgress);
    EXPECT_LT(rs.recordCount(), total);
    // The rows kept are the first ones, in order.
    rs.moveFirst();
    EXPECT_EQ(rs.fields().item(0).value().toLongLong(), 1);
    rs.moveLast();
    // Together with the first row being 1, this shows no gap at the end: if 4000 rows were kept,
    // the last must read 4000.
    EXPECT_EQ(rs.fields().item(0).value().toLongLong(), rs.recordCount());
    auto again = query(QStringLiteral("SELECT 1 AS one"));
    EXPECT_EQ(again->recordCount(), 1);
}

// A result larger than the memory a result may take stops at the budget: the
// records so far stay, a notice names the budget, and the connection answers
// the next statement at once.
TEST_P(DriverContract, AFetchStopsAtTheMemoryBudgetAndTheConnectionGoesOn) {
    // One megabyte over 200000 rows leaves about 5 bytes a row, so the result can't fit and the
    // fetch has to stop early.
    const int total = 200000;
    cn->setFetchMemoryBudget(1024 * 1024);
    auto rs = query(fx().manyRowsQuery(total));
    ASSERT_EQ(rs->state(), db::Recordset::adStateOpen);
    EXPECT_GT(rs->recordCount(), 0);
    EXPECT_LT(rs->recordCount(), total);
    rs->moveLast();
    EXPECT_EQ(rs->fields().item(0).value().toLongLong(), rs->recordCount());
    bool noticed = false;
    // The notice sits in the error list as an entry marked as a warning, and query() did not raise
    // for it. It must be read before the next statement, which starts a new list.
    for (const db::DbError& e : cn->errors()) {
        if (e.warning && e.description.contains(QLatin1String("1 MB")) &&
            e.description.contains(QString::number(rs->recordCount())))
            noticed = true;
    }
    EXPECT_TRUE(noticed);
    auto again = query(QStringLiteral("SELECT 1 AS one"));
    EXPECT_EQ(again->recordCount(), 1);
    EXPECT_EQ(again->fields().item(0).value().toInt(), 1);
    // Without a budget of its own the machine's applies: the whole result fits.
    cn->setFetchMemoryBudget(0);
    auto whole = query(fx().manyRowsQuery(total));
    EXPECT_EQ(whole->recordCount(), total);
}

TEST_P(DriverContract, ALateAnswerToAClosedRecordsetIsDropped) {
    auto rs = std::make_unique<db::Recordset>();
    rs->setSource(fx().manyRowsQuery(200000));
    // Counts both signals, as neither may come from a recordset that was closed before its answer
    // arrived.
    int answers = 0;
    QObject::connect(rs.get(), &db::Recordset::fetchComplete, [&] { ++answers; });
    QObject::connect(rs.get(), &db::Recordset::fetchProgress, [&] { ++answers; });
    rs->setActiveConnection(cn.get());
    rs->open(db::Recordset::adAsyncOpen);
    rs->close();
    EXPECT_EQ(rs->state(), db::Recordset::adStateClosed);
    // The connection answers the next request, not the dropped one.
    auto next = std::make_unique<db::Recordset>();
    next->setSource(QStringLiteral("SELECT 3 AS three"));
    ASSERT_TRUE(openAsync(*next));
    EXPECT_EQ(next->fields().item(0).value().toInt(), 3);
    EXPECT_EQ(rs->state(), db::Recordset::adStateClosed);
    // Checked last, and with rs still alive, so that an answer arriving while the second request
    // ran would have been counted.
    EXPECT_EQ(answers, 0);
}

TEST_P(DriverContract, SortCloneAndBookmark) {
    run(QStringLiteral("CREATE TABLE people (id INTEGER PRIMARY KEY, name %1, grp INTEGER)")
            .arg(fx().textType()));
    run(
        QStringLiteral("INSERT INTO people VALUES (1, 'carol', 2), (2, 'Alice', 1), (3, 'bob', 2), "
                       "(4, NULL, 1), (5, 'alice', 2)"));
    auto rs = query(QStringLiteral("SELECT id, name, grp FROM people ORDER BY id"));
    rs->moveFirst();
    rs->moveNext();  // id 2
    const auto mark = rs->bookmark();
    // Brackets enclose a field name. Group 2 comes first, ordered alice (5), bob (3), carol (1);
    // then group 1 with NULL (4) before Alice (2). That gives 5, 3, 1, 4, 2.
    rs->setSort(QStringLiteral("grp DESC, [name]"));
    // The current record stays current.
    EXPECT_EQ(rs->fields().item(QStringLiteral("id")).value().toInt(), 2);
    // Stable, NULL first, without letter case.
    EXPECT_EQ(column(*rs, QStringLiteral("id")), (QStringList{"5", "3", "1", "4", "2"}));
    // column() left the cursor at the end. The bookmark was taken before the sort and must still
    // find record 2, which has moved from second place to last.
    rs->setBookmark(mark);
    EXPECT_EQ(rs->fields().item(QStringLiteral("NAME")).value().toString(),
              QStringLiteral("Alice"));

    // The copy takes over the sort but not the position: its first record is id 5, the first in
    // sorted order. Bookmarks of the original work in it, and as the original is read-only, it
    // refuses edits too.
    auto copy = rs->clone();
    EXPECT_EQ(copy->recordCount(), 5);
    EXPECT_EQ(copy->fields().item(0).value().toInt(), 5);  // on its own first record
    EXPECT_EQ(rs->fields().item(0).value().toInt(), 2);    // the original did not move
    copy->setBookmark(mark);
    EXPECT_EQ(copy->fields().item(0).value().toInt(), 2);
    EXPECT_THROW(copy->fields().item(1).setValue(QStringLiteral("x")), AppError);

    rs->setSort(QString());
    // Without a sort the records return to the order in which the query gave them.
    EXPECT_EQ(column(*rs, QStringLiteral("id")), (QStringList{"1", "2", "3", "4", "5"}));
    EXPECT_THROW(rs->setSort(QStringLiteral("nosuchfield")), AppError);
}

TEST_P(DriverContract, EditByKeyIsWrittenBack) {
    run(QStringLiteral("CREATE TABLE items (id INTEGER PRIMARY KEY, name %1, price %2)")
            .arg(fx().textType(), fx().doubleType()));
    run(QStringLiteral("INSERT INTO items VALUES (1, 'one', 1.5), (2, 'two', 2.5)"));
    auto rs = query(QStringLiteral("SELECT id, name, price FROM items ORDER BY id"),
                    db::Recordset::adLockOptimistic);
    // The selected columns include the primary key, so each record can be matched to exactly one
    // row when it is written back.
    EXPECT_TRUE(rs->uniqueRows());
    EXPECT_TRUE(rs->properties().value(QStringLiteral("Unique Rows")).toBool());
    rs->moveNext();
    rs->fields().item(QStringLiteral("name")).setValue(QStringLiteral("it's two"));
    // An empty QVariant stands for NULL. The apostrophe in the name set just before must reach the
    // database as data and not end a string literal.
    rs->fields().item(QStringLiteral("price")).setValue(QVariant());
    EXPECT_EQ(rs->editMode(), db::Recordset::adEditInProgress);
    EXPECT_EQ(rs->fields().item(QStringLiteral("name")).value().toString(),
              QStringLiteral("it's two"));
    // Until update() the field shows the new value, while originalValue() keeps the one that was
    // read.
    EXPECT_EQ(rs->fields().item(QStringLiteral("name")).originalValue().toString(),
              QStringLiteral("two"));
    rs->update();
    EXPECT_EQ(rs->editMode(), db::Recordset::adEditNone);
    EXPECT_EQ(rs->fields().item(QStringLiteral("name")).value().toString(),
              QStringLiteral("it's two"));

    // Reads through a second recordset, because rs would show the edited values even if nothing
    // had reached the table.
    auto check = query(QStringLiteral("SELECT name, price FROM items ORDER BY id"));
    EXPECT_EQ(column(*check, QStringLiteral("name")), (QStringList{"one", "it's two"}));
    check->moveLast();
    EXPECT_TRUE(check->fields().item(QStringLiteral("price")).isNull());

    // cancelUpdate drops a pending edit.
    rs->fields().item(QStringLiteral("name")).setValue(QStringLiteral("dropped"));
    rs->cancelUpdate();
    EXPECT_EQ(rs->fields().item(QStringLiteral("name")).value().toString(),
              QStringLiteral("it's two"));
}

TEST_P(DriverContract, AddAndDeleteRecords) {
    run(QStringLiteral("CREATE TABLE items (id INTEGER PRIMARY KEY, name %1)")
            .arg(fx().textType()));
    run(QStringLiteral("INSERT INTO items VALUES (1, 'one'), (2, 'two')"));
    auto rs = query(QStringLiteral("SELECT id, name FROM items ORDER BY id"),
                    db::Recordset::adLockOptimistic);
    rs->addNew();
    EXPECT_EQ(rs->editMode(), db::Recordset::adEditAdd);
    // The new record counts at once, before update() writes it.
    EXPECT_EQ(rs->recordCount(), 3);
    rs->fields().item(QStringLiteral("id")).setValue(10);
    rs->fields().item(QStringLiteral("name")).setValue(QStringLiteral("ten"));
    rs->update();
    rs->moveFirst();
    rs->deleteCurrent();
    EXPECT_EQ(rs->recordCount(), 2);
    // Deleting the first record makes the following one current, so no move is needed. The count
    // goes from 3 to 2, leaving ids 2 and 10.
    EXPECT_EQ(rs->fields().item(QStringLiteral("id")).value().toInt(), 2);
    auto check = query(QStringLiteral("SELECT id FROM items ORDER BY id"));
    EXPECT_EQ(column(*check, QStringLiteral("id")), (QStringList{"2", "10"}));
    // A new record given up leaves no trace.
    rs->addNew();
    rs->cancelUpdate();
    EXPECT_EQ(rs->recordCount(), 2);
}

TEST_P(DriverContract, WithoutKeyAnEditMatchingSeveralRowsFailsAndStaysPending) {
    run(QStringLiteral("CREATE TABLE dup (name %1, n INTEGER)").arg(fx().textType()));
    run(QStringLiteral("INSERT INTO dup VALUES ('same', 1), ('same', 1), ('other', NULL)"));
    // Descending order puts the two identical rows first and 'other' last, so the edit below
    // starts on a duplicate.
    auto rs = query(QStringLiteral("SELECT name, n FROM dup ORDER BY name DESC"),
                    db::Recordset::adLockOptimistic);
    EXPECT_FALSE(rs->uniqueRows());
    rs->fields().item(QStringLiteral("name")).setValue(QStringLiteral("changed"));
    try {
        rs->update();
        FAIL() << "an update of two rows succeeded";
    } catch (const AppError& e) {
        EXPECT_TRUE(e.description().contains(QLatin1String("2 rows matched")))
            << e.description().toStdString();
    }
    // The failed write keeps the edit, so the caller can correct it or give it up.
    EXPECT_EQ(rs->editMode(), db::Recordset::adEditInProgress);
    EXPECT_EQ(rs->fields().item(QStringLiteral("name")).value().toString(),
              QStringLiteral("changed"));
    // Moving on writes the edit first, fails again, and does not move.
    EXPECT_THROW(rs->moveNext(), AppError);
    // Positions count from 0, so this is still the first record.
    EXPECT_EQ(rs->absolutePosition(), 0);
    // The edit has to be dropped here, or the next move would try to write it and fail again.
    rs->cancelUpdate();
    auto check = query(QStringLiteral("SELECT name FROM dup WHERE name = 'same'"));
    // Both rows still hold the old name, so the refused update left no change behind in the table.
    EXPECT_EQ(check->recordCount(), 2);

    // A row that is unique by its values (NULL compared as NULL) can be written.
    rs->moveLast();
    EXPECT_EQ(rs->fields().item(QStringLiteral("name")).value().toString(),
              QStringLiteral("other"));
    // The old value of n is NULL. In SQL a comparison n = NULL is not true, so the driver must
    // match NULL in its own way for this row to be found.
    rs->fields().item(QStringLiteral("n")).setValue(5);
    rs->update();
    auto other = query(QStringLiteral("SELECT n FROM dup WHERE name = 'other'"));
    EXPECT_EQ(other->fields().item(0).value().toInt(), 5);
    // Deleting one of two identical rows fails as well.
    rs->moveFirst();
    EXPECT_THROW(rs->deleteCurrent(), AppError);
    // The refused delete must not remove the record from the recordset either.
    EXPECT_EQ(rs->recordCount(), 3);
}

TEST_P(DriverContract, DefaultDatabaseSwitchesBetweenCatalogs) {
    const QString second = fx().addSecondCatalog(*cn);
    if (second.isEmpty())
        GTEST_SKIP() << "no second catalog";
    auto catalogs = cn->openSchema(db::SchemaKind::Catalogs);
    EXPECT_TRUE(column(*catalogs, QStringLiteral("CATALOG_NAME")).contains(second));
    cn->setDefaultDatabase(second);
    EXPECT_EQ(cn->defaultDatabase(), second);
    // A bracketed name followed by more text must be refused as a whole, not cut down to the valid
    // part. The check after it shows that a failed switch keeps the current catalog.
    EXPECT_THROW(cn->setDefaultDatabase(QStringLiteral("[") + second + QStringLiteral("]x")),
                 AppError);
    EXPECT_EQ(cn->defaultDatabase(), second);
    cn->setDefaultDatabase(fx().defaultCatalog());
    EXPECT_EQ(cn->defaultDatabase(), fx().defaultCatalog());
}

TEST_P(DriverContract, SchemaListsTablesAndColumns) {
    run(QStringLiteral("CREATE TABLE alpha (id INTEGER PRIMARY KEY, label %1 NOT NULL)")
            .arg(fx().textType()));
    run(QStringLiteral("CREATE TABLE beta (x INTEGER)"));
    run(QStringLiteral("CREATE VIEW gamma AS SELECT id FROM alpha"));
    // Restrictions go by position, and the null strings leave the first three open. Only the type
    // is fixed, which keeps the view gamma out.
    auto tables = cn->openSchema(db::SchemaKind::Tables,
                                 {QString(), QString(), QString(), QStringLiteral("TABLE")});
    QStringList names = column(*tables, QStringLiteral("TABLE_NAME"));
    // The order in which tables are listed is not part of the contract, so the names are sorted
    // before comparing.
    names.sort(Qt::CaseInsensitive);
    EXPECT_EQ(names, (QStringList{"alpha", "beta"}));
    // filter() keeps entries that contain the word, so a longer type name with TABLE in it passes
    // too. The total of 2 below rules out rows of other types.
    EXPECT_EQ(column(*tables, QStringLiteral("TABLE_TYPE")).filter(QStringLiteral("TABLE")).size(),
              2);
    EXPECT_EQ(column(*tables, QStringLiteral("TABLE_TYPE")).size(), 2);

    auto columns = cn->openSchema(db::SchemaKind::Columns);
    // Sorting by table and then position makes the expected list fixed whatever order the driver
    // delivers. Ordinal positions start at 1.
    columns->setSort(QStringLiteral("TABLE_NAME, ORDINAL_POSITION"));
    QStringList pairs;
    for (columns->moveFirst(); !columns->eof(); columns->moveNext()) {
        auto f = columns->fields();
        const QString table = f.item(QStringLiteral("TABLE_NAME")).value().toString();
        // The listing is not restricted, so columns of the view and of any other tables the
        // database has are passed over.
        if (table != QLatin1String("alpha") && table != QLatin1String("beta"))
            continue;
        pairs << table + QLatin1Char('.') +
                     f.item(QStringLiteral("COLUMN_NAME")).value().toString() + QLatin1Char(':') +
                     f.item(QStringLiteral("ORDINAL_POSITION")).value().toString();
    }
    EXPECT_EQ(pairs, (QStringList{"alpha.id:1", "alpha.label:2", "beta.x:1"}));
}

// Every statement run ends with exactly one runFinished, after the recordset
// that waited for it has reached its final state; the synchronous open gives
// the same answers in the same order as the asynchronous one.
TEST_P(DriverContract, EachRunFinishesOnceAfterItsRecordsetAndBothWaysAnswerAlike) {
    run(QStringLiteral("CREATE TABLE r (a INTEGER)"));
    run(QStringLiteral("INSERT INTO r VALUES (1)"));
    run(QStringLiteral("INSERT INTO r VALUES (2)"));
    // One statement and its expected outcome: finalState is the recordset's, status and affected
    // are the run's, and records tells whether the result carries any. An affected count of -1
    // means that none is reported.
    struct Case {
        QString sql;
        int finalState;
        int status;
        qint64 affected;
        bool records;
    };
    // The list covers a result with records, a statement without and a failure. The UPDATE runs
    // once for each way of opening and has no WHERE, so it changes both rows each time.
    const QList<Case> cases = {
        {fx().manyRowsQuery(3000), db::Recordset::adStateOpen, db::Connection::adStatusOK, -1,
         true},
        {QStringLiteral("UPDATE r SET a = a + 1"), db::Recordset::adStateClosed,
         db::Connection::adStatusOK, 2, false},
        {fx().badStatement(), db::Recordset::adStateClosed, db::Connection::adStatusErrorsOccurred,
         -1, false},
    };
    for (const Case& c : cases) {
        QStringList answers[2];
        // Pass 0 opens synchronously and pass 1 asynchronously, each writing its own list in
        // answers.
        for (int async = 0; async < 2; ++async) {
            db::Recordset rs;
            rs.setSource(c.sql);
            rs.setActiveConnection(cn.get());
            QStringList& seen = answers[async];
            int finished = 0;
            db::RunResult result;
            auto a = QObject::connect(cn.get(), &db::Connection::executeComplete,
                                      [&](qint64 n, const db::ErrorPtr&, int s, db::RunId) {
                                          seen << QStringLiteral("execute %1 %2").arg(n).arg(s);
                                      });
            auto b = QObject::connect(
                &rs, &db::Recordset::fetchComplete,
                [&](const db::ErrorPtr&, int s) { seen << QStringLiteral("fetch %1").arg(s); });
            auto f = QObject::connect(
                cn.get(), &db::Connection::runFinished, [&](const db::RunResult& r) {
                    ++finished;
                    result = r;
                    // Notes the recordset's state at the moment of the signal. A state that became
                    // final only afterwards would show up in this text, which is compared below.
                    seen << QStringLiteral("finished %1 state %2").arg(r.status).arg(rs.state());
                });
            if (async) {
                ASSERT_TRUE(openAsync(rs));
            } else {
                try {
                    rs.open(db::Recordset::adCmdText);
                } catch (const AppError&) {
                    // Marks that the synchronous open threw. The entry is taken out again before
                    // the two lists are compared, as the asynchronous way has no counterpart to
                    // it.
                    seen << QStringLiteral("raised");
                }
            }
            // Nothing more arrives later.
            waitUntil([] { return false; }, 50);
            // cn lives longer than the locals these handlers capture by reference. Left connected,
            // they would write into variables of a finished pass when the next one runs.
            QObject::disconnect(a);
            QObject::disconnect(b);
            QObject::disconnect(f);
            const std::string what = c.sql.left(40).toStdString() + (async ? " async" : " sync");
            EXPECT_EQ(finished, 1) << what;
            EXPECT_EQ(result.run, rs.runId()) << what;
            EXPECT_EQ(result.status, c.status) << what;
            EXPECT_EQ(result.recordsAffected, c.affected) << what;
            EXPECT_EQ(bool(result.records), c.records) << what;
            EXPECT_EQ(bool(result.error), c.status == db::Connection::adStatusErrorsOccurred)
                << what;
            EXPECT_EQ(rs.state(), c.finalState) << what;
            // value(0) gives an empty string when no such entry exists, so a missing signal fails
            // the comparison and does not index past the end.
            EXPECT_EQ(seen.filter(QStringLiteral("finished ")).value(0),
                      QStringLiteral("finished %1 state %2").arg(c.status).arg(c.finalState))
                << what;
        }
        // The synchronous call raises where the asynchronous one reports.
        answers[0].removeAll(QStringLiteral("raised"));
        EXPECT_EQ(answers[0], answers[1]) << c.sql.toStdString();
    }
}

// The connection hands back a run's records without any recordset, and a
// recordset opened over them walks them.
TEST_P(DriverContract, AConnectionRunHandsBackItsRecords) {
    const db::RunResult r = cn->runStatement(fx().manyRowsQuery(10));
    // Stops the test if there are no records, since the recordset below is opened over them.
    ASSERT_TRUE(r.records);
    EXPECT_FALSE(r.error);
    EXPECT_EQ(r.status, db::Connection::adStatusOK);
    // Run ids are never 0 here, which leaves 0 free to mean "no run" in the checks at the end.
    EXPECT_NE(r.run, 0u);
    db::Recordset rs;
    rs.setActiveConnection(cn.get());
    rs.openOver(r.records, true);
    EXPECT_EQ(rs.recordCount(), 10);
    rs.moveLast();
    EXPECT_EQ(rs.fields().item(0).value().toLongLong(), 10);
    // A recordset opened over these records in this way can be walked but refuses edits.
    EXPECT_THROW(rs.fields().item(0).setValue(1), AppError);

    // Unlike execute(), which raises for this statement, runStatement() returns normally and puts
    // the failure in the result as well as in the connection's list.
    const db::RunResult bad = cn->runStatement(fx().badStatement());
    EXPECT_FALSE(bad.records);
    ASSERT_TRUE(bad.error);
    EXPECT_EQ(bad.status, db::Connection::adStatusErrorsOccurred);
    EXPECT_FALSE(cn->errors().isEmpty());

    // A started run is waited for by its id; an unknown id returns at once.
    const db::RunId id = cn->startStatement(QStringLiteral("SELECT 5 AS five"));
    // The run counts as current as soon as it is started, and until it is waited for.
    EXPECT_EQ(cn->currentRun(), id);
    const db::RunResult five = cn->waitForRun(id);
    EXPECT_EQ(five.run, id);
    ASSERT_TRUE(five.records);
    EXPECT_EQ(cn->currentRun(), 0u);
    // The result is handed out once: a second wait for the same id finds nothing and returns an
    // empty result with run 0.
    EXPECT_EQ(cn->waitForRun(id).run, 0u);
}
