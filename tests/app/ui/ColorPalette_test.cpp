/*
 * Checks how colours are packed into 32-bit numbers and converted to and from QColor. A plain
 * colour keeps red in the lowest byte, then green, then blue. Numbers such as 0x80000005 instead
 * carry the index of a system colour, which ToQColor looks up in a QPalette.
 */
#include "app/ui/ColorPalette.h"
#include "app/ColorValue.h"

#include <gtest/gtest.h>

TEST(ColorValue, PlainColoursKeepBlueGreenRedOrder) {
    EXPECT_EQ(RgbColor(255, 0, 0), 0x0000FFu);
    EXPECT_EQ(RgbColor(0, 255, 0), 0x00FF00u);
    EXPECT_EQ(RgbColor(0, 0, 255), 0xFF0000u);
    // Three different bytes reveal swapped channels, which white or black would hide.
    EXPECT_EQ(RgbColor(0x12, 0x34, 0x56), 0x563412u);
    EXPECT_EQ(RedOf(0x563412u), 0x12);
    EXPECT_EQ(GreenOf(0x563412u), 0x34);
    EXPECT_EQ(BlueOf(0x563412u), 0x56);
    EXPECT_FALSE(IsSystemColor(0xFFFFFFu));
    EXPECT_TRUE(IsSystemColor(0x80000005u));
    EXPECT_EQ(SystemColorIndex(0x8000000Fu), 15);
}

TEST(ColorValue, FieldBackColourFollowsEnabledState) {
    // Index 5 when enabled and 15 when disabled; the palette test below resolves them to Base and
    // Button.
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
    // This QColor is stored as HSV, so its red, green and blue have to be worked out and not read
    // directly.
    EXPECT_EQ(FromQColor(QColor::fromHsv(0, 255, 255)), RgbColor(255, 0, 0));
}

TEST(ColorPalette, SystemColoursComeFromThePalette) {
    QPalette pal;
    // Each role gets a colour of its own, so a lookup of the wrong role shows. GrayText is the one
    // expected from the Disabled group.
    pal.setColor(QPalette::Active, QPalette::Base, QColor(1, 2, 3));
    pal.setColor(QPalette::Active, QPalette::Text, QColor(4, 5, 6));
    pal.setColor(QPalette::Active, QPalette::Button, QColor(7, 8, 9));
    pal.setColor(QPalette::Active, QPalette::ButtonText, QColor(10, 11, 12));
    pal.setColor(QPalette::Active, QPalette::Highlight, QColor(13, 14, 15));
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
    // 0x63 is index 99, beyond the known range.
    EXPECT_EQ(ToQColor(0x80000063u, pal), QColor(Qt::black));
}

TEST(ColorPalette, EveryKnownIndexHasAnEntry) {
    // Index 25 is a gap within the range 0 to 30.
    for (int i = 0; i <= 30; ++i)
        EXPECT_EQ(SystemColorEntry(i).has_value(), i != 25) << i;
    EXPECT_FALSE(SystemColorEntry(-1).has_value());
    EXPECT_FALSE(SystemColorEntry(31).has_value());
}
