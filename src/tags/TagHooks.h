#pragma once

#include <QString>

#include <functional>

// The clipboard reader the tag substitution calls when its caller passes
// none: the user interface registers it, like Qt's own clipboard, which the
// program has only once. It reads nothing until registered.
using ClipboardTextReader = std::function<QString()>;

void setClipboardTextReader(ClipboardTextReader reader);
// The clipboard's plain text through the registered reader; empty without one.
QString ClipboardText();
