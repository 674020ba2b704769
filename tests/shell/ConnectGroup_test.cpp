// Connect Group and Close Group in a real frame, on private PostgreSQL
// servers and SQLite files: every connection of a group opens at once under
// one progress, the failures are listed together at the end, Cancel stops
// the connects still going; the tabbed view and the Window menu's list of
// many windows.
#include "FrameFixture.h"
#include "ModalDriver.h"
#include "PgFleet.h"
#include "SavedConnectionsXml.h"
#include "ScriptedPrompter.h"
#include "SilentListener.h"
#include "SqliteFiles.h"
#include "TestServerUtil.h"
#include "TestSupport.h"
#include "app/AppGlobals.h"
#include "app/TileLayout.h"
#include "connections/ConnectRequest.h"
#include "connections/SavedConnection.h"
#include "connections/SettingsFile.h"
#include "connections/ui/dlgConnectGroup.h"
#include "query/ui/dlgAsync.h"
#include "query/ui/frmRecords.h"
#include "shell/frmMDI.h"

#include <gtest/gtest.h>
#include <QAction>
#include <QFile>
#include <QLabel>
#include <QListWidget>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPushButton>
#include <QTimer>

namespace {

// Two small servers of three databases each and two SQLite files, shared by
// the tests of this executable.
PgFleet* fleet(QString* why) {
    // Static storage keeps the outcome of the first call for the whole run, so later callers get
    // the same fleet without waiting for another start.
    static std::unique_ptr<PgFleet> shared;
    static bool tried = false;
    static QString failure;
    // The flag is set before the start, so a failed start is not repeated: later calls return null
    // again and hand out the same reason. On failure the local fleet is destroyed at the end of
    // this block, because shared takes it over only once start has succeeded.
    if (!tried) {
        tried = true;
        PgFleetOptions options;
        options.servers = 2;
        options.databasesPerServer = 3;
        options.sqliteFiles = 2;
        auto f = std::make_unique<PgFleet>(options);
        if (f->start(&failure))
            shared = std::move(f);
    }
    *why = failure;
    return shared.get();
}

// Builds one entry for the settings file. An empty group leaves the connection in no group, and
// back is a colour in 0x00BBGGRR order, so 0x0000FF is red.
SavedConnection saved(const QString& caption, const QString& cnStr, const QString& group,
                      std::uint32_t back = SavedConnection::kDefaultBackColor) {
    SavedConnection c{caption, cnStr, back, SavedConnection::kDefaultForeColor};
    c.group = group;
    return c;
}

// Replaces the whole list, because WriteOnly truncates the file; a test that needs two groups must
// therefore pass both in one call. The file is closed when f goes out of scope, so the text is
// written out before the frame is asked to connect.
void writeSettings(const QList<SavedConnection>& entries) {
    QFile f(globals().settingsFile);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(savedConnectionsXml(entries));
}

// Sorts the titles, so that a comparison tests which windows are open and not the order in which
// their connects finished.
QStringList captions(const QList<frmRecords*>& windows) {
    QStringList out;
    for (const frmRecords* w : windows)
        out << w->windowTitle();
    out.sort();
    return out;
}

// Caption and file name are built alike from the prefix and a number counted from 0: prefix f with
// count 3 gives f0, f1 and f2 on f0.db, f1.db and f2.db in the test folder. Two groups in one test
// need different prefixes, or their entries would share captions and files.
QList<SavedConnection> sqliteGroup(const QString& group, int count, const QString& prefix) {
    QList<SavedConnection> out;
    for (int i = 0; i < count; ++i)
        out << saved(prefix + QString::number(i),
                     sqliteString(testFolder() + QStringLiteral("/%1%2.db").arg(prefix).arg(i)),
                     group);
    return out;
}

using ConnectGroupTest = FrameTest;

}  // namespace

