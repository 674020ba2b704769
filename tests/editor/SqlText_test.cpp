/*
 * Checks three helpers for SQL text: one finds which line end a text uses, one writes paragraph
 * breaks as a given line end, and one cuts a selection down to the SQL to run. The checks pass
 * literals in and compare the returned string, so the tests share no state. The trimming rows feed
 * one parameterised test, which runs once per row.
 */
#include "editor/SqlText.h"

#include <gtest/gtest.h>

namespace {

// The earliest line end decides for a mixed text. A "\r" is taken as half of a pair only when "\n"
// follows it, so "ab\r" gives "\r", and a text without a line end falls back to "\n".
TEST(SqlText, DetectLineEndTakesTheFirstOne) {
    EXPECT_EQ(DetectLineEnd(QStringLiteral("a\r\nb\nc")), QStringLiteral("\r\n"));
    EXPECT_EQ(DetectLineEnd(QStringLiteral("a\nb\r\nc")), QStringLiteral("\n"));
    EXPECT_EQ(DetectLineEnd(QStringLiteral("a\rb")), QStringLiteral("\r"));
    EXPECT_EQ(DetectLineEnd(QStringLiteral("ab\r")), QStringLiteral("\r"));
    EXPECT_EQ(DetectLineEnd(QStringLiteral("\r\n")), QStringLiteral("\r\n"));
    EXPECT_EQ(DetectLineEnd(QStringLiteral("no line end")), QStringLiteral("\n"));
    EXPECT_EQ(DetectLineEnd(QString()), QStringLiteral("\n"));
}

TEST(SqlText, WithLineEndsWritesEachParagraphBreak) {
    // The trailing separator checks that a break at the very end is written too, not only those
    // between paragraphs.
    const QString doc = QStringLiteral("a") + QChar::ParagraphSeparator + QStringLiteral("b") +
                        QChar::ParagraphSeparator;
    EXPECT_EQ(WithLineEnds(doc, QStringLiteral("\r\n")), QStringLiteral("a\r\nb\r\n"));
    EXPECT_EQ(WithLineEnds(doc, QStringLiteral("\n")), QStringLiteral("a\nb\n"));
    // Other characters, a line separator among them, stay as they are.
    const QString odd = QStringLiteral("x") + QChar::LineSeparator + QChar::Nbsp;
    EXPECT_EQ(WithLineEnds(odd, QStringLiteral("\r")), odd);
}

struct TrimCase {
    const char* selection;
    const char* sql;
};

class SqlTextTrim : public ::testing::TestWithParam<TrimCase> {};

TEST_P(SqlTextTrim, SqlToExecuteSkipsLeadingBlanksAndTrailingSpaces) {
    EXPECT_EQ(SqlToExecute(QString::fromUtf8(GetParam().selection)),
              QString::fromUtf8(GetParam().sql));
}

// The back is cut less than the front: "SELECT 1\t " loses its last space and stops at the tab,
// while a leading tab goes.
INSTANTIATE_TEST_SUITE_P(Cases, SqlTextTrim,
                         ::testing::Values(TrimCase{"", ""}, TrimCase{"   ", ""},
                                           TrimCase{"\r\n\t\n  \t", ""},
                                           TrimCase{"  \r\n\tSELECT 1", "SELECT 1"},
                                           TrimCase{"SELECT 1   ", "SELECT 1"},
                                           // only spaces go at the end
                                           TrimCase{"SELECT 1\r\n", "SELECT 1\r\n"},
                                           TrimCase{"SELECT 1\t ", "SELECT 1\t"},
                                           TrimCase{"SELECT ' a '  ", "SELECT ' a '"}));

}  // namespace
