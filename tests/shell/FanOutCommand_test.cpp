// Execute on All at Once (F9) in a real frame: every Database window runs at
// the same time, the outcome window fills as they end, a failure stands
// beside the successes, Esc cancels, Shift+F9 previews every window's text,
// and Compare Results checks what the windows show.
#include "FrameFixture.h"
#include "PgServer.h"
#include "ScriptedPrompter.h"
#include "SqliteFiles.h"
#include "TestSupport.h"
#include "db/Connection.h"
#include "db/Recordset.h"
#include "editor/ui/frmMain.h"
#include "query/QuerySession.h"
#include "query/ui/dlgAsync.h"
#include "query/ui/frmFanOut.h"
#include "query/ui/frmRecords.h"
#include "records/RecordsetModel.h"
#include "shell/frmMDI.h"

#include <gtest/gtest.h>
#include <QAction>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>

#include <memory>

// Qt's own entry for key presses that may be shortcuts, as its test library uses it.
bool qt_sendShortcutOverrideEvent(QObject* o, ulong timestamp, int key,
                                  Qt::KeyboardModifiers modifiers, const QString& text,
                                  bool autorep, ushort count);

namespace {

// The recursive part counts up to 500000000, and count(*) must consume every row before it can
// return its single one, so the statement is still running when a test looks at it or cancels it.
// It reads no table, so it also works in a database created without t.
const char* const kSlow =
    "WITH RECURSIVE c(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM c WHERE x < 500000000) "
    "SELECT count(*) FROM c";

// The helpers ask the frame for the outcome window on every call instead of keeping a pointer, so
// they keep working after a new run has replaced that window.
class FanOutCommandTest : public FrameTest {
protected:
    // Replaces the whole text and then selects it, so the selection is exactly the given string
    // and nothing from an earlier call is left to run with it.
    void select(const QString& text) {
        sql->txtQuery()->setPlainText(text);
        sql->txtQuery()->selectAll();
    }
    // Has no null checks: the outcome window and the item must exist, so callers first assert the
    // window or wait on allEnded(). As the tests read them, column 0 holds the caption, 1 the
    // state, 2 the record count and 4 the error text.
    QString cell(int row, int column) const {
        return frame->outcomeWindow()->lsvOutcome->item(row, column)->text();
    }
    // Made to be polled by waitUntil. Without an outcome window it returns false, so a run that
    // never opened one ends in a timeout instead of a null dereference.
    bool allEnded() const {
        frmFanOut* w = frame->outcomeWindow();
        if (!w)
            return false;
        for (int r = 0; r < w->lsvOutcome->rowCount(); ++r)
            if (w->lsvOutcome->item(r, 1)->text() == QStringLiteral("running"))
                return false;
        // Rows that have left "running" are not enough: the Cancel button must be disabled too.
        // With no rows at all, this button alone decides.
        return !w->cmdCancel->isEnabled();
    }
};

}  // namespace

TEST_F(FanOutCommandTest, MenuItemsAndKeys) {
    EXPECT_EQ(frame->mnuDatabaseExecuteAll->text(), QStringLiteral("Execute on &All at Once"));
    EXPECT_EQ(frame->mnuDatabaseExecuteAll->shortcut(), QKeySequence(Qt::Key_F9));
    EXPECT_EQ(frame->mnuDatabasePreviewAll->shortcut(), QKeySequence(Qt::SHIFT | Qt::Key_F9));
    // No Database window has been added here, yet the execute item is enabled, while Cancel All is
    // disabled because nothing is running.
    EXPECT_TRUE(frame->mnuDatabaseExecuteAll->isEnabled());
    EXPECT_FALSE(frame->mnuDatabaseCancelAll->isEnabled());
    // F5 and Shift+F5 keep their items.
    EXPECT_EQ(frame->mnuDatabaseExecute->shortcut(), QKeySequence(Qt::Key_F5));
    EXPECT_EQ(frame->mnuDatabasePreview->shortcut(), QKeySequence(Qt::SHIFT | Qt::Key_F5));
}

TEST_F(FanOutCommandTest, BlankSelectionWarnsAndRunsNothing) {
    addSqlite(QStringLiteral("A"), true);
    // Not empty but only blanks, a tab and a line break, so a plain test for an empty selection
    // would let it through. Window A is open, so a missing connection cannot be the reason that
    // nothing runs.
    select(QStringLiteral(" \r\n\t "));
    frame->mnuDatabaseExecuteAll->trigger();
    ASSERT_EQ(scripted().prompts().size(), 1u);
    EXPECT_EQ(scripted().last().text, QStringLiteral("Please select the SQL to be executed."));
    EXPECT_EQ(frame->outcomeWindow(), nullptr);
}