TEST_F(ConnectGroupTest, OpensEveryConnectionOfTheGroupAndListsTheFailuresTogether) {
    QString why;
    PgFleet* f = fleet(&why);
    // A machine without the PostgreSQL programs skips the test, but programs that are there and do
    // not start are a failure, reported with the reason kept by fleet.
    if (!f) {
        if (PgServer::binDir().isEmpty())
            GTEST_SKIP() << "PostgreSQL server programs are not installed";
        FAIL() << why.toStdString();
    }
    const auto pg = f->pick(4, 0);
    const auto lite = f->sqliteMembers();
    // Two kinds of failure are prepared: a port where no server listens, and below it a running
    // server asked for a database it does not have. Both must end up in the same report.
    const int closedPort = freeLoopbackPort();
    QString missing = f->server(1).connectionString(QStringLiteral("fleet_missing"));
    // Six of the eight entries belong to the group: eu-a, eu-b, eu-bad-port, eu-c, eu-missing-db
    // and eu-file. Two of these fail, which leaves the four windows expected below. us-x and solo
    // must stay closed, although us-x names the same database as eu-b.
    writeSettings({
        saved("eu-a", pg[0].connectionString, "EU shards", 0x0000FF),
        saved("us-x", pg[1].connectionString, "US"),
        saved("eu-b", pg[1].connectionString, "EU shards"),
        saved("eu-bad-port",
              QStringLiteral("Provider=PostgreSQL;Host=127.0.0.1;Port=%1;Database=x;User ID=u")
                  .arg(closedPort),
              "EU shards"),
        saved("eu-c", pg[2].connectionString, "eu shards"),
        saved("solo", pg[3].connectionString, ""),
        saved("eu-missing-db", missing, "EU shards"),
        saved("eu-file", lite[0].connectionString, "EU shards"),
    });
    // The answer is queued beforehand because the report is shown while ConnectGroup is still
    // running.
    scripted().answerShowText(true);
    // The name is given in a third spelling, neither 'EU shards' nor 'eu shards', so the match has
    // to ignore case. The result counts the windows opened, not the members of the group.
    EXPECT_EQ(frame->ConnectGroup(QStringLiteral("EU Shards")), 4);

    EXPECT_EQ(captions(frame->databaseWindows()), (QStringList{"eu-a", "eu-b", "eu-c", "eu-file"}));
    for (frmRecords* w : frame->databaseWindows()) {
        // Lowered before comparing, because a window may carry its group as its own entry spells
        // it, and eu-c is written differently from the others.
        EXPECT_EQ(frmMDI::windowGroup(w).toLower(), QStringLiteral("eu shards"));
        EXPECT_TRUE(w->status().text.endsWith(QStringLiteral("Connected.")))
            << w->status().text.toStdString();
        EXPECT_TRUE(w->isVisible());
        if (w->windowTitle() == QStringLiteral("eu-a")) {
            // Stops the test here if the window has no colours, since the next line reads through
            // the optional.
            ASSERT_TRUE(w->colours().has_value());
            EXPECT_EQ(w->colours()->back, 0x0000FFu);
        }
    }
    // The failures in one list, no message box for each.
    EXPECT_TRUE(scripted().prompts(ScriptedPrompter::Kind::Message).empty());
    const auto shown = scripted().prompts(ScriptedPrompter::Kind::ShowText);
    ASSERT_EQ(shown.size(), 1u);
    const QString report = shown[0].text;
    // The report counts 4 of 6, leaving out the two entries of other groups, and names the group
    // as it is saved, not as the caller typed it.
    EXPECT_TRUE(
        report.startsWith(QStringLiteral("Connected 4 of 6 connections of the group 'EU shards'.")))
        << report.toStdString();
    // The line break before the caption and the colon after it pin each failure to the start of a
    // line of its own.
    EXPECT_TRUE(report.contains(QStringLiteral("\r\neu-bad-port: "))) << report.toStdString();
    EXPECT_TRUE(report.contains(QStringLiteral("\r\neu-missing-db: "))) << report.toStdString();
    EXPECT_TRUE(report.contains(QStringLiteral("fleet_missing"))) << report.toStdString();
    EXPECT_FALSE(report.contains(QStringLiteral("Cancelled"))) << report.toStdString();
    // The missing database was asked of server 1 with a full connection string, so this failure is
    // the one whose text could carry that server's password.
    EXPECT_FALSE(report.contains(f->server(1).password())) << "no password in the report";

    // The windows work: a statement runs on one of them.
    frmRecords* first = frame->databaseWindows().front();
    EXPECT_TRUE(first->DoQueryTags(QStringLiteral("SELECT sum(amount) FROM items"), false, -1));
}

