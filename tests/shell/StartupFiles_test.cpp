// SQL files named on the command line open in the frame's SQL window.
#include "FrameFixture.h"
#include "ScriptedPrompter.h"
#include "TestSupport.h"
#include "editor/ui/frmMain.h"
#include "shell/Startup.h"
#include "shell/frmMDI.h"

#include <gtest/gtest.h>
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
