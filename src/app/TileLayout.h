#pragma once

#include <QList>
#include <QRect>

// How the frame tiles its child windows over area: horizontally they lie one
// above the other in rows as wide as the area, vertically side by side in
// columns as high as it. Sizes differ by at most one pixel and the rects fill
// the area without gaps.
enum class TileDirection { Horizontal, Vertical };

QList<QRect> tileRects(const QRect& area, int count, TileDirection direction);

// Cascaded windows: each three quarters of the area (never less high than
// kMinTiledHeight while the area allows), the next one step lower and to the
// right, starting again at the top left once a window would leave the area.
QList<QRect> cascadeRects(const QRect& area, int count, int step);

// What the frame does with its work area once a Database window has
// connected (or a whole group has). Tiling is kept while every window keeps a
// usable height; below that the windows are cascaded, never tiled into
// slivers. From kTabbedViewAt Database windows on, the area switches to its
// tabbed view (one tab a window), unless the user turned that view off while
// there were that many; in the tabbed view nothing needs arranging.
enum class ConnectArrangement { Tile, Cascade, Tabs, AsIs };
constexpr int kTabbedViewAt = 50;
constexpr int kMinTiledHeight = 100;

struct WorkAreaState {
    int windows = 0;          // child windows shown (the SQL window too)
    int databaseWindows = 0;  // of them Database windows
    int areaHeight = 0;       // pixels of the area the windows tile over
    bool tabbed = false;
    bool tabsDeclined = false;
};
ConnectArrangement arrangeAfterConnect(const WorkAreaState& area);
