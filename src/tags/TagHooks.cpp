/*
 * Holds one program-wide callback for each hook in a function-local static, so it exists whenever
 * it is first needed. Callers test it first, because invoking an empty std::function throws.
 */
#include "tags/TagHooks.h"

#include <utility>

namespace {

TagValueSyncHook& syncHook() {
    static TagValueSyncHook hook;
    return hook;
}

ClipboardTextReader& clipboardReader() {
    static ClipboardTextReader reader;
    return reader;
}

}  // namespace

void setConfirmTagValueSyncHook(TagValueSyncHook hook) {
    syncHook() = std::move(hook);
}

void ConfirmTagValueSync(const QString& key) {
    if (syncHook())
        syncHook()(key);
}

void setClipboardTextReader(ClipboardTextReader reader) {
    clipboardReader() = std::move(reader);
}

QString ClipboardText() {
    return clipboardReader() ? clipboardReader()() : QString();
}
