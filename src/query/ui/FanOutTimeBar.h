#pragma once

#include <QStyledItemDelegate>

// Paints an outcome's time as the cell's text with a bar beside it, as long
// against the cell as the time is against the slowest connection's, so who
// was slow shows at a glance. The time in milliseconds is the item's
// kMillisecondsRole; the text (what a screen reader says) stays the time.
class FanOutTimeBar : public QStyledItemDelegate {
    Q_OBJECT
public:
    static constexpr int kMillisecondsRole = Qt::UserRole + 1;

    using QStyledItemDelegate::QStyledItemDelegate;

    // The slowest time, the whole length of a bar.
    void setSlowest(qint64 milliseconds) { mSlowestMs = milliseconds; }
    qint64 slowest() const { return mSlowestMs; }
    // The bar's rectangle inside a cell for a time; empty when it has none.
    QRect barRect(const QRect& cell, qint64 milliseconds, int textWidth) const;

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

private:
    qint64 mSlowestMs = 0;
};
