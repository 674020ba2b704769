/*
 * Shows a text by mapping three kinds of place onto each other: a line with a UTF-16 index, a
 * drawn column with tabs widened, and a screen row. Without wrap a row is a line; with wrap
 * mFirstRow turns lines into rows, so it has to be rebuilt whenever the text, the wrap mode or the
 * width changes. The vertical scroll bar counts rows and the horizontal one pixels, and painting
 * and hit testing both start from their values. Keys and the mouse end in select(), which clamps,
 * scrolls, repaints and then tells a screen reader. Character offsets for that reader come from an
 * index built on demand and dropped by setText().
 */
#include "editor/ui/TextWindowView.h"

#include "app/ui/ScreenReader.h"
#include "editor/ui/AccessibleTextWindowView.h"

#include <QAccessible>
#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>

#include <algorithm>

namespace {

// Pixels left free beside the text. Drawing, hit testing and the wrap width must all use the same
// value, or clicks land beside the characters they aim at.
constexpr int kMargin = 4;
// A new text is told to a screen reader with both texts only up to this size;
// a larger one is told as new content, read by offsets.
constexpr qint64 kToldTextBytes = 1 << 20;

// The line as drawn: tabs as spaces up to the next stop of 8 columns.
QString expandTabs(const QString& s) {
    // A line without tabs is returned as it is, which spares building a second string.
    if (!s.contains(QLatin1Char('\t')))
        return s;
    QString out;
    out.reserve(s.size() + 16);
    for (const QChar c : s) {
        // The output length so far is the current column, so the padding is what is left to the
        // next stop: after "ab" the length is 2 and a tab adds 8 - 2 = 6 spaces, while a tab
        // already on a stop adds a full 8.
        if (c == QLatin1Char('\t'))
            out += QString(8 - out.size() % 8, QLatin1Char(' '));
        else
            out += c;
    }
    return out;
}

// The drawn column of index i of s.
qint64 columnOf(const QString& s, qint64 i) {
    // Must step over tabs exactly as expandTabs() does, since the selection and the caret are
    // placed with this count over text drawn from that one. For "ab\tc", index 2 is column 2 and
    // index 3 is column 8. An index past the end gives the column after the last character.
    qint64 col = 0;
    for (qint64 k = 0; k < i && k < s.size(); ++k)
        col = s[k] == QLatin1Char('\t') ? (col / 8 + 1) * 8 : col + 1;
    return col;
}

// The index of s drawn nearest to column col.
qint64 indexAtColumn(const QString& s, qint64 col) {
    qint64 c = 0;
    for (qint64 k = 0; k < s.size(); ++k) {
        const qint64 next = s[k] == QLatin1Char('\t') ? (c / 8 + 1) * 8 : c + 1;
        // A column in the first half of a wide tab picks the tab, one in the second half the place
        // after it: for a tab over columns 0 to 7 the limit is (0 + 8 + 1) / 2 = 4, so column 3
        // gives its index and column 4 the next. For a one-column character the limit is its right
        // edge, because posAt() has already rounded to the nearest column.
        if (col < (c + next + 1) / 2)
            return k;
        c = next;
    }
    return s.size();
}

}  // namespace

TextWindowView::TextWindowView(QWidget* parent) : QAbstractScrollArea(parent) {
    InstallTextWindowAccessibility();
    setFocusPolicy(Qt::StrongFocus);
    viewport()->setCursor(Qt::IBeamCursor);
    viewport()->setBackgroundRole(QPalette::Base);
    // paintEvent() draws only text, selection and caret, so it relies on the viewport to fill the
    // background first.
    viewport()->setAutoFillBackground(true);
}

void TextWindowView::setText(const QByteArray& utf8) {
    // The old text and the state of the index are taken before both are replaced, because
    // tellTextChanged() at the end still needs them.
    const QByteArray old = mLines.text();    // shared, not copied
    const bool read = mCharIndex.isBuilt();  // a reader asked for offsets in the old text
    mCharIndex.clear();
    mLines.setText(utf8);
    // Old places could lie beyond the new text, so they are reset before anything is measured or
    // painted.
    mAnchor = mCaret = Pos();
    // Needs the new lines in place, and comes before the scroll bars are set because it also gives
    // them their new ranges.
    rebuildRows();
    verticalScrollBar()->setValue(0);
    horizontalScrollBar()->setValue(0);
    viewport()->update();
    if (ScreenReaderListens() || read)
        tellTextChanged(old);
}

