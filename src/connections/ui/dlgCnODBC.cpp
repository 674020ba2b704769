/*
 * Builds a form that names an ODBC source in one of two ways, by DSN or by driver and server,
 * followed by database, login, TLS and tunnel fields. Two radio buttons choose the way, and
 * updateFields enables the controls that belong to it. The DSN and driver lists are filled in the
 * constructor, before GetCnStr has the base class load the connection string into the controls.
 */
#include "connections/ui/dlgCnODBC.h"

#include "connections/OdbcEnumeration.h"
#include "connections/ui/PasswordMask.h"
#include "connections/ui/TlsSection.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>

// The base class gets a reference to mBuilder before that member is constructed, so its
// constructor may keep the reference but must not use the builder yet.
dlgCnODBC::dlgCnODBC(QWidget* owner)
    : CnBuilderDialog(mBuilder, tr("Connect to ODBC Data Source"), owner) {
    setObjectName("dlgCnODBC");

    auto* frame = new QGroupBox(tr("Data &Source"), this);
    frame->setObjectName("fraSource");
    frame->setAccessibleName(tr("Data Source"));
    auto* grid = new QGridLayout(frame);
    // Both radio buttons have the frame as parent, which is what makes them exclude each other.
    mOptDSN = new QRadioButton(tr("DS&N"), frame);
    mOptDSN->setObjectName("optDSN");
    mOptDSN->setAccessibleName(tr("DSN"));
    mDSN = newComboBox("cboDSN", {}, frame);
    mDSN->setAccessibleName(tr("DSN"));
    mOptDSNless = new QRadioButton(tr("DSN-&less connection:-"), frame);
    mOptDSNless->setObjectName("optDSNless");
    mOptDSNless->setAccessibleName(tr("DSN-less connection"));
    mDriver = newComboBox("cboDriver", {}, frame);
    mDriver->setAccessibleName(tr("Driver"));
    mServer = newLineEdit("txtServer", frame);
    mServer->setAccessibleName(tr("Server"));
    auto* driverLabel = new QLabel(tr("Driver"), frame);
    driverLabel->setObjectName("lblDriver");
    driverLabel->setBuddy(mDriver);
    auto* serverLabel = new QLabel(tr("Server"), frame);
    serverLabel->setObjectName("lblServer");
    serverLabel->setBuddy(mServer);
    grid->addWidget(mOptDSN, 0, 0);
    grid->addWidget(mDSN, 0, 1, 1, 2);
    grid->addWidget(mOptDSNless, 1, 0, 1, 3);
    grid->addWidget(driverLabel, 2, 1);
    grid->addWidget(mDriver, 2, 2);
    grid->addWidget(serverLabel, 3, 1);
    grid->addWidget(mServer, 3, 2);
    grid->setColumnMinimumWidth(0, 60);
    grid->setColumnStretch(2, 1);
    form()->addWidget(frame, 0, 0, 1, 3);

    addRow(tr("&Database"), newLineEdit("txtDatabase", this));
    addRow(tr("&Username"), newLineEdit("txtUsername", this));
    auto* password = newLineEdit("txtPassword", this);
    MaskWithAsterisks(password);
    addRow(tr("&Password"), password);
    // rowCount() is the first free row, so the section goes below the password and spans the three
    // columns.
    form()->addWidget(
        NewTlsSection(this, tr("TLS (MariaDB and MySQL drivers)"), TlsFields::mariaDb()),
        form()->rowCount(), 0, 1, 3);
    addTunnelBox();
    form()->setColumnStretch(1, 1);
    resize(420, sizeHint().height());

    // clicked is emitted for the user's clicks, not when code sets a button. The state after
    // loading therefore depends on the base class running updateFields once the fields are filled.
    connect(mOptDSN, &QRadioButton::clicked, this, &dlgCnODBC::optDSN_Click);
    connect(mOptDSNless, &QRadioButton::clicked, this, &dlgCnODBC::optDSNless_Click);

    // The driver manager is asked anew every time the dialog loads.
    const OdbcEnumeration lists = OdbcEnumeration::list();
    mDSN->addItems(lists.dataSources);
    mDriver->addItems(lists.drivers);
    // Adding items to an empty combo box selects the first one; without the reset, a new string
    // would start with a source and driver nobody chose.
    mDSN->setCurrentIndex(-1);
    mDriver->setCurrentIndex(-1);
}

QString dlgCnODBC::GetCnStr(const QString& cnStr, QWidget* owner) {
    dlgCnODBC dialog(owner);
    return dialog.run(cnStr);
}

void dlgCnODBC::optDSN_Click() {
    updateFields();
}

void dlgCnODBC::optDSNless_Click() {
    updateFields();
}

void dlgCnODBC::updateFields() {
    // Tests the DSN-less button, so with neither button checked the dialog counts as DSN and the
    // driver and server are disabled.
    const bool dsn = !mOptDSNless->isChecked();
    setFieldEnabled(mDSN, dsn);
    setFieldEnabled(mDriver, !dsn);
    setFieldEnabled(mServer, !dsn);
}