// Ten connections, SQLite files and PostgreSQL databases mixed, one failing.
TEST_F(FanOutCommandTest, TenConnectionsRunAtOnceAndFillTheOutcomeWindow) {
    QString error;
    // May yield null, and then all ten windows use SQLite. The row count, the states and the
    // totals expected below are the same either way.
    PgServer* pg = PgServer::shared(&error);
    QList<frmRecords*> windows;
    for (int i = 0; i < 10; ++i) {
        const QString caption = QStringLiteral("C%1").arg(i);
        // With a server this picks windows 1, 4 and 7. Window 5 leaves remainder 2, so the failing
        // one is on SQLite in both cases, and the expected "no such table" is SQLite's wording.
        if (pg && i % 3 == 1) {
            windows << connect(pg->connectionString(), caption);
        } else {
            windows << addSqlite(caption, i != 5);  // the sixth has no table t
        }
    }
    if (pg) {
        // The server is shared, so a t from earlier use is dropped first. Recreating the table
        // also restarts the serial, giving ids 1 and 2; C1 can only compare identical to the
        // SQLite reference C0 if ids and values both match.
        ASSERT_TRUE(pg->runSql(
            QStringLiteral("DROP TABLE IF EXISTS t; CREATE TABLE t(id serial PRIMARY KEY, v text); "
                           "INSERT INTO t(v) VALUES ('one'), ('two');")));
    }
    select(QStringLiteral("SELECT * FROM t"));
    // F9 in the SQL window: the frame's menu bar is shown there.
    frame->activateWindow();
    // Activation and focus arrive through the event loop, so each is waited for before the next
    // step relies on it. The order is frame, then SQL subwindow, then editor; the key is sent only
    // once the editor has the focus.
    ASSERT_TRUE(waitUntil([this] { return frame->isActiveWindow(); }));
    frame->mdiArea()->setActiveSubWindow(qobject_cast<QMdiSubWindow*>(sql->parentWidget()));
    sql->txtQuery()->setFocus();
    ASSERT_TRUE(waitUntil([this] { return sql->txtQuery()->hasFocus(); }));
    // Returns true only if a shortcut took the key, so this also proves that F9 reaches the menu
    // item while the text editor has the focus. Triggering the action directly would not show
    // that.
    EXPECT_TRUE(qt_sendShortcutOverrideEvent(sql->txtQuery(), 0, Qt::Key_F9, Qt::NoModifier,
                                             QString(), false, 1));
    frmFanOut* out = frame->outcomeWindow();
    ASSERT_NE(out, nullptr);
    // This and the checks down to the "running" state must stay ahead of the next waitUntil, which
    // lets events through and so lets the runs end.
    EXPECT_TRUE(frame->mnuDatabaseCancelAll->isEnabled());
    ASSERT_EQ(out->lsvOutcome->rowCount(), 10);
    for (int i = 0; i < 10; ++i)
        EXPECT_EQ(cell(i, 0), QStringLiteral("C%1").arg(i));
    // No modal dialog: the call returned with the runs still going.
    EXPECT_EQ(cell(0, 1), QStringLiteral("running"));
    ASSERT_TRUE(waitUntil([this] { return allEnded(); }, 30000));
    for (int i = 0; i < 10; ++i) {
        if (i == 5) {
            EXPECT_EQ(cell(i, 1), QStringLiteral("error"));
            EXPECT_TRUE(cell(i, 4).contains(QStringLiteral("no such table")))
                << cell(i, 4).toStdString();
            // The failure has to show in two places: the outcome row and the status of the
            // Database window that ran it.
            EXPECT_TRUE(windows[i]->status().text.contains(QStringLiteral("no such table")));
        } else {
            EXPECT_EQ(cell(i, 1), QStringLiteral("records")) << i << cell(i, 4).toStdString();
            EXPECT_EQ(cell(i, 2), QStringLiteral("2"));
            EXPECT_TRUE(windows[i]->status().text.endsWith(QStringLiteral("2 record(s).")));
            EXPECT_EQ(windows[i]->history().count(), 1);
        }
    }
    // Nine good runs and one failure account for the ten rows. Only the start of the label is
    // compared, so whatever follows the counts is left open.
    EXPECT_TRUE(out->lblTotals->text().startsWith(QStringLiteral("9 ok / 1 failed / 0 cancelled")))
        << out->lblTotals->text().toStdString();
    EXPECT_FALSE(frame->mnuDatabaseCancelAll->isEnabled());

    // Double-click brings that Database window forward.
    emit out->lsvOutcome->cellDoubleClicked(3, 0);
    // The signal was emitted for row 3 without a mouse. Row numbers can stand for indexes into
    // windows because the captions checked above are in the order the windows were added.
    ASSERT_NE(frame->mdiArea()->activeSubWindow(), nullptr);
    EXPECT_EQ(frame->mdiArea()->activeSubWindow()->widget(), windows[3]);

    // The same tables everywhere: Compare finds them identical.
    out->cmdCompare->click();
    // No reference was chosen, so the first row, C0, serves as one. The line break in each
    // expected string pins the end of the line, so "identical" with anything after it would not
    // match.
    const QString text = out->txtCompare->toPlainText();
    EXPECT_TRUE(text.startsWith(QStringLiteral("C0: the reference\n"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("C2: identical\n")));
    EXPECT_TRUE(text.contains(QStringLiteral("C5: no records\n")));
    if (pg) {
        EXPECT_TRUE(text.contains(QStringLiteral("C1: identical\n"))) << text.toStdString();
    }
}

// Compare while a window fetches its records again (F5 after F9) names that
// window instead of comparing the rows it has so far; once they are all in,
// it compares them.
TEST_F(FanOutCommandTest, CompareNamesAWindowStillFetchingItsRecords) {
    frmRecords* a = addSqlite(QStringLiteral("A"), false);
    frmRecords* b = addSqlite(QStringLiteral("B"), false);
    // The tables are added after both windows have connected, through the files' own paths, so the
    // names must match the captions given to addSqlite. The 300000 rows make the fetch long enough
    // for rows to be shown before it is complete.
    for (const char* caption : {"A", "B"})
        createNumberedTable(
            sqliteString(testFolder() + QStringLiteral("/%1.db").arg(QLatin1String(caption))),
            300000);
    const QString all = QStringLiteral("SELECT * FROM big");
    select(all);
    frame->DoSQLAtOnce(false);
    frmFanOut* out = frame->outcomeWindow();
    ASSERT_NE(out, nullptr);
    // Both windows must hold their full records before the hook is set, so that it sees only the
    // second fetch of B.
    ASSERT_TRUE(waitUntil([this] { return allEnded(); }, 30000));

    QString duringFetch;
    // Runs inside B's own fetch, each time its model gains rows, which is how a comparison can be
    // made at a moment when only part of the records are in.
    const QMetaObject::Connection hook =
        QObject::connect(b->model(), &QAbstractItemModel::rowsInserted, testScope(), [&] {
            // An empty duringFetch means no comparison has been made yet. The first insertion seen
            // while the session is fetching fills it, and later ones return here, so the
            // comparison runs once and not for every batch.
            if (!duringFetch.isEmpty() || !b->session()->fetching())
                return;
            out->cmdCompare->click();
            duringFetch = out->txtCompare->toPlainText();
        });
    // The hook fires during this call. All records are in when it returns, which is why the
    // comparison further down can follow without a wait.
    EXPECT_TRUE(b->DoQueryTags(all, false, -1));
    // The lambda holds references to locals of this test and would click Compare again on later
    // insertions, so it is removed as soon as the fetch is over.
    QObject::disconnect(hook);
    // Without this check, a fetch that showed its rows only at the end would leave the text empty
    // and the reason for the failure unclear.
    ASSERT_FALSE(duringFetch.isEmpty()) << "no rows were shown while the records arrived";
    EXPECT_TRUE(duringFetch.contains(QStringLiteral("B: still fetching its records\n")))
        << duringFetch.toStdString();

    out->cmdCompare->click();
    EXPECT_TRUE(out->txtCompare->toPlainText().contains(QStringLiteral("B: identical\n")))
        << out->txtCompare->toPlainText().toStdString();
    EXPECT_EQ(a->model()->rowCount(), 300000);
}

TEST_F(FanOutCommandTest, EscInTheOutcomeWindowCancelsEveryRun) {
    frmRecords* a = addSqlite(QStringLiteral("A"), false);
    frmRecords* b = addSqlite(QStringLiteral("B"), false);
    select(QString::fromLatin1(kSlow));
    frame->DoSQLAtOnce(false);
    frmFanOut* out = frame->outcomeWindow();
    ASSERT_NE(out, nullptr);
    // Each window shows its own progress while it runs.
    EXPECT_TRUE(waitUntil([a] {
        return a->status().text.endsWith(QStringLiteral("Executing..."));
    })) << a->status().text.toStdString();
    // Esc once the other run is under way too.
    waitUntil([b] { return b->status().text.endsWith(QStringLiteral("Executing...")); });
    // The key goes to the outcome window and not to a Database window, so a single Esc has to
    // reach both runs.
    QTest::keyClick(out, Qt::Key_Escape);
    ASSERT_TRUE(waitUntil([this] { return allEnded(); }, 20000));
    EXPECT_EQ(cell(0, 1), QStringLiteral("cancelled"));
    EXPECT_EQ(cell(1, 1), QStringLiteral("cancelled"));
    // Cancelled runs have their own count and do not add to the failed ones.
    EXPECT_TRUE(out->lblTotals->text().startsWith(QStringLiteral("0 ok / 0 failed / 2 cancelled")));
    EXPECT_TRUE(a->status().text.endsWith(QStringLiteral("Execution cancelled.")));
}

TEST_F(FanOutCommandTest, PreviewListsEveryWindowByCaption) {
    addSqlite(QStringLiteral("A"), true);
    frmRecords* b = addSqlite(QStringLiteral("B"), true);
    select(QStringLiteral("SELECT v FROM t"));
    // The answer is queued before the action is triggered, because the prompt is answered while
    // trigger() is still running.
    scripted().answerShowText(false);
    frame->mnuDatabasePreviewAll->trigger();
    const auto previews = scripted().prompts(ScriptedPrompter::Kind::ShowText);
    // One prompt covers both windows. Each block is a caption comment, the SQL and an empty line,
    // with CR LF line ends, in the order the windows were added.
    ASSERT_EQ(previews.size(), 1u);
    EXPECT_EQ(previews[0].text, QStringLiteral("-- A\r\nSELECT v FROM t\r\n\r\n-- B\r\nSELECT v "
                                               "FROM t\r\n\r\n"));
    // Declined: nothing runs.
    EXPECT_EQ(frame->outcomeWindow(), nullptr);
    EXPECT_EQ(b->history().count(), 0);

    scripted().answerShowText(true);
    frame->mnuDatabasePreviewAll->trigger();
    ASSERT_NE(frame->outcomeWindow(), nullptr);
    ASSERT_TRUE(waitUntil([this] { return allEnded(); }));
    EXPECT_EQ(b->history().count(), 1);
}

// After F5: copies of Chinook compare identical, then a changed record, a
// deleted one and an added column show as such.
TEST_F(FanOutCommandTest, CompareResultsAfterExecute) {
    const QString original = copyTestData(QStringLiteral("chinook/Chinook_Sqlite.sqlite"));
    const QString copy = testFolder() + QStringLiteral("/copy.sqlite");
    const QString changed = testFolder() + QStringLiteral("/changed.sqlite");
    ASSERT_TRUE(QFile::copy(original, copy));
    ASSERT_TRUE(QFile::copy(original, changed));
    {
        // The inner scope ends this connection before a Database window opens the same file.
        db::Connection cn;
        cn.setConnectionString(sqliteString(changed, SqliteOpen::Existing));
        cn.open();
        // Each statement causes one expected difference: genre 2 changes from Jazz, removing genre
        // 25 leaves 24 of 25 records, and Extra exists on one side only.
        cn.execute(QStringLiteral("UPDATE Genre SET Name = 'Changed' WHERE GenreId = 2"));
        cn.execute(QStringLiteral("DELETE FROM Genre WHERE GenreId = 25"));
        cn.execute(QStringLiteral("ALTER TABLE Genre ADD COLUMN Extra TEXT"));
    }
    connect(sqliteString(original, SqliteOpen::Existing), QStringLiteral("Original"));
    connect(sqliteString(copy, SqliteOpen::Existing), QStringLiteral("Copy"));
    connect(sqliteString(changed, SqliteOpen::Existing), QStringLiteral("Changed"));
    select(QStringLiteral("SELECT * FROM Genre"));
    // F5 returns with the records in place, so Compare Results can follow at once. No F9 run came
    // before, so it is the compare command that brings up the outcome window here.
    frame->DoSQL(false);
    frame->mnuDatabaseCompare->trigger();
    frmFanOut* out = frame->outcomeWindow();
    ASSERT_NE(out, nullptr);
    const QString text = out->txtCompare->toPlainText();
    EXPECT_TRUE(text.contains(QStringLiteral("Copy: identical\n"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("Changed: 24 record(s), the reference has 25\n")))
        << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("columns extra: Extra\n")));
    // The records are paired by GenreId. Only genre 2 counts as changed, although all 24 remaining
    // records have the added column: extra columns are reported once and do not mark records as
    // changed.
    EXPECT_TRUE(text.contains(QStringLiteral("1 record(s) changed (by GenreId)\n")));
    EXPECT_TRUE(text.contains(QStringLiteral("1 record(s) only in the reference\n")));
    // The reference's values stand left of the bar and the window's values right. Extra is left
    // out, since only the shared columns are shown.
    EXPECT_TRUE(text.contains(QStringLiteral("  2, Jazz | 2, Changed\n")));

    // Another reference: the changed copy against the others.
    out->cboReference->setCurrentIndex(2);
    out->cmdCompare->click();
    EXPECT_TRUE(out->txtCompare->toPlainText().contains(QStringLiteral("columns missing: Extra")));
}