void TextWindowView::setWordWrap(bool wrap) {
    if (wrap == mWrap)
        return;
    // The top line is read while the scroll bar's value still counts rows of the old mode. Once
    // mWrap changes, the same number would stand for another line.
    const qint64 top = firstVisibleLine();
    mWrap = wrap;
    rebuildRows();
    verticalScrollBar()->setValue(static_cast<int>(rowOfLine(top)));
    viewport()->update();
}

QString TextWindowView::lineText(qint64 line) const {
    const QByteArrayView b = mLines.line(line);
    // Counts the whole line on each call, as the whole line is decoded even when the caller needs
    // only a part.
    mDecoded += b.size();
    return QString::fromUtf8(b.data(), b.size());
}

const TextWindowCharIndex& TextWindowView::charIndex() const {
    // Built once per text and kept until setText() clears it, so repeated questions about offsets
    // don't walk the text again.
    if (!mCharIndex.isBuilt())
        mCharIndex.build(mLines);
    return mCharIndex;
}

qint64 TextWindowView::charOffset(Pos p) const {
    // Pos::col is already in UTF-16 units, so it adds directly to the line's start offset.
    return charIndex().lineStart(p.line) + p.col;
}

TextWindowView::Pos TextWindowView::posOfChar(qint64 offset) const {
    const TextWindowCharIndex& index = charIndex();
    offset = std::clamp<qint64>(offset, 0, index.total());
    const qint64 line = index.lineAt(offset);
    // An offset inside a line end has no Pos of its own, so it is pulled back to the end of its
    // line.
    return {line, std::min(offset - index.lineStart(line), index.lineLength(line))};
}

qint64 TextWindowView::byteOfChar(qint64 offset) const {
    const TextWindowCharIndex& index = charIndex();
    offset = std::clamp<qint64>(offset, 0, index.total());
    const qint64 line = index.lineAt(offset);
    const qint64 within = offset - index.lineStart(line);
    const qint64 length = index.lineLength(line);
    if (within > length)  // in the line end, a byte a character
        return mLines.lineEnd(line) + (within - length);
    // Up to the first byte that is not ASCII, a character is a byte.
    const QByteArrayView bytes = mLines.line(line);
    // The search stops at the wanted offset, so only the part before it is looked at, without
    // decoding.
    const auto ascii = std::find_if(bytes.begin(), bytes.begin() + std::min(within, bytes.size()),
                                    [](char c) { return static_cast<unsigned char>(c) >= 0x80; });
    if (ascii - bytes.begin() == within)
        return mLines.lineStart(line) + within;
    // Otherwise the bytes are counted by encoding the part before the offset again: in "aé",
    // offset 2 is byte 3, as é is one UTF-16 unit but two bytes.
    return mLines.lineStart(line) + lineText(line).left(within).toUtf8().size();
}

QString TextWindowView::textOfChars(qint64 from, qint64 to) const {
    const qint64 a = byteOfChar(from);
    // A range given backwards becomes empty instead of having a negative length.
    const qint64 b = std::max(a, byteOfChar(to));
    mDecoded += b - a;
    return QString::fromUtf8(mLines.text().constData() + a, b - a);
}

QRect TextWindowView::charRect(Pos p) const {
    const QString raw = lineText(p.line);
    const qint64 col = columnOf(raw, p.col);
    // A tab gets the width of all the columns it spans; at the end of the line there is no
    // character, so one column stands for the place.
    const qint64 next = p.col < raw.size() ? columnOf(raw, p.col + 1) : col + 1;
    qint64 row = rowOfLine(p.line);
    qint64 x;
    if (mWrap) {
        const qint64 cols = wrapColumns();
        row += col / cols;
        x = kMargin + (col % cols) * mCharWidth;
    } else {
        x = kMargin + col * mCharWidth - horizontalScrollBar()->value();
    }
    // The result is relative to the viewport, so a place scrolled off the top has a negative y.
    const qint64 y = (row - verticalScrollBar()->value()) * mLineHeight;
    return QRect(static_cast<int>(x), static_cast<int>(y),
                 static_cast<int>((next - col) * mCharWidth), mLineHeight);
}

