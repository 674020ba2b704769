// The connect and the statement as operations a progress runner waits for:
// how each ends (completed, cancelled, failed, abandoned), what it reports
// meanwhile, and the statement waited for in place, on the scripted database.
#include "db/ConnectOperation.h"
#include "db/StatementOperation.h"

#include "AwaitingRunner.h"
#include "FakeDriver.h"
#include "TestSupport.h"
#include "app/AppError.h"
#include "db/Connection.h"
#include "db/Recordset.h"

#include <gtest/gtest.h>
#include <QSignalSpy>

#include <memory>

namespace {

// Each test drives one operation against cn through runner, whose cancel and abandon flags decide
// how the wait ends. Operations are locals of a test, so they are gone before the connection their
// recordsets point to.
class AwaitedOperationsTest : public ::testing::Test {
protected:
    void SetUp() override {
        fakeDriver().reset();
        cn.setConnectionString(fakeConnectionString());
    }
    // The operation takes ownership of the recordset, while the connection is only pointed to.
    // Nothing is started here, so a test can still attach its spies first.
    std::unique_ptr<db::StatementOperation> statement(const QString& sql, bool async = true) {
        auto rs = std::make_unique<db::Recordset>();
        rs->setSource(sql);
        rs->setActiveConnection(&cn);
        return std::make_unique<db::StatementOperation>(std::move(rs), async);
    }
    FakeAnswer records(int delayMs = 0) {
        FakeAnswer a;
        a.columns = QStringList{QStringLiteral("n")};
        a.rows = {QVariantList{1}, QVariantList{2}, QVariantList{3}};
        a.delayMs = delayMs;
        return a;
    }

    db::Connection cn;
    AwaitingRunner runner;
};

}  // namespace

TEST_F(AwaitedOperationsTest, AConnectOpensAndACancelledOneIsNoFailure) {
    EXPECT_TRUE(db::OpenAwaited(runner, cn, QStringLiteral("sam"), QString()));
    EXPECT_EQ(cn.state(), db::Connection::adStateOpen);
    EXPECT_EQ(fakeDriver().lastUser(), QStringLiteral("sam"));
    cn.close();

    // The answer is an error that comes after 20 seconds. Only a cancel that ends the wait early
    // gives false here; waiting to the end would raise the error instead.
    FakeAnswer slow;
    slow.delayMs = 20000;
    slow.error = QStringLiteral("Login failed.");
    fakeDriver().setOpenAnswer(slow);
    // Set before the call, because OpenAwaited does its waiting inside and returns only when the
    // connect has ended.
    runner.cancel = true;
    EXPECT_FALSE(db::OpenAwaited(runner, cn, QString(), QString()));
    EXPECT_EQ(cn.state(), db::Connection::adStateClosed);
}

TEST_F(AwaitedOperationsTest, AFailedConnectRaisesItsError) {
    FakeAnswer refuse;
    refuse.error = QStringLiteral("Login failed.");
    fakeDriver().setOpenAnswer(refuse);
    try {
        db::OpenAwaited(runner, cn, QString(), QString());
        FAIL() << "no error raised";
    } catch (const AppError& e) {
        EXPECT_EQ(e.description(), QStringLiteral("Login failed."));
    }
    // An unusable connection string raises before any wait.
    db::Connection unknown;
    unknown.setConnectionString(QStringLiteral("Provider=NoSuchProvider"));
    // The operation is built directly, without a runner, so the exception can only come from
    // start() itself.
    db::ConnectOperation connecting(unknown);
    EXPECT_THROW(connecting.start(QString(), QString()), AppError);
}

