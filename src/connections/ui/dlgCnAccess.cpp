/*
 * Offers one file row for an Access database; GetCnStr builds the dialog on the stack and leaves
 * loading, showing and composing to the base class's run.
 */
#include "connections/ui/dlgCnAccess.h"

#include <QLineEdit>

dlgCnAccess::dlgCnAccess(QWidget* owner)
    : CnBuilderDialog(mBuilder, tr("Connect to Access Database"), owner) {
    setObjectName("dlgCnAccess");
    mFile = addFileRow(tr("&File"), fileFilter(), QStringLiteral("mdb"));
    resize(440, sizeHint().height());
}

QString dlgCnAccess::GetCnStr(const QString& cnStr, QWidget* owner) {
    dlgCnAccess dialog(owner);
    return dialog.run(cnStr);
}

QString dlgCnAccess::fileFilter() {
    return QStringLiteral("Access Databases (*.mdb;*.accdb)|*.mdb;*.accdb|All Files (*.*)|*.*");
}

void dlgCnAccess::cmdBrowse_Click() {
    // Uses the same filter and extension as the constructor's addFileRow; change both together.
    browseForFile(mFile, fileFilter(), QStringLiteral("mdb"));
}
