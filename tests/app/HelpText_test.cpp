/*
 * Loads the built-in help text by its resource number and compares it line by line with a full
 * copy kept here. A second test asks for a number that has no text and expects an AppError.
 */
#include "app/HelpText.h"
#include "app/AppError.h"

#include <gtest/gtest.h>
#include <QStringList>

#include <iterator>

namespace {

// The expected text without line ends. Blank entries count as lines, and spacing inside a line is
// compared too, so a change to the shortcut help has to be repeated here.
const char* const kShortcutLines[] = {
    "SQL Window",
    "----------",
    "F5        Execute SQL (selected text only)",
    "Ctrl+Enter Execute the statement at the caret",
    "F9        Execute SQL on all connections at once",
    "Shift+F9  Preview SQL on all connections at once",
    "Ctrl+Shift+T Show all records of every connection together",
    "",
    "Ctrl+F    Complete field name",
    "Ctrl+T    Complete table name",
    "Ctrl+.    Complete from vocabulary",
    "Modifiers for the above:-",
    "(none)    Complete abbreviation",
    "Shift     Expand acronym based on capitals",
    "Alt       Expand acronym based on underscores/spaces",
    "",
    "Ctrl+'    Quote selected string",
    "",
    "",
    "Database Window",
    "---------------",
    "F2        Inline edit",
    "F3        BIG view",
    "F4        BIG edit",
    "Ctrl+S/R  Accept/Reject changes",
    "",
    "F5        Re-query",
    "Alt+<-/-> Back/Forward",
    "",
    "Ctrl+L    Toggle Lock",
    "",
    "Ctrl+Shift+A/D  Sort ascending/descending",
    "Ctrl+Shift+U  Original order",
    "Ctrl+Shift+F  Filter records (Esc clears)",
    "Ctrl+F    Find",
    "Ctrl+G    Find next (Shift: previous)",
    "Ctrl+C    Copy cells, tab-separated",
    "Ctrl+Shift+C  Copy cells with column names",
    "",
    "",
    "Browser",
    "-------",
    "Enter     Copy object name to SQL window",
    "",
    "",
    "",
    "Shift     (with any SQL executing command) Preview SQL before execution",
    "",
    "F6        Toggle focus between SQL and Database windows",
    "F7        Toggle focus between SQL window and Browser",
    "",
    "Ctrl+Shift+O Open database file (SQLite or Access)",
    "Ctrl+Shift+K Connect Group (every saved connection of a group)",
};

}  // namespace

TEST(LoadHelpText, ShortcutListHasEachOfItsLinesEndingInCrLf) {
    const QString text = LoadHelpText(101);
    ASSERT_TRUE(text.endsWith(QStringLiteral("\r\n")));
    // Splitting text that ends in its separator gives one extra empty part: "a CRLF b CRLF" yields
    // "a", "b" and "". Taking that part off leaves the real lines.
    QStringList lines = text.split(QStringLiteral("\r\n"));
    ASSERT_EQ(lines.takeLast(), QString());  // after the last CR LF
    // Every line of the list, as many as it has.
    const int count = int(std::size(kShortcutLines));
    // Fatal on a mismatch, because the loop below indexes both lists up to count.
    ASSERT_EQ(lines.size(), count);
    for (int i = 0; i < count; ++i)
        EXPECT_EQ(lines[i].toStdString(), kShortcutLines[i]) << "line " << i + 1;
    // No lone line feeds or carriage returns hide inside a line.
    EXPECT_EQ(text.count(QLatin1Char('\n')), count);
    // The split has already accounted for count CR LF pairs, so a stray carriage return would push
    // this total above count.
    EXPECT_EQ(text.count(QLatin1Char('\r')), count);
}

TEST(LoadHelpText, UnknownResourceRaisesTheProgramsError) {
    try {
        LoadHelpText(102);
        // Reached when nothing was thrown; without it, a silent return would pass.
        FAIL() << "no error for a missing resource";
    } catch (const AppError& e) {
        EXPECT_EQ(e.number(), kAppErrorNumber);
        // The failing number must appear in the message, so a user can tell which text was not
        // found.
        EXPECT_TRUE(e.description().contains(QStringLiteral("102")));
    }
}
