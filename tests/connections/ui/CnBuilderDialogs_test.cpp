/*
 * Drives the connection-string builder dialogs through their widgets, found by object name, and
 * checks the string that comes out. A test either loads a string, works the controls and reads
 * cnStr() after OK, or calls a builder's static GetCnStr, which blocks while a callback plays the
 * user. Such a callback has to be registered before the call, and a scripted file answer before
 * the click that asks for it. The application globals are shared state: the tests whose result
 * contains the Jet provider set it themselves first.
 */
#include "HelpPages.h"
#include "ModalDriver.h"
#include "ScriptedPrompter.h"
#include "TestSupport.h"
#include "app/AppGlobals.h"
#include "app/ColorValue.h"
#include "app/ui/ColorPalette.h"
#include "connections/ui/dlgCnAccess.h"
#include "connections/ui/dlgCnGeneric.h"
#include "connections/ui/dlgCnODBC.h"
#include "connections/ui/dlgCnSQLSrv.h"
#include "connections/ui/dlgCnSQLite.h"

#include <gtest/gtest.h>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>

#include <memory>
#include <vector>

namespace {

// An enabled field has the window background, a disabled one the button face.
void expectField(QWidget* w, bool enabled) {
    // A failed ASSERT in a helper returns from the helper alone; the calling test goes on with its
    // next line.
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->isEnabled(), enabled) << w->objectName().toStdString();
    // Base is the palette role that text fields paint their background with. The expected colour
    // follows from the same flag as the enabled state, so a field that is disabled but still looks
    // editable fails here.
    EXPECT_EQ(w->palette().color(QPalette::Base), ToQColor(FieldBackColor(enabled)))
        << w->objectName().toStdString();
}

void expectMasked(QWidget* dialog) {
    auto* password = child<QLineEdit>(dialog, "txtPassword");
    ASSERT_NE(password, nullptr);
    EXPECT_EQ(password->echoMode(), QLineEdit::Password);
    // Password mode leaves the drawn character to the style, so the echo mode alone would also
    // pass with a dot. The widget is handed to the style so that it can answer for this particular
    // box.
    EXPECT_EQ(
        password->style()->styleHint(QStyle::SH_LineEdit_PasswordCharacter, nullptr, password),
        '*');
}

// Looks the control up as QAbstractButton, so push buttons, radio buttons and check boxes all
// work. Qt ignores click() on a disabled button, and on a check box it toggles the state rather
// than setting it.
void click(QWidget* dialog, const char* name) {
    auto* button = child<QAbstractButton>(dialog, name);
    ASSERT_NE(button, nullptr);
    button->click();
}

