/*
 * Presses Cancel only while the button is visible and the label starts with the fetching text, so
 * a timer can call it repeatedly, before and after the fetch, without effect.
 */
#include "FetchStrip.h"

#include "WindowControls.h"
#include "query/ui/frmRecords.h"

#include <QLabel>
#include <QPushButton>

void CancelShownFetch(frmRecords* w) {
    auto* cancel = Control<QPushButton>(w, "cmdFetchCancel");
    if (cancel->isVisible() &&
        Control<QLabel>(w, "lblFetch")->text().startsWith(QStringLiteral("Fetching records...")))
        cancel->click();
}
