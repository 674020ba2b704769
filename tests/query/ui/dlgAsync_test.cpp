#include "query/ui/dlgAsync.h"

#include "PgTestServer.h"
#include "SqliteFiles.h"
#include "TestProgress.h"
#include "TestSupport.h"
#include "app/AppError.h"
#include "db/ConnectOperation.h"
#include "db/Connection.h"
#include "db/Recordset.h"
#include "db/StatementOperation.h"

#include <gtest/gtest.h>
#include <QApplication>
#include <QDateTime>
#include <QLabel>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QScopeGuard>
#include <QTest>
#include <QTimer>
#include <QWindow>

#include <memory>

#include <signal.h>

namespace {

// A query that runs for a long time on SQLite before it returns its one row.
const char* kLongQuery =
    "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n) "
    "SELECT count(*) FROM (SELECT i FROM n LIMIT 400000000)";

// A show delay no quick operation outlasts, however busy the machine: the
// tests of quick operations check that the dialog stays hidden when the
// run ends first, not how long a connect takes.
constexpr int kLongShowDelayMs = 60'000;

class DlgAsyncTest : public ::testing::Test {
protected:
    void SetUp() override {
        dlg = &TestProgress();
        cn = std::make_unique<db::Connection>();
        cn->setConnectionString(sqliteString(testFolder() + QStringLiteral("/async.db")));
        cn->open();
        cn->execute(QStringLiteral("CREATE TABLE t(id INTEGER PRIMARY KEY, v TEXT)"));
        cn->execute(QStringLiteral("INSERT INTO t(v) VALUES ('a'), ('b'), ('c')"));
    }
    void TearDown() override {
        dlg->setShownHook(nullptr);
        cn.reset();
        UnloadTestProgress();
    }

    std::unique_ptr<db::Recordset> query(const QString& sql) {
        auto rs = std::make_unique<db::Recordset>();
        rs->setSource(sql);
        rs->setActiveConnection(cn.get());
        rs->setCursorType(db::Recordset::adOpenStatic);
        rs->setLockType(db::Recordset::adLockReadOnly);
        return rs;
    }
    // The statement run behind the dialog, as the program's logic runs it:
    // started, then awaited. The run's error is raised unless a cancel took
    // it; async false is a driver that cannot run it asynchronously.
    std::unique_ptr<db::StatementOperation> await(std::unique_ptr<db::Recordset> rs,
                                                  bool async = true) {
        auto run = std::make_unique<db::StatementOperation>(std::move(rs), async);
        run->start();
        dlg->Await(*run);
        if (const db::ErrorPtr error = run->error())
            throw error->toAppError();
        return run;
    }
    std::unique_ptr<db::StatementOperation> await(const QString& sql, bool async = true) {
        return await(query(sql), async);
    }

    dlgAsync* dlg = nullptr;
    std::unique_ptr<db::Connection> cn;
};

}  // namespace

TEST_F(DlgAsyncTest, ProgressRunYieldsOncePerInterval) {
    struct Case {
        float maximum;
        int yields;
    };
    // Interval = ceiling(maximum / 32), at most 16.
    const Case cases[] = {{10, 10}, {32, 32}, {100, 25}, {481, 31}, {2000, 125}};
    // For 100 the interval is ceiling(3.125) = 4, and the values 0, 4, up to 96 yield 25 times.
    // For 481 it is 16, with 0 to 480 yielding 31 times. For 2000 the ceiling of 63 is cut to 16,
    // which gives 125.
    for (const Case& c : cases) {
        dlg->InitProgress(QStringLiteral("Converting..."), c.maximum);
        EXPECT_TRUE(dlg->prgProgress->isVisible());
        EXPECT_EQ(dlg->lblMessage->text(), QStringLiteral("Converting..."));
        for (int i = 0; i < int(c.maximum); ++i)
            ASSERT_TRUE(dlg->DoProgress(1));
        // The same dialog serves all the cases, so this also needs the count to start again at
        // zero with each run.
        EXPECT_EQ(dlg->yieldCount(), c.yields) << c.maximum;
        EXPECT_EQ(dlg->prgProgress->value(), int(c.maximum));
        dlg->Unload();
        EXPECT_FALSE(dlg->isVisible());
    }
}