TEST(CnBuilderDialogs, TitlesControlsAndNames) {
    struct Case {
        std::unique_ptr<CnBuilderDialog> dialog;
        QString title;
        QStringList controls;
    };
    // Filled with push_back because an initializer list copies its elements, and a Case holding a
    // unique_ptr can only be moved.
    std::vector<Case> cases;
    cases.push_back({std::make_unique<dlgCnODBC>(),
                     "Connect to ODBC Data Source",
                     {"optDSN", "optDSNless", "cboDSN", "cboDriver", "txtServer", "txtDatabase",
                      "txtUsername", "txtPassword", "fraSource"}});
    cases.push_back(
        {std::make_unique<dlgCnSQLSrv>(),
         "Connect to SQL Server Database",
         {"txtServer", "txtDatabase", "chkTrusted", "txtUsername", "txtPassword", "cboNetLib"}});
    cases.push_back(
        {std::make_unique<dlgCnAccess>(), "Connect to Access Database", {"txtFile", "cmdBrowse"}});
    cases.push_back(
        {std::make_unique<dlgCnSQLite>(), "Connect to SQLite Database", {"txtFile", "cmdBrowse"}});
    cases.push_back({std::make_unique<dlgCnGeneric>(),
                     "Connect to Data Source",
                     {"cboProvider", "txtDataSource", "txtCatalog", "txtUsername", "txtPassword"}});
    // The builders of strings with a server show the SSH tunnel's section.
    const QStringList tunnel{"fraSshTunnel",  "txtSshHost",      "txtSshPort", "txtSshUser",
                             "txtSshKeyFile", "cmdSshKeyBrowse", "chkSshAgent"};
    // The name txtFile marks a file builder. Access and SQLite keep their lists as they are; the
    // other three get the seven tunnel names, so ODBC goes from 9 controls to 16.
    for (auto& c : cases)
        if (!c.controls.contains("txtFile"))
            c.controls += tunnel;
    for (auto& c : cases) {
        QDialog* d = c.dialog.get();
        EXPECT_EQ(d->windowTitle(), c.title);
        // A file builder must not have the section at all; a hidden one would still be found and
        // fail.
        if (c.controls.contains("txtFile")) {
            EXPECT_EQ(d->findChild<QWidget*>("fraSshTunnel"), nullptr) << c.title.toStdString();
        }
        for (const QString& name : c.controls + QStringList{"cmdOK", "cmdCancel"}) {
            auto* w = d->findChild<QWidget*>(name);
            ASSERT_NE(w, nullptr) << c.title.toStdString() << ": " << name.toStdString();
            EXPECT_FALSE(w->accessibleName().isEmpty()) << name.toStdString();
        }
        auto* ok = child<QPushButton>(d, "cmdOK");
        EXPECT_EQ(ok->text(), "O&K");
        EXPECT_TRUE(ok->isDefault());
        EXPECT_EQ(child<QPushButton>(d, "cmdCancel")->text(), "&Cancel");
        if (c.controls.contains("txtPassword"))
            expectMasked(d);
        // Searches the dialog itself, so a combo box missing from the case's list is checked too.
        for (auto* combo : d->findChildren<QComboBox*>())
            EXPECT_TRUE(combo->isEditable()) << combo->objectName().toStdString();
    }
}

TEST(CnBuilderDialogs, F1OnTheTunnelsFieldsOpensItsPage) {
    InstallHelpPages();
    dlgCnODBC d;
    d.show();
    for (const char* name : {"txtSshHost", "chkSshAgent"})
        ExpectF1OpensPage(child<QWidget>(&d, name), QStringLiteral("ssh-tunnels.html"));
    d.close();
}

TEST(CnBuilderDialogs, OdbcModeSwitchEnablesItsFields) {
    dlgCnODBC d;
    auto* dsn = child<QComboBox>(&d, "cboDSN");
    auto* driver = child<QComboBox>(&d, "cboDriver");
    auto* server = child<QLineEdit>(&d, "txtServer");
    // findText gives -1 for a missing entry. The test relies on this driver being listed, as it is
    // selected by name further down.
    EXPECT_GE(driver->findText("SQLite3"), 0) << "drivers listed at load";

    // Without a Driver piece the string selects DSN mode, and the value of Data Source lands in
    // the DSN box: "Data Source=srv" shows as "srv".
    d.load("Provider=SQLOLEDB;Data Source=srv");
    EXPECT_TRUE(child<QRadioButton>(&d, "optDSN")->isChecked());
    EXPECT_EQ(dsn->currentText(), "srv");
    expectField(dsn, true);
    expectField(driver, false);
    expectField(server, false);
    expectField(child<QLineEdit>(&d, "txtDatabase"), true);

    click(&d, "optDSNless");
    expectField(dsn, false);
    expectField(driver, true);
    expectField(server, true);
    driver->setCurrentIndex(driver->findText("SQLite3"));
    child<QLineEdit>(&d, "txtDatabase")->setText("/x.db");
    click(&d, "cmdOK");
    // The list entry is plain SQLite3; the braces are added on writing. Nothing of the loaded
    // Provider or Data Source survives the change of mode, and the empty server, user and password
    // give no piece.
    EXPECT_EQ(d.cnStr(), "Driver={SQLite3};Database=/x.db");

    // Loading again into the same dialog replaces its state. A Driver piece now selects DSN-less
    // mode, and the braces are taken off: {SQL Server} shows as SQL Server.
    d.load("Driver={SQL Server};Server=a;UID=u");
    EXPECT_TRUE(child<QRadioButton>(&d, "optDSNless")->isChecked());
    EXPECT_EQ(driver->currentText(), "SQL Server");
    EXPECT_EQ(server->text(), "a");
    EXPECT_EQ(child<QLineEdit>(&d, "txtUsername")->text(), "u");
    expectField(dsn, false);
    click(&d, "optDSN");
    expectField(dsn, true);
    expectField(server, false);
}

