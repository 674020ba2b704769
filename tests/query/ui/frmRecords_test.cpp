/*
 * Drives the Database window over a small SQLite file, from connecting through queries, tag
 * substitution, previews, history, cancelling and editing, and reads the outcome back from the
 * status text and colour, the controls, the model and the history. The fixture connects a window
 * before each test, and most statements reach it through run(). Prompts are scripted: an answer is
 * queued before the action that raises the prompt, and the recorded prompt is checked afterwards.
 * The progress dialog and the keyboard override live outside the window, so teardown resets them
 * before the window is deleted.
 */
#include "query/ui/frmRecords.h"

#include "FetchStrip.h"
#include "ItemsTable.h"
#include "ScriptedPrompter.h"
#include "SqliteFiles.h"
#include "TestProgress.h"
#include "TestSupport.h"
#include "WindowControls.h"
#include "app/AppError.h"
#include "app/ui/IsKeyDown.h"
#include "db/Connection.h"
#include "db/Recordset.h"
#include "query/ui/dlgAsync.h"
#include "records/RecordsetModel.h"

#include <gtest/gtest.h>
#include <QComboBox>
#include <QItemSelectionModel>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <QToolButton>

namespace {

class FrmRecordsTest : public ::testing::Test {
protected:
    void SetUp() override {
        cnStr = itemsDatabase(testFolder() + QStringLiteral("/records.db"));
        w = new frmRecords(TestProgress);
        // Connected before Connect is called, so an unload during connecting would be counted as
        // well.
        QObject::connect(w.data(), &frmRecords::unloaded, [this] { ++unloads; });
        ASSERT_TRUE(w->Connect(cnStr, QString(), QString(), QStringLiteral("Sales"), false));
    }
    void TearDown() override {
        // A test that stops at a fatal assertion skips its own clean-up, so the override and the
        // hook are cleared here. Some hooks capture locals of the test body by reference and must
        // not run once that body has returned.
        OverrideKeyboardModifiers(std::nullopt);
        TestProgress().setShownHook(nullptr);
        delete w.data();
        UnloadTestProgress();
    }

    // With preview set, the substituted SQL is shown before it runs. False comes back for a failed
    // statement, an undefined tag, a declined preview and a cancelled run, so tests tell these
    // apart by the status, the prompts and the history.
    bool run(const QString& sql, bool preview = false) { return w->DoQueryTags(sql, preview, -1); }
    QString status() const { return w->status().text; }

    QString cnStr;
    QPointer<frmRecords> w;
    int unloads = 0;  // of w
};

}  // namespace

TEST_F(FrmRecordsTest, ConnectShowsConnectedWithTheCaption) {
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Sales"));
    // The status text opens with a part that closes in "]", so the tests compare only what follows
    // it.
    EXPECT_TRUE(status().endsWith(QStringLiteral("]  Connected."))) << status().toStdString();
    EXPECT_EQ(w->status().background, StatusColour::Black);
    EXPECT_GT(w->ID, 0);
    EXPECT_TRUE(w->asyncCapable());
    EXPECT_EQ(unloads, 0);
    // SQLite's default database is main.
    EXPECT_FALSE(Control<QComboBox>(w, "cboCatalog")->isHidden());
    EXPECT_EQ(Control<QComboBox>(w, "cboCatalog")->itemText(0), QStringLiteral("main"));
}

TEST_F(FrmRecordsTest, EmptyCaptionShowsTheStringWithItsPasswordMasked) {
    auto* other = new frmRecords(TestProgress);
    // With an empty caption the title falls back to the connection string, which is why it has to
    // begin with the provider and must not contain the password added here.
    const QString withPassword = cnStr + QStringLiteral(";Pwd=secret");
    ASSERT_TRUE(other->Connect(withPassword, QString(), QString(), QString(), false));
    EXPECT_FALSE(other->windowTitle().contains(QStringLiteral("secret")));
    EXPECT_TRUE(other->windowTitle().startsWith(QStringLiteral("Provider=SQLite")));
    delete other;
}

