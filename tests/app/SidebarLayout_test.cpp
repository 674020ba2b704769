#include "app/SidebarLayout.h"
#include "app/SidebarSplitter.h"

#include <gtest/gtest.h>

namespace {

// A layout with every value distinct, so a rule that writes the wrong field shows.
SidebarLayout sample() {
    SidebarLayout l;
    l.closeBox = {1, 2, 255, 255};
    l.tags = {150, 255, 3, 4};
    l.tagsList = {0, 300, 5, 6};
    l.tagValue = {0, 7, 8, 315};
    l.browser = {150, 9, 10, 11};
    l.valueColumnWidth = 12;
    return l;
}

}  // namespace

TEST(SidebarLayout, WideAndTallSidebarSetsEveryWidthAndHeight) {
    SidebarLayout l = sample();
    l.apply(3000, 6480);  // available 6000
    EXPECT_EQ(l.closeBox, (SidebarLayout::Rect{2685, 2, 255, 255}));
    EXPECT_EQ(l.tags, (SidebarLayout::Rect{150, 255, 2700, 1800}));
    EXPECT_EQ(l.tagsList, (SidebarLayout::Rect{0, 300, 2700, 1080}));
    EXPECT_EQ(l.tagValue, (SidebarLayout::Rect{0, 300 + 1080 + 45, 2700, 315}));
    EXPECT_EQ(l.browser, (SidebarLayout::Rect{150, 255 + 1800 + 225, 2700, 4200}));
    EXPECT_EQ(l.valueColumnWidth, 2700 - 1020);
}

TEST(SidebarLayout, WidthThreshold) {
    struct Case {
        double width;
        bool widthsSet;
    };
    for (const Case c :
         {Case{1200, false}, Case{1439, false}, Case{1440, true}, Case{1441, true}}) {
        SCOPED_TRACE(c.width);
        SidebarLayout l = sample();
        l.apply(c.width, 1000);  // too low for the heights: only widths can change
        if (c.widthsSet) {
            EXPECT_EQ(l.closeBox.left, c.width - 315);
            EXPECT_EQ(l.tags.width, c.width - 300);
            EXPECT_EQ(l.tagsList.width, c.width - 300);
            EXPECT_EQ(l.tagValue.width, c.width - 300);
            EXPECT_EQ(l.browser.width, c.width - 300);
            EXPECT_EQ(l.valueColumnWidth, c.width - 1320);
        } else {
            EXPECT_EQ(l, sample());  // close button and inner widths keep their last values
        }
    }
}

TEST(SidebarLayout, HeightThreshold) {
    for (const double height : {0.0, 2000.0, 2729.0}) {  // available below 2250
        SidebarLayout l = sample();
        l.apply(1000, height);
        EXPECT_EQ(l, sample()) << height;
    }
    SidebarLayout l = sample();
    l.apply(1000, 2730);  // available exactly 2250
    EXPECT_DOUBLE_EQ(l.tags.height, 675);
    EXPECT_DOUBLE_EQ(l.browser.height, 1575);
    EXPECT_DOUBLE_EQ(l.browser.top, 255 + 675 + 225);
}

TEST(SidebarLayout, TagsListKeepsItsHeightUntilTheFrameIsTallerThan960) {
    struct Case {
        double height;
        double listHeight;
    };
    // available 3200 gives a frame of exactly 960: not greater, the list stays.
    for (const Case c : {Case{3680, 6}, Case{3690, 3210 * 0.3 - 720}, Case{10480, 2280}}) {
        SCOPED_TRACE(c.height);
        SidebarLayout l = sample();
        l.apply(1000, c.height);
        EXPECT_DOUBLE_EQ(l.tagsList.height, c.listHeight);
        // The combo follows the list either way.
        EXPECT_DOUBLE_EQ(l.tagValue.top, 300 + c.listHeight + 45);
        EXPECT_EQ(l.tagsList.top, 300);
        EXPECT_EQ(l.tagValue.height, 315);
    }
}

TEST(SidebarSplitter, PointerBecomesSizingWithin75TwipsOfTheWidth) {
    struct Case {
        double x;
        bool sizing;
    };
    for (const Case c : {Case{0, false}, Case{2924, false}, Case{2925, true}, Case{3000, true},
                         Case{3075, true}, Case{3076, false}}) {
        SidebarSplitter s;
        EXPECT_EQ(s.mouseMove(c.x, 3000, false), std::nullopt);
        EXPECT_EQ(s.sizing(), c.sizing) << c.x;
    }
}

TEST(SidebarSplitter, DraggingFromTheSizingZoneFollowsThePointerPlus75) {
    SidebarSplitter s;
    EXPECT_EQ(s.mouseMove(2990, 3000, false), std::nullopt);
    ASSERT_TRUE(s.sizing());
    EXPECT_EQ(s.mouseMove(2000, 3000, true), 2075);  // far outside the zone: still dragging
    EXPECT_TRUE(s.sizing());
    EXPECT_EQ(s.mouseMove(4500, 2075, true), 4575);
    // Released: the pointer is judged again against the width.
    EXPECT_EQ(s.mouseMove(4500, 4575, false), std::nullopt);
    EXPECT_TRUE(s.sizing());
    EXPECT_EQ(s.mouseMove(1000, 4575, false), std::nullopt);
    EXPECT_FALSE(s.sizing());
}

TEST(SidebarSplitter, LeftButtonOutsideTheZoneDoesNotSize) {
    SidebarSplitter s;
    EXPECT_EQ(s.mouseMove(100, 3000, true), std::nullopt);
    EXPECT_FALSE(s.sizing());
    // Moving into the zone with the button held shows the pointer; the next move sizes.
    EXPECT_EQ(s.mouseMove(2950, 3000, true), std::nullopt);
    EXPECT_TRUE(s.sizing());
    EXPECT_EQ(s.mouseMove(2960, 3000, true), 3035);
}

TEST(SidebarSplitter, DraggedPastTheLeftEdgeKeepsTheWidth) {
    SidebarSplitter s;
    s.mouseMove(3000, 3000, false);
    EXPECT_EQ(s.mouseMove(-75, 3000, true), 0);
    EXPECT_EQ(s.mouseMove(-76, 3000, true), std::nullopt);
    EXPECT_TRUE(s.sizing());
}
