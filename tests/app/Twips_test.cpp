/*
 * Converts between twips, 1440 to the inch, and pixels at a logical resolution that is set
 * globally. SetLogicalDpi has to come before the conversions that depend on it, and the fixture
 * puts 96 back around each test.
 */
#include "app/Twips.h"

#include <gtest/gtest.h>

namespace {

// Every case starts and ends at 96 dots an inch, as the other tests expect.
class Twips : public ::testing::Test {
protected:
    void SetUp() override { SetLogicalDpi(96); }
    // Runs even when a test stops at a failed assertion, so its resolution does not leak into
    // others.
    void TearDown() override { SetLogicalDpi(96); }
};

}  // namespace

TEST_F(Twips, FifteenTwipsArePixelAtNinetySixDots) {
    EXPECT_DOUBLE_EQ(TwipsPerPixel(), 15.0);
    EXPECT_EQ(TwipsToPixels(330), 22);
    EXPECT_EQ(TwipsToPixels(9495), 633);
    // Rounds to the nearest pixel: 7 / 15 = 0.47 gives 0 and 8 / 15 = 0.53 gives 1.
    EXPECT_EQ(TwipsToPixels(7), 0);
    EXPECT_EQ(TwipsToPixels(8), 1);
    EXPECT_EQ(PixelsToTwips(22), 330);
}

TEST_F(Twips, TheLayoutFollowsTheLogicalResolution) {
    struct Case {
        double dpi;
        double twips;
        int pixels;
    };
    // For example, 9495 * 120 / 1440 = 791.25, which gives 791.
    const Case cases[] = {
        {96, 1440, 96}, {120, 1440, 120}, {144, 1440, 144}, {192, 1440, 192}, {72, 1440, 72},
        {192, 330, 44}, {144, 330, 33},   {120, 9495, 791}, {144, 255, 26},  // 25.5 rounds up
    };
    for (const Case& c : cases) {
        SetLogicalDpi(c.dpi);
        EXPECT_EQ(TwipsToPixels(c.twips), c.pixels) << c.dpi << " dpi, " << c.twips << " twips";
        EXPECT_DOUBLE_EQ(TwipsPerPixel(), 1440.0 / c.dpi);
    }
}

TEST_F(Twips, PixelsBackToTwips) {
    for (const double dpi : {96.0, 120.0, 144.0, 192.0}) {
        SetLogicalDpi(dpi);
        for (const int pixels : {0, 1, 22, 633, 1920})
            EXPECT_EQ(TwipsToPixels(PixelsToTwips(pixels)), pixels) << dpi << " dpi";
        // At 192 dots a pixel is 7.5 twips, so 10.5 pixels are 78.75 with the fraction kept.
        EXPECT_DOUBLE_EQ(PixelsToTwipsExact(10.5), 10.5 * 1440 / dpi);
    }
}

TEST_F(Twips, NoScreenMeansNinetySixDots) {
    // Set first so that 15 proves a return to 96; keeping the old value would give 7.5.
    SetLogicalDpi(192);
    SetLogicalDpi(0);
    EXPECT_DOUBLE_EQ(TwipsPerPixel(), 15.0);
    SetLogicalDpi(-5);
    EXPECT_DOUBLE_EQ(TwipsPerPixel(), 15.0);
}
