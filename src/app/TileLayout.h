#pragma once

#include <QList>
#include <QRect>

// How the frame tiles its child windows over area: horizontally they lie one
// above the other in rows as wide as the area, vertically side by side in
// columns as high as it. Sizes differ by at most one pixel and the rects fill
// the area without gaps.
enum class TileDirection { Horizontal, Vertical };

QList<QRect> tileRects(const QRect& area, int count, TileDirection direction);