TEST(CnBuilderDialogs, SqlServerTrustedDisablesUserAndPassword) {
    dlgCnSQLSrv d;
    // The trusted connection wins over the user name in the same string: UID=u is dropped, not
    // merely greyed out.
    d.load("Server=s;Integrated Security=SSPI;UID=u");
    auto* user = child<QLineEdit>(&d, "txtUsername");
    auto* password = child<QLineEdit>(&d, "txtPassword");
    EXPECT_TRUE(child<QCheckBox>(&d, "chkTrusted")->isChecked());
    EXPECT_TRUE(user->text().isEmpty());
    expectField(user, false);
    expectField(password, false);
    click(&d, "chkTrusted");
    expectField(user, true);
    expectField(password, true);
    user->setText("sa");
    auto* netLib = child<QComboBox>(&d, "cboNetLib");
    EXPECT_EQ(netLib->count(), 6);
    netLib->setCurrentIndex(1);
    click(&d, "cmdOK");
    // With the box unchecked, Integrated Security is gone and UID is written. Entry 1 of the
    // network library list comes out as DBMSSOCN, and the empty password leaves no piece.
    EXPECT_EQ(d.cnStr(), "Provider=SQLOLEDB;Server=s;UID=sa;Network Library=DBMSSOCN");
}

// GetCnStr as the Connect dialog calls it: OK with invalid fields keeps the
// dialog open; Cancel, Escape and a valid OK end it.
TEST(CnBuilderDialogs, GetCnStrRunsModally) {
    struct Case {
        const char* name;
        std::function<QString(const QString&)> getCnStr;
        // The name by which whenModal is told which dialog to hand to the user callback.
        const char* objectName;
        QString input;
        std::function<void(QDialog*)> user;
        QString expected;
    };
    const auto pressOk = [](QDialog* d) { click(d, "cmdOK"); };
    // OK rebuilds the string from the fields, Cancel returns the input untouched. So "Data
    // Source=srv" comes back from the ODBC builder as "DSN=srv", and "Extra=1", which has no
    // field, becomes an empty string on OK but survives a cancel.
    const std::vector<Case> cases = {
        {"odbc unchanged OK", [](auto& s) { return dlgCnODBC::GetCnStr(s, nullptr); }, "dlgCnODBC",
         "Provider=SQLOLEDB;Data Source=srv", pressOk, "DSN=srv"},
        {"sql server empty server: OK stays, then Cancel",
         [](auto& s) { return dlgCnSQLSrv::GetCnStr(s, nullptr); }, "dlgCnSQLSrv",
         "Database=d;Extra=1",
         [](QDialog* d) {
             // Visibility has to be checked here, while the dialog's modal loop still runs. The
             // Cancel that follows is what lets GetCnStr return.
             click(d, "cmdOK");
             EXPECT_TRUE(d->isVisible()) << "invalid OK closed the dialog";
             click(d, "cmdCancel");
         },
         "Database=d;Extra=1"},
        {"access empty file: OK stays, then Escape",
         [](auto& s) { return dlgCnAccess::GetCnStr(s, nullptr); }, "dlgCnAccess", "X=1",
         [](QDialog* d) {
             click(d, "cmdOK");
             EXPECT_TRUE(d->isVisible());
             pressKey(d, Qt::Key_Escape);
         },
         "X=1"},
        {"sqlite empty file: OK stays, then Escape",
         [](auto& s) { return dlgCnSQLite::GetCnStr(s, nullptr); }, "dlgCnSQLite", "X=1",
         [](QDialog* d) {
             click(d, "cmdOK");
             EXPECT_TRUE(d->isVisible());
             pressKey(d, Qt::Key_Escape);
         },
         "X=1"},
        {"sqlite typed file OK", [](auto& s) { return dlgCnSQLite::GetCnStr(s, nullptr); },
         "dlgCnSQLite", "Provider=X;Data Source=/old.db",
         [](QDialog* d) {
             // Both loaded values are replaced: the path by the typed one, and Provider=X by the
             // builder's own SQLite.
             child<QLineEdit>(d, "txtFile")->setText("/shop.sqlite");
             click(d, "cmdOK");
         },
         "Provider=SQLite;Data Source=/shop.sqlite"},
        {"generic all empty OK", [](auto& s) { return dlgCnGeneric::GetCnStr(s, nullptr); },
         "dlgCnGeneric", "Extra=1", pressOk, ""},
        {"generic Enter is OK", [](auto& s) { return dlgCnGeneric::GetCnStr(s, nullptr); },
         "dlgCnGeneric", "Provider=SQLite;Data Source=/a.db",
         [](QDialog* d) {
             // Sent to the box itself: under load the dialog may not be active yet.
             pressKey(child<QLineEdit>(d, "txtDataSource"), Qt::Key_Return);
         },
         "Provider=SQLite;Data Source=/a.db"},
        {"odbc tunnel read back and written",
         [](auto& s) { return dlgCnODBC::GetCnStr(s, nullptr); }, "dlgCnODBC",
         "Driver={MariaDB Unicode};Server=db;SSH Host=bastion;SSH User=me;SSH Agent=No;"
         "SSH Password=s3cret",
         [](QDialog* d) {
             // The expected string has no SSH Password although the input had one: it is not
             // written back. Port and key file appear at their fixed places among the SSH pieces,
             // not at the end where they were typed last.
             EXPECT_EQ(child<QLineEdit>(d, "txtSshHost")->text(), "bastion");
             EXPECT_EQ(child<QLineEdit>(d, "txtSshUser")->text(), "me");
             EXPECT_FALSE(child<QCheckBox>(d, "chkSshAgent")->isChecked());
             child<QLineEdit>(d, "txtSshPort")->setText("2222");
             child<QLineEdit>(d, "txtSshKeyFile")->setText("/keys/id_ed25519");
             click(d, "cmdOK");
         },
         "Driver={MariaDB Unicode};Server=db;SSH Host=bastion;SSH Port=2222;SSH User=me;"
         "SSH Key File=/keys/id_ed25519;SSH Agent=No"},
        {"generic tunnel typed, agent by default",
         [](auto& s) { return dlgCnGeneric::GetCnStr(s, nullptr); }, "dlgCnGeneric",
         "Provider=PostgreSQL;Data Source=db",
         [](QDialog* d) {
             // A string without tunnel pieces starts with the agent checked. That default is not
             // written, so the host is the single piece added; the unchecked state is what gives
             // "SSH Agent=No" in the case before.
             EXPECT_TRUE(child<QCheckBox>(d, "chkSshAgent")->isChecked());
             child<QLineEdit>(d, "txtSshHost")->setText("prod-bastion");
             click(d, "cmdOK");
         },
         "Provider=PostgreSQL;Data Source=db;SSH Host=prod-bastion"},
        {"generic cancel keeps hidden keys",
         [](auto& s) { return dlgCnGeneric::GetCnStr(s, nullptr); }, "dlgCnGeneric",
         "Provider=SQLite;Extra=1",
         [](QDialog* d) {
             // Closing the window counts as Cancel, so the changed provider is discarded and the
             // unknown key kept.
             child<QComboBox>(d, "cboProvider")->setCurrentText("PostgreSQL");
             d->close();
         },
         "Provider=SQLite;Extra=1"},
    };
    for (const Case& c : cases) {
        // Registered first, because GetCnStr does not return until the dialog has ended.
        whenModal(c.objectName, c.user);
        EXPECT_EQ(c.getCnStr(c.input), c.expected) << c.name;
    }
}

