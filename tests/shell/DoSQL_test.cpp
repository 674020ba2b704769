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
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QTableView>
#include <QTextCursor>

#include <memory>

namespace {

class DoSqlTest : public FrameTest {
protected:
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
    for (const Case c : {Case{1, true}, Case{2, false}}) {
        frmRecords* a = addSqlite(QStringLiteral("First %1").arg(c.answer), true);
        frmRecords* b = addSqlite(QStringLiteral("Second %1").arg(c.answer), false);
        frmRecords* d = addSqlite(QStringLiteral("Third %1").arg(c.answer), true);
        ASSERT_EQ(frame->DBWindowCount(), 3);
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
        EXPECT_EQ(messages[0].style & 0xFF, 49);
        EXPECT_EQ(messages[0].helpContext, 9100);
        EXPECT_EQ(a->history().count(), 1);
        EXPECT_EQ(d->history().count(), c.thirdRuns ? 1 : 0);
        EXPECT_TRUE(b->status().text.contains(QStringLiteral("no such table")));
        for (frmRecords* w : {a, b, d})
            delete w;
    }
}

TEST_F(DoSqlTest, TheLastFailingAsksNothing) {
    frmRecords* a = addSqlite(QStringLiteral("A"), true);
    frmRecords* b = addSqlite(QStringLiteral("B"), false);
    select(QStringLiteral("SELECT * FROM t"));
    frame->DoSQL(false);
    EXPECT_TRUE(scripted().prompts(ScriptedPrompter::Kind::Message).empty());
    EXPECT_EQ(a->history().count(), 1);
    EXPECT_EQ(b->history().count(), 0);
}

TEST_F(DoSqlTest, BlankSelectionWarnsAndRunsNothing) {
    frmRecords* a = addSqlite(QStringLiteral("A"), true);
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
    EXPECT_EQ(a->history().current().executedSql, QStringLiteral("SELECT count(*) FROM t"));
}

TEST_F(DoSqlTest, PreviewShowsTheSqlInEveryWindow) {
    addSqlite(QStringLiteral("A"), true);
    addSqlite(QStringLiteral("B"), true);
    scripted().answerShowText(true);
    scripted().answerShowText(false);
    select(QStringLiteral("SELECT v FROM t"));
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
    ASSERT_TRUE(pg->runSql(
        QStringLiteral("DROP TABLE IF EXISTS t; CREATE TABLE t(id serial PRIMARY KEY, v text); "
                       "INSERT INTO t(v) VALUES ('one'), ('two'), ('three');")));
    frmRecords* lite = addSqlite(QStringLiteral("Lite"), true);
    auto* post = frame->NewDatabaseWindow();
    ASSERT_TRUE(
        post->Connect(pg->connectionString(), QString(), QString(), QStringLiteral("Pg"), false));
    select(QStringLiteral("SELECT v FROM t ORDER BY id"));
    frame->DoSQL(false);
    EXPECT_TRUE(lite->status().text.endsWith(QStringLiteral("2 record(s).")));
    EXPECT_TRUE(post->status().text.endsWith(QStringLiteral("3 record(s).")))
        << post->status().text.toStdString();
}

TEST_F(DoSqlTest, ConnectWithOneWindowAsksTheThreeWayQuestion) {
    addSqlite(QStringLiteral("A"), true);
    scripted().answerMessage(2);  // Cancel: nothing more
    frame->mnuDatabaseConnect_Click();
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
    EXPECT_TRUE(scripted().last().text.startsWith(QStringLiteral("Error executing ")));
}

// The Connect dialog hands its colour sample to the frame's connector, which
// gives it to the new window: its grid, and the SQL editor's background.
TEST_F(DoSqlTest, ConnectorGivesTheNewWindowTheSampleColours) {
    ConnectRequest request;
    request.cnStr = sqliteString(testFolder() + QStringLiteral("/Coloured.db"));
    request.caption = QStringLiteral("Coloured");
    request.backColor = 0x00FFFFu;  // RGB(255, 255, 0)
    request.foreColor = 0x800000u;  // RGB(0, 0, 128)
    ASSERT_TRUE(frame->connectLink().connect);
    ASSERT_TRUE(frame->connectLink().connect(request));
    ASSERT_EQ(frame->databaseWindows().size(), 1);
    const frmRecords* w = frame->databaseWindows().first();
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Coloured"));
    EXPECT_EQ(Control<QTableView>(w, "DataGrid")->palette().color(QPalette::Base),
              QColor(255, 255, 0));
    EXPECT_EQ(Control<QTableView>(w, "DataGrid")->palette().color(QPalette::Text),
              QColor(0, 0, 128));
    EXPECT_EQ(sql->txtQuery()->palette().color(QPalette::Base), QColor(255, 255, 0));
    EXPECT_EQ(frame->DBWindowCount(), 1);

    // A window connected without colours keeps the system's.
    frmRecords* plain = addSqlite(QStringLiteral("Plain"), false);
    EXPECT_EQ(Control<QTableView>(plain, "DataGrid")->palette().color(QPalette::Base),
              ToQColor(SysColor::WindowBackground));
}

TEST_F(DoSqlTest, ConnectWithoutWindowsOpensTheConnectDialog) {
    bool opened = false;
    onModal<dlgConnect>([&](dlgConnect* d) {
        opened = true;
        d->reject();
    });
    frame->mnuDatabaseConnect_Click();
    EXPECT_TRUE(opened);
    EXPECT_TRUE(scripted().prompts().empty());
}

TEST_F(DoSqlTest, TheActiveDatabaseWindowShowsItsOwnMenus) {
    auto titles = [this] {
        QStringList t;
        for (QAction* a : frame->menuBar()->actions())
            t << a->text();
        return t;
    };
    const QStringList frameMenus = titles();
    frmRecords* a = addSqlite(QStringLiteral("A"), true);
    frame->mdiArea()->setActiveSubWindow(qobject_cast<QMdiSubWindow*>(a->parentWidget()));
    EXPECT_EQ(titles(), (QStringList{QStringLiteral("&Records"), QStringLiteral("&Window"),
                                     QStringLiteral("&Help")}));
    frame->focusSqlWindow();
    EXPECT_EQ(titles(), frameMenus);
}

// A Database window's Window and Help menus run the frame's own commands, and
// its Window menu lists the open child windows as the frame's does.
TEST_F(DoSqlTest, TheDatabaseWindowsMenusRunTheFramesCommands) {
    frmRecords* a = addSqlite(QStringLiteral("A"), true);
    QMenu* menuWindow = Control<QMenu>(a, "menuWindow");
    auto item = [](QMenu* menu, const QString& text) -> QAction* {
        for (QAction* action : menu->actions()) {
            if (action->text() == text)
                return action;
        }
        return nullptr;
    };

    emit menuWindow->aboutToShow();
    EXPECT_TRUE(Control<QAction>(a, "mnuWindowSidebar")->isChecked());
    EXPECT_NE(item(menuWindow, QStringLiteral("&1 SQL [untitled]")), nullptr);
    ASSERT_NE(item(menuWindow, QStringLiteral("&2 A")), nullptr);
    emit menuWindow->aboutToShow();
    EXPECT_EQ(menuWindow->actions().size(), 8) << "five items, a separator and two windows";

    Control<QAction>(a, "mnuWindowSidebar")->trigger();
    EXPECT_FALSE(frame->boxVisible());
    emit menuWindow->aboutToShow();
    EXPECT_FALSE(Control<QAction>(a, "mnuWindowSidebar")->isChecked());

    // Tiling vertically puts the two windows side by side.
    item(menuWindow, QStringLiteral("Tile &Vertically"))->trigger();
    const auto subs = frame->mdiArea()->subWindowList();
    ASSERT_EQ(subs.size(), 2);
    EXPECT_EQ(subs[0]->y(), subs[1]->y());
    EXPECT_NE(subs[0]->x(), subs[1]->x());

    // Keyboard Shortcuts shows the frame's list in the Text window.
    scripted().answerShowText(true);
    item(Control<QMenu>(a, "menuHelp"), QStringLiteral("&Keyboard Shortcuts"))->trigger();
    const auto shown = scripted().prompts(ScriptedPrompter::Kind::ShowText);
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_TRUE(shown[0].text.startsWith(QStringLiteral("SQL Window\r\n")));
}
