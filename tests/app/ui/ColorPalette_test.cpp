/*
 * Covers colours packed into 32-bit numbers, their conversion to and from QColor, and the choice
 * of text that can be read on a background. A number is either a plain colour or an index into the
 * desktop's colours, and the second kind needs a palette to become a QColor. ReadableColours
 * builds on both: it resolves a pair and replaces the text where contrast is too low. The palettes
 * are filled in by hand so the results do not depend on the desktop running the tests.
 */
#include "app/ui/ColorPalette.h"
#include "app/ColorValue.h"

#include <gtest/gtest.h>

TEST(ColorValue, PlainColoursKeepBlueGreenRedOrder) {
    EXPECT_EQ(RgbColor(255, 0, 0), 0x0000FFu);
    EXPECT_EQ(RgbColor(0, 255, 0), 0x00FF00u);
    EXPECT_EQ(RgbColor(0, 0, 255), 0xFF0000u);
    // Red sits in the lowest byte and blue in the third: 0x12 + (0x34 << 8) + (0x56 << 16) =
    // 0x563412. This is the reverse of the usual RRGGBB notation.
    EXPECT_EQ(RgbColor(0x12, 0x34, 0x56), 0x563412u);
    EXPECT_EQ(RedOf(0x563412u), 0x12);
    EXPECT_EQ(GreenOf(0x563412u), 0x34);
    EXPECT_EQ(BlueOf(0x563412u), 0x56);
    EXPECT_FALSE(IsSystemColor(0xFFFFFFu));
    // The top bit marks a desktop colour and the low part is its index, so 0x8000000F is index 15.
    EXPECT_TRUE(IsSystemColor(0x80000005u));
    EXPECT_EQ(SystemColorIndex(0x8000000Fu), 15);
}

TEST(ColorValue, FieldBackColourFollowsEnabledState) {
    // An enabled field takes the window background and a disabled one the button face, so it looks
    // greyed out. Both are indexes, not fixed colours, and follow the palette.
    EXPECT_EQ(FieldBackColor(true), 0x80000005u);
    EXPECT_EQ(FieldBackColor(false), 0x8000000Fu);
}

TEST(ColorPalette, PlainColoursRoundTrip) {
    for (std::uint32_t c : {0x000000u, 0xFFFFFFu, 0x0000FFu, 0x00FF00u, 0xFF0000u, 0x563412u}) {
        const QColor q = ToQColor(c);
        EXPECT_EQ(FromQColor(q), c) << std::hex << c;
    }
    EXPECT_EQ(ToQColor(RgbColor(10, 20, 30)), QColor(10, 20, 30));
    EXPECT_EQ(FromQColor(QColor(10, 20, 30)), RgbColor(10, 20, 30));
    // A QColor made from hue and saturation must be turned into RGB before packing; full red comes
    // out as 255, 0, 0.
    EXPECT_EQ(FromQColor(QColor::fromHsv(0, 255, 255)), RgbColor(255, 0, 0));
}

TEST(ColorPalette, SystemColoursComeFromThePalette) {
    // No two roles share a colour, so reading the wrong one shows.
    QPalette pal;
    pal.setColor(QPalette::Active, QPalette::Base, QColor(1, 2, 3));
    pal.setColor(QPalette::Active, QPalette::Text, QColor(4, 5, 6));
    pal.setColor(QPalette::Active, QPalette::Button, QColor(7, 8, 9));
    pal.setColor(QPalette::Active, QPalette::ButtonText, QColor(10, 11, 12));
    pal.setColor(QPalette::Active, QPalette::Highlight, QColor(13, 14, 15));
    // Grey text has no role of its own and is taken from the text colour of the Disabled group.
    pal.setColor(QPalette::Disabled, QPalette::Text, QColor(16, 17, 18));
    EXPECT_EQ(ToQColor(SysColor::WindowBackground, pal), QColor(1, 2, 3));
    EXPECT_EQ(ToQColor(SysColor::WindowText, pal), QColor(4, 5, 6));
    EXPECT_EQ(ToQColor(SysColor::ButtonFace, pal), QColor(7, 8, 9));
    EXPECT_EQ(ToQColor(SysColor::ButtonText, pal), QColor(10, 11, 12));
    EXPECT_EQ(ToQColor(SysColor::Highlight, pal), QColor(13, 14, 15));
    EXPECT_EQ(ToQColor(SysColor::GrayText, pal), QColor(16, 17, 18));
    EXPECT_EQ(ToQColor(FieldBackColor(true), pal), QColor(1, 2, 3));
    EXPECT_EQ(ToQColor(FieldBackColor(false), pal), QColor(7, 8, 9));
    // An index the palette does not know is black.
    EXPECT_FALSE(SystemColorEntry(25).has_value());
    // 0x63 is index 99, past the known range, yet the call still returns a usable colour.
    EXPECT_EQ(ToQColor(0x80000063u, pal), QColor(Qt::black));
}

