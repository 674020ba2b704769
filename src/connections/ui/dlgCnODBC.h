#pragma once

#include "connections/OdbcCnBuilder.h"
#include "connections/ui/CnBuilderDialog.h"

class QComboBox;
class QLineEdit;
class QRadioButton;

// Connect to an ODBC data source, by name or DSN-less through a driver.
class dlgCnODBC : public CnBuilderDialog {
    Q_OBJECT
public:
    explicit dlgCnODBC(QWidget* owner = nullptr);

    // The new connection string after a valid OK, else cnStr unchanged.
    static QString GetCnStr(const QString& cnStr, QWidget* owner);

public slots:
    void optDSN_Click();
    void optDSNless_Click();

protected:
    void updateFields() override;

private:
    OdbcCnBuilder mBuilder;
    QRadioButton* mOptDSN;
    QRadioButton* mOptDSNless;
    QComboBox* mDSN;
    QComboBox* mDriver;
    QLineEdit* mServer;
};