int TextWindowView::wrapColumns() const {
    // At least one column even in a view narrower than its margins, since callers divide by this.
    return std::max(1, (viewport()->width() - 2 * kMargin) / std::max(1, mCharWidth));
}

int TextWindowView::visibleRows() const {
    return std::max(1, viewport()->height() / std::max(1, mLineHeight));
}

void TextWindowView::rebuildRows() {
    const QFontMetrics fm(font());
    // One width serves for every column, so computed places agree with the drawn text only in a
    // fixed-pitch font.
    mCharWidth = std::max(1, fm.horizontalAdvance(QLatin1Char('M')));
    mLineHeight = std::max(1, fm.lineSpacing());
    mFirstRow.clear();
    if (mWrap) {
        // One pass over the text: each line takes as many rows as its width needs.
        const qint64 cols = wrapColumns();
        mFirstRow.reserve(static_cast<size_t>(mLines.lineCount() + 1));
        qint64 row = 0;
        for (qint64 i = 0; i < mLines.lineCount(); ++i) {
            mFirstRow.push_back(row);
            const qint64 width = TextWindowLines::columnsOf(mLines.line(i));
            // Rounds up, and gives an empty line a row of its own: with 80 columns, a width of 0
            // or 80 takes one row and 81 takes (81 + 79) / 80 = 2.
            row += std::max<qint64>(1, (width + cols - 1) / cols);
        }
        // The extra last entry is the total, which rowCount() reads and lineOfRow() leaves out of
        // its search.
        mFirstRow.push_back(row);
    }
    updateScrollBars();
}

qint64 TextWindowView::rowCount() const {
    return mWrap ? mFirstRow.back() : mLines.lineCount();
}

qint64 TextWindowView::rowOfLine(qint64 line) const {
    return mWrap ? mFirstRow[static_cast<size_t>(line)] : line;
}

qint64 TextWindowView::lineOfRow(qint64 row) const {
    if (!mWrap)
        return std::min(row, mLines.lineCount() - 1);
    const auto it = std::upper_bound(mFirstRow.begin(), mFirstRow.end() - 1, row);
    return std::max<qint64>(0, (it - mFirstRow.begin()) - 1);
}

qint64 TextWindowView::firstVisibleLine() const {
    return lineOfRow(verticalScrollBar()->value());
}

void TextWindowView::updateScrollBars() {
    const qint64 rows = rowCount();
    // The last value puts the last row at the bottom of the view; a text that fits gets an empty
    // range.
    verticalScrollBar()->setRange(0, static_cast<int>(std::max<qint64>(0, rows - visibleRows())));
    verticalScrollBar()->setPageStep(visibleRows());
    verticalScrollBar()->setSingleStep(1);
    if (mWrap) {
        horizontalScrollBar()->setRange(0, 0);
    } else {
        const qint64 width = mLines.longestLine() * mCharWidth + 2 * kMargin;
        // Clamped in 64 bits before the cast, because a very long line's pixel width can exceed an
        // int.
        horizontalScrollBar()->setRange(
            0, static_cast<int>(std::clamp<qint64>(width - viewport()->width(), 0, INT_MAX / 2)));
        horizontalScrollBar()->setPageStep(viewport()->width());
        horizontalScrollBar()->setSingleStep(mCharWidth * 4);
    }
}

void TextWindowView::resizeEvent(QResizeEvent* event) {
    QAbstractScrollArea::resizeEvent(event);
    if (mWrap) {
        // Taken before rebuildRows(), while the scroll bar still matches the old rows. The line
        // then starts at the top again, even if the view had begun in one of its later rows.
        const qint64 top = firstVisibleLine();
        rebuildRows();
        verticalScrollBar()->setValue(static_cast<int>(rowOfLine(top)));
    } else {
        updateScrollBars();
    }
}

