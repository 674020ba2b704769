#pragma once

#include "connections/DataLink.h"

#include <QDialog>
#include <QMap>
#include <QString>
#include <functional>
#include <optional>

class ProgressRunner;

class QComboBox;
class QCheckBox;
class QGridLayout;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QStackedWidget;

// The data-link dialog: choose one of the providers the data-access layer
// offers, fill in its form, try the connection, and take the connection
// string. Editing a string rewrites only the keys the form shows.
class dlgDataLink : public QDialog {
    Q_OBJECT
public:
    // Where Test Connection waits for its connect; none leaves Test
    // Connection disabled.
    using ProgressSource = std::function<ProgressRunner&()>;

    explicit dlgDataLink(ProgressSource progress, QWidget* owner = nullptr);

    // A new connection string; empty when the user cancelled.
    static std::optional<QString> PromptNew(ProgressSource progress, QWidget* owner);
    // cnStr edited; empty when the user cancelled. Raises an AppError when
    // the string names a provider the dialog does not offer.
    static std::optional<QString> PromptEdit(ProgressSource progress, QWidget* owner,
                                             const QString& cnStr);

    // Fills the form, as the prompts do before showing the dialog.
    void loadNew();
    void load(const QString& cnStr);
    // The string the form composes now; raises as DataLink::compose does.
    QString cnStr();

public slots:
    void cboProvider_Click();
    void cmdBrowse_Click();
    void optDSN_Click();
    void optDSNless_Click();
    void chkTrusted_Click();
    void cmdTest_Click();
    void cmdOK_Click();
    void cmdCancel_Click();

private:
    QWidget* buildSQLite();
    QWidget* buildPostgreSQL();
    QWidget* buildODBC();
    QWidget* buildSQLServer();
    QWidget* buildAccess();
    QWidget* newPage(const char* name, QGridLayout*& grid);
    QLineEdit* addText(QWidget* page, QGridLayout* grid, const char* name, const QString& caption,
                       bool password = false);
    // The user name and the masked password.
    void addLogin(QWidget* page, QGridLayout* grid);
    QPushButton* addFileRow(QWidget* page, QGridLayout* grid);
    std::optional<QString> run();

    QWidget* page(DataLink::Kind kind) const;
    void showFields();
    void storeFields();
    void updateFields();

    DataLink mLink;
    QString mResult;
    ProgressSource mProgress;
    QComboBox* cboProvider = nullptr;
    QStackedWidget* mPages = nullptr;
    QMap<DataLink::Kind, QWidget*> mPageOf;
    QComboBox* cboMode = nullptr;
    QRadioButton* optDSN = nullptr;
    QRadioButton* optDSNless = nullptr;
    QCheckBox* chkTrusted = nullptr;
    QPushButton* cmdTest = nullptr;
    QPushButton* cmdOK = nullptr;
    QPushButton* cmdCancel = nullptr;
};
