/*
 * Cuts a rectangle into strips by computing both edges of each strip from the full length, so
 * rounding errors do not add up.
 */
#include "app/TileLayout.h"

QList<QRect> tileRects(const QRect& area, int count, TileDirection direction) {
    QList<QRect> rects;
    if (count <= 0 || area.isEmpty())
        return rects;
    const bool rows = direction == TileDirection::Horizontal;
    const int length = rows ? area.height() : area.width();
    rects.reserve(count);
    for (int i = 0; i < count; ++i) {
        // Length 100 in 3 strips gives edges 0, 33, 66 and 100; the 64-bit product keeps length *
        // i from overflowing.
        const int from = static_cast<int>(static_cast<qint64>(length) * i / count);
        const int to = static_cast<int>(static_cast<qint64>(length) * (i + 1) / count);
        if (rows)
            rects.append(QRect(area.left(), area.top() + from, area.width(), to - from));
        else
            rects.append(QRect(area.left() + from, area.top(), to - from, area.height()));
    }
    return rects;
}
