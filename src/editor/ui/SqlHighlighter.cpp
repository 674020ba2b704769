/*
 * Colours one text block at a time: TokenizeSqlLine finds the tokens, and each becomes a setFormat
 * range with the format of its kind. The line's end state is saved as the block's state, which is
 * how the next block learns that it starts inside a comment or a string.
 */
#include "editor/ui/SqlHighlighter.h"

#include "editor/SqlTokens.h"

SqlHighlighter::SqlHighlighter(QTextDocument* document) : QSyntaxHighlighter(document) {
    mKeyword.setForeground(QColor(0, 0, 192));
    mKeyword.setFontWeight(QFont::Bold);
    mString.setForeground(QColor(160, 0, 0));
    mComment.setForeground(QColor(0, 128, 0));
    mComment.setFontItalic(true);
    mNumber.setForeground(QColor(128, 0, 128));
}

void SqlHighlighter::highlightBlock(const QString& text) {
    // Qt gives -1 when there is no previous block or it has no state yet; that falls through to
    // Normal.
    const int previous = previousBlockState();
    const SqlLineState start = previous == int(SqlLineState::InBlockComment)
                                   ? SqlLineState::InBlockComment
                               : previous == int(SqlLineState::InString) ? SqlLineState::InString
                                                                         : SqlLineState::Normal;
    const SqlLineTokens line = TokenizeSqlLine(text, start);
    for (const SqlToken& t : line.tokens) {
        switch (t.kind) {
            case SqlTokenKind::Keyword:
                setFormat(t.start, t.length, mKeyword);
                break;
            case SqlTokenKind::String:
                setFormat(t.start, t.length, mString);
                break;
            case SqlTokenKind::Comment:
                setFormat(t.start, t.length, mComment);
                break;
            case SqlTokenKind::Number:
                setFormat(t.start, t.length, mNumber);
                break;
        }
    }
    // Set for each block, Normal included: when the value changes, Qt highlights the following
    // block again, so typing an opening comment mark recolours the lines below it.
    setCurrentBlockState(int(line.endState));
}