TEST_F(FanOutCommandTest, EveryControlOfTheOutcomeWindowHasAnAccessibleName) {
    addSqlite(QStringLiteral("A"), true);
    select(QStringLiteral("SELECT 1"));
    frame->DoSQLAtOnce(false);
    frmFanOut* out = frame->outcomeWindow();
    ASSERT_NE(out, nullptr);
    EXPECT_FALSE(out->accessibleName().isEmpty());
    // Only direct children are checked, which leaves out the inner parts that Qt builds into its
    // own widgets, such as viewports and scroll bars.
    for (QWidget* w : out->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        EXPECT_FALSE(w->accessibleName().isEmpty()) << w->objectName().toStdString();
    ASSERT_TRUE(waitUntil([this] { return allEnded(); }));
}

// Compare Results after F9 compares the runs the outcome window shows, in
// place: their rows and totals stay as the runs ended.
TEST_F(FanOutCommandTest, CompareResultsAfterExecuteOnAllKeepsTheOutcome) {
    const QString chinook = copyTestData(QStringLiteral("chinook/Chinook_Sqlite.sqlite"));
    const QString cn = QStringLiteral("Provider=SQLite;Data Source=") + chinook;
    connect(cn, QStringLiteral("First"));
    connect(cn, QStringLiteral("Second"));
    select(QStringLiteral("SELECT Name FROM Genre ORDER BY Name"));
    frame->mnuDatabaseExecuteAll->trigger();
    ASSERT_TRUE(waitUntil([this] { return allEnded(); }));
    // A QPointer turns null when its window is destroyed, so the later comparison with the frame's
    // window fails if Compare Results replaces the window instead of reusing it.
    QPointer<frmFanOut> out = frame->outcomeWindow();
    // Called before and after the comparison, so the same states, counts and totals are required
    // both times. The 25 is the number of genres in the untouched database.
    const auto showsBothRuns = [this] {
        for (int row = 0; row < 2; ++row) {
            EXPECT_EQ(cell(row, 1), QStringLiteral("records")) << row;
            EXPECT_EQ(cell(row, 2), QStringLiteral("25")) << row;
        }
        EXPECT_TRUE(frame->outcomeWindow()->lblTotals->text().startsWith(
            QStringLiteral("2 ok / 0 failed / 0 cancelled")))
            << frame->outcomeWindow()->lblTotals->text().toStdString();
    };
    showsBothRuns();
    const QString totals = out->lblTotals->text();

    frame->mnuDatabaseCompare->trigger();
    ASSERT_NE(frame->outcomeWindow(), nullptr);
    EXPECT_EQ(frame->outcomeWindow(), out.data());
    showsBothRuns();
    // Compares the complete label, not only its counts, so anything else the totals show must be
    // unchanged as well.
    EXPECT_EQ(frame->outcomeWindow()->lblTotals->text(), totals);
    EXPECT_TRUE(frame->outcomeWindow()->txtCompare->toPlainText().contains(
        QStringLiteral("Second: identical\n")))
        << frame->outcomeWindow()->txtCompare->toPlainText().toStdString();
}

// A second run replaces the outcome window of the first.
TEST_F(FanOutCommandTest, ANewRunReplacesTheOutcomeWindow) {
    addSqlite(QStringLiteral("A"), true);
    select(QStringLiteral("SELECT 1"));
    frame->DoSQLAtOnce(false);
    QPointer<frmFanOut> first = frame->outcomeWindow();
    ASSERT_TRUE(waitUntil([this] { return allEnded(); }));
    frame->DoSQLAtOnce(false);
    EXPECT_NE(frame->outcomeWindow(), first.data());
    // The old window may outlive the call that replaced it, so its destruction is awaited. The
    // inequality above holds in either case: first is then still the old window or already null.
    EXPECT_TRUE(waitUntil([&first] { return first.isNull(); }));
    ASSERT_TRUE(waitUntil([this] { return allEnded(); }));
    EXPECT_EQ(frame->outcomeWindow()->lsvOutcome->item(0, 1)->text(), QStringLiteral("records"));
}

// Closing the outcome window while runs go on: each window still ends its
// run, and Cancel All is no longer offered.
TEST_F(FanOutCommandTest, ClosingTheOutcomeWindowLeavesTheRunsToTheirWindows) {
    frmRecords* a = addSqlite(QStringLiteral("A"), false);
    select(QString::fromLatin1(kSlow));
    frame->DoSQLAtOnce(false);
    QPointer<frmFanOut> out = frame->outcomeWindow();
    ASSERT_FALSE(out.isNull());
    EXPECT_TRUE(frame->mnuDatabaseCancelAll->isEnabled());
    // The outcome window sits inside an MDI subwindow, and it is that frame which is closed, as a
    // user would do it.
    qobject_cast<QMdiSubWindow*>(out->parentWidget())->close();
    ASSERT_TRUE(waitUntil([&out] { return out.isNull(); }));
    EXPECT_TRUE(waitUntil([this] { return !frame->mnuDatabaseCancelAll->isEnabled(); }));
    EXPECT_TRUE(a->session()->running());
    // With the outcome window gone, the run has to be cancelled through its own session, or it
    // would go on counting. allEnded() cannot serve for the wait, as it returns false without a
    // window.
    a->session()->cancelRun();
    EXPECT_TRUE(waitUntil([a] { return !a->session()->running(); }, 20000));
    EXPECT_TRUE(a->status().text.endsWith(QStringLiteral("Execution cancelled.")));
}

// A script runs its statements in turn on each connection at once; the
// outcome row reports its last statement, and a failing statement stops that
// connection's script alone.
TEST_F(FanOutCommandTest, AScriptRunsInTurnOnEachConnection) {
    frmRecords* a = addSqlite(QStringLiteral("A"), true);
    frmRecords* b = addSqlite(QStringLiteral("B"), false);
    // Each statement stands on its own line, so statement and line numbers agree in the expected
    // status. The last SELECT matches one record where the first returns two, so a count of 1 in
    // the outcome row can only come from the last statement.
    select(QStringLiteral("SELECT * FROM t;\nUPDATE t SET v = 'x';\nSELECT v FROM t WHERE id = 1"));
    frame->DoSQLAtOnce(false);
    ASSERT_TRUE(waitUntil([this] { return allEnded(); }, 30000));
    EXPECT_EQ(cell(0, 1), QStringLiteral("records"));
    EXPECT_EQ(cell(0, 2), QStringLiteral("1"));
    EXPECT_TRUE(
        a->status().text.endsWith(QStringLiteral("]  Statement 1 (line 1): 2 record(s).\r\n"
                                                 "Statement 2 (line 2): 2 record(s) "
                                                 "affected.\r\n"
                                                 "Statement 3 (line 3): 1 record(s).")))
        << a->status().text.toStdString();
    // Three statements ran but the history holds 2, the same as the number of SELECTs; the UPDATE
    // returns no records.
    EXPECT_EQ(a->history().count(), 2);
    EXPECT_EQ(cell(1, 1), QStringLiteral("error"));
    EXPECT_TRUE(b->status().text.contains(QStringLiteral("Statement 1 (line 1): no such table")))
        << b->status().text.toStdString();
    // B has no table t and fails at its first statement, so a mention of the second would mean
    // that the script had gone on. A's three results above show that this failure did not stop the
    // other connection.
    EXPECT_FALSE(b->status().text.contains(QStringLiteral("Statement 2")));
}
