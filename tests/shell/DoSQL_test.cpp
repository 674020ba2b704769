// Running the SQL window's selection on every Database window, and the
// Connect command, in a real frame.
#include "FrameFixture.h"
#include "ModalDriver.h"
#include "PgServer.h"
#include "ScriptedPrompter.h"
#include "SqliteFiles.h"
#include "TestSupport.h"
#include "WindowControls.h"
#include "app/ColorValue.h"
#include "app/ui/ColorPalette.h"
#include "connections/ConnectRequest.h"
#include "connections/ui/dlgConnect.h"
#include "db/Connection.h"
#include "db/Recordset.h"
#include "editor/ui/frmMain.h"
#include "query/ui/dlgAsync.h"
#include "query/ui/frmRecords.h"
#include "shell/frmMDI.h"

#include <gtest/gtest.h>
#include <QFile>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QTableView>
#include <QTest>
#include <QTextCursor>

#include <memory>

namespace {

// Adds to the frame fixture the step that the tests of DoSQL share; the tests of DoSQLAtCaret
// place a caret with typeWithCaret instead.
class DoSqlTest : public FrameTest {
protected:
    // Replaces the editor's text and selects all of it, blanks and line breaks at both ends
    // included, so trimming is left to the code under test.
    void select(const QString& text) {
        sql->txtQuery()->setPlainText(text);
        sql->txtQuery()->selectAll();
    }
};

}  // namespace

TEST_F(DoSqlTest, TheSecondFailingAsksWithItsCaption) {
    struct Case {
        int answer;
        bool thirdRuns;
    };
    // Both answers to the question are tried: 1 goes on to the third window and 2 stops before it.
    for (const Case c : {Case{1, true}, Case{2, false}}) {
        frmRecords* a = addSqlite(QStringLiteral("First %1").arg(c.answer), true);
        // The second argument decides whether the database has a table t. This window is made
        // without one, so the same SELECT works on its neighbours and fails here.
        frmRecords* b = addSqlite(QStringLiteral("Second %1").arg(c.answer), false);
        frmRecords* d = addSqlite(QStringLiteral("Third %1").arg(c.answer), true);
        ASSERT_EQ(frame->DBWindowCount(), 3);
        // Drops the prompts of the round before, so that the count of one message below belongs to
        // this round alone.
        scripted().clear();
        scripted().answerMessage(c.answer);
        select(QStringLiteral("SELECT * FROM t"));
        frame->DoSQL(false);
        const auto messages = scripted().prompts(ScriptedPrompter::Kind::Message);
        ASSERT_EQ(messages.size(), 1u);
        EXPECT_EQ(messages[0].text,
                  QStringLiteral("The query did not complete successfully on:-\r\n    Second %1"
                                 "\r\n\r\nContinue executing on the remaining connections?")
                      .arg(c.answer));
        // Compares the low byte of the style and leaves the higher bits open.
        EXPECT_EQ(messages[0].style & 0xFF, 49);
        EXPECT_EQ(messages[0].helpContext, 9100);
        EXPECT_EQ(a->history().count(), 1);
        // The history shows whether the third window was reached: one entry after answer 1, none
        // after answer 2.
        EXPECT_EQ(d->history().count(), c.thirdRuns ? 1 : 0);
        EXPECT_TRUE(b->status().text.contains(QStringLiteral("no such table")));
        // Closes this round's windows, or the next round would find six instead of three.
        for (frmRecords* w : {a, b, d})
            delete w;
    }
}

TEST_F(DoSqlTest, TheLastFailingAsksNothing) {
    frmRecords* a = addSqlite(QStringLiteral("A"), true);
    frmRecords* b = addSqlite(QStringLiteral("B"), false);
    select(QStringLiteral("SELECT * FROM t"));
    frame->DoSQL(false);
    // The question is about the remaining connections, and after the last window there are none,
    // so a failure there must not ask. No answer is queued for the same reason.
    EXPECT_TRUE(scripted().prompts(ScriptedPrompter::Kind::Message).empty());
    EXPECT_EQ(a->history().count(), 1);
    // A statement that failed leaves no entry in the history, which lets the tests use the count
    // as a sign of success.
    EXPECT_EQ(b->history().count(), 0);
}

