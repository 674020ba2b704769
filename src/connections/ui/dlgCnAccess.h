#pragma once

#include "connections/AccessCnBuilder.h"
#include "connections/ui/CnBuilderDialog.h"

class QLineEdit;

// Connect to an Access database file.
class dlgCnAccess : public CnBuilderDialog {
    Q_OBJECT
public:
    explicit dlgCnAccess(QWidget* owner = nullptr);

    // The new connection string after a valid OK, else cnStr unchanged.
    static QString GetCnStr(const QString& cnStr, QWidget* owner);

    // The file dialog's filter: Access files of every version, then all files.
    static QString fileFilter();

public slots:
    void cmdBrowse_Click();

private:
    AccessCnBuilder mBuilder;
    QLineEdit* mFile;
};
