/*
 * Checks a tokenizer that colours SQL one line at a time. Each call returns the coloured tokens
 * and an end state, and that state is passed to the call for the next line, which is how comments
 * and strings run over line breaks. The tests turn tokens into a short text with render and
 * compare it with the expected one, so kind, position and length are checked together.
 */
#include "editor/SqlTokens.h"

#include <gtest/gtest.h>

namespace {

// Renders the tokens of a line as "K:SELECT S:'a' ..." so a case reads at a glance.
std::string render(const QString& line, const SqlLineTokens& t) {
    // Only text covered by a token is written, so names, operators and blanks leave no trace:
    // "select * from Orders" becomes "K:select K:from".
    std::string out;
    for (const SqlToken& tok : t.tokens) {
        if (!out.empty())
            out += ' ';
        switch (tok.kind) {
            case SqlTokenKind::Keyword:
                out += "K:";
                break;
            case SqlTokenKind::String:
                out += "S:";
                break;
            case SqlTokenKind::Comment:
                out += "C:";
                break;
            case SqlTokenKind::Number:
                out += "N:";
                break;
        }
        out += line.mid(tok.start, tok.length).toStdString();
    }
    return out;
}

struct LineCase {
    const char* line;
    const char* expected;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// LineCase. Without it a failing case would be printed as raw bytes.
void PrintTo(const LineCase& c, std::ostream* os) {
    *os << '"' << c.line << '"';
}

class SqlTokensLine : public ::testing::TestWithParam<LineCase> {};

TEST_P(SqlTokensLine, FindsTheColouredTokens) {
    const QString line = QString::fromUtf8(GetParam().line);
    const SqlLineTokens t = TokenizeSqlLine(line);
    EXPECT_EQ(render(line, t), GetParam().expected) << GetParam().line;
    // Rows of this table must close every string and block comment they open; open ends are tested
    // separately below.
    EXPECT_EQ(t.endState, SqlLineState::Normal);
}

// Digits that run into letters are no number, so "2004Sales" yields nothing, while "a.5" yields
// ".5". The N before 'abc' stays outside the string token, and bracketed or quoted names are not
// searched for keywords.
INSTANTIATE_TEST_SUITE_P(
    Cases, SqlTokensLine,
    ::testing::Values(LineCase{"", ""}, LineCase{"select * from Orders", "K:select K:from"},
                      LineCase{"SeLeCt a FROM b WHERE c=1", "K:SeLeCt K:FROM K:WHERE N:1"},
                      LineCase{"SELECT 'O''Neil', 'x'", "K:SELECT S:'O''Neil' S:'x'"},
                      LineCase{"''''", "S:''''"}, LineCase{"'' ''", "S:'' S:''"},
                      LineCase{"'select -- not a comment'", "S:'select -- not a comment'"},
                      LineCase{"SELECT 1 -- from here 'on'", "K:SELECT N:1 C:-- from here 'on'"},
                      LineCase{"a /* select */ from", "C:/* select */ K:from"},
                      LineCase{"/**/select", "C:/**/ K:select"}, LineCase{"x - -1", "N:1"},
                      LineCase{"1.5 .25 3. 2e10 1E-3 0x1F",
                               "N:1.5 N:.25 N:3. N:2e10 N:1E-3 N:0x1F"},
                      LineCase{"2004Sales t1 col_2 @from #select $in", ""},
                      LineCase{"[select] \"from\" `where` [Order Details]", ""},
                      LineCase{"fromage selection _select", ""},
                      LineCase{"dbo.Orders.select", "K:select"}, LineCase{"a.5", "N:.5"},
                      LineCase{"WHERE name = N'abc'", "K:WHERE S:'abc'"},
                      LineCase{"SELECT 'ünï' FROM Tä", "K:SELECT S:'ünï' K:FROM"}));

TEST(SqlTokens, CommentsAndStringsSpanLines) {
    SqlLineTokens a = TokenizeSqlLine(u"select /* open");
    EXPECT_EQ(render("select /* open", a), "K:select C:/* open");
    EXPECT_EQ(a.endState, SqlLineState::InBlockComment);

    SqlLineTokens b = TokenizeSqlLine(u"still select", a.endState);
    EXPECT_EQ(render("still select", b), "C:still select");
    EXPECT_EQ(b.endState, SqlLineState::InBlockComment);

    SqlLineTokens c = TokenizeSqlLine(u"end */ from 'it''s", b.endState);
    EXPECT_EQ(render("end */ from 'it''s", c), "C:end */ K:from S:'it''s");
    EXPECT_EQ(c.endState, SqlLineState::InString);

    // Scanning starts inside the string left open above: the doubled quote after where belongs to
    // it, the single one after done closes it, and 7 is a number again.
    SqlLineTokens d = TokenizeSqlLine(u"where'' done' 7", c.endState);
    EXPECT_EQ(render("where'' done' 7", d), "S:where'' done' N:7");
    EXPECT_EQ(d.endState, SqlLineState::Normal);

    // A line comment ends with its line.
    EXPECT_EQ(TokenizeSqlLine(u"-- /* not open").endState, SqlLineState::Normal);
    // A string ending in a doubled quote is still open.
    EXPECT_EQ(TokenizeSqlLine(u"'abc''").endState, SqlLineState::InString);
}

TEST(SqlTokens, TokensNeverOverlapAndStayInsideTheLine) {
    const QString line = QStringLiteral("SELECT/*c*/'s'--x\t1.0e5 FROM[t]WHERE(a>.5)");
    const SqlLineTokens t = TokenizeSqlLine(line);
    int last = 0;
    for (const SqlToken& tok : t.tokens) {
        EXPECT_GE(tok.start, last);
        EXPECT_GT(tok.length, 0);
        EXPECT_LE(tok.start + tok.length, line.size());
        last = tok.start + tok.length;
    }
    // The line comment swallows the rest of the line, so FROM and .5 after it get no tokens of
    // their own.
    EXPECT_EQ(render(line, t), "K:SELECT C:/*c*/ S:'s' C:--x\t1.0e5 FROM[t]WHERE(a>.5)");
}

TEST(SqlTokens, KeywordsIgnoreLetterCase) {
    EXPECT_TRUE(IsSqlKeyword(u"select"));
    EXPECT_TRUE(IsSqlKeyword(u"Insert"));
    EXPECT_TRUE(IsSqlKeyword(u"WHERE"));
    EXPECT_FALSE(IsSqlKeyword(u""));
    EXPECT_FALSE(IsSqlKeyword(u"Orders"));
    EXPECT_FALSE(IsSqlKeyword(u"selec"));
}

}  // namespace
