#include "app/CommandLine.h"

#include <gtest/gtest.h>

TEST(CommandLine, SqlFilesAreTheArgumentsAfterTheProgramMadeAbsolute) {
    struct Case {
        const char* name;
        QStringList arguments;
        QStringList files;
    };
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
        EXPECT_EQ(SqlFilesFromArguments(c.arguments, cwd), c.files);
    }
}
