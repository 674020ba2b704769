// One text run on several sessions at once: outcomes as each ends, a failure
// beside successes, substitution errors, cancel, on SQLite files and on the
// private PostgreSQL server.
#include "query/FanOutRun.h"

#include "PgTestServer.h"
#include "SqliteFiles.h"
#include "TestSupport.h"
#include "app/AppError.h"
#include "app/ProgressRunner.h"
#include "db/ConnectOperation.h"
#include "db/Connection.h"
#include "db/Recordset.h"
#include "db/SessionCallOperation.h"
#include "query/QuerySession.h"

#include <gtest/gtest.h>
#include <unistd.h>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QTimer>

#include <memory>
#include <vector>

namespace {

// The fan-out's runs never use the progress dialog; any call but the wait
// for the sessions' connects (and for a write-back of an edited record,
// which waits behind it as everywhere) is a fault.
class NoRunner : public ProgressRunner {
public:
    void InitProcess(const QString&) override { ADD_FAILURE() << "InitProcess"; }
    bool Yield() override { return true; }
    void Unload() override {}
    void Await(AwaitedOperation& operation) override {
        if (!dynamic_cast<db::ConnectOperation*>(&operation) &&
            !dynamic_cast<db::SessionCallOperation*>(&operation))
            ADD_FAILURE() << "Await";
        EXPECT_TRUE(waitUntil([&operation] { return operation.done(); }));
    }
};

using Status = FanOutOutcome::Status;

class FanOutRunTest : public ::testing::Test {
protected:
    QuerySession* addSession(const QString& cnStr) {
        auto s = std::make_unique<QuerySession>([this]() -> ProgressRunner& { return runner; });
        s->connection()->setConnectionString(cnStr);
        s->OpenConnection();
        sessions.push_back(std::move(s));
        return sessions.back().get();
    }
    // A SQLite file of its own with three items.
    QuerySession* addSqlite(const QString& name, bool withItems = true) {
        const QString file = testFolder() + QLatin1Char('/') + name + QStringLiteral(".db");
        const QString cnStr = sqliteString(file);
        if (withItems) {
            db::Connection setup;
            setup.setConnectionString(cnStr);
            setup.open();
            setup.execute(QStringLiteral("CREATE TABLE items(id INTEGER PRIMARY KEY, name TEXT)"));
            setup.execute(
                QStringLiteral("INSERT INTO items(name) VALUES ('apple'), ('pear'), ('plum')"));
            setup.close();
        }
        return addSession(cnStr);
    }
    std::unique_ptr<FanOutRun> makeRun() {
        QList<FanOutRun::Target> targets;
        int n = 0;
        for (const auto& s : sessions)
            targets.append({s.get(), QStringLiteral("db%1").arg(++n)});
        return std::make_unique<FanOutRun>(targets);
    }
    // Prepares, starts and waits for the end.
    std::unique_ptr<FanOutRun> runAll(const QString& sql, int timeoutMs = 20000) {
        auto run = makeRun();
        run->prepare(sql);
        run->start();
        EXPECT_TRUE(waitUntil([&run] { return run->isFinished(); }, timeoutMs));
        return run;
    }

