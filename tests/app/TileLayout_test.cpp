/*
 * Checks that tileRects splits an area into the requested number of rows or columns that together
 * fill it, with the pixels left over by the division given to the last one in the cases shown.
 */
#include "app/TileLayout.h"

#include <gtest/gtest.h>

TEST(TileRects, HorizontallyStacksFullWidthRowsThatFillTheArea) {
    const QRect area(10, 20, 300, 100);
    const QList<QRect> rects = tileRects(area, 3, TileDirection::Horizontal);
    ASSERT_EQ(rects.size(), 3);
    // 100 / 3 is 33, so the rows start at 20, 53 and 86, and the last is 34 high to reach the
    // bottom.
    EXPECT_EQ(rects[0], QRect(10, 20, 300, 33));
    EXPECT_EQ(rects[1], QRect(10, 53, 300, 33));
    EXPECT_EQ(rects[2], QRect(10, 86, 300, 34));
    EXPECT_EQ(rects[2].bottom(), area.bottom());
}

TEST(TileRects, VerticallyPlacesFullHeightColumnsSideBySide) {
    const QRect area(0, 0, 301, 90);
    const QList<QRect> rects = tileRects(area, 2, TileDirection::Vertical);
    ASSERT_EQ(rects.size(), 2);
    EXPECT_EQ(rects[0], QRect(0, 0, 150, 90));
    EXPECT_EQ(rects[1], QRect(150, 0, 151, 90));
}

TEST(TileRects, EdgeCases) {
    EXPECT_TRUE(tileRects(QRect(0, 0, 100, 100), 0, TileDirection::Horizontal).isEmpty());
    // A default QRect has no size, so there is nothing to divide even for two windows.
    EXPECT_TRUE(tileRects(QRect(), 2, TileDirection::Vertical).isEmpty());
    EXPECT_EQ(tileRects(QRect(5, 5, 100, 50), 1, TileDirection::Vertical),
              QList<QRect>{QRect(5, 5, 100, 50)});
    // More windows than pixels: every pixel still belongs to exactly one window.
    const QList<QRect> thin = tileRects(QRect(0, 0, 10, 3), 5, TileDirection::Horizontal);
    ASSERT_EQ(thin.size(), 5);
    int total = 0;
    for (const QRect& r : thin)
        total += r.height();
    EXPECT_EQ(total, 3);
}
