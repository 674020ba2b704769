// SQL files named on the command line open in the frame's SQL window.
#include "FrameFixture.h"
#include "ModalDriver.h"
#include "ScriptedPrompter.h"
#include "TestSupport.h"
#include "connections/ui/dlgConnect.h"
#include "editor/ui/frmMain.h"
#include "query/ui/frmRecords.h"
#include "shell/Startup.h"
#include "shell/frmMDI.h"

#include <gtest/gtest.h>
#include <QApplication>
#include <QFile>

#include <memory>

namespace {

QString writeSql(const QString& name, const QByteArray& bytes) {
    const QString path = testFolder() + QLatin1Char('/') + name;
    QFile f(path);
    EXPECT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
    return path;
}

class StartupFilesTest : public FrameTest {};

}  // namespace

TEST_F(StartupFilesTest, TheFirstFileOpensAsOpenWouldOpenIt) {
    const QString first = writeSql(QStringLiteral("first.sql"), "SELECT 1;\r\nSELECT 2;\r\n");
    const QString second = writeSql(QStringLiteral("second.sql"), "SELECT 3;");
    ASSERT_TRUE(OpenStartupFiles(*frame, {first, second}));
    EXPECT_EQ(sql->Text(), QStringLiteral("SELECT 1;\r\nSELECT 2;\r\n"));
    EXPECT_EQ(sql->FilePath(), first);
    EXPECT_EQ(sql->FileTitle(), QStringLiteral("first.sql"));
    EXPECT_FALSE(sql->IsModified());
    EXPECT_EQ(sql->windowTitle(), QStringLiteral("SQL [first.sql]"));
    // No dialog asked anything: the text was empty and unchanged.
    EXPECT_TRUE(scripted().prompts().empty());
}

TEST_F(StartupFilesTest, NoFilesLeaveTheUntitledText) {
    EXPECT_FALSE(OpenStartupFiles(*frame, {}));
    EXPECT_TRUE(sql->Text().isEmpty());
    EXPECT_TRUE(sql->FilePath().isEmpty());
    EXPECT_TRUE(scripted().prompts().empty());
}

TEST_F(StartupFilesTest, AMissingFileIsReportedAndTheTextStaysUntitled) {
    scripted().answerMessage(1);
    EXPECT_FALSE(OpenStartupFiles(*frame, {testFolder() + QStringLiteral("/missing.sql")}));
    ASSERT_EQ(scripted().prompts(ScriptedPrompter::Kind::Message).size(), 1u);
    EXPECT_TRUE(sql->FilePath().isEmpty());
    EXPECT_TRUE(sql->Text().isEmpty());
}

namespace {

// Closes the Connect dialog once it comes; *came tells whether it did.
void expectConnectDialog(bool* came) {
    onModal<dlgConnect>([came](dlgConnect* dialog) {
        *came = true;
        dialog->reject();
    });
}

}  // namespace

// dorvex shop.sqlite query.sql: the database opens in a Database window
// captioned with its file's name, the SQL file in the SQL window, and no
// Connect dialog comes: the user has his connection.
TEST_F(StartupFilesTest, ADatabaseFileOnTheCommandLineOpensInsteadOfTheConnectDialog) {
    const QString chinook = copyTestData(QStringLiteral("chinook/Chinook_Sqlite.sqlite"));
    const QString query = writeSql(QStringLiteral("query.sql"), "SELECT * FROM Album;");
    ContinueStartup(*frame, {chinook, query});
    ASSERT_EQ(frame->DBWindowCount(), 1);
    EXPECT_EQ(frame->databaseWindows().front()->windowTitle(), "Chinook_Sqlite.sqlite");
    EXPECT_EQ(sql->FilePath(), query);
    EXPECT_EQ(sql->Text(), "SELECT * FROM Album;");
    // No question about the database file, and no Connect dialog.
    EXPECT_TRUE(scripted().prompts().empty());
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}

// A file of SQLite content under another name is told by its content.
TEST_F(StartupFilesTest, ADatabaseFileIsToldByItsContentWhateverItsName) {
    const QString renamed = testFolder() + QStringLiteral("/music.data");
    ASSERT_TRUE(
        QFile::copy(testDataPath(QStringLiteral("chinook/Chinook_Sqlite.sqlite")), renamed));
    EXPECT_EQ(OpenStartupDatabases(*frame, {renamed}), 1);
    ASSERT_EQ(frame->DBWindowCount(), 1);
    EXPECT_EQ(frame->databaseWindows().front()->windowTitle(), "music.data");
    EXPECT_TRUE(scripted().prompts().empty());
}

// A file that does not look like text: whatever the answer, the start-up goes
// on to the Connect dialog.
TEST_F(StartupFilesTest, AfterNoToABinaryFileTheConnectDialogStillComes) {
    const QString binary = writeSql(QStringLiteral("picture.png"), QByteArray("\x89PNG\0\0\0", 8));
    for (const int answer : {MsgResult::No, MsgResult::Yes}) {
        SCOPED_TRACE(answer);
        scripted().clear();
        scripted().answerMessage(answer);
        bool came = false;
        expectConnectDialog(&came);
        ContinueStartup(*frame, {binary});
        EXPECT_TRUE(came);
        const auto messages = scripted().prompts(ScriptedPrompter::Kind::Message);
        ASSERT_EQ(messages.size(), 1u);
        EXPECT_TRUE(messages.front().text.contains("does not look like a text file"));
        EXPECT_EQ(frame->DBWindowCount(), 0);
    }
}

// A database file that is not one is refused in words, nothing opens, and
// the Connect dialog comes as it would without it.
TEST_F(StartupFilesTest, AFileThatIsNoDatabaseIsRefusedAndTheConnectDialogComes) {
    const QString notes = writeSql(QStringLiteral("notes.sqlite"), "not a database");
    scripted().answerMessage(MsgResult::Ok);
    bool came = false;
    expectConnectDialog(&came);
    ContinueStartup(*frame, {notes});
    EXPECT_TRUE(came);
    const auto messages = scripted().prompts(ScriptedPrompter::Kind::Message);
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages.front().text,
              "Cannot open 'notes.sqlite' as a database: file is not a database.");
    EXPECT_EQ(frame->DBWindowCount(), 0);
    EXPECT_TRUE(sql->Text().isEmpty()) << "nor does it open in the SQL window";
}
