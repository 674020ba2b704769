#include "editor/FileLineEnds.h"

#include <gtest/gtest.h>

namespace {

// The editor's raw text for lines written with "\n" between them.
QString raw(QString lines) {
    return lines.replace(u'\n', QChar::ParagraphSeparator);
}

struct RejoinCase {
    const char* name;
    QString file;
    QString edited;  // the editor's lines, "\n" between them
    QString saved;
};

void PrintTo(const RejoinCase& c, std::ostream* os) {
    *os << c.name;
}

class FileLineEndsRejoin : public ::testing::TestWithParam<RejoinCase> {};

TEST_P(FileLineEndsRejoin, LinesTheEditLeftAloneKeepTheirLineEnds) {
    const RejoinCase& c = GetParam();
    EXPECT_EQ(FileLineEnds(c.file).rejoin(raw(c.edited)), c.saved);
}

INSTANTIATE_TEST_SUITE_P(
    Edits, FileLineEndsRejoin,
    ::testing::Values(
        RejoinCase{"Unchanged", "a\r\nb\nc\rd", "a\nb\nc\nd", "a\r\nb\nc\rd"},
        RejoinCase{"TypedAtTheEnd", "a\r\nb\nc\rd", "a\nb\nc\ndX", "a\r\nb\nc\rdX"},
        // A new line takes the most common line end.
        RejoinCase{"LineInserted", "a\r\nb\r\nc\nd", "a\nnew\nb\nc\nd", "a\r\nnew\r\nb\r\nc\nd"},
        RejoinCase{"LinesAppended", "a\r\nb\r\n", "a\nb\nx\ny", "a\r\nb\r\nx\r\ny"},
        RejoinCase{"LineDeleted", "a\r\nb\nc\rd", "a\nc\nd", "a\r\nc\rd"},
        // A line changed where it stood keeps its own line end.
        RejoinCase{"LineEditedInPlace", "a\nb\r\nc", "a\nB!\nc", "a\nB!\r\nc"},
        RejoinCase{"FirstLineEdited", "a\rb\nc\r\nd", "Ya\nb\nc\nd", "Ya\rb\nc\r\nd"},
        // Two lines become one: it is a new line; equally common ends give
        // the first of them.
        RejoinCase{"LinesJoined", "a\nb\r\nc", "ab\nc", "ab\nc"},
        RejoinCase{"ParagraphSeparatorKept", "a\u2029b\r\nc", "a\nb\nc!", "a\u2029b\r\nc!"},
        RejoinCase{"LineSeparatorStaysInItsLine", "a\u2028b\nc", "a\u2028b\nc!", "a\u2028b\nc!"},
        RejoinCase{"OnlySeparators", "a\u2029b", "a\nb\nc", "a\u2029b\nc"},
        RejoinCase{"TypedIntoNothing", "", "w1\nw2\n", "w1\nw2\n"},
        RejoinCase{"AllReplaced", "a\r\nb\r\nc", "x\ny", "x\r\ny"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(FileLineEnds, NewLinesTakeTheMostCommonLineEnd) {
    struct Case {
        QString file;
        QString common;
    };
    const Case cases[] = {
        {"a\nb\r\nc\r\n", "\r\n"}, {"a\nb\r\n", "\n"},    {"a\r\nb\n", "\r\n"}, {"a\rb", "\r"},
        {"a\u2029b", "\n"},        {"no line end", "\n"}, {"", "\n"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FileLineEnds(c.file).common(), c.common) << c.file.toStdString();
    EXPECT_EQ(FileLineEnds().common(), QStringLiteral("\n"));
}

// A long file mixing its line ends, edited here and there: every line keeps
// its own line end, the edited ones too.
TEST(FileLineEnds, ScatteredEditsOfALongFileKeepEveryLineEnd) {
    QString file;
    QString edited;
    QString expected;
    const int lines = 5000;
    for (int i = 0; i < lines; ++i) {
        const QString line = QStringLiteral("select %1 from t").arg(i % 7);
        const QString end = i % 3 == 0 ? QStringLiteral("\r\n") : QStringLiteral("\n");
        const QString changed = i % 100 == 10 ? line + QStringLiteral(" -- x") : line;
        file += line + end;
        expected += changed + end;
        edited += changed + u'\n';
        if (i % 500 == 250) {  // a new line after this one
            edited += QStringLiteral("new\n");
            expected += QStringLiteral("new\n");
        }
    }
    EXPECT_EQ(FileLineEnds(file).rejoin(raw(edited)), expected);
}

}  // namespace
