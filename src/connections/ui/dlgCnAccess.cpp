/*
 * Builds a form with one file path and a browse button on top of CnBuilderDialog, which moves the
 * path between txtFile and the builder.
 */
#include "connections/ui/dlgCnAccess.h"

#include "app/FileUtils.h"

#include <QGridLayout>
#include <QLineEdit>
#include <QPushButton>

dlgCnAccess::dlgCnAccess(QWidget* owner)
    : CnBuilderDialog(mBuilder, tr("Connect to Access Database"), owner) {
    setObjectName("dlgCnAccess");
    mFile = new QLineEdit(this);
    mFile->setObjectName("txtFile");
    addRow(tr("&File"), mFile);
    auto* browse = new QPushButton(tr("..."), this);
    browse->setObjectName("cmdBrowse");
    browse->setAccessibleName(tr("Browse"));
    browse->setToolTip(tr("Browse"));
    // Otherwise Enter would press this button while it has the focus, instead of OK.
    browse->setAutoDefault(false);
    browse->setMaximumWidth(32);
    // The file box spans one column here so the button sits beside it.
    const int row = form()->rowCount() - 1;
    form()->removeWidget(mFile);
    form()->addWidget(mFile, row, 1);
    form()->addWidget(browse, row, 2);
    form()->setColumnStretch(1, 1);
    resize(440, sizeHint().height());
    connect(browse, &QPushButton::clicked, this, &dlgCnAccess::cmdBrowse_Click);
}

QString dlgCnAccess::GetCnStr(const QString& cnStr, QWidget* owner) {
    dlgCnAccess dialog(owner);
    return dialog.run(cnStr);
}

QString dlgCnAccess::fileFilter() {
    // Descriptions and patterns alternate, separated by "|"; ";" separates the patterns of one
    // entry.
    return QStringLiteral("Access Databases (*.mdb;*.accdb)|*.mdb;*.accdb|All Files (*.*)|*.*");
}

void dlgCnAccess::cmdBrowse_Click() {
    FileDialogSpec dialog;
    // The file dialog is given the current path, and the box changes only when ShowOpenDialog()
    // returns true.
    dialog.fileName = mFile->text();
    dialog.filter = fileFilter();
    dialog.defaultExt = QStringLiteral("mdb");
    if (ShowOpenDialog(dialog, true))
        mFile->setText(dialog.fileName);
}