// The two file builders browse with the open dialog over their file box.
TEST(CnBuilderDialogs, FileBrowseUsesTheOpenDialog) {
    // The Access builder writes this value as its provider; the SQLite one writes its own name
    // whatever is set here.
    globals().jetProvider = "Microsoft.Jet.OLEDB.4.0";
    struct Case {
        std::unique_ptr<CnBuilderDialog> dialog;
        QString filter;
        QString defaultExt;
        QString chosen;
        QString expected;
    };
    std::vector<Case> cases;
    cases.push_back({std::make_unique<dlgCnAccess>(),
                     "Access Databases (*.mdb;*.accdb)|*.mdb;*.accdb|All Files (*.*)|*.*", "mdb",
                     "/data/new.accdb",
                     "Provider=Microsoft.Jet.OLEDB.4.0;Data Source=/data/new.accdb"});
    cases.push_back(
        {std::make_unique<dlgCnSQLite>(),
         "SQLite Databases (*.db;*.sqlite;*.sqlite3;*.db3)|*.db;*.sqlite;*.sqlite3;*.db3|"
         "All Files (*.*)|*.*",
         "db", "/data/new.sqlite", "Provider=SQLite;Data Source=/data/new.sqlite"});
    for (Case& c : cases) {
        CnBuilderDialog& d = *c.dialog;
        SCOPED_TRACE(d.objectName().toStdString());
        // The same .mdb path goes into both builders: loading does not check the extension.
        d.load("Data Source=/old/a.mdb");
        auto* file = child<QLineEdit>(&d, "txtFile");
        EXPECT_EQ(file->text(), "/old/a.mdb");

        // The answer is queued before the click, since the prompt is asked for and answered within
        // it.
        scripted().cancelFile();
        click(&d, "cmdBrowse");
        EXPECT_EQ(file->text(), "/old/a.mdb") << "cancel leaves the field";
        const auto prompt = scripted().last();
        EXPECT_EQ(prompt.kind, ScriptedPrompter::Kind::OpenFile);
        // The path already in the box is offered as the starting file name.
        EXPECT_EQ(prompt.fileName, "/old/a.mdb");
        EXPECT_EQ(prompt.filter, c.filter);
        EXPECT_EQ(prompt.defaultExt, c.defaultExt);
        EXPECT_EQ(prompt.flags, 4100);

        scripted().answerFile(c.chosen);
        click(&d, "cmdBrowse");
        EXPECT_EQ(file->text(), c.chosen);
        click(&d, "cmdOK");
        EXPECT_EQ(d.cnStr(), c.expected);
        // Checked in each round, so that no scripted answer is left over for the next dialog.
        EXPECT_TRUE(scripted().drained());
    }
}

TEST(CnBuilderDialogs, GenericProviderListHasTheJetProviderThird) {
    // The third entry of the provider list comes from this global, so it is set before the dialog
    // is made.
    globals().jetProvider = "Microsoft.Jet.OLEDB.4.0";
    dlgCnGeneric d;
    auto* provider = child<QComboBox>(&d, "cboProvider");
    QStringList items;
    for (int i = 0; i < provider->count(); ++i)
        items << provider->itemText(i);
    // The parentheses are needed: the preprocessor does not treat braces as grouping and would
    // split the macro's arguments at the commas inside them.
    EXPECT_EQ(items, (QStringList{"MSDAORA", "MSDASQL", "Microsoft.Jet.OLEDB.4.0", "SQLOLEDB",
                                  "SQLite", "PostgreSQL"}));
    // A combo box normally selects its first entry once items are added; here the box must start
    // empty, so that no provider is chosen for the user.
    EXPECT_TRUE(provider->currentText().isEmpty());
}

}  // namespace
