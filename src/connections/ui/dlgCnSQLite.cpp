/*
 * Offers one file row for an SQLite database; GetCnStr builds the dialog on the stack and returns
 * what the base class's run gives back.
 */
#include "connections/ui/dlgCnSQLite.h"

#include "connections/DatabaseFile.h"

#include <QLineEdit>

dlgCnSQLite::dlgCnSQLite(QWidget* owner)
    : CnBuilderDialog(mBuilder, tr("Connect to SQLite Database"), owner) {
    setObjectName("dlgCnSQLite");
    mFile = addFileRow(tr("&File"), fileFilter(), QStringLiteral("db"));
    resize(440, sizeHint().height());
}

QString dlgCnSQLite::GetCnStr(const QString& cnStr, QWidget* owner) {
    dlgCnSQLite dialog(owner);
    return dialog.run(cnStr);
}

QString dlgCnSQLite::fileFilter() {
    return SqliteFileFilter();
}

void dlgCnSQLite::cmdBrowse_Click() {
    // Repeats the filter and extension given to addFileRow; keep the two in step.
    browseForFile(mFile, fileFilter(), QStringLiteral("db"));
}
