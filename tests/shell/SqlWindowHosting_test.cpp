// The SQL window inside the frame: menus, focus keys, Execute and closing.
#include "../editor/ui/WidgetDriver.h"
#include "ScriptedPrompter.h"
#include "SqliteFiles.h"
#include "TestSupport.h"
#include "app/ui/IsKeyDown.h"
#include "editor/ui/frmMain.h"
#include "query/ui/frmRecords.h"
#include "schema/ui/SchemaBrowser.h"
#include "shell/Sidebar.h"
#include "shell/frmMDI.h"

#include <gtest/gtest.h>
#include <QApplication>
#include <QFile>
#include <QKeyEvent>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QTextCursor>
#include <QToolButton>
#include <QTreeWidget>

#include <memory>

namespace {

using Kind = ScriptedPrompter::Kind;

// Each test gets a new frame, loaded, shown and active, with short cuts to its SQL window, the
// editor in it and the MDI subwindow around it. A failed assertion in SetUp skips the test's body,
// but TearDown still runs, so TearDown uses none of these pointers.
class HostingTest : public ::testing::Test {
protected:
    void SetUp() override {
        frame = std::make_unique<frmMDI>();
        frame->Form_Load();
        frame->show();
        frame->activateWindow();
        // Activation comes from the platform some time after the request, and a widget cannot hold
        // the focus before it. The focus tests below depend on this wait.
        ASSERT_TRUE(waitUntil([&] { return frame->isActiveWindow(); }));
        sql = qobject_cast<frmMain*>(frame->sqlWindow());
        ASSERT_NE(sql, nullptr);
        edit = sql->txtQuery();
        sub = qobject_cast<QMdiSubWindow*>(sql->parentWidget());
        ASSERT_NE(sub, nullptr);
    }
    void TearDown() override {
        // The override outlives the frame, so the Shift that a test sets would otherwise still be
        // held in the next one.
        OverrideKeyboardModifiers(std::nullopt);
        EXPECT_TRUE(scripted().drained());
    }

    // A Database window on a new SQLite database of the test folder.
    QWidget* addDatabaseWindow(const QString& title) {
        // EXPECT rather than ASSERT, since a function that returns a value cannot use gtest's
        // fatal assertions: the window comes back even when connecting failed. The title also
        // names the file, so two windows of one test need different titles.
        auto* w = frame->NewDatabaseWindow();
        const QString file = testFolder() + QLatin1Char('/') + title + QStringLiteral(".db");
        EXPECT_TRUE(w->Connect(sqliteString(file), QString(), QString(), title, false));
        return w;
    }

    // Replaces the text and selects from one position to the other, leaving the cursor at the
    // second. Positions count characters, a line end being one; equal positions select nothing.
    void select(const QString& text, int from, int to) {
        edit->setPlainText(text);
        QTextCursor c = edit->textCursor();
        c.setPosition(from);
        c.setPosition(to, QTextCursor::KeepAnchor);
        edit->setTextCursor(c);
    }

