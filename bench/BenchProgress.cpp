/*
 * Keeps one shared dialog in a QPointer, which becomes null on deletion, so the next BenchProgress
 * call makes a new one.
 */
#include "BenchProgress.h"

#include "query/ui/dlgAsync.h"

#include <QPointer>

namespace {

QPointer<dlgAsync>& slot() {
    static QPointer<dlgAsync> dialog;
    return dialog;
}

}  // namespace

dlgAsync& BenchProgress() {
    if (!slot())
        slot() = new dlgAsync;
    return *slot();
}

void UnloadBenchProgress() {
    if (!slot())
        return;
    slot()->Unload();
    delete slot().data();
}
