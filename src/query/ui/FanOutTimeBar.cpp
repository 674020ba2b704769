/*
 * Paints a time cell as its ordinary text with a translucent bar laid over it. The item's
 * milliseconds go through barRect, which scales them against the slowest time and returns an empty
 * rectangle when there is nothing to draw. sizeHint reserves the same text room that paint passes
 * on, so the two must keep using textRoom.
 */
#include "query/ui/FanOutTimeBar.h"

#include <QApplication>
#include <QPainter>

namespace {

// Room kept for the text left of the bar, and around the bar.
int textRoom(const QFontMetrics& metrics) {
    return metrics.horizontalAdvance(QStringLiteral("0000.00 s")) + 6;
}

constexpr int kMargin = 3;
constexpr int kMinimumBar = 60;

}  // namespace

QRect FanOutTimeBar::barRect(const QRect& cell, qint64 milliseconds, int textWidth) const {
    if (mSlowestMs <= 0 || milliseconds < 0)
        return {};
    const int room = cell.width() - textWidth - 2 * kMargin;
    if (room <= 0)
        return {};
    // In a cell 200 wide with 60 for text, room is 134; 1000 ms against a slowest of 4000 ms gives
    // 33.5, cut to 33. A time above the slowest is capped at the whole room, and a time of 0 still
    // gets one pixel below.
    const int length =
        int(double(room) * double(std::min(milliseconds, mSlowestMs)) / double(mSlowestMs));
    const int height = std::max(2, cell.height() / 2);
    return QRect(cell.left() + textWidth + kMargin, cell.top() + (cell.height() - height) / 2,
                 std::max(1, length), height);
}

void FanOutTimeBar::paint(QPainter* painter, const QStyleOptionViewItem& option,
                          const QModelIndex& index) const {
    QStyledItemDelegate::paint(painter, option, index);
    const QVariant ms = index.data(kMillisecondsRole);
    if (!ms.isValid())
        return;
    const QRect bar = barRect(option.rect, ms.toLongLong(), textRoom(option.fontMetrics));
    if (bar.isEmpty())
        return;
    painter->save();
    QColor fill = option.palette.color(QPalette::Highlight);
    if (option.state & QStyle::State_Selected)
        fill = option.palette.color(QPalette::HighlightedText);
    fill.setAlpha(160);
    painter->fillRect(bar, fill);
    painter->restore();
}

QSize FanOutTimeBar::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const {
    QSize size = QStyledItemDelegate::sizeHint(option, index);
    size.setWidth(std::max(size.width(), textRoom(option.fontMetrics) + kMinimumBar + 2 * kMargin));
    return size;
}
