#pragma once

#include "editor/TextWindowCharIndex.h"
#include "editor/TextWindowLines.h"

#include <QAbstractScrollArea>
#include <vector>

// A read-only view over a UTF-8 text of any size: it draws only the lines on
// screen, so a text of a hundred megabytes shows at once and takes no more
// memory than itself and its line index. Selecting with the mouse and the
// keys, Ctrl+A and Ctrl+C work as in a read-only text box; word wrap breaks
// lines at the view's width.
class TextWindowView : public QAbstractScrollArea {
    Q_OBJECT
public:
    explicit TextWindowView(QWidget* parent = nullptr);

    void setText(const QByteArray& utf8);
    const QByteArray& text() const { return mLines.text(); }
    void setWordWrap(bool wrap);
    bool wordWrap() const { return mWrap; }

    // A place in the text: a line and a UTF-16 index into it.
    struct Pos {
        qint64 line = 0;
        qint64 col = 0;
        auto operator<=>(const Pos&) const = default;
    };
    void select(Pos anchor, Pos caret);
    void selectAll();
    QString selectedText() const;
    Pos caret() const { return mCaret; }
    Pos anchor() const { return mAnchor; }
    qint64 lineCount() const { return mLines.lineCount(); }
    // The first line on screen.
    qint64 firstVisibleLine() const;
    // Scrolls so that the place is on screen.
    void ensureVisible(Pos p);

    // What a screen reader asks (AccessibleTextWindowView), answered from the
    // lines: a line's text, the text between two character offsets (UTF-16
    // units of the whole text, line ends included), a place's offset and back,
    // and where a place is drawn and which place is drawn at a point of the
    // viewport.
    QString lineText(qint64 line) const;
    QString textOfChars(qint64 from, qint64 to) const;
    qint64 charCount() const { return charIndex().total(); }
    qint64 charOffset(Pos p) const;
    Pos posOfChar(qint64 offset) const;
    QRect charRect(Pos p) const;
    Pos posAt(const QPoint& p) const;
    const TextWindowCharIndex& charIndex() const;
    // The bytes of text decoded into strings so far: a question about a part
    // of a large text decodes that part, not the text.
    qint64 decodedBytes() const { return mDecoded; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    qint64 rowCount() const;
    qint64 rowOfLine(qint64 line) const;
    qint64 lineOfRow(qint64 row) const;
    int wrapColumns() const;
    int visibleRows() const;
    void rebuildRows();
    void updateScrollBars();
    void moveCaret(Pos to, bool extend);
    void ensureCaretVisible();
    qint64 byteOffset(Pos p) const;
    qint64 byteOfChar(qint64 offset) const;
    void tellCaretAndSelection(Pos oldAnchor, Pos oldCaret);
    void tellTextChanged(const QByteArray& oldText);

    TextWindowLines mLines;
    bool mWrap = false;
    std::vector<qint64> mFirstRow;  // with wrap: the first row of each line, and the total
    int mCharWidth = 8;
    int mLineHeight = 16;
    Pos mAnchor;
    Pos mCaret;
    mutable TextWindowCharIndex mCharIndex;  // built on the first question that needs it
    mutable qint64 mDecoded = 0;
};
