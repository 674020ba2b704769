#pragma once

#include <Qt>
#include <optional>

// Virtual key codes of the modifier keys.
namespace VirtualKey {
inline constexpr int Shift = 16;
inline constexpr int Control = 17;
inline constexpr int Alt = 18;
}  // namespace VirtualKey

// True while the modifier key (VirtualKey) is held down. Other keys are false.
bool IsKeyDown(int key);

// Replaces the keyboard's modifier state for IsKeyDown; nullopt returns to the
// real keyboard. Tests use it to hold Shift without a keyboard.
void OverrideKeyboardModifiers(std::optional<Qt::KeyboardModifiers> modifiers);
