/*
 * Checks how program arguments turn into the files opened at start. FilesFromArguments takes the
 * whole argument list plus a working folder, and SplitStartupFiles then sorts paths into two
 * groups by a predicate its caller supplies. The paths are literals, and the tests create none of
 * them.
 */
#include "app/CommandLine.h"

#include <gtest/gtest.h>

TEST(CommandLine, FilesAreTheArgumentsAfterTheProgramMadeAbsolute) {
    struct Case {
        const char* name;
        QStringList arguments;
        QStringList files;
    };
    // Passed in rather than read from the process, so results do not depend on where the tests
    // run. Against it, "../c.sql" loses one folder and becomes /home/me/c.sql.
    const QString cwd = QStringLiteral("/home/me/work");
    const Case cases[] = {
        {"none", {"dorvex"}, {}},
        {"relative and absolute, in order",
         {"dorvex", "a.sql", "/tmp/b.sql", "../c.sql"},
         {"/home/me/work/a.sql", "/tmp/b.sql", "/home/me/c.sql"}},
        {"options ignored", {"dorvex", "--verbose", "-x", "a.sql"}, {"/home/me/work/a.sql"}},
        {"after -- every argument is a file",
         {"dorvex", "--", "-odd.sql", "--"},
         {"/home/me/work/-odd.sql", "/home/me/work/--"}},
        {"empty arguments skipped", {"dorvex", "", "a.sql"}, {"/home/me/work/a.sql"}},
        {"a name with spaces and ;", {"dorvex", "my file;1.sql"}, {"/home/me/work/my file;1.sql"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(FilesFromArguments(c.arguments, cwd), c.files);
    }
}

// Database files and SQL files go their own ways, each keeping its order.
TEST(CommandLine, DatabaseFilesAreSplitFromTheSqlFiles) {
    // Judges by the ending of the name, so no database has to be opened.
    const auto isDatabase = [](const QString& file) { return file.endsWith(QLatin1String(".db")); };
    const StartupFiles split =
        SplitStartupFiles({"/a.sql", "/x.db", "/b.sql", "/y.db"}, isDatabase);
    EXPECT_EQ(split.databaseFiles, (QStringList{"/x.db", "/y.db"}));
    EXPECT_EQ(split.sqlFiles, (QStringList{"/a.sql", "/b.sql"}));
    const StartupFiles none = SplitStartupFiles({}, isDatabase);
    EXPECT_TRUE(none.databaseFiles.isEmpty());
    EXPECT_TRUE(none.sqlFiles.isEmpty());
}