void TextWindowView::paintEvent(QPaintEvent*) {
    QPainter p(viewport());
    p.setFont(font());
    const QPalette& pal = palette();
    const QFontMetrics fm(font());
    const int ascent = fm.ascent();
    const qint64 firstRow = verticalScrollBar()->value();
    const qint64 rows = rowCount();
    const int hscroll = mWrap ? 0 : horizontalScrollBar()->value();
    const qint64 firstCol = hscroll / mCharWidth;
    // The part of a column scrolled off shifts the text left: at 20 pixels with a width of 8,
    // drawing starts at column 2, moved 4 pixels further left.
    const int xShift = kMargin - static_cast<int>(hscroll % mCharWidth);
    // Two spare columns cover the ones cut off at the left and right edges.
    const qint64 shownCols = viewport()->width() / mCharWidth + 2;
    const qint64 wrapCols = wrapColumns();
    const Pos selStart = std::min(mAnchor, mCaret);
    const Pos selEnd = std::max(mAnchor, mCaret);

    qint64 line = lineOfRow(firstRow);
    QString shown;
    QString raw;
    qint64 shownLine = -1;
    // Runs one row past visibleRows(), which counts whole rows only, to draw the one cut off at
    // the bottom.
    for (int r = 0; r <= visibleRows() && firstRow + r < rows; ++r) {
        const qint64 row = firstRow + r;
        // Rows come in ascending order, so the line only moves forward and no new search is needed
        // for each row.
        while (mWrap && line + 1 < mLines.lineCount() && rowOfLine(line + 1) <= row)
            ++line;
        if (!mWrap)
            line = row;
        // A wrapped line is decoded and expanded once for all its rows on screen.
        if (shownLine != line) {
            raw = lineText(line);
            shown = expandTabs(raw);
            shownLine = line;
        }
        // The columns this row shows.
        const qint64 from = mWrap ? (row - rowOfLine(line)) * wrapCols : firstCol;
        const qint64 count = mWrap ? wrapCols : shownCols;
        const int y = r * mLineHeight;
        const int x = mWrap ? kMargin : xShift;

        // The selection on this row, in columns.
        qint64 s0 = -1, s1 = -1;
        if (selStart != selEnd && line >= selStart.line && line <= selEnd.line) {
            s0 = line == selStart.line ? columnOf(raw, selStart.col) : 0;
            // On a line the selection runs past, one column more than the text is marked, so that
            // a selected line end, or an empty line, can be seen.
            s1 = line == selEnd.line ? columnOf(raw, selEnd.col) : shown.size() + 1;
            s0 = std::max(s0, from);
            // Cut to this row's columns. If the selection doesn't touch the row, s1 ends up no
            // greater than s0 and nothing is painted.
            s1 = std::min(s1, from + count);
        }
        p.setPen(pal.color(QPalette::Text));
        p.drawText(x, y + ascent, shown.mid(from, count));
        if (s0 >= 0 && s1 > s0) {
            const QRect sel(x + static_cast<int>((s0 - from) * mCharWidth), y,
                            static_cast<int>((s1 - s0) * mCharWidth), mLineHeight);
            p.fillRect(sel, pal.color(QPalette::Highlight));
            p.save();
            // The same text is drawn again at the same place, clipped to the selection, so the
            // characters keep their positions and change only colour.
            p.setClipRect(sel);
            p.setPen(pal.color(QPalette::HighlightedText));
            p.drawText(x, y + ascent, shown.mid(from, count));
            p.restore();
        }
        if (hasFocus() && line == mCaret.line) {
            const qint64 c = columnOf(raw, mCaret.col);
            const bool lastRowOfLine =
                !mWrap || line + 1 >= mLines.lineCount() || row + 1 == rowOfLine(line + 1);
            // A caret on the column where a row ends belongs to the start of the next row, except
            // on the line's last row. There, after 80 characters in 80 columns, it is drawn at the
            // right edge.
            if (c >= from && (c < from + count || (lastRowOfLine && c == from + count))) {
                const int cx = x + static_cast<int>((c - from) * mCharWidth);
                p.fillRect(QRect(cx, y, 1, mLineHeight), pal.color(QPalette::Text));
            }
        }
    }
}