TEST_F(FrmRecordsTest, FailedConnectReportsAndUnloads) {
    // The QPointer turns null when the window is destroyed, which lets the test see a deletion
    // that it does not perform itself.
    QPointer<frmRecords> other = new frmRecords(TestProgress);
    QSignalSpy unloaded(other.data(), &frmRecords::unloaded);
    EXPECT_FALSE(other->Connect(
        sqliteString(testFolder() + QStringLiteral("/missing.db"), SqliteOpen::Existing), QString(),
        QString(), QString(), false));
    ASSERT_EQ(scripted().prompts().size(), 1u);
    // The mask keeps the low byte of the style, so flags in higher bits do not affect the check.
    EXPECT_EQ(scripted().last().style & 0xFF, 16);
    EXPECT_EQ(unloaded.count(), 1);
    // The deletion need not be finished when Connect returns, so the test waits for it, up to two
    // seconds.
    waitUntil([&] { return other.isNull(); }, 2000);
    EXPECT_TRUE(other.isNull());
}

TEST_F(FrmRecordsTest, SelectShowsRecordsOnBlue) {
    ASSERT_TRUE(run(QStringLiteral("SELECT * FROM items ORDER BY id")));
    EXPECT_TRUE(status().endsWith(QStringLiteral("]  3 record(s)."))) << status().toStdString();
    // Colour values keep red in the low byte and blue in the high one, so 0xBF0000 is 191 * 65536,
    // a blue and not a red.
    EXPECT_EQ(w->status().background, 0xBF0000u);  // RGB(0, 0, 191)
    EXPECT_FALSE(Control<QTableView>(w, "DataGrid")->isHidden());
    EXPECT_TRUE(Control<QPushButton>(w, "chkRecords")->isEnabled());
    EXPECT_EQ(w->model()->rowCount(), 3);
    // Indexes count from 0, so this is the name in the second record. Its apostrophe shows that
    // the text arrives unescaped.
    EXPECT_EQ(w->model()->data(w->model()->index(1, 1)).toString(), QStringLiteral("O'Brien"));
    EXPECT_EQ(w->history().count(), 1);
    EXPECT_TRUE(Control<QToolButton>(w, "cmdRequery")->isEnabled());
    EXPECT_TRUE(Control<QToolButton>(w, "cmdProperties")->isEnabled());
    EXPECT_FALSE(Control<QLabel>(w, "lblTimer")->isHidden());
    EXPECT_TRUE(Control<QLabel>(w, "lblWarning")->isHidden());  // read-only: no uniqueness warning
}

