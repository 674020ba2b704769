/*
 * Checks the conversion between a text's own line ends and the bare linefeeds shown for editing. A
 * keeper is given the original, derives the shown text and one line end from it, and later turns
 * the edited text back. Text equal to what was shown returns the original exactly; any other text
 * gets the chosen line end at each linefeed. The table covers the unedited round trip, the single
 * tests cover edits and replacing the original.
 */
#include "editor/LineEndKeeper.h"

#include <gtest/gtest.h>

namespace {

struct KeepCase {
    // Becomes part of the test's name, so it may hold only letters and digits.
    const char* name;
    QString original;
    QString shown;
    QString lineEnd;
};

// GoogleTest finds this by argument lookup and prints the name; without it a failure would show
// the raw bytes of the struct.
void PrintTo(const KeepCase& c, std::ostream* os) {
    *os << c.name;
}

class LineEndKeeperCases : public ::testing::TestWithParam<KeepCase> {};

TEST_P(LineEndKeeperCases, ShowsLinefeedsAndGivesTheOriginalBackWhileUnedited) {
    const KeepCase& c = GetParam();
    const LineEndKeeper keeper(c.original);
    EXPECT_EQ(keeper.shown(), c.shown);
    EXPECT_EQ(keeper.lineEnd(), c.lineEnd);
    // Handing back exactly what was shown counts as unedited, even where the line ends were mixed.
    EXPECT_EQ(keeper.result(keeper.shown()), c.original);
}

// Text without a line end, empty or one line long, reports CR LF. In ParagraphSeparator the U+2029
// comes first and is shown as a linefeed, yet the CR LF after it is reported, so a separator never
// decides.
INSTANTIATE_TEST_SUITE_P(
    Texts, LineEndKeeperCases,
    ::testing::Values(
        KeepCase{"Empty", QString(), QString(), QStringLiteral("\r\n")},
        KeepCase{"OneLine", QStringLiteral("SELECT 1"), QStringLiteral("SELECT 1"),
                 QStringLiteral("\r\n")},
        KeepCase{"CrLf", QStringLiteral("a\r\nb\r\n"), QStringLiteral("a\nb\n"),
                 QStringLiteral("\r\n")},
        KeepCase{"Lf", QStringLiteral("a\nb"), QStringLiteral("a\nb"), QStringLiteral("\n")},
        KeepCase{"LoneCr", QStringLiteral("a\rb\r"), QStringLiteral("a\nb\n"),
                 QStringLiteral("\r")},
        // Mixed line ends: the first one decides what edited lines get, but an
        // unedited text still comes back byte for byte.
        KeepCase{"Mixed", QStringLiteral("a\nb\r\nc\rd"), QStringLiteral("a\nb\nc\nd"),
                 QStringLiteral("\n")},
        KeepCase{"ParagraphSeparator", QStringLiteral("a\u2029b\r\n"), QStringLiteral("a\nb\n"),
                 QStringLiteral("\r\n")},
        KeepCase{"NonAscii", QStringLiteral("Gr\u00fc\u00dfe\u00a0\u65e5\u672c\r\n"),
                 QStringLiteral("Gr\u00fc\u00dfe\u00a0\u65e5\u672c\n"), QStringLiteral("\r\n")}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(LineEndKeeper, EditedTextTakesTheLineEndOfTheOriginal) {
    EXPECT_EQ(LineEndKeeper(QStringLiteral("a\r\nb")).result(QStringLiteral("a\nb\nc")),
              QStringLiteral("a\r\nb\r\nc"));
    EXPECT_EQ(LineEndKeeper(QStringLiteral("a\nb")).result(QStringLiteral("a\nb\nc")),
              QStringLiteral("a\nb\nc"));
    EXPECT_EQ(LineEndKeeper(QStringLiteral("a\rb")).result(QStringLiteral("x\ny")),
              QStringLiteral("x\ry"));
    // A text typed from nothing gets the program's CR LF.
    EXPECT_EQ(LineEndKeeper(QString()).result(QStringLiteral("w1\nw2\n")),
              QStringLiteral("w1\r\nw2\r\n"));
}

TEST(LineEndKeeper, EditingAMixedTextUsesItsFirstLineEndThroughout) {
    // The first line end is CR LF, so once the "!" is added the lone linefeed after b becomes CR
    // LF too.
    const LineEndKeeper keeper(QStringLiteral("a\r\nb\nc"));
    EXPECT_EQ(keeper.result(QStringLiteral("a\nb\nc!")), QStringLiteral("a\r\nb\r\nc!"));
}

TEST(LineEndKeeper, SettingANewOriginalForgetsTheOldOne) {
    LineEndKeeper keeper(QStringLiteral("a\nb"));
    keeper.setOriginal(QStringLiteral("x\r\ny"));
    EXPECT_EQ(keeper.original(), QStringLiteral("x\r\ny"));
    EXPECT_EQ(keeper.result(QStringLiteral("x\ny")), QStringLiteral("x\r\ny"));
    // This is the old original's shown text. It now counts as an edit and gets CR LF; if the old
    // state lingered it would come back with its bare linefeed.
    EXPECT_EQ(keeper.result(QStringLiteral("a\nb")), QStringLiteral("a\r\nb"));
}

}  // namespace
