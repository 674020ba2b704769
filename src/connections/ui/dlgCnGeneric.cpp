/*
 * Lays out provider, source, catalog, login and tunnel fields as form rows, and leaves moving the
 * values to the base class. The object names given here tie each control to its builder field, so
 * renaming one breaks that link.
 */
#include "connections/ui/dlgCnGeneric.h"

#include "connections/ui/PasswordMask.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLineEdit>

dlgCnGeneric::dlgCnGeneric(QWidget* owner)
    : CnBuilderDialog(mBuilder, tr("Connect to Data Source"), owner) {
    setObjectName("dlgCnGeneric");
    addRow(tr("Provide&r"), newComboBox("cboProvider", GenericCnBuilder::providerItems()));
    addRow(tr("&Data Source"), newLineEdit("txtDataSource", this));
    addRow(tr("&Initial Catalog"), newLineEdit("txtCatalog", this));
    addRow(tr("&User ID"), newLineEdit("txtUsername", this));
    auto* password = newLineEdit("txtPassword", this);
    // Masking changes only the display; the box's text stays the real password.
    MaskWithAsterisks(password);
    addRow(tr("&Password"), password);
    addTunnelBox();
    form()->setColumnStretch(1, 1);
    resize(400, sizeHint().height());
}

QString dlgCnGeneric::GetCnStr(const QString& cnStr, QWidget* owner) {
    dlgCnGeneric dialog(owner);
    return dialog.run(cnStr);
}
