// Database files open in Database windows: File > Open Database File, files
// dropped on the frame, and (StartupFiles_test) files named on the command line.
#include "FrameFixture.h"
#include "ScriptedPrompter.h"
#include "TestFiles.h"
#include "TestSupport.h"
#include "app/AppGlobals.h"
#include "db/Connection.h"
#include "editor/ui/frmMain.h"
#include "query/QuerySession.h"
#include "query/ui/frmRecords.h"
#include "shell/frmMDI.h"

#include <gtest/gtest.h>
#include <QAction>
#include <QApplication>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFile>
#include <QMdiArea>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QUrl>

namespace {

// Drives the frame's ways of opening a database file and checks what the user would then see. Each
// test queues its scripted answers first, because the prompts come up while the command or drop is
// being handled, and then reads the recorded prompts and the open Database windows. The menu tests
// trigger the action, the shortcut test goes through Qt's key handling, and the drop tests send
// drag events to the frame. The refusal tests share one file of plain text and one expected
// message.
class OpenDatabaseFileTest : public FrameTest {};

}  // namespace

// Qt's own entry for key presses that may be shortcuts, as its test library uses it.
bool qt_sendShortcutOverrideEvent(QObject* o, ulong timestamp, int key,
                                  Qt::KeyboardModifiers modifiers, const QString& text,
                                  bool autorep, ushort count);

namespace {

// A window without a connection gives an empty string, so a comparison fails in the test instead
// of following a null pointer.
QString connectionStringOf(frmRecords* window) {
    const db::Connection* connection = window->session()->connection();
    return connection ? connection->connectionString() : QString();
}

// A text file that is no database, under a database's name.
QString notADatabase() {
    // The ending is one the file dialog lists for SQLite, so only the content can give the file
    // away. The name must stay in step with kRefused, which quotes it.
    const QString path = testFolder() + QStringLiteral("/notes.db");
    writeTestFile(path, "SELECT 1;\n");
    return path;
}

const char* const kRefused = "Cannot open 'notes.db' as a database: file is not a database.";

// Sends a drop of files on the frame, after the drag entering it; whether the
// frame accepted the drag.
bool dropOnFrame(frmMDI& frame, const QStringList& files) {
    // The events keep only a pointer to this data, so it must outlive both of them.
    QMimeData data;
    QList<QUrl> urls;
    for (const QString& file : files)
        urls << QUrl::fromLocalFile(file);
    data.setUrls(urls);
    const QPointF at(frame.width() / 2, frame.height() / 2);
    QDragEnterEvent enter(at.toPoint(), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&frame, &enter);
    // Qt delivers no drop to a widget that refused the drag, so none is sent here either. True
    // therefore means that both the entering and the drop were accepted.
    if (!enter.isAccepted())
        return false;
    QDropEvent drop(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&frame, &drop);
    return drop.isAccepted();
}

}  // namespace

TEST_F(OpenDatabaseFileTest, TheMenuCommandOpensTheChosenSqliteFileCaptionedWithItsName) {
    const QString chinook = copyTestData(QStringLiteral("chinook/Chinook_Sqlite.sqlite"));
    // Queued before the trigger, since the command asks for the file while trigger() runs.
    scripted().answerFile(chinook);
    frame->mnuFileOpenDatabase->trigger();

    const auto dialogs = scripted().prompts(ScriptedPrompter::Kind::OpenFile);
    ASSERT_EQ(dialogs.size(), 1u);
    // Descriptions and their patterns alternate between bars: three pairs, with the patterns
    // inside a pair parted by semicolons.
    EXPECT_EQ(dialogs.front().filter,
              "SQLite Databases (*.db;*.sqlite;*.sqlite3;*.db3)|*.db;*.sqlite;*.sqlite3;*.db3|"
              "Access Databases (*.mdb;*.accdb)|*.mdb;*.accdb|All Files (*.*)|*.*");
    EXPECT_EQ(dialogs.front().title, "Open Database File");
    ASSERT_EQ(frame->DBWindowCount(), 1);
    frmRecords* window = frame->databaseWindows().front();
    EXPECT_EQ(window->windowTitle(), "Chinook_Sqlite.sqlite");
    EXPECT_EQ(connectionStringOf(window), "Provider=SQLite;Data Source=" + chinook);
    EXPECT_TRUE(scripted().prompts(ScriptedPrompter::Kind::Message).empty());
}

