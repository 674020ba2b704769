/*
 * Checks the mapping from a key and its modifiers to a text window command. One table holds the
 * pairs, and None marks keys that the window leaves alone.
 */
#include "editor/TextWindowKeys.h"

#include <gtest/gtest.h>

namespace {

// Joining two of these with | gives Qt::KeyboardModifiers, and a single one converts to it inside
// a KeyCase.
constexpr auto Ctrl = Qt::ControlModifier;
constexpr auto Alt = Qt::AltModifier;
constexpr auto Shift = Qt::ShiftModifier;
constexpr auto Meta = Qt::MetaModifier;

struct KeyCase {
    int key;
    Qt::KeyboardModifiers mods;
    TextWindowKey expected;
};

TEST(TextWindowKeys, MapsKeysToTheWindowsCommands) {
    // The keypad flag is ignored with Ctrl+Alt+C, but an added Shift or Meta turns it into None.
    // Ctrl+O is looser and still opens with Shift held, though not with Alt.
    const KeyCase cases[] = {
        {Qt::Key_C, Ctrl | Alt, TextWindowKey::CopyAll},
        {Qt::Key_C, Ctrl | Alt | Qt::KeypadModifier, TextWindowKey::CopyAll},
        {Qt::Key_C, Ctrl | Alt | Shift, TextWindowKey::None},
        {Qt::Key_C, Ctrl | Alt | Meta, TextWindowKey::None},
        {Qt::Key_C, Ctrl | Shift, TextWindowKey::CopyToSqlWindow},
        {Qt::Key_C, Ctrl, TextWindowKey::None},  // the text box's own copy
        {Qt::Key_C, Alt, TextWindowKey::None},
        {Qt::Key_C, Qt::NoModifier, TextWindowKey::None},
        {Qt::Key_Escape, Qt::NoModifier, TextWindowKey::Cancel},
        {Qt::Key_O, Ctrl, TextWindowKey::Open},
        {Qt::Key_O, Ctrl | Shift, TextWindowKey::Open},
        {Qt::Key_O, Ctrl | Alt, TextWindowKey::None},
        {Qt::Key_O, Qt::NoModifier, TextWindowKey::None},
        {Qt::Key_S, Ctrl, TextWindowKey::Save},
        {Qt::Key_S, Alt, TextWindowKey::None},
        {Qt::Key_W, Ctrl, TextWindowKey::WordWrap},
        {Qt::Key_W, Ctrl | Meta, TextWindowKey::None},
        {Qt::Key_Return, Qt::NoModifier, TextWindowKey::None},
        {Qt::Key_Enter, Qt::KeypadModifier, TextWindowKey::None},
        {Qt::Key_A, Ctrl, TextWindowKey::None},
        {Qt::Key_F1, Qt::NoModifier, TextWindowKey::Help},
        {Qt::Key_F1, Shift, TextWindowKey::None},
    };
    // std::hex stays in force for the rest of the message, so the modifiers are printed in
    // hexadecimal as well as the key.
    for (const KeyCase& c : cases)
        EXPECT_EQ(TextWindowKeyFor(c.key, c.mods), c.expected)
            << "key " << std::hex << c.key << " modifiers " << c.mods.toInt();
}

}  // namespace
