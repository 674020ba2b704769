#pragma once

#include "connections/ConnectLink.h"
#include "connections/ConnectionList.h"
#include "connections/SettingsFile.h"

#include <QDialog>
#include <cstdint>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;
class QTreeWidget;

// The Connect dialog: the saved connections of the settings file, the fields
// of the connection to open, the builders, and Connect, which opens a new
// Database window through the frame's connect link. The list is written back
// to the settings file only after a connection has opened.
class dlgConnect : public QDialog {
    Q_OBJECT
public:
    // Loads the dialog: reads the settings file (or prepares a new one).
    // Connect opens the connection through link.
    explicit dlgConnect(QWidget* owner = nullptr, ConnectLink link = {});
    ~dlgConnect() override;

    // Shows the dialog modally over owner until the user has connected or
    // cancelled. A failed connect brings it back as the user left it.
    static void Go(QWidget* owner, ConnectLink link);

    // The loaded Connect dialog, if any: a Database window that is connecting
    // reads the colour sample from it.
    static dlgConnect* current();

    // The colour sample: background and text colour for the records grid.
    std::uint32_t backColor() const { return mBackColor; }
    std::uint32_t foreColor() const { return mForeColor; }

    // False once the dialog has unloaded (Cancel, closing, a successful connect).
    bool isLoaded() const { return mShowAgain; }

    // The list behind lsvConnections.
    const ConnectionList& list() const { return mList; }

public slots:
    void lsvConnections_ItemClick();
    void lsvConnections_ColumnClick(int column);
    void lsvConnections_DblClick();
    // The filter above the list: all rows, one group's, or those in none.
    void cboGroupFilter_Click();
    void cmdMoveUp_Click();
    void cmdMoveDown_Click();
    void cmdReassign_Click();
    void cmdRemove_Click();
    // Edits the background (true) or the text colour; with Ctrl held the
    // colour goes back to its default without asking.
    void labColor_Click(bool background, bool ctrlHeld);
    void cmdOLEDB_Click();
    void cmdODBC_Click();
    void cmdDBAccess_Click();
    void cmdDBSQLite_Click();
    void cmdDBSQLServer_Click();
    void cmdDBGeneric_Click();
    void cmdConnect_Click();
    void cmdCancel_Click();
    void reject() override;
    // Unchecked by the user: the selected row's password leaves the keyring.
    void chkRememberPassword_Click(bool checked);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildControls();
    void refreshList();
    void refreshGroups();
    void selectShownRow();
    bool moveSelectedPastShown(int delta);
    void showRow(int index);
    void setColors(std::uint32_t back, std::uint32_t fore);
    SavedConnection fields() const;
    bool listKey(QKeyEvent* key);
    void unload();

    ConnectLink mLink;
    ConnectionList mList;
    SettingsFile mSettings;
    // The saved connections as read, whose keyring entries a rewrite forgets
    // when it drops them.
    QList<SavedConnection> mLoaded;
    std::uint32_t mBackColor = SavedConnection::kDefaultBackColor;
    std::uint32_t mForeColor = SavedConnection::kDefaultForeColor;
    bool mShowAgain = true;
    bool mRefreshing = false;
    // A keyring service answers: passwords can be remembered.
    bool mKeyring = false;

    QComboBox* cboGroupFilter = nullptr;
    QTreeWidget* lsvConnections = nullptr;
    QToolButton* cmdMoveUp = nullptr;
    QToolButton* cmdMoveDown = nullptr;
    QToolButton* cmdReassign = nullptr;
    QToolButton* cmdRemove = nullptr;
    QLineEdit* txtCnStr = nullptr;
    QLineEdit* txtUsername = nullptr;
    QLineEdit* txtPassword = nullptr;
    QLineEdit* txtCaption = nullptr;
    QLabel* labColor = nullptr;
    QComboBox* cboGroup = nullptr;
    QCheckBox* chkRememberPassword = nullptr;
    QCheckBox* chkLoadSchemaFromDB = nullptr;
    QPushButton* cmdOLEDB = nullptr;
    QPushButton* cmdODBC = nullptr;
    QPushButton* cmdDBAccess = nullptr;
    QPushButton* cmdDBSQLite = nullptr;
    QPushButton* cmdDBSQLServer = nullptr;
    QPushButton* cmdDBGeneric = nullptr;
    QPushButton* cmdConnect = nullptr;
    QPushButton* cmdCancel = nullptr;
};