TEST(ColorPalette, EveryKnownIndexHasAnEntry) {
    // The known indexes run from 0 to 30 with a hole at 25; the two checks after the loop pin the
    // ends.
    for (int i = 0; i <= 30; ++i)
        EXPECT_EQ(SystemColorEntry(i).has_value(), i != 25) << i;
    EXPECT_FALSE(SystemColorEntry(-1).has_value());
    EXPECT_FALSE(SystemColorEntry(31).has_value());
}

namespace {

// A dark desktop: light text on dark grounds.
QPalette darkPalette() {
    // setColor without a group fills the active, inactive and disabled groups alike, so it does
    // not matter which one is read.
    QPalette pal;
    pal.setColor(QPalette::Window, QColor(45, 45, 45));
    pal.setColor(QPalette::WindowText, QColor(230, 230, 230));
    pal.setColor(QPalette::Base, QColor(30, 30, 30));
    pal.setColor(QPalette::Text, QColor(230, 230, 230));
    pal.setColor(QPalette::Button, QColor(53, 53, 53));
    pal.setColor(QPalette::ButtonText, QColor(230, 230, 230));
    return pal;
}

// The counterpart of darkPalette, with the same roles set, so a case can swap one for the other.
QPalette lightPalette() {
    QPalette pal;
    pal.setColor(QPalette::Window, QColor(239, 239, 239));
    pal.setColor(QPalette::WindowText, Qt::black);
    pal.setColor(QPalette::Base, Qt::white);
    pal.setColor(QPalette::Text, Qt::black);
    pal.setColor(QPalette::Button, QColor(239, 239, 239));
    pal.setColor(QPalette::ButtonText, Qt::black);
    return pal;
}

}  // namespace