TEST_F(DlgAsyncTest, CancelSeenByTheNextDoProgressEvenWithoutYield) {
    dlg->InitProgress(QStringLiteral("Converting..."), 100);
    // The click is only queued here. It runs when events are next handled, which is the yield
    // inside the first DoProgress.
    QTimer::singleShot(0, dlg->cmdCancel, &QPushButton::click);
    EXPECT_FALSE(dlg->DoProgress(1));  // value 0 yields and sees the click
    // With a maximum of 100 the interval is 4, so this call handles no events and its false comes
    // from the cancel that the dialog remembers.
    EXPECT_FALSE(dlg->DoProgress(1));  // value 1 does not yield
    EXPECT_EQ(dlg->lblMessage->text(), QStringLiteral("\nCancelling..."));
    dlg->Unload();
}

TEST_F(DlgAsyncTest, ProcessRunShowsItsMessageOnTheSecondLineAndTheClock) {
    qint64 now = 1'000'000;
    // Time stands still unless the test changes now, so the clock text can be predicted exactly.
    dlg->setClock([&now] { return now; });
    dlg->InitProcess(QStringLiteral("Preprocessing SQL..."));
    EXPECT_TRUE(dlg->isVisible());
    EXPECT_FALSE(dlg->prgProgress->isVisible());
    EXPECT_EQ(dlg->lblMessage->text(), QStringLiteral("\nPreprocessing SQL..."));
    EXPECT_EQ(dlg->lblTimer->text(), QStringLiteral("00:00:00"));
    // 67,500 ms are one minute and 7.5 seconds; the half second is cut off, not rounded up.
    now += 67'500;
    // Calls the timer's slot directly by its name, so the test does not wait for a real tick.
    QMetaObject::invokeMethod(dlg, "tmrTimer_Timer");
    EXPECT_EQ(dlg->lblTimer->text(), QStringLiteral("00:01:07"));
    EXPECT_TRUE(dlg->Yield());
    dlg->Unload();
    // The test's clock refers to a local variable, so the real one goes back in before that
    // variable ends.
    dlg->setClock([] { return QDateTime::currentMSecsSinceEpoch(); });
}

TEST_F(DlgAsyncTest, QuickConnectNeverShowsTheDialog) {
    int shown = 0;
    dlg->setShownHook([&shown] { ++shown; });
    dlg->setShowDelay(kLongShowDelayMs);
    db::Connection other;
    other.setConnectionString(cn->connectionString());
    EXPECT_TRUE(db::OpenAwaited(*dlg, other, QString(), QString()));
    EXPECT_EQ(other.state(), db::Connection::adStateOpen);
    EXPECT_EQ(shown, 0);
    EXPECT_FALSE(dlg->isVisible());
}

TEST_F(DlgAsyncTest, FailedConnectRaisesTheDatabaseError) {
    db::Connection other;
    other.setConnectionString(
        sqliteString(testFolder() + QStringLiteral("/missing.db"), SqliteOpen::Existing));
    try {
        db::OpenAwaited(*dlg, other, QString(), QString());
        FAIL() << "no error raised";
    } catch (const AppError& e) {
        EXPECT_TRUE(e.description().contains(QStringLiteral("missing.db")))
            << e.description().toStdString();
    }
    EXPECT_FALSE(dlg->isVisible());
    EXPECT_EQ(other.state(), db::Connection::adStateClosed);
}

TEST_F(DlgAsyncTest, StatementWithoutRecordsReportsTheCount) {
    auto run = await(QStringLiteral("UPDATE t SET v = v || 'x'"));
    EXPECT_FALSE(run->cancelled());
    EXPECT_EQ(run->result().recordsAffected, 3);
    EXPECT_EQ(run->records()->state(), db::Recordset::adStateClosed);
}

TEST_F(DlgAsyncTest, StatementWithRecordsShowsTheFetchCount) {
    QStringList messages;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] { messages << dlg->lblMessage->text(); });
    poll.start(5);
    auto run = await(QStringLiteral(
        "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n LIMIT 1500000) "
        "SELECT i, 'row ' || i FROM n"));
    poll.stop();
    EXPECT_FALSE(run->cancelled());
    EXPECT_EQ(run->records()->state(), db::Recordset::adStateOpen);
    EXPECT_EQ(run->records()->recordCount(), 1500000);
    bool sawFetching = false;
    for (const QString& m : messages)
        sawFetching = sawFetching || m.startsWith(QStringLiteral("Fetching records...\n"));
    EXPECT_TRUE(sawFetching) << messages.join(QStringLiteral(" | ")).toStdString();
}

