#include "app/FirstFrameGeometry.h"

#include <gtest/gtest.h>

namespace {

TEST(FirstFrameGeometry, FourFifthsOfTheAvailableAreaCentred) {
    struct Case {
        QRect available;
        QSize minimum;
        QRect frame;
    };
    const Case cases[] = {
        // A full HD screen with a 40-pixel panel at the top.
        {{0, 40, 1920, 1040}, {400, 300}, {192, 144, 1536, 832}},
        // A second screen to the right of the first.
        {{1920, 0, 2560, 1440}, {400, 300}, {2176, 144, 2048, 1152}},
        // A small screen: never below the frame's minimum...
        {{0, 0, 800, 600}, {700, 500}, {50, 50, 700, 500}},
        // ...and never beyond the screen.
        {{0, 0, 640, 480}, {700, 500}, {0, 0, 640, 480}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FirstFrameGeometry(c.available, c.minimum), c.frame) << c.available.width();
}

TEST(FirstFrameGeometry, NoScreenKeepsAPlainSize) {
    EXPECT_EQ(FirstFrameGeometry(QRect(), QSize(400, 300)), QRect(0, 0, 1000, 700));
}

}  // namespace
