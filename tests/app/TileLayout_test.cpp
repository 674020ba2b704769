/*
 * Checks the arithmetic that places windows in the work area: equal tiles, overlapping cascades
 * and the choice between them after a connection opens. All of it works on plain rectangles and
 * counts, so no window is created. Tiles must cover the area without gaps, and cascaded windows
 * must stay inside it.
 */
#include "app/TileLayout.h"

#include <gtest/gtest.h>

TEST(TileRects, HorizontallyStacksFullWidthRowsThatFillTheArea) {
    // 100 / 3 is 33 with one pixel left over, which the last row takes: tops at 20, 53 and 86,
    // heights 33, 33 and 34.
    const QRect area(10, 20, 300, 100);
    const QList<QRect> rects = tileRects(area, 3, TileDirection::Horizontal);
    ASSERT_EQ(rects.size(), 3);
    EXPECT_EQ(rects[0], QRect(10, 20, 300, 33));
    EXPECT_EQ(rects[1], QRect(10, 53, 300, 33));
    EXPECT_EQ(rects[2], QRect(10, 86, 300, 34));
    EXPECT_EQ(rects[2].bottom(), area.bottom());
}

TEST(TileRects, VerticallyPlacesFullHeightColumnsSideBySide) {
    // An odd width: 150 for the first column and 151 for the last.
    const QRect area(0, 0, 301, 90);
    const QList<QRect> rects = tileRects(area, 2, TileDirection::Vertical);
    ASSERT_EQ(rects.size(), 2);
    EXPECT_EQ(rects[0], QRect(0, 0, 150, 90));
    EXPECT_EQ(rects[1], QRect(150, 0, 151, 90));
}

TEST(TileRects, EdgeCases) {
    // No windows, or an empty area, gives an empty list rather than empty rectangles.
    EXPECT_TRUE(tileRects(QRect(0, 0, 100, 100), 0, TileDirection::Horizontal).isEmpty());
    EXPECT_TRUE(tileRects(QRect(), 2, TileDirection::Vertical).isEmpty());
    EXPECT_EQ(tileRects(QRect(5, 5, 100, 50), 1, TileDirection::Vertical),
              QList<QRect>{QRect(5, 5, 100, 50)});
    // More windows than pixels: every pixel still belongs to exactly one window.
    const QList<QRect> thin = tileRects(QRect(0, 0, 10, 3), 5, TileDirection::Horizontal);
    ASSERT_EQ(thin.size(), 5);
    // Some rows may have no height at all, so the sum is checked rather than single rows.
    int total = 0;
    for (const QRect& r : thin)
        total += r.height();
    EXPECT_EQ(total, 3);
}

TEST(ConnectArrangement, AfterAConnectTheAreaIsTiledOnlyWhileNoWindowBecomesASliver) {
    struct Case {
        const char* name;
        WorkAreaState area;
        ConnectArrangement expected;
    };
    // By the case names, the numbers are the windows shown, the Database windows among them and
    // the height. 600 / 6 = 100 still tiles, while 600 / 7 = 85 cascades. Fifty Database windows
    // bring tabs whatever the height: 6000 / 51 = 117 would otherwise be tall enough. If the user
    // turned tabs off, height decides again, and 600 / 81 = 7 cascades.
    const Case cases[] = {
        {"two windows over 600 px", {2, 1, 600, false, false}, ConnectArrangement::Tile},
        {"six windows of exactly 100 px", {6, 5, 600, false, false}, ConnectArrangement::Tile},
        {"seven windows of 85 px", {7, 6, 600, false, false}, ConnectArrangement::Cascade},
        {"49 Database windows", {50, 49, 600, false, false}, ConnectArrangement::Cascade},
        {"the 50th Database window", {51, 50, 600, false, false}, ConnectArrangement::Tabs},
        {"50 on a tall area still tabs", {51, 50, 6000, false, false}, ConnectArrangement::Tabs},
        {"tabs turned off by the user", {81, 80, 600, false, true}, ConnectArrangement::Cascade},
        {"already tabbed", {3, 2, 600, true, false}, ConnectArrangement::AsIs},
        {"no window shown", {0, 0, 600, false, false}, ConnectArrangement::AsIs},
    };
    for (const Case& c : cases)
        EXPECT_EQ(arrangeAfterConnect(c.area), c.expected) << c.name;
}

TEST(CascadeRects, StepDownAndStartAgainInsideTheArea) {
    const QRect area(0, 0, 800, 600);
    const QList<QRect> rects = cascadeRects(area, 12, 25);
    ASSERT_EQ(rects.size(), 12);
    // Three quarters of the area each way, which leaves 200 pixels across and 150 down for the
    // steps.
    EXPECT_EQ(rects[0], QRect(0, 0, 600, 450));
    EXPECT_EQ(rects[1], QRect(25, 25, 600, 450));
    // 150 pixels to spare below: places at 0, 25, ... 150, then again at the top.
    EXPECT_EQ(rects[6].topLeft(), QPoint(150, 150));
    // Both coordinates start again together, although 200 pixels across would have allowed another
    // step to the right.
    EXPECT_EQ(rects[7].topLeft(), QPoint(0, 0));
    for (const QRect& r : rects)
        EXPECT_TRUE(area.contains(r)) << r.x() << "," << r.y();
    // A low area still gives each window a usable height.
    for (const QRect& r : cascadeRects(QRect(0, 0, 400, 120), 5, 20))
        EXPECT_EQ(r.height(), kMinTiledHeight);
    // The area's own height is the limit here, so the window does not reach below it.
    EXPECT_EQ(cascadeRects(QRect(0, 0, 400, 60), 2, 20)[0].height(), 60);
    EXPECT_TRUE(cascadeRects(area, 0, 25).isEmpty());
}