    // Owns the windows that the three pointers below refer to, so they dangle once a test resets
    // it.
    std::unique_ptr<frmMDI> frame;
    frmMain* sql = nullptr;
    QPlainTextEdit* edit = nullptr;
    QMdiSubWindow* sub = nullptr;
};

TEST_F(HostingTest, LoadShowsTheOneSqlWindow) {
    // SetUp has loaded the frame already; one subwindow after this second load shows that loading
    // again adds none.
    frame->Form_Load();
    const auto subs = frame->mdiArea()->subWindowList();
    ASSERT_EQ(subs.size(), 1);
    EXPECT_EQ(subs[0], sub);
    EXPECT_TRUE(sub->isVisible());
    EXPECT_EQ(sub->windowTitle(), QStringLiteral("SQL [untitled]"));
    for (QAction* item :
         {frame->mnuFileNew, frame->mnuFileOpen, frame->mnuFileSave, frame->mnuFileSaveAs,
          frame->mnuDatabaseExecute, frame->mnuDatabasePreview, frame->mnuEditWordWrap})
        EXPECT_TRUE(item->isEnabled()) << item->objectName().toStdString();
}

// The windows that copy into the SQL window (the Text window, the tags
// sidebar) keep the frame's inserter: it inserts behind the selection, line
// ends and all, and does nothing once the frame is gone.
TEST_F(HostingTest, TheFramesInserterFillsTheSqlWindowWhileTheFrameLives) {
    // Positions 1 to 3 select "xy", so the insertion lands at 3, before the "2", and its "\r\n"
    // becomes a single line end.
    select(QStringLiteral("1xy2"), 1, 3);
    const SqlWindowInserter insert = frame->sqlWindowInserter();
    insert(QStringLiteral("\r\nz"));
    EXPECT_EQ(sql->Text(), QStringLiteral("1xy\nz2"));
    // From here on only the inserter may be used: sql, edit and sub point to destroyed widgets.
    frame.reset();
    insert(QStringLiteral("gone"));
}

// Qt runs neither action when two active ones share a shortcut, so a clash would silence both
// commands.
TEST_F(HostingTest, NoKeyOfTheSqlWindowClashesWithTheFramesMenus) {
    QList<QKeySequence> frameKeys;
    for (QAction* item : frame->menuBar()->findChildren<QAction*>())
        if (!item->shortcut().isEmpty())
            frameKeys.append(item->shortcut());
    // Proves that the search found the menus' keys; with an empty list the loop below would pass
    // without checking anything.
    ASSERT_TRUE(frameKeys.contains(QKeySequence(Qt::CTRL | Qt::Key_W)));
    QList<QAction*> inside = sub->findChildren<QAction*>();
    if (sub->systemMenu())
        inside += sub->systemMenu()->actions();
    for (QAction* item : inside)
        for (const QKeySequence& key : item->shortcuts())
            EXPECT_FALSE(frameKeys.contains(key)) << key.toString().toStdString();
}

TEST_F(HostingTest, FileMenuRunsTheSqlWindowsCommands) {
    const QString path = testFolder() + QStringLiteral("/menu.sql");
    {
        // The inner scope closes the file, which writes its bytes out before the frame opens it.
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("select 1\r\n");
    }
    // Answers are queued before the command, because its dialog asks from inside trigger().
    scripted().answerFile(path);
    frame->mnuFileOpen->trigger();
    EXPECT_EQ(edit->toPlainText(), QStringLiteral("select 1\n"));
    EXPECT_EQ(sub->windowTitle(), QStringLiteral("SQL [menu.sql]"));

    // The cursor has to move behind the last line end first, so that the saved bytes read "select
    // 1\r\ngo". The "\r\n" there also shows that saving restores the line ends the editor shows as
    // "\n".
    edit->moveCursor(QTextCursor::End);
    edit->insertPlainText(QStringLiteral("go"));
    EXPECT_EQ(sub->windowTitle(), QStringLiteral("SQL [menu.sql *]"));
    frame->mnuFileSave->trigger();
    EXPECT_EQ(sub->windowTitle(), QStringLiteral("SQL [menu.sql]"));
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), QByteArray("select 1\r\ngo"));

    scripted().cancelFile();
    frame->mnuFileSaveAs->trigger();
    // The one prompt is Save As's own: the plain Save before it knew the path and asked nothing.
    EXPECT_EQ(scripted().prompts(Kind::SaveFile).size(), 1u);

    // Changes the text again, so that New has something to ask about; No then discards it.
    edit->insertPlainText(QStringLiteral("x"));
    scripted().answerMessage(MsgResult::No);
    frame->mnuFileNew->trigger();
    EXPECT_TRUE(edit->toPlainText().isEmpty());
    EXPECT_EQ(sub->windowTitle(), QStringLiteral("SQL [untitled]"));
}

