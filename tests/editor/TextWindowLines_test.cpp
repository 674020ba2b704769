/*
 * Checks how raw bytes are cut into lines and how wide a line is when shown. Splitting works on
 * line feeds, so a text ending in one has an empty last line, and a carriage return elsewhere
 * stays part of its line.
 */
#include "editor/TextWindowLines.h"

#include <gtest/gtest.h>

namespace {

struct LinesCase {
    const char* text;
    std::vector<const char*> lines;
};

}  // namespace

TEST(TextWindowLines, SplitsAtLineFeedsWithTheirCarriageReturns) {
    const LinesCase cases[] = {
        {"", {""}},
        {"one", {"one"}},
        {"a\r\nb\r\n", {"a", "b", ""}},
        {"a\nb", {"a", "b"}},
        {"cr\ronly\r\n", {"cr\ronly", ""}},
        {"\r\n\r\n", {"", "", ""}},
        {"\xc3\xa9t\xc3\xa9\n", {"\xc3\xa9t\xc3\xa9", ""}},
    };
    for (const LinesCase& c : cases) {
        SCOPED_TRACE(c.text);
        TextWindowLines l;
        l.setText(QByteArray(c.text));
        ASSERT_EQ(l.lineCount(), static_cast<qint64>(c.lines.size()));
        for (size_t i = 0; i < c.lines.size(); ++i)
            EXPECT_EQ(l.line(static_cast<qint64>(i)), QByteArrayView(c.lines[i]));
    }
}

TEST(TextWindowLines, TheLongestLineAndTheColumnsOfALine) {
    TextWindowLines l;
    l.setText("ab\r\nabcdef\r\nx");
    EXPECT_EQ(l.longestLine(), 8);  // with its line end
    EXPECT_EQ(TextWindowLines::columnsOf("abc"), 3);
    // The tab runs on to column 8 and b takes the ninth column.
    EXPECT_EQ(TextWindowLines::columnsOf("a\tb"), 9);
    // Five bytes but three columns: the width counts characters.
    EXPECT_EQ(TextWindowLines::columnsOf("\xc3\xa9t\xc3\xa9"), 3);
    // One character of four bytes is two columns wide.
    EXPECT_EQ(TextWindowLines::columnsOf("\xf0\x9f\x98\x80"), 2);
}