TEST_F(DoSqlTest, BlankSelectionWarnsAndRunsNothing) {
    frmRecords* a = addSqlite(QStringLiteral("A"), true);
    // Mixes spaces, a tab and line breaks: the selection is not empty, but nothing is left of it
    // once the blanks are gone.
    select(QStringLiteral(" \r\n\t\r\n  "));
    frame->DoSQL(false);
    ASSERT_EQ(scripted().prompts().size(), 1u);
    EXPECT_EQ(scripted().last().text, QStringLiteral("Please select the SQL to be executed."));
    EXPECT_EQ(scripted().last().style & 0xFF, 48);
    EXPECT_EQ(a->history().count(), 0);
}

TEST_F(DoSqlTest, LeadingBlanksAndLineBreaksAreSkipped) {
    frmRecords* a = addSqlite(QStringLiteral("A"), true);
    select(QStringLiteral("  \n\tSELECT count(*) FROM t  "));
    frame->DoSQL(false);
    ASSERT_EQ(a->history().count(), 1);
    // The two blanks after the statement are gone as well, so what is run and recorded is trimmed
    // at both ends.
    EXPECT_EQ(a->history().current().executedSql, QStringLiteral("SELECT count(*) FROM t"));
}

TEST_F(DoSqlTest, PreviewShowsTheSqlInEveryWindow) {
    addSqlite(QStringLiteral("A"), true);
    addSqlite(QStringLiteral("B"), true);
    // Answers are used in order: the first window's preview is accepted and the second one's is
    // declined.
    scripted().answerShowText(true);
    scripted().answerShowText(false);
    select(QStringLiteral("SELECT v FROM t"));
    // True asks for the preview, where the other tests pass false to run the SQL directly.
    frame->DoSQL(true);
    const auto previews = scripted().prompts(ScriptedPrompter::Kind::ShowText);
    ASSERT_EQ(previews.size(), 2u);
    EXPECT_EQ(previews[0].helpContext, 8405);
    // The second window's declined preview counts as a failure on the last window.
    EXPECT_TRUE(scripted().prompts(ScriptedPrompter::Kind::Message).empty());
}

TEST_F(DoSqlTest, SqliteAndPostgresWindowsRunTheSameSelect) {
    QString error;
    PgServer* pg = PgServer::shared(&error);
    if (!pg)
        GTEST_SKIP() << "no PostgreSQL server: " << error.toStdString();
    // The server is shared with other tests, so a table t left by one of them is dropped before
    // this one is made.
    ASSERT_TRUE(pg->runSql(
        QStringLiteral("DROP TABLE IF EXISTS t; CREATE TABLE t(id serial PRIMARY KEY, v text); "
                       "INSERT INTO t(v) VALUES ('one'), ('two'), ('three');")));
    frmRecords* lite = addSqlite(QStringLiteral("Lite"), true);
    // Makes the window and connects it in two steps, as addSqlite serves SQLite files only.
    auto* post = frame->NewDatabaseWindow();
    ASSERT_TRUE(
        post->Connect(pg->connectionString(), QString(), QString(), QStringLiteral("Pg"), false));
    select(QStringLiteral("SELECT v FROM t ORDER BY id"));
    frame->DoSQL(false);
    // The SQLite table holds two rows and the PostgreSQL table three, so a status line that came
    // from the wrong window would show the wrong number.
    EXPECT_TRUE(lite->status().text.endsWith(QStringLiteral("2 record(s).")));
    EXPECT_TRUE(post->status().text.endsWith(QStringLiteral("3 record(s).")))
        << post->status().text.toStdString();
}

