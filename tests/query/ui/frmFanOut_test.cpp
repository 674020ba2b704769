// The outcome window as a screen reader reads it: the totals line says the
// totals, the reference drop-down says what it is, the outcomes are a table;
// and F1 opens its help page.
#include "query/ui/frmFanOut.h"
#include "AwaitingRunner.h"
#include "HelpPages.h"
#include "PgTestServer.h"
#include "TestSupport.h"
#include "db/Connection.h"
#include "db/Recordset.h"
#include "query/FanOutRun.h"
#include "query/QuerySession.h"

#include <gtest/gtest.h>
#include <QAccessible>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QScopeGuard>
#include <QTableWidget>

#include <csignal>

TEST(frmFanOutAccessible, TheTotalsAndTheReferenceReadAsWhatTheyAre) {
    FanOutRun run({{nullptr, QStringLiteral("Lite1")}, {nullptr, QStringLiteral("Lite2")}});
    frmFanOut w(&run, {});
    w.show();
    QAccessibleInterface* totals = QAccessible::queryAccessibleInterface(w.lblTotals);
    EXPECT_EQ(totals->text(QAccessible::Name), w.lblTotals->text());
    EXPECT_TRUE(totals->text(QAccessible::Name).startsWith(QStringLiteral("0 ok / 0 failed")));
    EXPECT_EQ(totals->text(QAccessible::Description), QStringLiteral("Totals"));

    QAccessibleInterface* reference = QAccessible::queryAccessibleInterface(w.cboReference);
    EXPECT_EQ(reference->text(QAccessible::Name), QStringLiteral("Reference connection"));
    EXPECT_EQ(reference->text(QAccessible::Value), QStringLiteral("Lite1"));

    QAccessibleInterface* outcomes = QAccessible::queryAccessibleInterface(w.lsvOutcome);
    EXPECT_EQ(outcomes->role(), QAccessible::Table);
    QAccessibleTableInterface* table = outcomes->tableInterface();
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(table->rowCount(), 2);
    EXPECT_EQ(table->columnCount(), 5);
    QStringList headers;
    for (int c = 0; c < table->columnCount(); ++c)
        headers << table->columnDescription(c);
    EXPECT_EQ(headers, (QStringList{QStringLiteral("Connection"), QStringLiteral("Status"),
                                    QStringLiteral("Records"), QStringLiteral("Time"),
                                    QStringLiteral("Error")}));
    EXPECT_EQ(table->cellAt(1, 0)->text(QAccessible::Name), QStringLiteral("Lite2"));
}

// F1 wherever the focus is in the window: the table, the drop-down, a button.
TEST(frmFanOutHelp, F1OpensTheOutcomePage) {
    InstallHelpPages();
    FanOutRun run({{nullptr, QStringLiteral("Lite1")}, {nullptr, QStringLiteral("Lite2")}});
    frmFanOut w(&run, {});
    w.show();
    w.activateWindow();
    ASSERT_TRUE(waitUntil([&] { return w.isActiveWindow(); }));
    for (QWidget* target :
         {static_cast<QWidget*>(w.lsvOutcome), static_cast<QWidget*>(w.cboReference),
          static_cast<QWidget*>(w.cmdCompare)})
        ExpectF1OpensPage(target, QStringLiteral("fan-out.html"));
}

// A server that answers not even the cancel (its backend stopped): after the
// abandon delay the window offers to abandon, and abandoning ends the run at
// once with the connection lost, while the window goes on answering.
TEST(frmFanOutAbandon, ARunTheCancelDoesNotEndCanBeAbandoned) {
    DORVEX_SHARED_PG(pg);
    AwaitingRunner runner;
    QuerySession session([&runner]() -> ProgressRunner& { return runner; });
    session.connection()->setConnectionString(pg->connectionString());
    ASSERT_TRUE(session.OpenConnection());
    const qint64 backend = session.connection()
                               ->execute(QStringLiteral("SELECT pg_backend_pid()"))
                               ->fields()
                               .item(0)
                               .value()
                               .toLongLong();
    ASSERT_GT(backend, 0);
    ASSERT_EQ(::kill(pid_t(backend), SIGSTOP), 0);
    const auto thaw = qScopeGuard([backend] { ::kill(pid_t(backend), SIGCONT); });

    FanOutRun run({{&session, QStringLiteral("Silent")}});
    frmFanOut w(&run, {});
    w.setAbandonDelay(200);
    w.show();
    run.prepare(QStringLiteral("SELECT 1"));
    run.start();
    ASSERT_TRUE(waitUntil([&] { return session.running(); }));
    EXPECT_TRUE(w.cmdAbandon->isHidden());
    w.cmdCancel->click();
    // The cancel reaches no one; the offer comes.
    ASSERT_TRUE(waitUntil([&] { return w.cmdAbandon->isVisible(); }, 10000));
    EXPECT_FALSE(run.isFinished());
    w.cmdAbandon->click();
    ASSERT_TRUE(waitUntil([&] { return run.isFinished(); }, 10000));
    EXPECT_EQ(run.outcome(0).status, FanOutOutcome::Status::Error);
    EXPECT_TRUE(session.lastOutcome().connectionLost) << run.outcome(0).error.toStdString();
    EXPECT_TRUE(w.cmdAbandon->isHidden());
}
