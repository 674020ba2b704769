/*
 * Checks that the highlighter colours SQL in a text box without changing the text, its modified
 * flag or its undo steps. Colours are read back from the block layouts and compared with each
 * other, so no particular colour is fixed. An edit at the end shows that colouring carries over to
 * the following line.
 */
#include "editor/ui/SqlHighlighter.h"

#include <gtest/gtest.h>
#include <QPlainTextEdit>
#include <QTextBlock>
#include <QTextLayout>

namespace {

// The format the highlighter gave the character at pos of block.
QTextCharFormat formatAt(const QTextBlock& block, int pos) {
    // QSyntaxHighlighter puts its formats in the block's layout, not in the document's own
    // character formats, so a text cursor would not report them. A range covers start up to, but
    // not including, start + length.
    for (const QTextLayout::FormatRange& r : block.layout()->formats())
        if (pos >= r.start && pos < r.start + r.length)
            return r.format;
    return {};
}

TEST(SqlHighlighter, ColoursTokensAcrossLinesWithoutTouchingTheText) {
    QPlainTextEdit edit;
    const QString text = QStringLiteral("select 'a\nb' from /* x\ny */ t where n = 42");
    edit.setPlainText(text);
    edit.document()->setModified(false);
    // Re-colouring signals textChanged, but never a change of characters.
    int changes = 0;
    QObject::connect(edit.document(), &QTextDocument::contentsChange,
                     [&changes](int, int removed, int added) {
                         if (removed || added)
                             ++changes;
                     });
    const int undoSteps = edit.document()->availableUndoSteps();

    SqlHighlighter highlighter(edit.document());
    // Attaching a highlighter only schedules the first pass for the event loop, so it is run here
    // directly.
    highlighter.rehighlight();

    EXPECT_EQ(edit.toPlainText(), text);
    EXPECT_EQ(changes, 0);
    EXPECT_FALSE(edit.document()->isModified());
    EXPECT_EQ(edit.document()->availableUndoSteps(), undoSteps);

    const QTextBlock first = edit.document()->firstBlock();
    const QTextBlock second = first.next();
    const QTextBlock third = second.next();
    const QColor keyword = formatAt(first, 0).foreground().color();
    // Position 7 is the opening quote, after "select" at 0 to 5 and a blank at 6.
    const QColor string = formatAt(first, 7).foreground().color();
    EXPECT_NE(keyword, string);
    EXPECT_EQ(formatAt(second, 0).foreground().color(), string);   // b' continues the literal
    EXPECT_EQ(formatAt(second, 3).foreground().color(), keyword);  // from
    const QColor comment = formatAt(second, 8).foreground().color();
    EXPECT_EQ(formatAt(third, 0).foreground().color(), comment);  // y */ continues it
    EXPECT_EQ(formatAt(third, 7).foreground().color(), keyword);  // where
    EXPECT_FALSE(formatAt(third, 5).hasProperty(QTextFormat::ForegroundBrush));  // t

    // Closing the comment on the second line re-colours the third.
    QTextCursor c(second);
    c.movePosition(QTextCursor::EndOfBlock);
    // The line now ends outside a comment. The changed block state makes QSyntaxHighlighter go on
    // to the next block, where y loses its colour.
    c.insertText(QStringLiteral("*/"));
    EXPECT_FALSE(formatAt(edit.document()->findBlockByNumber(2), 0)
                     .hasProperty(QTextFormat::ForegroundBrush));
}

}  // namespace
