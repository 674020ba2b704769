#pragma once

#include <QString>

#include <functional>

// Program-wide hooks the tag substitution calls when its caller passes none.
// The frame registers the tags sidebar's ConfirmTagValueSync, which commits a
// value typed into the sidebar but not yet confirmed; the user interface
// registers the clipboard reader. Both do nothing until registered.
using TagValueSyncHook = std::function<void(const QString& key)>;
using ClipboardTextReader = std::function<QString()>;

void setConfirmTagValueSyncHook(TagValueSyncHook hook);
// Calls the registered hook with a tag's key (its name in upper case).
void ConfirmTagValueSync(const QString& key);

void setClipboardTextReader(ClipboardTextReader reader);
// The clipboard's plain text through the registered reader; empty without one.
QString ClipboardText();