TEST_F(ConnectGroupTest, AGroupThatOpensWhollyReportsNothing) {
    writeSettings(sqliteGroup(QStringLiteral("Files"), 3, QStringLiteral("f")));
    EXPECT_EQ(frame->ConnectGroup(QStringLiteral("Files")), 3);
    EXPECT_EQ(frame->DBWindowCount(), 3);
    // No prompt of any kind is allowed here, neither a message nor a report of success.
    EXPECT_TRUE(scripted().prompts().empty());
}

TEST_F(ConnectGroupTest, AnUnknownGroupOnlyWarns) {
    writeSettings(sqliteGroup(QStringLiteral("Files"), 1, QStringLiteral("f")));
    scripted().answerMessage(MsgResult::Ok);
    EXPECT_EQ(frame->ConnectGroup(QStringLiteral("Nope")), 0);
    ASSERT_EQ(scripted().prompts().size(), 1u);
    EXPECT_EQ(scripted().last().text,
              QStringLiteral("The group 'Nope' holds no saved connection."));
    EXPECT_EQ(frame->DBWindowCount(), 0);
}

TEST_F(ConnectGroupTest, CancelStopsTheConnectsStillGoingAndKeepsTheOpenedOnes) {
    SilentListener silent;
    // Without a listening port the two hanging connects would fail at once, and there would be
    // nothing left to cancel.
    ASSERT_GT(silent.port(), 0);
    // The timeout of 60 seconds keeps these connects waiting far longer than the test needs, so
    // that Cancel ends them and not their own timeout.
    const QString hanging =
        QStringLiteral(
            "Provider=PostgreSQL;Host=127.0.0.1;Port=%1;Database=x;User ID=u;Connect Timeout=60")
            .arg(silent.port());
    QList<SavedConnection> entries = sqliteGroup(QStringLiteral("Mixed"), 2, QStringLiteral("m"));
    entries << saved("silent-1", hanging, "Mixed") << saved("silent-2", hanging, "Mixed");
    writeSettings(entries);

    // Cancel once the two files have opened and both silent connects wait:
    // what the progress shows and the listener counts, not a time.
    dlgAsync& progress = frame->progressDialog();
    // Makes the timer click once only, and afterwards proves that the return from ConnectGroup was
    // preceded by the click.
    bool cancelled = false;
    QTimer poll;
    poll.setInterval(10);
    QObject::connect(&poll, &QTimer::timeout, [&] {
        // Both conditions are needed: the label shows that m0 and m1 are open, and the listener's
        // count shows that both silent connects have reached it. Clicking on the label alone could
        // cancel a connect that had not yet got that far.
        if (!cancelled &&
            progress.lblMessage->text().contains(QStringLiteral("2 of 4 connected")) &&
            silent.callers() >= 2) {
            cancelled = true;
            progress.cmdCancel->click();
        }
    });
    poll.start();
    scripted().answerShowText(true);
    // This call does not return until the group is settled, but events are still handled inside
    // it, which is how the timer started above gets to click Cancel.
    EXPECT_EQ(frame->ConnectGroup(QStringLiteral("Mixed")), 2);
    poll.stop();
    EXPECT_TRUE(cancelled);
    EXPECT_EQ(captions(frame->databaseWindows()), (QStringList{"m0", "m1"}));
    const auto shown = scripted().prompts(ScriptedPrompter::Kind::ShowText);
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_TRUE(shown[0].text.startsWith(
        QStringLiteral("Connected 2 of 4 connections of the group 'Mixed'.")));
    // The connects stopped by the user are given as a number at the end, 2 opened and 2 cancelled
    // making up the 4, and are not listed as failures.
    EXPECT_TRUE(shown[0].text.endsWith(QStringLiteral("Cancelled: 2")))
        << shown[0].text.toStdString();
    EXPECT_FALSE(shown[0].text.contains(QStringLiteral("Not connected")));
}

