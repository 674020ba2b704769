#pragma once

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
    qint64 lineCount() const { return mLines.lineCount(); }
    // The first line on screen.
    qint64 firstVisibleLine() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    QString lineText(qint64 line) const;
    qint64 rowCount() const;
    qint64 rowOfLine(qint64 line) const;
    qint64 lineOfRow(qint64 row) const;
    int wrapColumns() const;
    int visibleRows() const;
    void rebuildRows();
    void updateScrollBars();
    Pos posAt(const QPoint& p) const;
    void moveCaret(Pos to, bool extend);
    void ensureCaretVisible();
    qint64 byteOffset(Pos p) const;

    TextWindowLines mLines;
    bool mWrap = false;
    std::vector<qint64> mFirstRow;  // with wrap: the first row of each line, and the total
    int mCharWidth = 8;
    int mLineHeight = 16;
    Pos mAnchor;
    Pos mCaret;
};
