/*
 * Checks the rectangles computed for a text window from its inner size and whether it can be
 * edited.
 */
#include "editor/TextWindowLayout.h"

#include <gtest/gtest.h>

namespace {

TEST(TextWindowLayout, EditableWindowCentresOkAndCancelAtThirds) {
    const TextWindowLayout l = TextWindowLayout::compute(QSize(9000, 6000), true);
    EXPECT_EQ(l.text, QRect(120, 360, 9000 - 225, 6000 - 900));
    // 3000 - 607.5 rounds half away from zero.
    EXPECT_EQ(l.ok, QRect(3000 - 607, 6000 - 435, 1215, 375));
    // The second centre is 9000 * 2 / 3 = 6000, and 6000 - 607.5 = 5392.5 rounds to 5393.
    EXPECT_EQ(l.cancel, QRect(6000 - 607, 6000 - 435, 1215, 375));
    EXPECT_EQ(l.ok.top(), l.cancel.top());
    // The text box ends above the buttons.
    EXPECT_LT(l.text.bottom(), l.ok.top());
}

TEST(TextWindowLayout, ReadOnlyWindowGivesTheButtonsRoomToTheText) {
    const TextWindowLayout l = TextWindowLayout::compute(QSize(9600, 6300), false);
    // The text ends at 360 + 5820 = 6180, 120 above the bottom; the editable window keeps 540
    // there for its buttons.
    EXPECT_EQ(l.text, QRect(120, 360, 9600 - 225, 6300 - 480));
}

TEST(TextWindowLayout, SmallestWindowStillHasRoomForEverything) {
    const TextWindowLayout l = TextWindowLayout::compute(
        QSize(TextWindowLayout::kMinOuterWidth - 120, TextWindowLayout::kMinOuterHeight - 420),
        true);
    EXPECT_GT(l.text.width(), 0);
    EXPECT_GE(l.text.height(), 0);
    EXPECT_GT(l.ok.left(), 0);
    EXPECT_LT(l.ok.right(), l.cancel.left());
}

}  // namespace