TEST_F(DoSqlTest, ConnectWithOneWindowAsksTheThreeWayQuestion) {
    addSqlite(QStringLiteral("A"), true);
    scripted().answerMessage(2);  // Cancel: nothing more
    frame->mnuDatabaseConnect_Click();
    // Exactly one prompt means that Cancel ended the command: no Connect dialog and no error
    // followed.
    ASSERT_EQ(scripted().prompts().size(), 1u);
    EXPECT_TRUE(scripted().last().text.startsWith(QStringLiteral(
        "Do you want to connect to another database using this instance of Dorvex?\r\n\r\n")));
    EXPECT_TRUE(scripted().last().text.endsWith(
        QStringLiteral("select the 'Connect...' command.\r\n\r\n")));
    EXPECT_EQ(scripted().last().style & 0xFF, 35);

    // No starts a new instance; a missing program reports why.
    frame->setNewInstancePath(testFolder() + QStringLiteral("/no-such-program"));
    scripted().answerMessage(7);
    frame->mnuDatabaseConnect_Click();
    // By now the last prompt is the error, which came after the question was answered with No.
    EXPECT_TRUE(scripted().last().text.startsWith(QStringLiteral("Error executing ")));
}

// The Connect dialog hands its colour sample to the frame's connector, which
// gives it to the new window: its grid, and the SQL editor's background.
TEST_F(DoSqlTest, ConnectorGivesTheNewWindowTheSampleColours) {
    ConnectRequest request;
    request.cnStr = sqliteString(testFolder() + QStringLiteral("/Coloured.db"));
    request.caption = QStringLiteral("Coloured");
    // The lowest byte is red, so 0x00FFFF has red and green full and gives yellow; in the same way
    // 0x800000 has only blue, at 128.
    request.backColor = 0x00FFFFu;  // RGB(255, 255, 0)
    request.foreColor = 0x800000u;  // RGB(0, 0, 128)
    // Checks that the frame has set the connector before calling it, as calling an empty one would
    // end the test with an exception or a crash instead of a clear failure.
    ASSERT_TRUE(frame->connectLink().connect);
    ASSERT_TRUE(frame->connectLink().connect(request));
    ASSERT_EQ(frame->databaseWindows().size(), 1);
    const frmRecords* w = frame->databaseWindows().first();
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Coloured"));
    EXPECT_EQ(Control<QTableView>(w, "DataGrid")->palette().color(QPalette::Base),
              QColor(255, 255, 0));
    EXPECT_EQ(Control<QTableView>(w, "DataGrid")->palette().color(QPalette::Text),
              QColor(0, 0, 128));
    // The SQL editor takes the background colour too, although it belongs to another window than
    // the grid.
    EXPECT_EQ(sql->txtQuery()->palette().color(QPalette::Base), QColor(255, 255, 0));
    EXPECT_EQ(frame->DBWindowCount(), 1);

    // A window connected without colours keeps the system's.
    frmRecords* plain = addSqlite(QStringLiteral("Plain"), false);
    // The coloured window is still open at this point, so the plain one must not inherit its
    // yellow.
    EXPECT_EQ(Control<QTableView>(plain, "DataGrid")->palette().color(QPalette::Base),
              ToQColor(SysColor::WindowBackground));
}

TEST_F(DoSqlTest, ConnectWithoutWindowsOpensTheConnectDialog) {
    bool opened = false;
    onModal<dlgConnect>([&](dlgConnect* d) {
        opened = true;
        // Closes the dialog without connecting; otherwise the click below would not return.
        d->reject();
    });
    frame->mnuDatabaseConnect_Click();
    EXPECT_TRUE(opened);
    // With no Database window open there is no choice to make, so the three-way question must not
    // come before the dialog.
    EXPECT_TRUE(scripted().prompts().empty());
}

TEST_F(DoSqlTest, TheActiveDatabaseWindowShowsItsOwnMenus) {
    // Reads the menu bar anew at each call, because its contents change with the active child
    // window.
    auto titles = [this] {
        QStringList t;
        for (QAction* a : frame->menuBar()->actions())
            t << a->text();
        return t;
    };
    // Taken before a Database window exists, as the set of menus to which the bar must return.
    const QStringList frameMenus = titles();
    frmRecords* a = addSqlite(QStringLiteral("A"), true);
    // The window sits inside an MDI child that is its parent widget, and that child is what the
    // area can activate.
    frame->mdiArea()->setActiveSubWindow(qobject_cast<QMdiSubWindow*>(a->parentWidget()));
    EXPECT_EQ(titles(), (QStringList{QStringLiteral("&Records"), QStringLiteral("&Window"),
                                     QStringLiteral("&Help")}));
    // Going back to the SQL window must restore the frame's menus completely and in their old
    // order.
    frame->focusSqlWindow();
    EXPECT_EQ(titles(), frameMenus);
}

