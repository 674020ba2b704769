#pragma once

#include <Qt>

// The keys the Text window takes before its text box sees them.
enum class TextWindowKey { None, CopyAll, CopyToSqlWindow, Cancel, Open, Save, WordWrap, Help };

// Which command a key press means in the Text window; None for a key that
// belongs to the text box.
TextWindowKey TextWindowKeyFor(int key, Qt::KeyboardModifiers modifiers);
