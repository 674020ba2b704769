/*
 * Lays out server, database, login, network library and tunnel fields for SQL Server, and leaves
 * loading and composing the string to the base class. The trusted check box decides whether the
 * user name and password can be edited.
 */
#include "connections/ui/dlgCnSQLSrv.h"

#include "connections/ui/PasswordMask.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFontDatabase>
#include <QGridLayout>
#include <QLineEdit>

dlgCnSQLSrv::dlgCnSQLSrv(QWidget* owner)
    : CnBuilderDialog(mBuilder, tr("Connect to SQL Server Database"), owner) {
    setObjectName("dlgCnSQLSrv");
    addRow(tr("&Server"), newLineEdit("txtServer", this));
    addRow(tr("&Database"), newLineEdit("txtDatabase", this));
    mTrusted = new QCheckBox(tr("&Trusted Connection (Integrated Windows authentication)"), this);
    mTrusted->setObjectName("chkTrusted");
    mTrusted->setAccessibleName(tr("Trusted Connection (Integrated Windows authentication)"));
    // Placed by hand in the field columns, because the check box carries its own caption and needs
    // no label from addRow.
    form()->addWidget(mTrusted, form()->rowCount(), 1, 1, 2);
    mUsername = newLineEdit("txtUsername", this);
    addRow(tr("&Username"), mUsername);
    mPassword = newLineEdit("txtPassword", this);
    MaskWithAsterisks(mPassword);
    addRow(tr("&Password"), mPassword);
    auto* netLib = newComboBox("cboNetLib", SqlServerCnBuilder::netLibItems());
    netLib->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    addRow(tr("&Network Library"), netLib);
    addTunnelBox();
    form()->setColumnStretch(1, 1);
    resize(440, sizeHint().height());

    connect(mTrusted, &QCheckBox::clicked, this, &dlgCnSQLSrv::chkTrusted_Click);
}

QString dlgCnSQLSrv::GetCnStr(const QString& cnStr, QWidget* owner) {
    dlgCnSQLSrv dialog(owner);
    return dialog.run(cnStr);
}

void dlgCnSQLSrv::chkTrusted_Click() {
    updateFields();
}

// Runs after loading as well as on a click, so a string that loads as trusted opens with the login
// boxes already disabled.
void dlgCnSQLSrv::updateFields() {
    const bool trusted = mTrusted->isChecked();
    setFieldEnabled(mUsername, !trusted);
    setFieldEnabled(mPassword, !trusted);
}