TextWindowView::Pos TextWindowView::posAt(const QPoint& pt) const {
    // Points above or below the text are clamped to a row that exists, so a drag may leave the
    // viewport.
    const qint64 row = std::clamp<qint64>(verticalScrollBar()->value() + pt.y() / mLineHeight, 0,
                                          std::max<qint64>(0, rowCount() - 1));
    const qint64 line = lineOfRow(row);
    const QString raw = lineText(line);
    qint64 col;
    if (mWrap) {
        // Half a character is added before dividing, so a click on the right half of a character
        // lands after it.
        col = (row - rowOfLine(line)) * wrapColumns() +
              std::max(0, pt.x() - kMargin + mCharWidth / 2) / mCharWidth;
    } else {
        col = std::max(0, pt.x() - kMargin + horizontalScrollBar()->value() + mCharWidth / 2) /
              mCharWidth;
    }
    return {line, indexAtColumn(raw, col)};
}

void TextWindowView::select(Pos anchor, Pos caret) {
    const auto clampPos = [&](Pos p) {
        // The line is clamped first, because the column's limit is read from that line.
        p.line = std::clamp<qint64>(p.line, 0, mLines.lineCount() - 1);
        p.col = std::clamp<qint64>(p.col, 0, lineText(p.line).size());
        return p;
    };
    const Pos oldAnchor = mAnchor;
    const Pos oldCaret = mCaret;
    mAnchor = clampPos(anchor);
    mCaret = clampPos(caret);
    ensureCaretVisible();
    viewport()->update();
    // Comes last, so a reader that asks back sees the new places and the scrolled view.
    tellCaretAndSelection(oldAnchor, oldCaret);
}

void TextWindowView::tellCaretAndSelection(Pos oldAnchor, Pos oldCaret) {
    // Offsets need the character index: told only when a reader listens or
    // has asked for offsets already (and so built it).
    if (!ScreenReaderListens() && !mCharIndex.isBuilt())
        return;
    const auto range = [](Pos a, Pos b) { return std::pair(std::min(a, b), std::max(a, b)); };
    const auto before = range(oldAnchor, oldCaret);
    const auto now = range(mAnchor, mCaret);
    const bool noneBefore = before.first == before.second;
    const bool noneNow = now.first == now.second;
    // A bare caret move tells no selection change, but losing a selection does: going from 3 to 5
    // down to a caret at 5 sends an empty range 5 to 5, and no cursor event if the caret was at 5
    // already.
    if (!(noneBefore && noneNow) && before != now) {
        QAccessibleTextSelectionEvent event(this, static_cast<int>(charOffset(now.first)),
                                            static_cast<int>(charOffset(now.second)));
        event.setCursorPosition(static_cast<int>(charOffset(mCaret)));
        TellScreenReader(event);
    }
    if (mCaret != oldCaret) {
        QAccessibleTextCursorEvent event(this, static_cast<int>(charOffset(mCaret)));
        TellScreenReader(event);
    }
}

void TextWindowView::tellTextChanged(const QByteArray& oldText) {
    const QByteArray& text = mLines.text();
    if (oldText.size() <= kToldTextBytes && text.size() <= kToldTextBytes) {
        mDecoded += oldText.size() + text.size();
        QAccessibleTextUpdateEvent event(this, 0, QString::fromUtf8(oldText),
                                         QString::fromUtf8(text));
        TellScreenReader(event);
    } else {
        QAccessibleEvent event(this, QAccessible::VisibleDataChanged);
        TellScreenReader(event);
    }
    // Offset 0 is where setText() has just put the caret.
    QAccessibleTextCursorEvent caret(this, 0);
    TellScreenReader(caret);
}

void TextWindowView::selectAll() {
    const qint64 last = mLines.lineCount() - 1;
    // The caret goes to the end of the text, so the view scrolls there.
    select(Pos{0, 0}, Pos{last, lineText(last).size()});
}

qint64 TextWindowView::byteOffset(Pos p) const {
    const QString raw = lineText(p.line);
    return mLines.lineStart(p.line) + raw.left(p.col).toUtf8().size();
}

QString TextWindowView::selectedText() const {
    const qint64 a = byteOffset(std::min(mAnchor, mCaret));
    const qint64 b = byteOffset(std::max(mAnchor, mCaret));
    // Cut from the original bytes, so line ends and tabs are copied as they stand in the text, not
    // as drawn.
    return QString::fromUtf8(mLines.text().constData() + a, b - a);
}

void TextWindowView::moveCaret(Pos to, bool extend) {
    // Without extend the anchor follows the caret, which drops the selection.
    select(extend ? mAnchor : to, to);
}

