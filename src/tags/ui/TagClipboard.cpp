/*
 * Registers a reader that asks the system clipboard anew at each call.
 */
#include "tags/ui/TagClipboard.h"

#include "tags/TagHooks.h"

#include <QClipboard>
#include <QGuiApplication>

void InstallTagClipboardReader() {
    setClipboardTextReader([] { return QGuiApplication::clipboard()->text(); });
}