TEST(ColorPalette, ContrastRatiosMeasureReadability) {
    struct Case {
        QColor a, b;
        double ratio;
    };
    // The ratio compares luminances with 0.05 added to each, the lighter on top: white on black is
    // 1.05 / 0.05 = 21, the largest possible, and equal colours give 1. Swapping the two changes
    // nothing.
    const Case cases[] = {
        {Qt::black, Qt::white, 21.0},
        {Qt::white, Qt::black, 21.0},  // either order
        {QColor(10, 20, 30), QColor(10, 20, 30), 1.0},
        {QColor(255, 0, 0), Qt::white, 4.0},
        {QColor(0, 0, 191), Qt::white, 11.98},
        {QColor(0, 191, 0), Qt::white, 2.48},
        {QColor(128, 128, 128), Qt::black, 5.32},
        {QColor(255, 255, 224), Qt::white, 1.02},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(ContrastRatio(c.a, c.b), c.ratio, 0.01) << c.a.name().toStdString();
    EXPECT_DOUBLE_EQ(RelativeLuminance(Qt::black), 0.0);
    EXPECT_DOUBLE_EQ(RelativeLuminance(Qt::white), 1.0);
}

TEST(ColorPalette, BestTextIsBlackOnLightAndWhiteOnDark) {
    EXPECT_EQ(BestTextOn(Qt::white), QColor(Qt::black));
    EXPECT_EQ(BestTextOn(QColor(255, 255, 224)), QColor(Qt::black));
    // White on this green reaches 2.48, as measured above, while black gets 21 / 2.48, about 8.5.
    EXPECT_EQ(BestTextOn(QColor(0, 191, 0)), QColor(Qt::black));
    EXPECT_EQ(BestTextOn(Qt::black), QColor(Qt::white));
    EXPECT_EQ(BestTextOn(QColor(0, 0, 128)), QColor(Qt::white));
    EXPECT_EQ(BestTextOn(QColor(30, 30, 30)), QColor(Qt::white));
}

TEST(ColorPalette, ForegroundsLeftToThePaletteStayReadable) {
    const QPalette dark = darkPalette();
    const QPalette light = lightPalette();
    // These two are desktop indexes and the four below are plain colours. The difference decides
    // whether the text may be replaced.
    const std::uint32_t back = SysColor::WindowBackground;
    const std::uint32_t text = SysColor::WindowText;
    const std::uint32_t lightYellow = RgbColor(255, 255, 224);
    const std::uint32_t navy = RgbColor(0, 0, 128);
    const std::uint32_t red = RgbColor(255, 0, 0);
    const std::uint32_t darkGrey = RgbColor(40, 40, 40);
    struct Case {
        const char* what;
        // Points at the two local palettes, which outlive the table.
        const QPalette* palette;
        std::uint32_t back, fore;
        QColor expectedBack, expectedFore;
    };
    const Case cases[] = {
        // The defaults follow the desktop, light or dark.
        {"defaults, dark", &dark, back, text, QColor(30, 30, 30), QColor(230, 230, 230)},
        {"defaults, light", &light, back, text, Qt::white, Qt::black},
        // A light background picked on a light desktop keeps the desktop's
        // text, which a dark desktop makes light: black instead.
        {"light back, dark", &dark, lightYellow, text, QColor(255, 255, 224), Qt::black},
        {"light back, light", &light, lightYellow, text, QColor(255, 255, 224), Qt::black},
        // A dark background on a light desktop: white instead of black.
        {"navy back, light", &light, navy, text, QColor(0, 0, 128), Qt::white},
        {"dark back, dark", &dark, darkGrey, text, QColor(40, 40, 40), QColor(230, 230, 230)},
        // A text colour on the desktop's background: kept while it reads.
        {"navy text, dark", &dark, back, navy, QColor(30, 30, 30), Qt::white},
        {"navy text, light", &light, back, navy, Qt::white, QColor(0, 0, 128)},
        {"red text, light", &light, back, red, Qt::white, QColor(255, 0, 0)},
        {"red text, dark", &dark, back, red, QColor(30, 30, 30), QColor(255, 0, 0)},
        // Two plain colours are the user's own pair, readable or not.
        {"plain pair", &dark, RgbColor(255, 255, 255), lightYellow, Qt::white,
         QColor(255, 255, 224)},
        {"plain pair, light", &light, navy, RgbColor(0, 0, 0), QColor(0, 0, 128), Qt::black},
    };
    for (const Case& c : cases) {
        const PaintColours paint = ReadableColours(c.back, c.fore, *c.palette);
        EXPECT_EQ(paint.back, c.expectedBack) << c.what;
        EXPECT_EQ(paint.fore, c.expectedFore) << c.what;
        // The contrast promise holds when at least one side comes from the desktop. A pair of
        // plain colours is left as chosen, such as light yellow on white at 1.02, and would fail
        // this check.
        if (IsSystemColor(c.back) || IsSystemColor(c.fore)) {
            EXPECT_GE(ContrastRatio(paint.back, paint.fore), kReadableContrast) << c.what;
        }
    }
}

TEST(ColorPalette, ReadableOnKeepsTextThatReads) {
    // Red on white has a ratio of about 4.0 and is kept, so a kReadableContrast raised above that
    // would turn this text black.
    EXPECT_EQ(ReadableOn(Qt::white, QColor(255, 0, 0)), QColor(255, 0, 0));
    // Yellow on white comes to about 1.07, far too faint, so black takes its place.
    EXPECT_EQ(ReadableOn(Qt::white, QColor(255, 255, 0)), QColor(Qt::black));
    // Navy on near-black is about 1.04. The replacement depends on the background, so here it is
    // white.
    EXPECT_EQ(ReadableOn(QColor(30, 30, 30), QColor(0, 0, 128)), QColor(Qt::white));
}
