/*
 * Lets tests share one lazily built progress dialog through a QPointer, which reads null again
 * once the dialog is deleted.
 */
#include "TestProgress.h"

#include "query/ui/dlgAsync.h"

#include <QPointer>

namespace {

QPointer<dlgAsync>& slot() {
    static QPointer<dlgAsync> dialog;
    return dialog;
}

}  // namespace

dlgAsync& TestProgress() {
    if (!slot())
        slot() = new dlgAsync;
    return *slot();
}

void UnloadTestProgress() {
    if (!slot())
        return;
    slot()->Unload();
    delete slot().data();
}