void TextWindowView::ensureCaretVisible() {
    ensureVisible(mCaret);
}

void TextWindowView::ensureVisible(Pos p) {
    // With wrap, a place can lie several rows below its line's first: column 170 at 80 columns is
    // two rows down.
    const qint64 row =
        rowOfLine(p.line) + (mWrap ? columnOf(lineText(p.line), p.col) / wrapColumns() : 0);
    QScrollBar* v = verticalScrollBar();
    if (row < v->value())
        v->setValue(static_cast<int>(row));
    else if (row >= v->value() + visibleRows())
        v->setValue(static_cast<int>(row - visibleRows() + 1));
    if (!mWrap) {
        QScrollBar* h = horizontalScrollBar();
        // Scrolls only when the place is outside the view, and then leaves about eight columns of
        // context beyond it.
        const qint64 x = columnOf(lineText(p.line), p.col) * mCharWidth;
        if (x < h->value())
            h->setValue(static_cast<int>(std::max<qint64>(0, x - mCharWidth * 8)));
        else if (x > h->value() + viewport()->width() - 2 * kMargin - mCharWidth)
            h->setValue(static_cast<int>(x - viewport()->width() + mCharWidth * 8));
    }
}

void TextWindowView::keyPressEvent(QKeyEvent* e) {
    if (e == QKeySequence::Copy) {
        // With nothing selected the key is still consumed and the clipboard keeps its content.
        if (mAnchor != mCaret)
            QGuiApplication::clipboard()->setText(selectedText());
        return;
    }
    if (e == QKeySequence::SelectAll) {
        selectAll();
        return;
    }
    const bool extend = e->modifiers() & Qt::ShiftModifier;
    const bool ctrl = e->modifiers() & Qt::ControlModifier;
    Pos to = mCaret;
    const qint64 last = mLines.lineCount() - 1;
    switch (e->key()) {
        case Qt::Key_Left:
            if (to.col > 0)
                --to.col;
            else if (to.line > 0)
                to = {to.line - 1, lineText(to.line - 1).size()};
            break;
        case Qt::Key_Right:
            if (to.col < lineText(to.line).size())
                ++to.col;
            else if (to.line < last)
                to = {to.line + 1, 0};
            break;
        case Qt::Key_Up:
            // Up, Down and the page keys step by lines of the text, not by wrapped rows. The
            // column may be too large for the new line; select() clamps it.
            to.line = std::max<qint64>(0, to.line - 1);
            break;
        case Qt::Key_Down:
            to.line = std::min(last, to.line + 1);
            break;
        case Qt::Key_PageUp:
            to.line = std::max<qint64>(0, to.line - visibleRows());
            break;
        case Qt::Key_PageDown:
            to.line = std::min(last, to.line + visibleRows());
            break;
        case Qt::Key_Home:
            to = ctrl ? Pos{0, 0} : Pos{to.line, 0};
            break;
        case Qt::Key_End:
            to = ctrl ? Pos{last, lineText(last).size()} : Pos{to.line, lineText(to.line).size()};
            break;
        default:
            // Other keys go to the base class, so they aren't swallowed here.
            QAbstractScrollArea::keyPressEvent(e);
            return;
    }
    moveCaret(to, extend);
}

void TextWindowView::mousePressEvent(QMouseEvent* e) {
    if (e->button() != Qt::LeftButton)
        return;
    moveCaret(posAt(e->position().toPoint()), e->modifiers() & Qt::ShiftModifier);
}

void TextWindowView::mouseMoveEvent(QMouseEvent* e) {
    // The anchor stays where the press put it. As select() scrolls to the caret, dragging beyond
    // an edge also scrolls the view.
    if (e->buttons() & Qt::LeftButton)
        moveCaret(posAt(e->position().toPoint()), true);
}

void TextWindowView::focusInEvent(QFocusEvent* e) {
    QAbstractScrollArea::focusInEvent(e);
    // The caret is painted only with the focus, so gaining or losing it needs a repaint.
    viewport()->update();
}

void TextWindowView::focusOutEvent(QFocusEvent* e) {
    QAbstractScrollArea::focusOutEvent(e);
    viewport()->update();
}