TEST_F(DlgAsyncTest, CancelDuringAnAsynchronousQueryReturnsFalseWithoutError) {
    QString messageAfterCancel;
    dlg->setShownHook([this, &messageAfterCancel] {
        QTimer::singleShot(100, dlg, [this, &messageAfterCancel] {
            dlg->cmdCancel->click();
            dlg->cmdCancel->click();  // a second press does nothing more
            messageAfterCancel = dlg->lblMessage->text();
        });
    });
    auto run = await(QString::fromLatin1(kLongQuery));
    EXPECT_TRUE(run->cancelled());
    dlg->setShownHook(nullptr);  // the next query runs to its end
    EXPECT_EQ(messageAfterCancel, QStringLiteral("\nCancelling..."));
    EXPECT_FALSE(dlg->isVisible());
    // The connection stays usable.
    auto again = await(QStringLiteral("SELECT count(*) FROM t"));
    EXPECT_FALSE(again->cancelled());
    EXPECT_EQ(again->records()->fields().item(0).value().toInt(), 3);
}

TEST_F(DlgAsyncTest, SynchronousQueryShowsWaitAndCannotBeCancelled) {
    QString timerText;
    bool cancelEnabled = true;
    dlg->setShownHook([&] {
        timerText = dlg->lblTimer->text();
        cancelEnabled = dlg->cmdCancel->isEnabled();
    });
    auto run = await(QStringLiteral("SELECT * FROM t"), false);
    EXPECT_FALSE(run->cancelled());
    EXPECT_EQ(timerText, QStringLiteral("wait..."));
    EXPECT_FALSE(cancelEnabled);
    EXPECT_EQ(run->records()->recordCount(), 3);
    EXPECT_FALSE(dlg->isVisible());
}

TEST_F(DlgAsyncTest, FailedStatementRaisesItsError) {
    for (bool async : {true, false}) {
        try {
            await(QStringLiteral("SELECT * FROM no_such_table"), async);
            FAIL() << "no error raised";
        } catch (const AppError& e) {
            EXPECT_LT(e.number(), 0);
            EXPECT_EQ(e.source(), QStringLiteral("SQLite"));
            EXPECT_TRUE(e.description().contains(QStringLiteral("no such table")))
                << e.description().toStdString();
        }
        EXPECT_FALSE(dlg->isVisible());
    }
}

// The keyboard after a cancelled statement: the user typed in an editor, ran a
// long statement, pressed Cancel, then ran a quick statement whose tags were
// substituted behind the process run. Typing goes to the editor again, and
// the dialog blocks no window once it is hidden.
TEST_F(DlgAsyncTest, TheKeyboardGoesBackWhereItWasAfterCancelThenAnotherStatement) {
    QWidget frame;
    frame.setObjectName(QStringLiteral("frame"));
    auto* editor = new QPlainTextEdit(&frame);
    editor->setAccessibleName(QStringLiteral("Editor"));
    frame.resize(400, 300);
    frame.show();
    frame.activateWindow();
    editor->setFocus();
    ASSERT_TRUE(waitUntil([&] { return QApplication::focusWidget() == editor; }));

    // Escape in the shown dialog presses Cancel.
    bool modalWhileShown = false;
    dlg->setShownHook([this, &modalWhileShown] {
        QTimer::singleShot(100, dlg, [this, &modalWhileShown] {
            modalWhileShown = QApplication::activeModalWidget() == dlg;
            QTest::keyClick(dlg, Qt::Key_Escape);
        });
    });
    EXPECT_TRUE(await(QString::fromLatin1(kLongQuery))->cancelled());
    EXPECT_TRUE(modalWhileShown);
    dlg->setShownHook(nullptr);

    // The next statement: its substitution shows the process run, then it runs.
    dlg->InitProcess(QStringLiteral("Preprocessing SQL..."));
    EXPECT_TRUE(dlg->Yield());
    dlg->Unload();
    EXPECT_FALSE(await(QStringLiteral("SELECT 2"))->cancelled());

    EXPECT_FALSE(dlg->isVisible());
    EXPECT_EQ(dlg->windowModality(), Qt::NonModal);
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    EXPECT_TRUE(frame.isEnabled());
    ASSERT_TRUE(waitUntil([&] { return QApplication::focusWidget() == editor; }))
        << "focus on "
        << (QApplication::focusWidget() ? QApplication::focusWidget()->objectName().toStdString()
                                        : std::string("nothing"));
    // Keys typed now reach the editor through the window that has the focus.
    QWindow* focused = QGuiApplication::focusWindow();
    ASSERT_NE(focused, nullptr);
    EXPECT_EQ(focused, frame.windowHandle());
    QTest::keyClick(focused, 'o');
    QTest::keyClick(focused, 'k');
    EXPECT_EQ(editor->toPlainText(), QStringLiteral("ok"));
}