// A Database window's Window and Help menus run the frame's own commands, and
// its Window menu lists the open child windows as the frame's does.
TEST_F(DoSqlTest, TheDatabaseWindowsMenusRunTheFramesCommands) {
    frmRecords* a = addSqlite(QStringLiteral("A"), true);
    QMenu* menuWindow = Control<QMenu>(a, "menuWindow");
    // Finds an item by its exact text, ampersand included, and returns null if there is none.
    auto item = [](QMenu* menu, const QString& text) -> QAction* {
        for (QAction* action : menu->actions()) {
            if (action->text() == text)
                return action;
        }
        return nullptr;
    };

    // Both the check marks and the window list are refreshed when the menu is about to show, so
    // the signal is sent before each look at them.
    emit menuWindow->aboutToShow();
    EXPECT_TRUE(Control<QAction>(a, "mnuWindowSidebar")->isChecked());
    EXPECT_NE(item(menuWindow, QStringLiteral("&1 SQL [untitled]")), nullptr);
    ASSERT_NE(item(menuWindow, QStringLiteral("&2 A")), nullptr);
    // A second showing must rebuild the window list and not add to it. The count is 5 items, 2
    // shared commands, 2 separators and 2 windows, which makes 11.
    emit menuWindow->aboutToShow();
    EXPECT_EQ(menuWindow->actions().size(), 11)
        << "five items, the frame's Tabbed View and Close Group between separators, two windows";
    // These are the frame's own action objects and not copies, so their check mark and their
    // effect are the same in both menus.
    EXPECT_TRUE(menuWindow->actions().contains(frame->mnuWindowTabbed));
    EXPECT_TRUE(menuWindow->actions().contains(frame->mnuWindowCloseGroup));

    Control<QAction>(a, "mnuWindowSidebar")->trigger();
    EXPECT_FALSE(frame->boxVisible());
    // The sidebar was hidden by the trigger above; showing the menu again must read that state
    // from the frame.
    emit menuWindow->aboutToShow();
    EXPECT_FALSE(Control<QAction>(a, "mnuWindowSidebar")->isChecked());

    // Tiling vertically puts the two windows side by side.
    item(menuWindow, QStringLiteral("Tile &Vertically"))->trigger();
    const auto subs = frame->mdiArea()->subWindowList();
    ASSERT_EQ(subs.size(), 2);
    // Side by side means the same top edge and different left edges. Which window is on the left
    // is not tested.
    EXPECT_EQ(subs[0]->y(), subs[1]->y());
    EXPECT_NE(subs[0]->x(), subs[1]->x());

    // Keyboard Shortcuts shows the frame's list in the Text window.
    scripted().answerShowText(true);
    item(Control<QMenu>(a, "menuHelp"), QStringLiteral("&Keyboard Shortcuts"))->trigger();
    const auto shown = scripted().prompts(ScriptedPrompter::Kind::ShowText);
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_TRUE(shown[0].text.startsWith(QStringLiteral("SQL Window\r\n")));
}

// Qt's own entry for key presses that may be shortcuts, as its test library uses it.
bool qt_sendShortcutOverrideEvent(QObject* o, ulong timestamp, int key,
                                  Qt::KeyboardModifiers modifiers, const QString& text,
                                  bool autorep, ushort count);

namespace {

// The SQL window's text with "|" marking the caret.
void typeWithCaret(frmMain* sql, const QString& marked) {
    // The mark's index becomes the caret position once the mark is taken out: 'SELECT |1;' gives
    // the text 'SELECT 1;' with the caret at 7. The text must hold a mark, and its line breaks
    // must be single characters, or the two would not agree.
    const qsizetype caret = marked.indexOf(QLatin1Char('|'));
    sql->txtQuery()->setPlainText(QString(marked).remove(caret, 1));
    QTextCursor c = sql->txtQuery()->textCursor();
    c.setPosition(int(caret));
    sql->txtQuery()->setTextCursor(c);
}

}  // namespace

