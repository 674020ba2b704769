/*
 * Pins down the file dialog rules that need no dialog on screen: converting filters, adding a
 * default extension, checking a chosen path against flags and wording the resulting message. Most
 * tests run a table of cases and print the failing input. Only the path check needs real files,
 * which it creates in the test folder.
 */
#include "app/FileDialogRules.h"
#include "TestSupport.h"
#include "app/Prompter.h"

#include <gtest/gtest.h>
#include <QDir>
#include <QFile>

TEST(QtNameFilters, ConvertsTheProgramsFilterText) {
    struct Case {
        const char* filter;
        QStringList expected;
    };
    // The input alternates descriptions and patterns, split by "|". Semicolons between patterns
    // become spaces and "*.*" becomes "*". A bracketed list that repeats the patterns is replaced,
    // not doubled. A description with no "|" after it is dropped, but one with empty patterns gets
    // "(*)".
    const Case cases[] = {
        {"", {}},
        {"SQL Files (*.sql)|*.sql", {"SQL Files (*.sql)"}},
        {"All Files (*.*)|*.*", {"All Files (*)"}},
        {"SQL Files|*.sql;*.txt", {"SQL Files (*.sql *.txt)"}},
        {"Common Files|*.txt;*.xml;*.html;*.htm|HTML Files (*.html,*.htm)|*.html;*.htm|XML Files "
         "(*.xml)|*.xml",
         {"Common Files (*.txt *.xml *.html *.htm)", "HTML Files (*.html *.htm)",
          "XML Files (*.xml)"}},
        {"C/C++ Files (*.c,*.cpp)|*.c;*.cpp", {"C/C++ Files (*.c *.cpp)"}},
        {"Odd (*.x)|*.y", {"Odd (*.x) (*.y)"}},  // a description naming other patterns keeps them
        {"No patterns|", {"No patterns (*)"}},
        {"Dangling description", {}},
        {"A|*.a|B", {"A (*.a)"}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(QtNameFilters(QString::fromLatin1(c.filter)), c.expected) << c.filter;
}

TEST(WithDefaultExtension, AddsTheExtensionToANameWithoutOne) {
    struct Case {
        const char* path;
        const char* ext;
        const char* expected;
    };
    // Only a dot in the last part of the path counts as an extension, so "/t.d/query" still gets
    // one. A leading dot in the extension is not doubled, and an empty path stays empty.
    const Case cases[] = {
        {"/t/query", "sql", "/t/query.sql"},
        {"/t/query.sql", "sql", "/t/query.sql"},
        {"/t/query.txt", "sql", "/t/query.txt"},
        {"/t/query", "", "/t/query"},
        {"/t/query", ".sql", "/t/query.sql"},
        {"/t.d/query", "sql", "/t.d/query.sql"},
        {"", "sql", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(WithDefaultExtension(QString::fromLatin1(c.path), QString::fromLatin1(c.ext)),
                  QString::fromLatin1(c.expected))
            << c.path;
}

TEST(CheckFileChoice, AppliesTheFlagsInOrder) {
    const QString dir = testFolder();
    const QString existing = dir + "/old.sql";
    const QString readOnly = dir + "/locked.sql";
    for (const QString& p : {existing, readOnly}) {
        QFile f(p);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("x");
    }
    // Each QFile was closed at the end of its loop pass, so both files are complete on disk before
    // write permission is removed.
    ASSERT_TRUE(QFile::setPermissions(readOnly, QFile::ReadOwner | QFile::ReadGroup));
    const QString fresh = dir + "/new.sql";
    const QString noFolder = dir + "/missing/new.sql";
    const int open = FileFlags::FileMustExist | FileFlags::HideReadOnly;
    const int save = FileFlags::NoReadOnlyReturn | FileFlags::PathMustExist |
                     FileFlags::HideReadOnly | FileFlags::OverwritePrompt;
    using P = FileChoiceProblem;
    struct Case {
        QString path;
        int flags;
        P expected;
    };
    // The order shows where two problems meet: a missing folder is reported before the missing
    // file, and a read-only file before the overwrite question. The open flags include no
    // PathMustExist, yet a missing folder is still reported as such. With flags 0 nothing is
    // checked.
    const Case cases[] = {
        {existing, open, P::None},
        {readOnly, open, P::None},
        {fresh, open, P::FileMissing},
        {noFolder, open, P::PathMissing},
        {dir, open, P::FileMissing},  // a folder is no file
        {existing, save, P::AskOverwrite},
        {fresh, save, P::None},
        {readOnly, save, P::ReadOnly},
        {noFolder, save, P::PathMissing},
        {existing, save & ~FileFlags::OverwritePrompt, P::None},
        {noFolder, 0, P::None},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CheckFileChoice(c.path, c.flags), c.expected)
            << c.path.toStdString() << " flags " << c.flags;
    // EXPECT does not end the test, so write permission is restored even after a failed case.
    QFile::setPermissions(readOnly, QFile::ReadOwner | QFile::WriteOwner);
}

TEST(FileChoiceMessage, NamesTheFile) {
    const QString path = testFolder() + "/x.sql";
    EXPECT_EQ(FileChoiceMessage(FileChoiceProblem::AskOverwrite, path),
              QStringLiteral("x.sql already exists.\nDo you want to replace it?"));
    EXPECT_EQ(FileChoiceMessage(FileChoiceProblem::FileMissing, path),
              QStringLiteral("x.sql\nFile not found.\nCheck the file name and try again."));
    // This message names the folder, not the file, because the folder is what is missing.
    EXPECT_TRUE(FileChoiceMessage(FileChoiceProblem::PathMissing, testFolder() + "/no/x.sql")
                    .startsWith(testFolder() + "/no\nPath does not exist."));
    EXPECT_TRUE(FileChoiceMessage(FileChoiceProblem::ReadOnly, path).contains("read-only"));
    EXPECT_TRUE(FileChoiceMessage(FileChoiceProblem::None, path).isEmpty());
}