    NoRunner runner;
    std::vector<std::unique_ptr<QuerySession>> sessions;
};

TEST_F(FanOutRunTest, EverySessionShowsItsRecordsAndHistory) {
    for (int i = 0; i < 4; ++i)
        addSqlite(QStringLiteral("copy%1").arg(i));
    auto run = makeRun();
    QSignalSpy changed(run.get(), &FanOutRun::outcomeChanged);
    QSignalSpy finished(run.get(), &FanOutRun::finished);
    run->prepare(QStringLiteral("SELECT * FROM items ORDER BY id"));
    run->start();
    // Started, not yet ended: start returns at once.
    EXPECT_FALSE(run->isFinished());
    for (int i = 0; i < run->count(); ++i)
        EXPECT_EQ(run->outcome(i).status, Status::Running);
    ASSERT_TRUE(waitUntil([&run] { return run->isFinished(); }));
    EXPECT_EQ(finished.count(), 1);
    EXPECT_EQ(changed.count(), 8);  // started and ended, each
    for (int i = 0; i < run->count(); ++i) {
        const FanOutOutcome& o = run->outcome(i);
        EXPECT_EQ(o.status, Status::Records);
        EXPECT_EQ(o.recordCount, 3);
        EXPECT_TRUE(o.error.isEmpty());
        QuerySession* s = run->session(i);
        ASSERT_NE(s->records(), nullptr);
        EXPECT_EQ(s->records()->recordCount(), 3);
        EXPECT_TRUE(s->status().text.endsWith(QStringLiteral("3 record(s).")));
        EXPECT_EQ(s->history().count(), 1);
        EXPECT_FALSE(s->running());
    }
    const FanOutRun::Totals t = run->totals();
    EXPECT_EQ(t.ok, 4);
    EXPECT_EQ(t.failed, 0);
    EXPECT_EQ(t.cancelled, 0);
    EXPECT_GE(t.sumMs, 0);
}

TEST_F(FanOutRunTest, OneFailingSessionDoesNotStopTheOthers) {
    addSqlite(QStringLiteral("a"));
    addSqlite(QStringLiteral("empty"), false);  // no such table here
    addSqlite(QStringLiteral("b"));
    auto run = runAll(QStringLiteral("SELECT name FROM items"));
    EXPECT_EQ(run->outcome(0).status, Status::Records);
    EXPECT_EQ(run->outcome(1).status, Status::Error);
    EXPECT_TRUE(run->outcome(1).error.contains(QStringLiteral("items")))
        << run->outcome(1).error.toStdString();
    EXPECT_EQ(run->session(1)->status().text.right(run->outcome(1).error.size()),
              run->outcome(1).error);
    EXPECT_EQ(run->outcome(2).status, Status::Records);
    const FanOutRun::Totals t = run->totals();
    EXPECT_EQ(t.ok, 2);
    EXPECT_EQ(t.failed, 1);
}

TEST_F(FanOutRunTest, StatementsWithoutRecordsReportTheirCounts) {
    addSqlite(QStringLiteral("a"));
    addSqlite(QStringLiteral("b"));
    auto run = runAll(QStringLiteral("UPDATE items SET name = name || '!' WHERE id < 3"));
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(run->outcome(i).status, Status::Affected);
        EXPECT_EQ(run->outcome(i).recordsAffected, 2);
        EXPECT_TRUE(
            run->session(i)->status().text.endsWith(QStringLiteral("2 record(s) affected.")));
        EXPECT_EQ(run->session(i)->records(), nullptr);
        EXPECT_EQ(run->session(i)->history().count(), 0);
    }
}

TEST_F(FanOutRunTest, AFailedSubstitutionRunsNothing) {
    addSqlite(QStringLiteral("a"));
    addSqlite(QStringLiteral("b"));
    auto run = makeRun();
    QSignalSpy finished(run.get(), &FanOutRun::finished);
    run->prepare(QStringLiteral("SELECT <%!x%> FROM items"));
    for (int i = 0; i < run->count(); ++i) {
        EXPECT_EQ(run->outcome(i).status, Status::Error);
        EXPECT_TRUE(run->executed(i).isEmpty());
        EXPECT_TRUE(run->outcome(i).error.startsWith(QStringLiteral("Unknown tag type")))
            << run->outcome(i).error.toStdString();
    }
    run->start();
    EXPECT_TRUE(run->isFinished());
    EXPECT_EQ(finished.count(), 1);
    EXPECT_FALSE(run->session(0)->running());
    EXPECT_EQ(run->totals().failed, 2);
}

TEST_F(FanOutRunTest, AClosedConnectionIsAnErrorWithoutStoppingTheRest) {
    addSqlite(QStringLiteral("a"));
    addSqlite(QStringLiteral("b"))->close();
    auto run = runAll(QStringLiteral("SELECT 1"));
    EXPECT_EQ(run->outcome(0).status, Status::Records);
    EXPECT_EQ(run->outcome(1).status, Status::Error);
    EXPECT_FALSE(run->outcome(1).error.isEmpty());
}

