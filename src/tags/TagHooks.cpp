#include "tags/TagHooks.h"

#include <utility>

namespace {

ClipboardTextReader& clipboardReader() {
    static ClipboardTextReader reader;
    return reader;
}

}  // namespace

void setClipboardTextReader(ClipboardTextReader reader) {
    clipboardReader() = std::move(reader);
}

QString ClipboardText() {
    return clipboardReader() ? clipboardReader()() : QString();
}
