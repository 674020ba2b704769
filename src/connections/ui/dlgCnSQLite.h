#pragma once

#include "connections/SqliteCnBuilder.h"
#include "connections/ui/CnBuilderDialog.h"

class QLineEdit;

// Connect to an SQLite database file.
class dlgCnSQLite : public CnBuilderDialog {
    Q_OBJECT
public:
    explicit dlgCnSQLite(QWidget* owner = nullptr);

    // The new connection string after a valid OK, else cnStr unchanged.
    static QString GetCnStr(const QString& cnStr, QWidget* owner);

    // The file dialog's filter: SQLite files of the usual endings, then all files.
    static QString fileFilter();

public slots:
    void cmdBrowse_Click();

private:
    SqliteCnBuilder mBuilder;
    QLineEdit* mFile;
};