TEST_F(FanOutRunTest, CancelStopsEveryRunStillGoing) {
    addSqlite(QStringLiteral("a"));
    addSqlite(QStringLiteral("b"));
    // Long enough that only the cancel ends it.
    const QString slow = QStringLiteral(
        "WITH RECURSIVE c(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM c WHERE x < 500000000) "
        "SELECT count(*) FROM c");
    auto run = makeRun();
    run->prepare(slow);
    run->start();
    QTimer::singleShot(100, run.get(), [&run] { run->cancel(); });
    ASSERT_TRUE(waitUntil([&run] { return run->isFinished(); }, 20000));
    for (int i = 0; i < run->count(); ++i) {
        EXPECT_EQ(run->outcome(i).status, Status::Cancelled);
        EXPECT_TRUE(run->session(i)->status().text.endsWith(QStringLiteral("Execution cancelled.")))
            << run->session(i)->status().text.toStdString();
    }
    EXPECT_EQ(run->totals().cancelled, 2);
    // The sessions are usable again.
    auto again = runAll(QStringLiteral("SELECT 1"));
    EXPECT_EQ(again->totals().ok, 2);
}

TEST_F(FanOutRunTest, ASessionGoingAwayCountsAsCancelled) {
    addSqlite(QStringLiteral("a"));
    addSqlite(QStringLiteral("b"));
    auto run = makeRun();
    run->prepare(QStringLiteral("SELECT 1"));
    run->start();
    sessions[1].reset();
    ASSERT_TRUE(waitUntil([&run] { return run->isFinished(); }));
    EXPECT_EQ(run->outcome(0).status, Status::Records);
    EXPECT_EQ(run->outcome(1).status, Status::Cancelled);
}

TEST_F(FanOutRunTest, PostgresRunsAtTheSameTime) {
    DORVEX_SHARED_PG(pg);
    const int n = 6;
    // Each statement counts itself in and waits until all n have, which they
    // can only while they run at the same time: one after another, the first
    // would wait for the others for ever (it gives up after a minute with an
    // error).
    const QString meet = QStringLiteral("meet_%1").arg(::getpid());
    QString err;
    ASSERT_TRUE(pg->runSql(
        QStringLiteral(
            "DROP SEQUENCE IF EXISTS %1_in; CREATE SEQUENCE %1_in; "
            "CREATE OR REPLACE FUNCTION %1(n int) RETURNS int LANGUAGE plpgsql AS $$ BEGIN "
            "PERFORM nextval('%1_in'); "
            "WHILE (SELECT last_value FROM %1_in) < n LOOP "
            "IF clock_timestamp() > statement_timestamp() + interval '1 minute' THEN "
            "RAISE EXCEPTION 'the others never ran beside this one'; END IF; "
            "PERFORM pg_sleep(0.01); END LOOP; RETURN n; END $$")
            .arg(meet),
        QStringLiteral("postgres"), &err))
        << err.toStdString();
    const auto dropMeet = qScopeGuard([&] {
        pg->runSql(QStringLiteral("DROP FUNCTION IF EXISTS %1(int); DROP SEQUENCE IF EXISTS %1_in")
                       .arg(meet));
    });
    for (int i = 0; i < n; ++i)
        addSession(pg->connectionString());
    addSqlite(QStringLiteral("a"));
    // The sleep and the meeting stand in a materialized CTE, so they run once
    // per statement.
    auto run = runAll(QStringLiteral("WITH s AS MATERIALIZED (SELECT pg_sleep(0.3), %1(%2)) "
                                     "SELECT g FROM generate_series(1, 100) g, s")
                          .arg(meet)
                          .arg(n),
                      120000);
    for (int i = 0; i < n; ++i) {
        EXPECT_EQ(run->outcome(i).status, Status::Records) << run->outcome(i).error.toStdString();
        EXPECT_EQ(run->outcome(i).recordCount, 100);
        EXPECT_GE(run->outcome(i).elapsedMs, 250);
    }
    // The SQLite file has no pg_sleep: its error beside the others.
    EXPECT_EQ(run->outcome(n).status, Status::Error);
    const FanOutRun::Totals t = run->totals();
    EXPECT_EQ(t.ok, n);
    EXPECT_EQ(t.failed, 1);
    // Together, not one after another: every statement ended with its
    // records (above), so each met the other five while it ran.
}