TEST_F(ConnectGroupTest, CloseGroupClosesTheWindowsOfOneGroupOnly) {
    writeSettings(sqliteGroup(QStringLiteral("A"), 2, QStringLiteral("a")) +
                  sqliteGroup(QStringLiteral("B"), 2, QStringLiteral("b")));
    ASSERT_EQ(frame->ConnectGroup(QStringLiteral("A")), 2);
    ASSERT_EQ(frame->ConnectGroup(QStringLiteral("B")), 2);
    addSqlite(QStringLiteral("alone"), false);
    // A saved connection of group A opened alone from the Connect dialog.
    ConnectRequest request;
    // This window joins group A through the request alone; its caption is not in the settings
    // file. So membership for closing comes from the window and not from the saved list.
    request.cnStr = sqliteString(testFolder() + QStringLiteral("/a-alone.db"));
    request.caption = QStringLiteral("a-alone");
    request.group = QStringLiteral("A");
    ASSERT_TRUE(frame->OpenDatabaseWindow(request));
    // Two windows of A, two of B, one without a group and the one opened alone from A make six.
    ASSERT_EQ(frame->DBWindowCount(), 6);

    // Through the menu: the dialog offers the groups of the open windows.
    onModal<dlgConnectGroup>([](dlgConnectGroup* d) {
        // Six windows are open but only two groups are offered, since the window without a group
        // adds no row. A counts 3 because the window opened alone belongs to it.
        ASSERT_EQ(d->lstGroups->count(), 2);
        EXPECT_EQ(d->lstGroups->item(0)->text(), QStringLiteral("A (3 windows)"));
        EXPECT_EQ(d->lstGroups->item(1)->text(), QStringLiteral("B (2 windows)"));
        EXPECT_EQ(d->cmdOK->text(), QStringLiteral("Close Windows"));
        d->lstGroups->setCurrentRow(0);
        d->cmdOK->click();
    });
    frame->mnuWindowCloseGroup->trigger();
    // Waits for the count to fall from 6 to 3 instead of reading it at once, as the windows may
    // still be going away when trigger returns.
    waitUntil([this] { return frame->DBWindowCount() == 3; }, 5000);
    EXPECT_EQ(captions(frame->databaseWindows()), (QStringList{"alone", "b0", "b1"}));

    // The lower-case b finds group B, so closing ignores case as connecting does.
    EXPECT_EQ(frame->CloseGroup(QStringLiteral("b")), 2);
    waitUntil([this] { return frame->DBWindowCount() == 1; }, 5000);
    EXPECT_EQ(captions(frame->databaseWindows()), QStringList{"alone"});
    // The windows of A are gone by now, so the count is 0 even though its connections are still
    // saved.
    EXPECT_EQ(frame->CloseGroup(QStringLiteral("A")), 0);
}

TEST_F(ConnectGroupTest, ConnectGroupFromTheMenuPicksASavedGroup) {
    writeSettings(sqliteGroup(QStringLiteral("Files"), 2, QStringLiteral("f")) +
                  sqliteGroup(QStringLiteral("Archive"), 1, QStringLiteral("z")));
    EXPECT_EQ(frame->mnuDatabaseConnectGroup->shortcut(),
              QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_K));
    onModal<dlgConnectGroup>([](dlgConnectGroup* d) {
        ASSERT_EQ(d->lstGroups->count(), 2);
        // Files was written first, yet Archive comes first in the list, so the rows are sorted by
        // name. The count also chooses between the singular and the plural.
        EXPECT_EQ(d->lstGroups->item(0)->text(), QStringLiteral("Archive (1 connection)"));
        EXPECT_EQ(d->lstGroups->item(1)->text(), QStringLiteral("Files (2 connections)"));
        // Takes the second row, so that a command that used the first group whatever was picked
        // would be noticed.
        d->lstGroups->setCurrentRow(1);
        d->cmdOK->click();
    });
    frame->mnuDatabaseConnectGroup->trigger();
    EXPECT_EQ(captions(frame->databaseWindows()), (QStringList{"f0", "f1"}));
}