TEST_F(DoSqlTest, TheStatementAtTheCaretRunsOnEveryWindowAndIsShownInTheEditor) {
    frmRecords* a = addSqlite(QStringLiteral("A"), true);
    frmRecords* b = addSqlite(QStringLiteral("B"), true);
    // The statement spans two lines and the caret is on the second, so its start has to be found
    // backwards across a line break.
    const QString marked =
        QStringLiteral("SELECT 1;\n\nSELECT v FROM t\n  WHERE |id = 2;\nSELECT 3;");
    typeWithCaret(sql, marked);
    frame->DoSQLAtCaret(false);
    // DoSQL would warn that nothing is selected; here the caret alone is enough.
    EXPECT_TRUE(scripted().prompts().empty());
    for (frmRecords* w : {a, b}) {
        ASSERT_EQ(w->history().count(), 1);
        EXPECT_EQ(w->history().current().executedSql,
                  QStringLiteral("SELECT v FROM t\n  WHERE id = 2"));
        EXPECT_TRUE(w->status().text.endsWith(QStringLiteral("]  1 record(s).")))
            << w->status().text.toStdString();
    }
    // The statement run, without its ';', is highlighted; the caret stays.
    const int start = int(marked.indexOf(QLatin1String("SELECT v")));
    const int end = int(marked.indexOf(QLatin1String(";\nSELECT 3"))) - 1;  // less the caret mark
    EXPECT_EQ(sql->ShownStatement(), std::make_pair(start, end));
    EXPECT_EQ(sql->txtQuery()->textCursor().position(), int(marked.indexOf(QLatin1Char('|'))));
    // The highlight must not be a real selection, or the next keystroke would replace the
    // statement.
    EXPECT_FALSE(sql->txtQuery()->textCursor().hasSelection());
}

TEST_F(DoSqlTest, TheStatementAtTheCaretIsTakenWithTheFilesLineEnds) {
    frmRecords* a = addSqlite(QStringLiteral("A"), true);
    const QString file = testFolder() + QStringLiteral("/crlf.sql");
    {
        // The inner scope closes the file, so its text is complete before the SQL window opens it.
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("SELECT 1;\r\nSELECT v\r\nFROM t;\r\n");
    }
    ASSERT_TRUE(sql->OpenFile(file));
    QTextCursor c = sql->txtQuery()->textCursor();
    // The editor counts a line break as one position, so the second statement begins at 10 and
    // position 12 is inside its first word.
    c.setPosition(12);
    sql->txtQuery()->setTextCursor(c);
    frame->DoSQLAtCaret(false);
    ASSERT_EQ(a->history().count(), 1);
    // The carriage return comes back in the statement sent, although the editor's own positions do
    // not count it.
    EXPECT_EQ(a->history().current().executedSql, QStringLiteral("SELECT v\r\nFROM t"));
}