TEST_F(DlgAsyncTest, AQuickStatementNeverShowsTheDialog) {
    int shown = 0;
    dlg->setShownHook([&shown] { ++shown; });
    dlg->setShowDelay(kLongShowDelayMs);
    for (const char* sql :
         {"SELECT * FROM t", "UPDATE t SET v = v", "SELECT * FROM no_such_table"}) {
        try {
            await(QString::fromLatin1(sql));
        } catch (const AppError&) {
        }
    }
    EXPECT_EQ(shown, 0);
    EXPECT_FALSE(dlg->isVisible());
}

// A server that stops answering in the middle of a statement (its backend
// frozen): Cancel alone cannot end the run, so after the abandon delay the
// dialog offers to abandon the connection. Abandoning ends the run at once
// with a lost connection, and opening the connection again works.
TEST_F(DlgAsyncTest, AnUnansweredCancelOffersToAbandonTheConnection) {
    DORVEX_SHARED_PG(pg);
    db::Connection frozen;
    frozen.setConnectionString(pg->connectionString());
    frozen.open();
    const qint64 backend = frozen.execute(QStringLiteral("SELECT pg_backend_pid()"))
                               ->fields()
                               .item(0)
                               .value()
                               .toLongLong();
    ASSERT_GT(backend, 0);
    ASSERT_EQ(::kill(pid_t(backend), SIGSTOP), 0);
    const auto thaw = qScopeGuard([backend] { ::kill(pid_t(backend), SIGCONT); });

    dlg->setAbandonDelay(300);
    bool offeredBeforeCancel = false;
    bool abandoned = false;
    QTimer act;
    QObject::connect(&act, &QTimer::timeout, [&] {
        if (!dlg->isVisible())
            return;
        if (!dlg->cancelled()) {
            offeredBeforeCancel = offeredBeforeCancel || dlg->cmdAbandon->isVisible();
            dlg->cmdCancel->click();
        } else if (dlg->cmdAbandon->isVisible() && dlg->cmdAbandon->isEnabled()) {
            abandoned = true;
            dlg->cmdAbandon->click();
        }
    });
    act.start(20);

    auto rs = std::make_unique<db::Recordset>();
    rs->setSource(QStringLiteral("SELECT 1 AS one"));
    rs->setActiveConnection(&frozen);
    rs->setCursorType(db::Recordset::adOpenStatic);
    rs->setLockType(db::Recordset::adLockReadOnly);
    try {
        await(std::move(rs));
        FAIL() << "an abandoned statement ended without an error";
    } catch (const AppError& e) {
        EXPECT_TRUE(e.description().contains(QLatin1String("abandoned")))
            << e.description().toStdString();
    }
    act.stop();
    EXPECT_FALSE(offeredBeforeCancel);
    // The backend is stopped for good: the run ended because Abandon was pressed.
    EXPECT_TRUE(abandoned);
    EXPECT_FALSE(dlg->isVisible());
    EXPECT_FALSE(dlg->cmdAbandon->isVisible());
    bool lost = false;
    for (const db::DbError& e : frozen.errors())
        lost = lost || e.sqlState == QLatin1String("08006");
    EXPECT_TRUE(lost);
    EXPECT_EQ(frozen.state(), db::Connection::adStateOpen);

    // Re-connect: closed and opened again, the connection answers.
    frozen.close();
    frozen.open();
    EXPECT_EQ(frozen.execute(QStringLiteral("SELECT 2"))->fields().item(0).value().toInt(), 2);
}