TEST_F(ConnectGroupTest, WithoutGroupsTheMenuItemsOnlyExplain) {
    // One connection is saved but its group is empty, so the menu has to look for groups and not
    // merely for connections.
    writeSettings(sqliteGroup(QString(), 1, QStringLiteral("n")));
    scripted().answerMessage(MsgResult::Ok);
    frame->mnuDatabaseConnectGroup->trigger();
    scripted().answerMessage(MsgResult::Ok);
    frame->mnuWindowCloseGroup->trigger();
    const auto messages = scripted().prompts(ScriptedPrompter::Kind::Message);
    ASSERT_EQ(messages.size(), 2u);
    EXPECT_EQ(messages[0].text,
              QStringLiteral("No saved connection belongs to a group. Give connections a group "
                             "in the Connect dialog's Group box."));
    EXPECT_EQ(messages[1].text, QStringLiteral("No Database window was opened from a group."));
}

TEST_F(ConnectGroupTest, TheTabbedViewIsOfferedAlwaysAndTakenAtFiftyWindows) {
    EXPECT_FALSE(frame->tabbedView());
    frame->mnuWindowTabbed->trigger();
    EXPECT_TRUE(frame->tabbedView());
    EXPECT_EQ(frame->mdiArea()->viewMode(), QMdiArea::TabbedView);
    EXPECT_TRUE(frame->mnuWindowTabbed->isChecked());
    // The second trigger turns the view off again, so the part below starts from separate windows.
    frame->mnuWindowTabbed->trigger();
    EXPECT_FALSE(frame->tabbedView());
    EXPECT_FALSE(frame->mnuWindowTabbed->isChecked());

    // Ten windows are not tiled into slivers: cascaded, each of a usable height.
    writeSettings(sqliteGroup(QStringLiteral("Ten"), 10, QStringLiteral("t")) +
                  sqliteGroup(QStringLiteral("Forty"), 40, QStringLiteral("f")));
    ASSERT_EQ(frame->ConnectGroup(QStringLiteral("Ten")), 10);
    EXPECT_FALSE(frame->tabbedView());
    // The list holds the SQL window too, so it must keep the minimum height as well.
    for (QMdiSubWindow* sub : frame->mdiArea()->subWindowList())
        EXPECT_GE(sub->height(), kMinTiledHeight) << sub->windowTitle().toStdString();

    // The fiftieth Database window switches to tabs; turned off, they stay off.
    ASSERT_EQ(frame->ConnectGroup(QStringLiteral("Forty")), 40);
    EXPECT_TRUE(frame->tabbedView());
    frame->mnuWindowTabbed->trigger();
    EXPECT_FALSE(frame->tabbedView());
    // This is window 51, still above the limit, so the switch to tabs must not be made again for
    // each new window.
    addSqlite(QStringLiteral("one more"), false);
    EXPECT_FALSE(frame->tabbedView()) << "the user's choice stands";
}

TEST_F(ConnectGroupTest, TheWindowMenuListsTheWindowsWithTheirCaptionsAndColours) {
    QList<SavedConnection> entries = sqliteGroup(QStringLiteral("C"), 2, QStringLiteral("c"));
    entries[0].backColor = 0x00FF00;  // green (0x00BBGGRR)
    entries[1].backColor = 0xFF0000;  // blue
    writeSettings(entries);
    ASSERT_EQ(frame->ConnectGroup(QStringLiteral("C")), 2);
    // The list of windows is brought up to date when the menu is about to show, so the signal is
    // sent by hand here without opening the menu.
    emit frame->menuWindow->aboutToShow();
    QMap<QString, QColor> colourOf;
    for (QAction* item : frame->menuWindow->actions()) {
        // Picks out the window entries by object name, since the same menu also holds its fixed
        // commands.
        if (!item->objectName().startsWith(QStringLiteral("mnuWindowList")))
            continue;
        const QImage square = item->icon().pixmap(16, 16).toImage();
        // One pixel inside the square gives its colour; an entry without an icon yields an invalid
        // colour and still counts towards the size.
        colourOf[item->text()] = square.isNull() ? QColor() : square.pixelColor(8, 3);
    }
    EXPECT_EQ(colourOf.size(), 3);  // the SQL window and the two
    // The SQL window takes number 1, so the first Database window is 2. The saved 0x00FF00 has its
    // middle byte set and comes out as green, and 0xFF0000 has its high byte set and comes out as
    // blue.
    EXPECT_EQ(colourOf.value(QStringLiteral("&2 c0")), QColor(0, 255, 0));
    EXPECT_EQ(colourOf.value(QStringLiteral("&3 c1")), QColor(0, 0, 255));
}