TEST_F(DoSqlTest, CtrlEnterRunsAndShiftCtrlEnterPreviewsTheStatementAtTheCaret) {
    frmRecords* a = addSqlite(QStringLiteral("A"), true);
    // The caret stands right before the semicolon, a position that still belongs to the statement
    // it ends.
    typeWithCaret(sql, QStringLiteral("SELECT 1;\nSELECT v FROM t|;"));
    sql->txtQuery()->setFocus();
    QTest::keyClick(sql->txtQuery(), Qt::Key_Return, Qt::ControlModifier);
    ASSERT_EQ(a->history().count(), 1);
    EXPECT_EQ(a->history().current().executedSql, QStringLiteral("SELECT v FROM t"));
    // The key must run the statement without also putting a line break into the text.
    EXPECT_EQ(sql->txtQuery()->toPlainText(), QStringLiteral("SELECT 1;\nSELECT v FROM t;"));

    // Accepting the preview goes on to run the statement, which is why the history reaches 2
    // below.
    scripted().answerShowText(true);
    typeWithCaret(sql, QStringLiteral("SELECT |1;\nSELECT v FROM t;"));
    QTest::keyClick(sql->txtQuery(), Qt::Key_Return, Qt::ControlModifier | Qt::ShiftModifier);
    const auto previews = scripted().prompts(ScriptedPrompter::Kind::ShowText);
    ASSERT_EQ(previews.size(), 1u);
    EXPECT_EQ(previews[0].text, QStringLiteral("SELECT 1"));
    EXPECT_EQ(a->history().count(), 2);

    // The menu items carry the keys.
    auto* execute = frame->findChild<QAction*>(QStringLiteral("mnuDatabaseExecuteStatement"));
    auto* preview = frame->findChild<QAction*>(QStringLiteral("mnuDatabasePreviewStatement"));
    ASSERT_NE(execute, nullptr);
    ASSERT_NE(preview, nullptr);
    EXPECT_EQ(execute->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_Return));
    EXPECT_EQ(preview->shortcut(), QKeySequence(Qt::SHIFT | Qt::CTRL | Qt::Key_Return));
    EXPECT_TRUE(execute->isEnabled());
    // The last statement has no semicolon and the caret is at the very end of the text; it must be
    // found all the same.
    typeWithCaret(sql, QStringLiteral("SELECT count(*) FROM t|"));
    execute->trigger();
    EXPECT_EQ(a->history().current().executedSql, QStringLiteral("SELECT count(*) FROM t"));
}

TEST_F(DoSqlTest, NoStatementAtTheCaretWarnsAndRunsNothing) {
    frmRecords* a = addSqlite(QStringLiteral("A"), true);
    // Three places without a statement: an empty line between two statements, the blank end after
    // the last one, and an empty editor.
    for (const QString& marked : {QStringLiteral("SELECT 1;\n|\nSELECT 2;"),
                                  QStringLiteral("SELECT 1;\n\n|"), QStringLiteral("|")}) {
        SCOPED_TRACE(marked.toStdString());
        // The prompts of the case before would otherwise be counted in this one.
        scripted().clear();
        typeWithCaret(sql, marked);
        frame->DoSQLAtCaret(false);
        ASSERT_EQ(scripted().prompts().size(), 1u);
        EXPECT_EQ(scripted().last().text,
                  QStringLiteral("Place the caret in the SQL statement to be executed."));
        EXPECT_EQ(scripted().last().style & 0xFF, 48);
        // The pair of -1 means that no statement is highlighted, so a refused run leaves no mark
        // in the editor.
        EXPECT_EQ(sql->ShownStatement(), std::make_pair(-1, -1));
    }
    EXPECT_EQ(a->history().count(), 0);
    // F5 still wants a selection.
    scripted().clear();
    // The caret is inside a valid statement but nothing is selected, so DoSQL must refuse where
    // DoSQLAtCaret would run it.
    typeWithCaret(sql, QStringLiteral("SELECT |1"));
    frame->DoSQL(false);
    EXPECT_EQ(scripted().last().text, QStringLiteral("Please select the SQL to be executed."));
    EXPECT_EQ(a->history().count(), 0);
}