TEST_F(HostingTest, WordWrapItemFollowsAndFlipsTheToggle) {
    // Stands in for opening the menu, which is when the item takes over the toggle's state.
    emit frame->menuEdit->aboutToShow();
    EXPECT_FALSE(frame->mnuEditWordWrap->isChecked());
    frame->mnuEditWordWrap->trigger();
    EXPECT_EQ(sql->WordWrapValue(), 1);
    EXPECT_EQ(edit->lineWrapMode(), QPlainTextEdit::WidgetWidth);
    emit frame->menuEdit->aboutToShow();
    EXPECT_TRUE(frame->mnuEditWordWrap->isChecked());

    sql->findChild<QToolButton*>(QStringLiteral("chkWordWrap"))->click();
    EXPECT_EQ(sql->WordWrapValue(), 0);
    emit frame->menuEdit->aboutToShow();
    EXPECT_FALSE(frame->mnuEditWordWrap->isChecked());
    frame->mnuEditWordWrap->trigger();
    EXPECT_EQ(sql->WordWrapValue(), 1);
}

TEST_F(HostingTest, ExecuteWithoutSelectionWarns) {
    struct Case {
        const char* text;
        int from, to;
        bool warns;
    };
    // In the second case, 0 to 6 covers two spaces, a line end, a tab, a line end and a space, so
    // a selection of blanks counts as none. In the third, 0 to 14 is the whole text, and blanks
    // around a statement do no harm.
    const Case cases[] = {{"select 1", 0, 0, true},
                          {"  \n\t\n  select 1", 0, 6, true},
                          {"  \n\tselect 1  ", 0, 14, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // Drops the previous case's prompts, so the count below is this case's alone.
        scripted().clear();
        select(QString::fromUtf8(c.text), c.from, c.to);
        // Takes the focus away from the editor, so the check at the end shows that Execute brings
        // it back, warning or not.
        frame->box->trvBrowser->setFocus();
        frame->mnuDatabaseExecute->trigger();
        const auto messages = scripted().prompts(Kind::Message);
        ASSERT_EQ(messages.size(), c.warns ? 1u : 0u);
        if (c.warns) {
            EXPECT_EQ(messages[0].text, QStringLiteral("Please select the SQL to be executed."));
            // Masks the help button out, leaving the icon to compare.
            EXPECT_EQ(messages[0].style & ~MsgStyle::HelpButton, MsgStyle::Exclamation);
            EXPECT_EQ(messages[0].helpContext, 9200);
        }
        EXPECT_EQ(QApplication::focusWidget(), edit);
    }
    // The button and Preview come the same way.
    scripted().clear();
    select(QStringLiteral("select 1"), 0, 0);
    OverrideKeyboardModifiers(Qt::ShiftModifier);
    sql->findChild<QToolButton*>(QStringLiteral("cmdExecute"))->click();
    frame->mnuDatabasePreview->trigger();
    EXPECT_EQ(scripted().prompts(Kind::Message).size(), 2u);
}

TEST_F(HostingTest, F6GoesToTheFirstDatabaseWindowWhenThereIsOne) {
    edit->setFocus();
    pressKey(edit, Qt::Key_F6);  // none open: nothing happens
    EXPECT_EQ(frame->mdiArea()->activeSubWindow(), sub);
    EXPECT_EQ(QApplication::focusWidget(), edit);

    QWidget* first = addDatabaseWindow(QStringLiteral("Database 1"));
    addDatabaseWindow(QStringLiteral("Database 2"));
    // Connecting showed and closed its progress dialog: the frame becomes the
    // active window again only when the platform says so, and until then the
    // editor cannot take the focus.
    frame->activateWindow();
    ASSERT_TRUE(waitUntil([&] { return frame->isActiveWindow(); }));
    // Connecting may have left a Database window active, and the key has to start from the SQL
    // window.
    frame->mdiArea()->setActiveSubWindow(sub);
    edit->setFocus();
    ASSERT_TRUE(waitUntil([&] { return QApplication::focusWidget() == edit; }));
    pressKey(edit, Qt::Key_F6, Qt::ShiftModifier);  // with a modifier: nothing
    EXPECT_EQ(QApplication::focusWidget(), edit);
    pressKey(edit, Qt::Key_F6);
    EXPECT_TRUE(waitUntil([&] { return QApplication::focusWidget() == first; }));
    EXPECT_EQ(frame->mdiArea()->activeSubWindow()->widget(), first);
}

TEST_F(HostingTest, F7GoesToTheBrowserWhileTheSidebarIsShown) {
    edit->setFocus();
    pressKey(edit, Qt::Key_F7);
    EXPECT_EQ(QApplication::focusWidget(), frame->box->trvBrowser);

    frame->setBoxVisible(false);
    edit->setFocus();
    pressKey(edit, Qt::Key_F7);
    EXPECT_EQ(QApplication::focusWidget(), edit);
}

TEST_F(HostingTest, SidebarCloseButtonFocusesTheEditor) {
    frame->box->trvBrowser->setFocus();
    frame->box->cmdCloseBox->click();
    EXPECT_TRUE(waitUntil([&] { return QApplication::focusWidget() == edit; }));
    EXPECT_FALSE(frame->boxVisible());
}

TEST_F(HostingTest, ItsCloseBoxIsRefused) {
    // close() returns false when the window ignores its close event.
    EXPECT_FALSE(sub->close());
    EXPECT_TRUE(sub->isVisible());
    EXPECT_TRUE(scripted().prompts().empty());
}

TEST_F(HostingTest, ShrinkingInsideTheFrameStopsAtTheSmallestSize) {
    // Far below the 140 by 80 that the subwindow must keep. The editor follows the size it really
    // got, 16 narrower and 30 lower than the SQL window, and never below zero in height.
    sub->resize(40, 30);
    QCoreApplication::processEvents();
    EXPECT_GE(sub->width(), 140);
    EXPECT_GE(sub->height(), 80);
    EXPECT_EQ(edit->width(), sql->width() - 16);
    EXPECT_EQ(edit->height(), std::max(0, sql->height() - 30));
}

TEST_F(HostingTest, NothingSnapsBackWhileTheFrameIsMinimised) {
    sub->resize(400, 300);
    QCoreApplication::processEvents();
    // Taken once the resize has been handled, as the layout that must survive the minimising.
    const QSize editor = edit->size();
    frame->showMinimized();
    QCoreApplication::processEvents();
    ASSERT_TRUE(frame->isMinimized());
    sub->resize(20, 20);
    QCoreApplication::processEvents();
    // The smallest size is not enforced now: 20 by 20 stays, and the editor is not laid out again.
    EXPECT_EQ(sub->size(), QSize(20, 20));
    EXPECT_EQ(edit->size(), editor);
}

TEST_F(HostingTest, FrameCloseAsksTheSqlWindow) {
    int unloads = 0;
    frame->setUnloadHook([&] { ++unloads; });
    addDatabaseWindow(QStringLiteral("Database 1"));
    edit->insertPlainText(QStringLiteral("unsaved"));

    scripted().answerMessage(MsgResult::Cancel);
    EXPECT_FALSE(frame->close());
    EXPECT_TRUE(frame->isVisible());
    // The SQL window and the Database window: a refused close must not have closed either.
    EXPECT_EQ(frame->mdiArea()->subWindowList().size(), 2);
    EXPECT_EQ(unloads, 0);

    scripted().answerMessage(MsgResult::Yes);
    scripted().cancelFile();  // the save is cancelled: the program stays
    EXPECT_FALSE(frame->close());
    EXPECT_EQ(unloads, 0);

    scripted().answerMessage(MsgResult::No);
    EXPECT_TRUE(frame->close());
    EXPECT_EQ(unloads, 1);
    const auto messages = scripted().prompts(Kind::Message);
    // One question for each of the three attempts, as the prompts were not cleared between them.
    ASSERT_EQ(messages.size(), 3u);
    EXPECT_EQ(messages[0].text, QStringLiteral("Save changes to SQL?"));
}

TEST_F(HostingTest, FrameCloseWithSavedTextAsksNothing) {
    EXPECT_TRUE(frame->close());
    EXPECT_TRUE(scripted().prompts().empty());
}

}  // namespace