TEST_F(AwaitedOperationsTest, AStatementEndsOnceWithItsRecordsAndReportsTheFetch) {
    cn.open();
    fakeDriver().queueAnswer(QStringLiteral("SELECT n"), records());
    auto run = statement(QStringLiteral("SELECT n"));
    // The spies are attached before start(), so a signal sent from within start() would be counted
    // too.
    QSignalSpy ended(run.get(), &AwaitedOperation::ended);
    QSignalSpy begun(run.get(), &db::StatementOperation::recordsBegin);
    EXPECT_EQ(run->message(), QStringLiteral("Executing..."));
    run->start();
    // Even an answer without delay must not finish the statement inside start(); the end arrives
    // while the runner waits.
    EXPECT_FALSE(run->done());
    runner.Await(*run);
    EXPECT_EQ(ended.count(), 1);
    EXPECT_EQ(begun.count(), 1);
    EXPECT_TRUE(run->completed());
    EXPECT_EQ(run->error(), nullptr);
    // Ownership of the recordset passes to the test here, still open and holding the three rows.
    std::unique_ptr<db::Recordset> rs = run->takeRecords();
    EXPECT_EQ(rs->state(), db::Recordset::adStateOpen);
    EXPECT_EQ(rs->recordCount(), 3);
}

TEST_F(AwaitedOperationsTest, HowAStatementEnds) {
    struct Case {
        const char* what;
        FakeAnswer answer;
        // cancel and abandon serve twice: they set the runner's flags and are the values expected
        // from cancelled() and abandoned(). The last case sets both, and both must read back true.
        bool cancel;
        bool abandon;
        bool completed;
        bool failed;
    };
    FakeAnswer failing;
    failing.error = QStringLiteral("no such table");
    FakeAnswer slowFailing = failing;
    slowFailing.delayMs = 20000;
    const Case cases[] = {
        {"records", records(), false, false, true, false},
        {"an error", failing, false, false, false, true},
        {"cancelled: the cancel wins over the error", slowFailing, true, false, false, false},
        {"abandoned: the connection is lost", records(20000), true, true, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The connection is shared by the cases, so it is opened for the first one and again after
        // any case that closed it.
        if (cn.state() == db::Connection::adStateClosed)
            cn.open();
        fakeDriver().queueAnswer(QStringLiteral("SELECT n"), c.answer);
        auto run = statement(QStringLiteral("SELECT n"));
        run->start();
        // Both flags are assigned for each case, since the runner is shared and would otherwise
        // keep the previous case's settings.
        runner.cancel = c.cancel;
        runner.abandon = c.abandon;
        runner.Await(*run);
        EXPECT_EQ(run->cancelled(), c.cancel);
        EXPECT_EQ(run->abandoned(), c.abandon);
        EXPECT_EQ(run->completed(), c.completed);
        // A cancelled statement is neither completed nor failed, so for the third case both
        // completed() is false and error() is null.
        EXPECT_EQ(run->error() != nullptr, c.failed);
        if (c.abandon) {
            ASSERT_NE(run->error(), nullptr);
            // 08006 is the standard SQLSTATE for a connection failure, so an abandoned statement
            // reports the lost connection and not an error of its own SQL.
            EXPECT_EQ(run->error()->sqlState, QStringLiteral("08006"));
            cn.close();
        }
    }
}

TEST_F(AwaitedOperationsTest, AStatementOnAClosedConnectionEndsAtOnceFailed) {
    // SetUp only sets the connection string, so cn is still closed here. The error is reported
    // through the operation, not thrown from start().
    auto run = statement(QStringLiteral("SELECT n"));
    QSignalSpy ended(run.get(), &AwaitedOperation::ended);
    run->start();
    EXPECT_TRUE(run->done());
    EXPECT_EQ(ended.count(), 1);
    ASSERT_NE(run->error(), nullptr);
    EXPECT_EQ(run->error()->description,
              QStringLiteral("Operation is not allowed when the object is closed."));
}

TEST_F(AwaitedOperationsTest, AStatementThatCannotBeCancelledIsWaitedForInPlace) {
    cn.open();
    fakeDriver().queueAnswer(QStringLiteral("SELECT n"), records(50));
    auto run = statement(QStringLiteral("SELECT n"), false);
    EXPECT_FALSE(run->cancellable());
    run->start();
    // The operation waits by itself, without the runner. The 50 ms delay gives it an answer that
    // is still to come.
    run->waitInPlace();
    EXPECT_TRUE(run->done());
    EXPECT_TRUE(run->completed());
    EXPECT_EQ(run->records()->recordCount(), 3);
}