// A selection of several statements runs them in turn on each window; the
// first failing statement stops that window, and the question whether to go
// on is the one a failing window always asks.
TEST_F(DoSqlTest, ASelectionOfSeveralStatementsRunsThemInTurnOnEachWindow) {
    struct Case {
        int answer;
        bool thirdRuns;
    };
    for (const Case c : {Case{1, true}, Case{2, false}}) {
        SCOPED_TRACE(c.answer);
        // The answer is part of each caption, so the message checked below can be matched to the
        // window of its own round.
        frmRecords* a = addSqlite(QStringLiteral("One %1").arg(c.answer), true);
        frmRecords* b = addSqlite(QStringLiteral("Two %1").arg(c.answer), false);
        frmRecords* d = addSqlite(QStringLiteral("Three %1").arg(c.answer), true);
        scripted().clear();
        scripted().answerMessage(c.answer);
        // Each statement starts on a line of its own, so statement and line numbers agree in the
        // status. Statements 2 and 4 create tables and return no records; 3 needs table t, which
        // the second window lacks.
        select(
            QStringLiteral("SELECT 1;\nCREATE TABLE zz_probe(x);\nSELECT v FROM t;\n"
                           "CREATE TABLE zz_after(x)"));
        frame->DoSQL(false);
        const auto messages = scripted().prompts(ScriptedPrompter::Kind::Message);
        ASSERT_EQ(messages.size(), 1u);
        EXPECT_TRUE(messages[0].text.contains(QStringLiteral("Two %1").arg(c.answer)));
        EXPECT_TRUE(a->status().text.endsWith(
            QStringLiteral("]  Statement 1 (line 1): 1 record(s).\r\n"
                           "Statement 2 (line 2): Execution completed.\r\n"
                           "Statement 3 (line 3): 2 record(s).\r\n"
                           "Statement 4 (line 4): Execution completed.")))
            << a->status().text.toStdString();
        // The grid shows the last statement that returned records.
        QAbstractItemModel* grid = Control<QTableView>(a, "DataGrid")->model();
        ASSERT_NE(grid, nullptr);
        // Statement 4 ran after the SELECT but returned no records, so the two rows of t from
        // statement 3 must still be in the grid.
        EXPECT_EQ(grid->rowCount(), 2);
        EXPECT_EQ(grid->index(1, 0).data().toString(), QStringLiteral("two"));
        // The second window has no table t: its third statement fails and
        // its fourth never runs.
        EXPECT_TRUE(
            b->status().text.contains(QStringLiteral("Statement 3 (line 3): no such table")))
            << b->status().text.toStdString();
        EXPECT_FALSE(b->status().text.contains(QStringLiteral("Statement 4")));
        // The failed third statement does not clear the grid's records: the one row left is that
        // of SELECT 1.
        EXPECT_EQ(b->session()->records()->recordCount(), 1);  // the last records returned
        // Asks the database itself: had the fourth statement run, zz_after would exist and this
        // query would not fail.
        b->DoQueryTags(QStringLiteral("SELECT * FROM zz_after"), false, -1);
        EXPECT_TRUE(b->status().text.contains(QStringLiteral("no such table")));
        // Four statements leave two entries in the history if the window is reached, and none if
        // the answer stopped the run before it.
        EXPECT_EQ(d->history().count(), c.thirdRuns ? 2 : 0);
        for (frmRecords* w : {a, b, d})
            delete w;
    }
}

// In the SQL window the frame's menu bar is shown, and Ctrl+Enter is its
// Execute Statement item's key.
TEST_F(DoSqlTest, CtrlEnterIsTheMenuItemsShortcutInTheSqlWindow) {
    frmRecords* a = addSqlite(QStringLiteral("A"), true);
    typeWithCaret(sql, QStringLiteral("SELECT 1;\nSELECT v| FROM t;"));
    frame->activateWindow();
    // The window system may activate the frame later than the call returns, and a menu shortcut
    // needs the active window, so the test waits.
    ASSERT_TRUE(waitUntil([this] { return frame->isActiveWindow(); }));
    // Opening the Database window may have put its menus in the bar, so the SQL window is made
    // active to bring back the frame's menus.
    frame->mdiArea()->setActiveSubWindow(qobject_cast<QMdiSubWindow*>(sql->parentWidget()));
    sql->txtQuery()->setFocus();
    ASSERT_TRUE(waitUntil([this] { return sql->txtQuery()->hasFocus(); }));
    // Offers the key to the shortcuts before the editor sees it; the result is true if one of them
    // took it.
    EXPECT_TRUE(qt_sendShortcutOverrideEvent(sql->txtQuery(), 0, Qt::Key_Return,
                                             Qt::ControlModifier, QString(), false, 1));
    // A single entry shows that the key ran the statement once, and not a second time through the
    // editor.
    ASSERT_EQ(a->history().count(), 1);
    EXPECT_EQ(a->history().current().executedSql, QStringLiteral("SELECT v FROM t"));
}
