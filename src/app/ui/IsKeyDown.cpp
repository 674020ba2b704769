/*
 * Reports whether Shift, Control or Alt is held, from the override if one is set, else from the
 * keyboard.
 */
#include "app/ui/IsKeyDown.h"

#include <QGuiApplication>

namespace {
std::optional<Qt::KeyboardModifiers>& overridden() {
    static std::optional<Qt::KeyboardModifiers> m;
    return m;
}
}  // namespace

bool IsKeyDown(int key) {
    // An override of NoModifier still counts as set: the keyboard is then ignored and every key
    // reads as up.
    const Qt::KeyboardModifiers mods =
        overridden() ? *overridden() : QGuiApplication::queryKeyboardModifiers();
    switch (key) {
        case VirtualKey::Shift:
            return mods.testFlag(Qt::ShiftModifier);
        case VirtualKey::Control:
            return mods.testFlag(Qt::ControlModifier);
        case VirtualKey::Alt:
            return mods.testFlag(Qt::AltModifier);
        default:
            return false;
    }
}

void OverrideKeyboardModifiers(std::optional<Qt::KeyboardModifiers> modifiers) {
    overridden() = modifiers;
}
