/*
 * Computes rectangles for tiled and cascaded windows, and picks an arrangement from the state of
 * the work area. It is integer arithmetic on the arguments alone and moves no window itself. An
 * empty area or a count below one gives an empty list.
 */
#include "app/TileLayout.h"

#include <algorithm>

QList<QRect> tileRects(const QRect& area, int count, TileDirection direction) {
    QList<QRect> rects;
    if (count <= 0 || area.isEmpty())
        return rects;
    const bool rows = direction == TileDirection::Horizontal;
    const int length = rows ? area.height() : area.width();
    rects.reserve(count);
    for (int i = 0; i < count; ++i) {
        // Both edges are taken from the full length, so each tile begins where the one before
        // ended and rounding does not add up: 100 pixels for 3 tiles are cut at 0, 33, 66 and 100.
        const int from = static_cast<int>(static_cast<qint64>(length) * i / count);
        const int to = static_cast<int>(static_cast<qint64>(length) * (i + 1) / count);
        if (rows)
            rects.append(QRect(area.left(), area.top() + from, area.width(), to - from));
        else
            rects.append(QRect(area.left() + from, area.top(), to - from, area.height()));
    }
    return rects;
}

QList<QRect> cascadeRects(const QRect& area, int count, int step) {
    QList<QRect> rects;
    if (count <= 0 || area.isEmpty())
        return rects;
    step = std::max(step, 1);
    const int width = std::max(1, area.width() * 3 / 4);
    const int height = std::min(area.height(), std::max(area.height() * 3 / 4, kMinTiledHeight));
    // With an area of 800 by 600 and a step of 30, windows are 600 by 450; 200 / 30 and 150 / 30
    // give 6 and 5, so there are 6 places and the seventh window is back at the top left.
    const int places =
        std::max(1, std::min((area.width() - width) / step, (area.height() - height) / step) + 1);
    rects.reserve(count);
    for (int i = 0; i < count; ++i) {
        const int at = (i % places) * step;
        rects.append(QRect(area.left() + at, area.top() + at, width, height));
    }
    return rects;
}

ConnectArrangement arrangeAfterConnect(const WorkAreaState& area) {
    if (area.tabbed)
        return ConnectArrangement::AsIs;
    if (area.databaseWindows >= kTabbedViewAt && !area.tabsDeclined)
        return ConnectArrangement::Tabs;
    // This also keeps the division below from dividing by zero.
    if (area.windows <= 0)
        return ConnectArrangement::AsIs;
    return area.areaHeight / area.windows >= kMinTiledHeight ? ConnectArrangement::Tile
                                                             : ConnectArrangement::Cascade;
}