// The server's "canceling statement due to user request" is the cancel the
// user asked for: the run is listed as cancelled, as on SQLite, not as
// completed.
TEST_F(FanOutRunTest, ACancelledPostgresRunIsListedAsCancelled) {
    DORVEX_SHARED_PG(pg);
    addSession(pg->connectionString());
    addSession(pg->connectionString());
    auto run = makeRun();
    run->prepare(QStringLiteral("SELECT pg_sleep(60)"));
    run->start();
    QTimer::singleShot(300, run.get(), [&run] { run->cancel(); });
    // Well before the sleep would end on its own.
    ASSERT_TRUE(waitUntil([&run] { return run->isFinished(); }, 30000));
    for (int i = 0; i < run->count(); ++i) {
        EXPECT_EQ(run->outcome(i).status, Status::Cancelled) << run->outcome(i).error.toStdString();
        EXPECT_TRUE(run->outcome(i).error.isEmpty()) << run->outcome(i).error.toStdString();
    }
    EXPECT_EQ(run->totals().cancelled, 2);
}

}  // namespace

namespace {

// The session's own reports while a run goes on without a dialog.
TEST_F(FanOutRunTest, TheSessionShowsItsProgressAndKeepsItsLock) {
    QuerySession* s = addSqlite(QStringLiteral("a"));
    const QString slow = QStringLiteral(
        "WITH RECURSIVE c(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM c WHERE x < 500000000) "
        "SELECT count(*) FROM c");
    QSignalSpy ended(s, &QuerySession::runEnded);
    s->StartStatement(slow, slow, 0);
    EXPECT_TRUE(s->running());
    EXPECT_TRUE(
        waitUntil([s] { return s->status().text.endsWith(QStringLiteral("Executing...")); }));
    // A second start on the same session is refused while the first runs.
    EXPECT_THROW(s->StartStatement(QStringLiteral("SELECT 1"), QStringLiteral("SELECT 1"), 0),
                 AppError);
    s->cancelRun();
    ASSERT_TRUE(waitUntil([&ended] { return ended.count() == 1; }, 20000));
    EXPECT_TRUE(s->lastOutcome().interrupted);

    s->setReadOnly(false);
    QList<qint64> elapsed;
    QObject::connect(s, &QuerySession::elapsedShown, s, [&elapsed](qint64 ms) { elapsed << ms; });
    s->StartStatement(QStringLiteral("SELECT * FROM items"), QStringLiteral("SELECT * FROM items"),
                      0);
    ASSERT_TRUE(waitUntil([&ended] { return ended.count() == 2; }));
    EXPECT_FALSE(s->running());
    ASSERT_GE(elapsed.size(), 2);  // the start and the end
    EXPECT_EQ(elapsed.last(), s->lastOutcome().elapsedMs);
    ASSERT_NE(s->records(), nullptr);
    // Editable as the lock says: a value written back reaches the file.
    db::Recordset* rs = s->records();
    rs->moveFirst();
    rs->fields()[1].setValue(QStringLiteral("quince"));
    rs->update();
    auto check = s->connection()->execute(QStringLiteral("SELECT name FROM items WHERE id = 1"));
    EXPECT_EQ(check->fields()[0].value().toString(), QStringLiteral("quince"));
    EXPECT_EQ(s->history().current().executedSql, QStringLiteral("SELECT * FROM items"));
}

}  // namespace
