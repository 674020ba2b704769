#pragma once

#include <QString>
#include <QStringView>
#include <vector>

// What the SQL window's highlighter colours.
enum class SqlTokenKind { Keyword, String, Comment, Number };

struct SqlToken {
    SqlTokenKind kind;
    int start;  // position in the line
    int length;
    bool operator==(const SqlToken&) const = default;
};

// State carried from one line to the next, so that a block comment or a string
// literal may span lines.
enum class SqlLineState : int { Normal = 0, InBlockComment = 1, InString = 2 };

struct SqlLineTokens {
    std::vector<SqlToken> tokens;
    SqlLineState endState = SqlLineState::Normal;
};

// Splits one line of SQL into the tokens worth colouring. Everything else
// (names, operators, blanks, quoted identifiers) yields no token.
SqlLineTokens TokenizeSqlLine(QStringView line, SqlLineState startState = SqlLineState::Normal);

// True when word is one of the SQL keywords the editor colours; letter case is ignored.
bool IsSqlKeyword(QStringView word);
