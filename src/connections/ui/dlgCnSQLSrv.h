#pragma once

#include "connections/SqlServerCnBuilder.h"
#include "connections/ui/CnBuilderDialog.h"

class QCheckBox;
class QLineEdit;

// Connect to a SQL Server database through its OLE DB provider.
class dlgCnSQLSrv : public CnBuilderDialog {
    Q_OBJECT
public:
    explicit dlgCnSQLSrv(QWidget* owner = nullptr);

    // The new connection string after a valid OK, else cnStr unchanged.
    static QString GetCnStr(const QString& cnStr, QWidget* owner);

public slots:
    void chkTrusted_Click();

protected:
    void updateFields() override;

private:
    SqlServerCnBuilder mBuilder;
    QCheckBox* mTrusted;
    QLineEdit* mUsername;
    QLineEdit* mPassword;
};
