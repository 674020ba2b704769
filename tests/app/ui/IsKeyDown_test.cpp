/*
 * Checks that IsKeyDown answers from the overridden modifiers, and from the real keyboard when no
 * override is set.
 */
#include "app/ui/IsKeyDown.h"

#include <gtest/gtest.h>

namespace {
struct ReleaseKeys {
    // The override outlives the test that sets it, so it is lifted on every way out of the scope.
    ~ReleaseKeys() { OverrideKeyboardModifiers(std::nullopt); }
};
}  // namespace

TEST(IsKeyDown, ReportsTheHeldModifiers) {
    ReleaseKeys release;
    OverrideKeyboardModifiers(Qt::ShiftModifier);
    EXPECT_TRUE(IsKeyDown(VirtualKey::Shift));
    EXPECT_TRUE(IsKeyDown(16));
    EXPECT_FALSE(IsKeyDown(VirtualKey::Control));
    EXPECT_FALSE(IsKeyDown(VirtualKey::Alt));

    // A new override replaces the last one, so Shift no longer counts as held.
    OverrideKeyboardModifiers(Qt::ControlModifier | Qt::AltModifier);
    EXPECT_FALSE(IsKeyDown(VirtualKey::Shift));
    EXPECT_TRUE(IsKeyDown(VirtualKey::Control));
    EXPECT_TRUE(IsKeyDown(VirtualKey::Alt));

    OverrideKeyboardModifiers(Qt::NoModifier);
    EXPECT_FALSE(IsKeyDown(VirtualKey::Shift));
    EXPECT_FALSE(IsKeyDown(65));  // not a modifier key
}

TEST(IsKeyDown, WithoutOverrideAsksTheKeyboard) {
    OverrideKeyboardModifiers(std::nullopt);
    // The offscreen platform has no keyboard held down.
    EXPECT_FALSE(IsKeyDown(VirtualKey::Shift));
}
