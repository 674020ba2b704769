#pragma once

#include <QStringView>
#include <optional>
#include <vector>

// One statement of a script: where it stands in the text and on which line.
struct SqlStatement {
    qsizetype start = 0;  // its first character (leading blanks and comments skipped)
    qsizetype end = 0;    // after its last character, without the ';' and comments behind it
    qsizetype stop = 0;   // after the ';' that ends it, else equal to end
    int line = 1;         // the line of start, counted from 1
    bool operator==(const SqlStatement&) const = default;
};

// What ends a statement besides the end of the text.
enum class StatementBreaks {
    Semicolons,  // a ';' only
    // A ';'; when the text uses none, a blank line instead.
    SemicolonsElseBlankLines,
};

// The statements of a script, in order, as the SQL window's tokens read it:
// a ';' outside strings ('...', E'...' with its backslash escapes), quoted
// names ("...", [...], `...`), comments (-- and /* */) and PostgreSQL's
// dollar-quoted bodies ($$...$$, $tag$...$tag$) ends a statement. Empty
// statements (only blanks, comments or ';') are left out.
std::vector<SqlStatement> SplitStatements(QStringView text,
                                          StatementBreaks breaks = StatementBreaks::Semicolons);

// The statement at the caret (a position in text), split with
// SemicolonsElseBlankLines: the one the caret stands in or just behind (on
// the ';' line), else the one that begins further on the caret's line or
// after comment lines only. None when the caret stands on a blank line or
// after the last statement on a later line.
std::optional<SqlStatement> StatementAt(QStringView text, qsizetype caret);