TEST_F(FrmRecordsTest, QuickStatementsWithoutTagsNeverShowTheProgressDialog) {
    int shown = 0;
    TestProgress().setShownHook([&shown] { ++shown; });
    // Long enough that no busy machine makes these statements outlast it.
    TestProgress().setShowDelay(60'000);
    // Setting price to itself makes the statement a real write that leaves the values as they were
    // for the queries below.
    ASSERT_TRUE(run(QStringLiteral("UPDATE items SET price = price")));
    ASSERT_TRUE(run(QStringLiteral("SELECT * FROM items ORDER BY id")));
    EXPECT_EQ(shown, 0);
    // With tags the substitution runs behind the dialog, shown at once.
    ASSERT_TRUE(run(QStringLiteral("SELECT * FROM items WHERE id = <%=id%>")));
    // The count was still 0 after the two untagged statements, so this one showing belongs to the
    // tagged query. The tag gave a single id, hence one record in the status.
    EXPECT_EQ(shown, 1);
    EXPECT_FALSE(TestProgress().isVisible());
    EXPECT_TRUE(status().endsWith(QStringLiteral("]  1 record(s)."))) << status().toStdString();
}

TEST_F(FrmRecordsTest, UpdateShowsAffectedOnGreenAndHidesTheGrid) {
    // The SELECT comes first so that there is a grid to hide and one history entry. The count is
    // still 1 at the end because the UPDATE, which returns no records, adds none.
    ASSERT_TRUE(run(QStringLiteral("SELECT * FROM items")));
    ASSERT_TRUE(run(QStringLiteral("UPDATE items SET price = 3")));
    EXPECT_TRUE(status().endsWith(QStringLiteral("]  3 record(s) affected.")))
        << status().toStdString();
    EXPECT_EQ(w->status().background, 0x00BF00u);  // RGB(0, 191, 0)
    EXPECT_TRUE(Control<QTableView>(w, "DataGrid")->isHidden());
    EXPECT_FALSE(Control<QPushButton>(w, "chkRecords")->isEnabled());
    EXPECT_EQ(w->history().count(), 1);
}

TEST_F(FrmRecordsTest, FailingStatementShowsTheErrorExpanded) {
    // The failure is reported in the status box and not in the history, which stays empty because
    // nothing was executed successfully.
    EXPECT_FALSE(run(QStringLiteral("SELECT * FROM no_such_table")));
    EXPECT_TRUE(status().contains(QStringLiteral("no such table"))) << status().toStdString();
    EXPECT_EQ(w->status().background, 0x0000BFu);  // RGB(191, 0, 0)
    EXPECT_TRUE(Control<QTableView>(w, "DataGrid")->isHidden());
    EXPECT_EQ(w->history().count(), 0);
    // The button is compared with the connection's own error list, so the test holds whether or
    // not the provider fills that list for this failure.
    EXPECT_EQ(Control<QToolButton>(w, "cmdCnErrors")->isHidden(),
              w->session()->connection()->errors().isEmpty());
    // The next message that does not expand shrinks the box back.
    const int expanded = Control<QPlainTextEdit>(w, "txtStatus")->height();
    ASSERT_TRUE(run(QStringLiteral("SELECT 1")));
    EXPECT_LE(Control<QPlainTextEdit>(w, "txtStatus")->height(), expanded);
    // At 15 twips to the pixel, 330 / 15 = 22.
    EXPECT_EQ(Control<QPlainTextEdit>(w, "txtStatus")->height(), 22);  // 330 twips
}

TEST_F(FrmRecordsTest, TagErrorsWarnAndChangeNothing) {
    ASSERT_TRUE(run(QStringLiteral("SELECT * FROM items")));
    const QString before = status();
    // Substitution fails before any SQL runs, so the earlier result, its status and its single
    // history entry all have to survive.
    EXPECT_FALSE(run(QStringLiteral("SELECT * FROM items WHERE id = <%?nothing%>")));
    ASSERT_FALSE(scripted().prompts().empty());
    EXPECT_EQ(scripted().last().text, QStringLiteral("Undefined tag: 'nothing'"));
    EXPECT_EQ(scripted().last().helpContext, 9200);
    EXPECT_EQ(status(), before);
    EXPECT_EQ(w->history().count(), 1);
}

TEST_F(FrmRecordsTest, RecordTagsTakeTheSelectionInItsOrder) {
    ASSERT_TRUE(run(QStringLiteral("SELECT id, name FROM items ORDER BY id")));
    QItemSelectionModel* sm = Control<QTableView>(w, "DataGrid")->selectionModel();
    // Row 2 (id 3) is selected before row 0 (id 1). The expected list (3, 1) therefore proves that
    // the order of selecting counts, not the order in the grid.
    sm->select(w->model()->index(2, 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);
    sm->select(w->model()->index(0, 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);
    scripted().answerShowText(false);
    // The {%=id%} tag becomes a bracketed list of values, and <*=name*> becomes one quoted
    // literal. The result is false because the preview is declined.
    EXPECT_FALSE(
        run(QStringLiteral("SELECT * FROM items WHERE id IN {%=id%} AND name <> <*=name*>"), true));
    ASSERT_EQ(scripted().prompts(ScriptedPrompter::Kind::ShowText).size(), 1u);
    const auto preview = scripted().prompts(ScriptedPrompter::Kind::ShowText)[0];
    EXPECT_EQ(preview.text,
              QStringLiteral("SELECT * FROM items WHERE id IN (3, 1) AND name <> 'apple'"));
    EXPECT_EQ(preview.helpContext, 8405);
    EXPECT_TRUE(preview.editable);
    // Declining the preview changes nothing.
    EXPECT_EQ(w->history().count(), 1);
    EXPECT_FALSE(Control<QTableView>(w, "DataGrid")->isHidden());
}

TEST_F(FrmRecordsTest, ThePreviewsCaptionSaysHowManyRecordsTheValueSetTook) {
    // Two more records make five, with ids 1 to 5 in grid order, so a row index is always one less
    // than its id here.
    ASSERT_TRUE(run(QStringLiteral("INSERT INTO items (id, name) VALUES (4, 'plum'), (5, 'fig')")));
    ASSERT_TRUE(run(QStringLiteral("SELECT id, name FROM items ORDER BY id")));
    // The window is shown so that the grid is laid out and visualRect gives real cell positions
    // for the mouse clicks.
    w->show();
    auto* grid = Control<QTableView>(w, "DataGrid");
    // A cell of each of three rows, picked as a user picks them.
    const auto click = [&](int row, Qt::KeyboardModifiers mods) {
        const QRect cell = grid->visualRect(w->model()->index(row, 1));
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, mods, cell.center());
    };
    // Rows 3, 0 and 4 hold ids 4, 1 and 5. The first click starts a new selection, and Ctrl adds
    // to it where a plain click would replace it.
    click(3, Qt::NoModifier);
    click(0, Qt::ControlModifier);
    click(4, Qt::ControlModifier);
    const QString sql = QStringLiteral("DELETE FROM items WHERE id IN {%=id%}");
    scripted().answerShowText(false);
    EXPECT_FALSE(run(sql, true));
    ASSERT_EQ(scripted().prompts(ScriptedPrompter::Kind::ShowText).size(), 1u);
    EXPECT_EQ(scripted().last().captionNote, QStringLiteral("Value set of 3 selected record(s)"));
    // The note is no part of the SQL that runs.
    EXPECT_EQ(scripted().last().text, QStringLiteral("DELETE FROM items WHERE id IN (4, 1, 5)"));

    // Nothing selected: the set takes every record, and the caption says so.
    grid->clearSelection();
    // One answer is queued again for each preview. With no selection the set falls back to the
    // whole result in its own order, which for a DELETE means every record shown.
    scripted().answerShowText(false);
    EXPECT_FALSE(run(sql, true));
    EXPECT_EQ(scripted().last().captionNote, QStringLiteral("Value set of all 5 record(s)"));
    EXPECT_EQ(scripted().last().text,
              QStringLiteral("DELETE FROM items WHERE id IN (1, 2, 3, 4, 5)"));
    // Without a value set the caption adds nothing.
    scripted().answerShowText(false);
    EXPECT_FALSE(run(QStringLiteral("DELETE FROM items WHERE id = <%=id%>"), true));
    EXPECT_TRUE(scripted().last().captionNote.isEmpty());
    EXPECT_EQ(w->model()->rowCount(), 5) << "a declined preview runs nothing";
}

TEST_F(FrmRecordsTest, HistoryThroughTheWindow) {
    // 33 statements keep the newest 32.
    for (int n = 1; n <= 33; ++n)
        ASSERT_TRUE(run(QStringLiteral("SELECT %1 AS n").arg(n)));
    // The limit drops the oldest entry: after 33 statements "SELECT 1" is gone and index 0 holds
    // "SELECT 2".
    EXPECT_EQ(w->history().count(), 32);
    EXPECT_EQ(w->history().at(0).executedSql, QStringLiteral("SELECT 2 AS n"));
    int backs = 0;
    // The bound of 40 only stops a button that never disables from looping forever. From position
    // 31 down to 0 takes 31 clicks.
    while (Control<QToolButton>(w, "cmdHistoryBack")->isEnabled() && backs < 40) {
        Control<QToolButton>(w, "cmdHistoryBack")->click();
        ++backs;
    }
    EXPECT_EQ(backs, 31);
    EXPECT_EQ(w->history().position(), 0);
    // At position 0 the next entry is index 1, which holds "SELECT 3" because the first statement
    // was dropped.
    EXPECT_TRUE(Control<QToolButton>(w, "cmdHistoryForward")
                    ->toolTip()
                    .startsWith(QStringLiteral("Forward to 1 record(s) of: SELECT 3 AS n")));

    // A new statement after Back drops the later entries.
    ASSERT_TRUE(run(QStringLiteral("SELECT 'new'")));
    // The window stood at position 0, so the 31 later entries go and one remains. With the new
    // statement that makes 2, at position 1.
    EXPECT_EQ(w->history().count(), 2);
    EXPECT_EQ(w->history().position(), 1);

    // The same statement twice is one entry.
    ASSERT_TRUE(run(QStringLiteral("SELECT 'new'")));
    EXPECT_EQ(w->history().count(), 2);

    // Re-query holding Shift previews the executed SQL; declining changes nothing.
    OverrideKeyboardModifiers(Qt::ShiftModifier);
    // A click() from code carries no modifier keys, so Shift comes from the override. It is lifted
    // right after the click and before the assertions, so that a failing one cannot leave Shift
    // held.
    scripted().answerShowText(false);
    const QString before = status();
    Control<QToolButton>(w, "cmdRequery")->click();
    OverrideKeyboardModifiers(std::nullopt);
    ASSERT_EQ(scripted().prompts(ScriptedPrompter::Kind::ShowText).size(), 1u);
    EXPECT_EQ(scripted().last().text, QStringLiteral("SELECT 'new'"));
    EXPECT_EQ(status(), before);
}

TEST_F(FrmRecordsTest, ResubstitutionTakesTheNewSelection) {
    ASSERT_TRUE(run(QStringLiteral("SELECT id, name FROM items ORDER BY id")));
    QItemSelectionModel* sm = Control<QTableView>(w, "DataGrid")->selectionModel();
    sm->select(w->model()->index(0, 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);
    ASSERT_TRUE(run(QStringLiteral("SELECT id, name FROM items WHERE id IN {%=id%}")));
    EXPECT_EQ(w->history().current().executedSql,
              QStringLiteral("SELECT id, name FROM items WHERE id IN (1)"));
    // The tagged re-query button is visible because the current entry came from SQL with tags. The
    // entry keeps both texts, the tagged one and the one that ran.
    EXPECT_FALSE(Control<QToolButton>(w, "cmdRequeryTags")->isHidden());
    // Back to the full list, select two rows, go forward resubstituting.
    Control<QToolButton>(w, "cmdHistoryBack")->click();
    ASSERT_EQ(w->model()->rowCount(), 3);
    // Fetched again after Back, since a view gets a new selection model whenever a model is set on
    // it and the old pointer might be stale.
    sm = Control<QTableView>(w, "DataGrid")->selectionModel();
    sm->select(w->model()->index(1, 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);
    sm->select(w->model()->index(2, 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);
    ASSERT_FALSE(Control<QToolButton>(w, "cmdHistoryForwardTags")->isHidden());
    Control<QToolButton>(w, "cmdHistoryForwardTags")->click();
    // Going forward with tags reruns the existing entry in place. Its executed SQL changes from
    // (1) to (2, 3), while the tagged text stays as it was, so it can be substituted again.
    EXPECT_EQ(w->history().position(), 1);
    EXPECT_EQ(w->history().current().executedSql,
              QStringLiteral("SELECT id, name FROM items WHERE id IN (2, 3)"));
    EXPECT_EQ(w->history().current().taggedSql,
              QStringLiteral("SELECT id, name FROM items WHERE id IN {%=id%}"));
    EXPECT_EQ(w->history().current().recordCount, 2);
}

TEST_F(FrmRecordsTest, CancelBeforeRecordsArriveShowsExecutionCancelled) {
    // One cancel, 100 ms after the dialog first shows; the timer belongs to
    // this test, so no click is left to land in a later statement or test.
    QTimer cancel;
    cancel.setSingleShot(true);
    QObject::connect(&cancel, &QTimer::timeout, [] { TestProgress().cmdCancel->click(); });
    bool armed = false;
    // The armed flag lets the timer start once, even if the dialog shows again during the same
    // statement.
    TestProgress().setShownHook([&cancel, &armed] {
        if (!armed)
            cancel.start(100);
        armed = true;
    });
    // count(*) gives its single row only after the whole recursion has been counted, so the cancel
    // lands before any record exists. The LIMIT keeps the recursion finite should the cancel fail.
    EXPECT_FALSE(
        run(QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n) "
                           "SELECT count(*) FROM (SELECT i FROM n LIMIT 400000000)")));
    // Cleared before the later query, because the hook refers to the timer and flag of this test.
    TestProgress().setShownHook(nullptr);
    EXPECT_TRUE(status().endsWith(QStringLiteral("]  Execution cancelled.")))
        << status().toStdString();
    // RGB(127, 0, 0), with nothing ORed in since there are no records to show.
    EXPECT_EQ(w->status().background, 0x00007Fu);
    // The connection stays usable.
    EXPECT_TRUE(run(QStringLiteral("SELECT count(*) FROM items")));
}

TEST_F(FrmRecordsTest, CancelDuringFetchKeepsTheRowsSoFar) {
    // The fetch shows its progress and Cancel in the window, under the grid.
    QTimer poll;
    // The test cannot know when the fetch begins, so it tries every millisecond until stopped.
    QObject::connect(&poll, &QTimer::timeout, [this] { CancelShownFetch(w); });
    poll.start(1);
    // Unlike a count, this query delivers its rows one after another, so most of the time goes
    // into fetching and a cancel finds rows already there.
    EXPECT_FALSE(run(QStringLiteral(
        "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n LIMIT 20000000) "
        "SELECT i, 'row ' || i FROM n")));
    poll.stop();
    EXPECT_TRUE(status().endsWith(QStringLiteral(" record(s). [Interrupted]")))
        << status().toStdString();
    // 0xBF0000 for records combined with 0x00007F for a cancel gives 0xBF007F.
    EXPECT_EQ(w->status().background, 0xBF007Fu);  // blue with RGB(127, 0, 0) ORed in
    ASSERT_NE(w->model()->recordset(), nullptr);
    // More than none and fewer than the full 20000000 proves that the fetch really stopped part
    // way. The partial result still counts as a history entry, although run() returned false.
    EXPECT_GT(w->model()->recordset()->recordCount(), 0);
    EXPECT_LT(w->model()->recordset()->recordCount(), 20000000);
    EXPECT_EQ(w->history().count(), 1);
}

TEST_F(FrmRecordsTest, ShortcutsInTheirOrder) {
    struct Case {
        int key;
        Qt::KeyboardModifiers mods;
        bool handled;
    };
    // The pairs sharing a key show that modifiers must match: Ctrl+S is consumed but Ctrl+Shift+S
    // is not, and F5 is handled but Alt+F5 is left to others. All cases run on one window that has
    // not yet run a query.
    const Case cases[] = {
        {Qt::Key_S, Qt::ControlModifier, true},  // Accept hidden: consumed anyway
        {Qt::Key_R, Qt::ControlModifier, true},
        {Qt::Key_Q, Qt::ControlModifier, true},
        {Qt::Key_S, Qt::ControlModifier | Qt::ShiftModifier, false},
        {Qt::Key_Left, Qt::AltModifier | Qt::ShiftModifier, true},
        {Qt::Key_F5, Qt::NoModifier, true},
        {Qt::Key_F5, Qt::AltModifier, false},
        {Qt::Key_F6, Qt::ShiftModifier, true},
        {Qt::Key_D, Qt::ControlModifier | Qt::AltModifier, true},
        {Qt::Key_E, Qt::ControlModifier | Qt::AltModifier, true},
        {Qt::Key_X, Qt::ControlModifier, false},
        {Qt::Key_A, Qt::NoModifier, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(w->HandleShortcut(c.key, c.mods, false), c.handled) << c.key;
    EXPECT_FALSE(w->HandleShortcut(Qt::Key_L, Qt::ControlModifier, true));  // key-up never
    // With no query run, none of the handled shortcuts has anything to show, so none may open a
    // prompt.
    EXPECT_TRUE(scripted().prompts().empty());
}

TEST_F(FrmRecordsTest, CtrlLTogglesTheLockForTheNextQuery) {
    // A new window is read-only. The lock is read when a query runs, so it has to be toggled
    // before the SELECT below.
    EXPECT_TRUE(w->readOnly());
    EXPECT_TRUE(w->HandleShortcut(Qt::Key_L, Qt::ControlModifier, false));
    EXPECT_FALSE(w->readOnly());
    EXPECT_EQ(Control<QToolButton>(w, "chkLock")->toolTip(),
              QStringLiteral("Click to make records read-only on subsequent queries (Ctrl+L)"));
    // An editable result of a view, whose rows have no key: the warning shows.
    ASSERT_TRUE(run(QStringLiteral("SELECT name FROM items")));
    EXPECT_FALSE(Control<QLabel>(w, "lblWarning")->isHidden());
    // 960 / 15 = 64 pixels from the top.
    EXPECT_EQ(Control<QTableView>(w, "DataGrid")->geometry().top(), 64);  // 960 twips
    Control<QLabel>(w, "lblWarning")->setFocus();
    scripted().answerMessage(1);
    // The slot is invoked by name, which stands in for a double click without sending mouse
    // events.
    QMetaObject::invokeMethod(w, "lblWarning_DblClick");
    EXPECT_EQ(scripted().last().helpContext, 1304);
    EXPECT_TRUE(
        scripted().last().text.startsWith(QStringLiteral("The recordset properties indicate")));
    w->HandleShortcut(Qt::Key_L, Qt::ControlModifier, false);
    EXPECT_EQ(Control<QToolButton>(w, "chkLock")->toolTip(),
              QStringLiteral("Click to make records editable on subsequent queries (Ctrl+L)"));
}

TEST_F(FrmRecordsTest, ReconnectKeepsTheHistory) {
    ASSERT_TRUE(run(QStringLiteral("SELECT * FROM items")));
    // Reconnecting drops the displayed result, so the grid is hidden, yet the history survives and
    // the new session accepts queries.
    w->cmdReconnect_Click();
    EXPECT_TRUE(status().endsWith(QStringLiteral("]  Re-connected."))) << status().toStdString();
    EXPECT_EQ(w->history().count(), 1);
    EXPECT_TRUE(Control<QTableView>(w, "DataGrid")->isHidden());
    EXPECT_TRUE(run(QStringLiteral("SELECT * FROM items")));
}

TEST_F(FrmRecordsTest, ShowSqlAndPropertiesUseTheTextWindow) {
    ASSERT_TRUE(run(QStringLiteral("SELECT 42")));
    w->HandleShortcut(Qt::Key_Q, Qt::ControlModifier, false);
    ASSERT_EQ(scripted().prompts(ScriptedPrompter::Kind::ShowText).size(), 1u);
    EXPECT_EQ(scripted().last().text, QStringLiteral("SELECT 42"));
    EXPECT_EQ(scripted().last().helpContext, 8404);
    // Showing SQL that has already run is for reading, unlike the preview before a run, whose text
    // is editable.
    EXPECT_FALSE(scripted().last().editable);
    w->HandleShortcut(Qt::Key_P, Qt::ControlModifier | Qt::AltModifier, false);
    EXPECT_EQ(scripted().last().helpContext, 8203);
    EXPECT_TRUE(scripted().last().text.contains(
        QStringLiteral("Data Source Object Threading Model=1\r\n")));
}

TEST_F(FrmRecordsTest, RepeatedKeysAreNotUniqueRows) {
    w->HandleShortcut(Qt::Key_L, Qt::ControlModifier, false);  // editable
    struct Case {
        const char* sql;
        bool unique;
    };
    // The first query returns each id once. The UNION ALL returns each id twice, and the cross
    // join of three records gives nine rows with each i.id three times, so in both an id no longer
    // picks out one row.
    const Case cases[] = {
        {"SELECT id, name FROM items", true},
        {"SELECT id, name FROM items UNION ALL SELECT id, name FROM items", false},
        {"SELECT i.id, j.name FROM items i CROSS JOIN items j ORDER BY i.id, j.id", false},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(run(QString::fromLatin1(c.sql))) << c.sql;
        EXPECT_EQ(w->model()->recordset()->uniqueRows(), c.unique) << c.sql;
        // The warning is hidden exactly when the rows are unique.
        EXPECT_EQ(Control<QLabel>(w, "lblWarning")->isHidden(), c.unique) << c.sql;
    }
    // Written back by all its values, a self-join row mixing two records
    // (id 1 with the name of id 2) names no record and changes nothing.
    db::Recordset* rs = w->model()->recordset();
    // This is still the recordset of the last case. Ordered by i.id and then j.id, its second row
    // pairs id 1 with the name of id 2, so one moveNext reaches a mixed row.
    rs->moveFirst();
    rs->moveNext();
    rs->fields().item(QStringLiteral("name")).setValue(QStringLiteral("changed"));
    // No record has both that id and that name, so the update matches nothing and has to throw
    // instead of changing some other record.
    EXPECT_THROW(rs->update(), AppError);
    // A separate connection reads what is stored in the file, unaffected by the edit still held in
    // the window's recordset.
    db::Connection check;
    check.setConnectionString(cnStr);
    check.open();
    auto names = check.execute(QStringLiteral("SELECT count(*) FROM items WHERE name = 'changed'"));
    EXPECT_EQ(names->fields().item(0).value().toInt(), 0);
}