// Ctrl+Shift+O in the SQL window, where the frame's menus are shown.
TEST_F(OpenDatabaseFileTest, CtrlShiftOInTheSqlWindowAsksForTheFile) {
    frame->activateWindow();
    // A key reaches a shortcut only in the active window, so both activation and focus are waited
    // for before the key is sent.
    ASSERT_TRUE(waitUntil([this] { return frame->isActiveWindow(); }));
    frame->focusSqlWindow();
    sql->txtQuery()->setFocus();
    ASSERT_TRUE(waitUntil([this] { return sql->txtQuery()->hasFocus(); }));
    // Cancelled, so that the one recorded dialog proves the key worked and no window opens.
    scripted().cancelFile();
    EXPECT_TRUE(qt_sendShortcutOverrideEvent(sql->txtQuery(), 0, Qt::Key_O,
                                             Qt::ControlModifier | Qt::ShiftModifier, QString(),
                                             false, 1));
    EXPECT_EQ(scripted().prompts(ScriptedPrompter::Kind::OpenFile).size(), 1u);
    EXPECT_EQ(frame->DBWindowCount(), 0);
}

TEST_F(OpenDatabaseFileTest, AnAccessFileOpensThroughTheJetProvider) {
    // The expected connection string below carries this provider name, so the test sets it itself.
    globals().jetProvider = QStringLiteral("Microsoft.Jet.OLEDB.4.0");
    const QString access = copyTestData(QStringLiteral("access/test2V2003.mdb"));
    scripted().answerFile(access);
    frame->mnuFileOpenDatabase->trigger();
    ASSERT_EQ(frame->DBWindowCount(), 1);
    frmRecords* window = frame->databaseWindows().front();
    EXPECT_EQ(window->windowTitle(), "test2V2003.mdb");
    EXPECT_EQ(connectionStringOf(window), "Provider=Microsoft.Jet.OLEDB.4.0;Data Source=" + access);
}

TEST_F(OpenDatabaseFileTest, CancellingTheDialogOpensNothing) {
    scripted().cancelFile();
    frame->mnuFileOpenDatabase->trigger();
    EXPECT_EQ(frame->DBWindowCount(), 0);
    // Counts prompts of every kind: the one is the file dialog, so cancelling brought up no
    // message.
    EXPECT_EQ(scripted().prompts().size(), 1u);
}

TEST_F(OpenDatabaseFileTest, AFileThatIsNoDatabaseIsRefusedAndNothingOpens) {
    scripted().answerFile(notADatabase());
    scripted().answerMessage(MsgResult::Ok);
    frame->mnuFileOpenDatabase->trigger();
    const auto messages = scripted().prompts(ScriptedPrompter::Kind::Message);
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages.front().text, kRefused);
    EXPECT_EQ(frame->DBWindowCount(), 0);
    // Counts every subwindow, so a window left behind by the failed opening would show up here
    // too.
    EXPECT_EQ(frame->mdiArea()->subWindowList().size(), 1) << "only the SQL window";
}

TEST_F(OpenDatabaseFileTest, DroppedDatabaseFilesOpenAndOtherFilesAreRefused) {
    const QString chinook = copyTestData(QStringLiteral("chinook/Chinook_Sqlite.sqlite"));
    const QString northwind = copyTestData(QStringLiteral("northwind/northwind.db"));
    scripted().answerMessage(MsgResult::Ok);
    // The refused file stands between two good ones, which shows that a refusal does not stop the
    // files after it.
    ASSERT_TRUE(dropOnFrame(*frame, {chinook, notADatabase(), northwind}));
    // Waits for the count, so the windows need not be open by the time the drop returns.
    ASSERT_TRUE(waitUntil([&] { return frame->DBWindowCount() == 2; }));
    const QList<frmRecords*> windows = frame->databaseWindows();
    EXPECT_EQ(windows[0]->windowTitle(), "Chinook_Sqlite.sqlite");
    EXPECT_EQ(windows[1]->windowTitle(), "northwind.db");
    const auto messages = scripted().prompts(ScriptedPrompter::Kind::Message);
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages.front().text, kRefused);
}

TEST_F(OpenDatabaseFileTest, ADragWithoutFilesIsNotTaken) {
    QMimeData data;
    data.setText(QStringLiteral("SELECT 1"));
    QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    // Cleared first, so that an accepted event afterwards could only be the frame's doing.
    enter.setAccepted(false);
    QApplication::sendEvent(frame.get(), &enter);
    EXPECT_FALSE(enter.isAccepted());
}
