#include "editor/TextWindowKeys.h"

TextWindowKey TextWindowKeyFor(int key, Qt::KeyboardModifiers modifiers) {
    // The keypad flag says where a key sits, not what is held.
    const Qt::KeyboardModifiers held =
        modifiers & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier);
    if (key == Qt::Key_Escape)
        return TextWindowKey::Cancel;
    if (key == Qt::Key_F1)
        return held == Qt::NoModifier ? TextWindowKey::Help : TextWindowKey::None;
    if (key == Qt::Key_C) {
        // Exactly these modifiers: one more held means the key is not ours.
        if (held == (Qt::ControlModifier | Qt::AltModifier))
            return TextWindowKey::CopyAll;
        if (held == (Qt::ControlModifier | Qt::ShiftModifier))
            return TextWindowKey::CopyToSqlWindow;
        return TextWindowKey::None;
    }
    // Control characters: Ctrl with or without Shift, never with Alt.
    if (held != Qt::ControlModifier && held != (Qt::ControlModifier | Qt::ShiftModifier))
        return TextWindowKey::None;
    switch (key) {
        case Qt::Key_O:
            return TextWindowKey::Open;
        case Qt::Key_S:
            return TextWindowKey::Save;
        case Qt::Key_W:
            return TextWindowKey::WordWrap;
        default:
            return TextWindowKey::None;
    }
}
