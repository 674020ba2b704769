/*
 * Tests FileExists against real files in the test folder, and the open and save dialogs against a
 * scripted prompter that answers in place of the user. The dialog tests queue an answer or a
 * cancel first, call the dialog, then compare what the prompter received and what was written back
 * to the FileDialogSpec.
 */
#include "app/FileUtils.h"
#include "ScriptedPrompter.h"
#include "TestFiles.h"
#include "TestSupport.h"

#include <gtest/gtest.h>
#include <QDir>
#include <QFile>

TEST(FileExists, FilesCountFoldersAndHiddenFilesDoNot) {
    const QString dir = testFolder();
    writeTestFile(dir + "/data.db");
    writeTestFile(dir + "/.hidden.db");
    // A folder with a file-like name, so the result must depend on the kind of entry and not on
    // its extension.
    ASSERT_TRUE(QDir(dir).mkdir("sub.db"));

    EXPECT_TRUE(FileExists(dir + "/data.db"));
    EXPECT_FALSE(FileExists(dir + "/missing.db"));
    EXPECT_FALSE(FileExists(dir + "/sub.db"));
    EXPECT_FALSE(FileExists(dir));
    EXPECT_FALSE(FileExists(dir + "/"));
    EXPECT_FALSE(FileExists(dir + "/.hidden.db"));
    EXPECT_FALSE(FileExists(QString()));
}

TEST(FileExists, RelativePathsFollowTheCurrentFolder) {
    // setCurrent changes the folder of the whole process, so the guard is made before it.
    CurrentFolderGuard keep;
    writeTestFile(testFolder() + "/here.sql");
    ASSERT_TRUE(QDir::setCurrent(testFolder()));
    EXPECT_TRUE(FileExists("here.sql"));
    EXPECT_TRUE(FileExists("*.sql"));
    EXPECT_FALSE(FileExists("there.sql"));
}

TEST(FileExists, WildcardsMatchAnyVisibleFile) {
    const QString dir = testFolder();
    writeTestFile(dir + "/Northwind.schema.xml");
    writeTestFile(dir + "/.secret.txt");
    // If brackets were read as a character set, the pattern "a[1].*" would look for "a1.csv" and
    // miss this file.
    writeTestFile(dir + "/a[1].csv");
    ASSERT_TRUE(QDir(dir).mkdir("folder.dat"));

    EXPECT_TRUE(FileExists(dir + "/*.schema.xml"));
    EXPECT_TRUE(FileExists(dir + "/*"));
    EXPECT_TRUE(FileExists(dir + "/North?ind.*"));
    EXPECT_TRUE(FileExists(dir + "/a[1].*"));  // brackets are no wildcards
    EXPECT_FALSE(FileExists(dir + "/a1.*"));
    EXPECT_FALSE(FileExists(dir + "/*.sql"));
    EXPECT_FALSE(FileExists(dir + "/*.txt"));  // only the hidden one matches
    EXPECT_FALSE(FileExists(dir + "/*.dat"));  // only a folder matches
    // A question mark stands for a single character, so it cannot cover "wind.schema".
    EXPECT_FALSE(FileExists(dir + "/North?.xml"));
    EXPECT_FALSE(FileExists(dir + "/missing/*"));
    EXPECT_FALSE(FileExists(dir + "/*/x"));
}

TEST(FileDialogs, OpenAndSaveCarryTheProgramsFlags) {
    struct Case {
        bool save;
        bool allowChangeFolder;
        int flags;
    };
    // Forbidding a change of folder adds 8 in both dialogs: 4100 becomes 4108 and 34822 becomes
    // 34830.
    const Case cases[] = {
        {false, true, 4100},
        {false, false, 4108},
        {true, true, 34822},
        {true, false, 34830},
    };
    for (const Case& c : cases) {
        // Prompts of the previous pass are dropped, so that the count of one below covers this
        // call alone.
        scripted().clear();
        scripted().answerFile(testFolder() + "/chosen.sql");
        FileDialogSpec d;
        d.flags = 1;  // replaced, not added to
        const bool ok = c.save ? ShowSaveDialog(d, c.allowChangeFolder)
                               : ShowOpenDialog(d, c.allowChangeFolder);
        EXPECT_TRUE(ok);
        ASSERT_EQ(scripted().prompts().size(), 1u);
        const auto& p = scripted().last();
        EXPECT_EQ(p.kind,
                  c.save ? ScriptedPrompter::Kind::SaveFile : ScriptedPrompter::Kind::OpenFile);
        EXPECT_EQ(p.flags, c.flags) << "save=" << c.save << " allow=" << c.allowChangeFolder;
        // The full path goes to fileName and the bare name to fileTitle.
        EXPECT_EQ(d.fileName, testFolder() + "/chosen.sql");
        EXPECT_EQ(d.fileTitle, QStringLiteral("chosen.sql"));
    }
}

TEST(FileDialogs, CancelReturnsFalseAndKeepsTheFileName) {
    for (bool save : {false, true}) {
        scripted().cancelFile();
        FileDialogSpec d;
        d.fileName = "query.sql";
        d.filter = "SQL files (*.sql)|*.sql|All files (*.*)|*.*";
        d.defaultExt = "sql";
        EXPECT_FALSE(save ? ShowSaveDialog(d, true) : ShowOpenDialog(d, true));
        EXPECT_EQ(d.fileName, QStringLiteral("query.sql"));
        // The prompter gets the filter in the program's own form, still with "|" and "*.*".
        EXPECT_EQ(scripted().last().filter, d.filter);
        EXPECT_EQ(scripted().last().defaultExt, QStringLiteral("sql"));
    }
}

TEST(FileDialogs, InitialFolderFollowsTheFileName) {
    CurrentFolderGuard keep;
    ASSERT_TRUE(QDir::setCurrent(testFolder()));
    struct Case {
        const char* fileName;
        bool opensInCurrentFolder;
    };
    // An empty or bare name opens in the current folder. A name with a folder part, written with
    // either kind of slash, leaves initDir empty.
    const Case cases[] = {
        {"", true},
        {"query.sql", true},
        {"C:\\data\\query.sql", false},
        {"/home/user/query.sql", false},
        {"sub/query.sql", false},
    };
    for (const Case& c : cases) {
        for (bool save : {false, true}) {
            scripted().cancelFile();
            FileDialogSpec d;
            d.fileName = QString::fromLatin1(c.fileName);
            // A preset that must not survive: both outcomes replace it.
            d.initDir = "/somewhere/else";
            // The result is ignored because the dialog is cancelled; initDir is set all the same.
            save ? ShowSaveDialog(d, true) : ShowOpenDialog(d, true);
            EXPECT_EQ(d.initDir, c.opensInCurrentFolder ? QDir::currentPath() : QString())
                << c.fileName;
            EXPECT_EQ(scripted().last().fileName, QString::fromLatin1(c.fileName));
        }
    }
}
