/*
 * Drives the data link dialog as a user would and checks that connection strings survive the round
 * trip through its forms. A typical test loads a string, acts on controls of the page in view,
 * then compares the string composed back, where key order counts. Replies to message and file
 * prompts are queued on the shared scripted prompter before the click that raises the prompt, and
 * a modal dialog's handler is registered before the call that opens it. The prompter, the progress
 * dialog and the application globals outlive a single test, so tests set or clear what they depend
 * on. The later tests open real connections to SQLite, PostgreSQL and ODBC drivers, and to a
 * socket that never replies.
 */
#include "connections/ui/dlgDataLink.h"
#include "HelpPages.h"
#include "ModalDriver.h"
#include "PgTestServer.h"
#include "ScriptedPrompter.h"
#include "TestProgress.h"
#include "TestSupport.h"
#include "app/AppError.h"
#include "app/AppGlobals.h"
#include "app/Prompter.h"
#include "connections/OdbcEnumeration.h"
#include "connections/ui/dlgConnect.h"
#include "query/ui/dlgAsync.h"

#include <gtest/gtest.h>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <functional>
#include <vector>

namespace {

// Visibility is judged relative to the parent, so this also works on a dialog that was never
// shown. If nothing matches, a non-fatal failure is recorded and the test carries on without the
// click.
void click(QWidget* parent, const char* name) {
    QList<QAbstractButton*> buttons = parent->findChildren<QAbstractButton*>(name);
    // Pages share control names: the one on the shown page is meant.
    for (QAbstractButton* b : buttons)
        if (b->isVisibleTo(parent)) {
            b->click();
            return;
        }
    ADD_FAILURE() << "no visible button " << name;
}

// The control of that name on the page the dialog shows.
template <typename T>
T* shown(dlgDataLink& d, const char* name) {
    // Searching below the current page, not the whole dialog, settles which control is meant when
    // pages reuse a name such as txtFile or txtServer. A missing control is reported but null is
    // still returned, and most callers dereference the result at once.
    auto* pages = d.findChild<QStackedWidget*>("stkProvider");
    T* w = pages ? pages->currentWidget()->findChild<T*>(QString::fromLatin1(name)) : nullptr;
    EXPECT_NE(w, nullptr) << "no control " << name << " on the shown page";
    return w;
}

// The control of that name on the page a driven dialog shows.
template <typename T>
T* onPage(QDialog* d, const char* name) {
    // Modal handlers receive a plain QDialog pointer. The cast yields null for another dialog type
    // and is dereferenced unchecked, so use this just inside handlers for dlgDataLink.
    return shown<T>(*qobject_cast<dlgDataLink*>(d), name);
}

QString shownPage(dlgDataLink& d) {
    return d.findChild<QStackedWidget*>("stkProvider")->currentWidget()->objectName();
}

TEST(dlgDataLink, ControlsAndNames) {
    // Set before the dialog is built, because the expected label of the Access entry contains this
    // name.
    globals().jetProvider = "Microsoft.Jet.OLEDB.4.0";
    dlgDataLink d(TestProgress);
    EXPECT_EQ(d.windowTitle(), "Data Link Properties");
    auto* provider = child<QComboBox>(&d, "cboProvider");
    QStringList items;
    for (int i = 0; i < provider->count(); ++i)
        items << provider->itemText(i);
    // Comparing the whole list pins the order as well as the labels.
    EXPECT_EQ(items, QStringList({"SQLite", "PostgreSQL", "ODBC (MSDASQL)", "SQL Server (SQLOLEDB)",
                                  "Access files (Microsoft.Jet.OLEDB.4.0)"}));
    EXPECT_EQ(shownPage(d), "fraSQLite") << "a new link starts with SQLite";
    EXPECT_TRUE(child<QPushButton>(&d, "cmdOK")->isDefault());
    EXPECT_EQ(child<QPushButton>(&d, "cmdTest")->text(), "T&est Connection");
    // findChildren also returns the fields of pages not in view, so the masking is checked across
    // providers without switching pages.
    for (QLineEdit* e : d.findChildren<QLineEdit*>("txtPassword")) {
        EXPECT_EQ(e->echoMode(), QLineEdit::Password);
        EXPECT_EQ(e->style()->styleHint(QStyle::SH_LineEdit_PasswordCharacter, nullptr, e), '*');
    }
    // The name prefix picks out the controls a user operates; frames, plain labels and unnamed
    // widgets fall through unchecked.
    for (QWidget* w : d.findChildren<QWidget*>()) {
        const QString name = w->objectName();
        for (const char* prefix : {"cmd", "txt", "cbo", "chk", "opt"})
            if (name.startsWith(prefix)) {
                EXPECT_FALSE(w->accessibleName().isEmpty()) << name.toStdString();
            }
    }
}

// Alt + a letter reaches one control on every provider's page.
TEST(dlgDataLink, AccessKeysAreUniquePerPage) {
    dlgDataLink d(TestProgress);
    auto* provider = child<QComboBox>(&d, "cboProvider");
    // Selecting an entry swaps the page, so the texts gathered below are those of that provider's
    // page plus the controls around it, such as the OK and test buttons. A clash between a page
    // and the surrounding buttons is therefore caught too.
    for (int i = 0; i < provider->count(); ++i) {
        provider->setCurrentIndex(i);
        QStringList keys;
        QStringList texts;
        for (QLabel* l : d.findChildren<QLabel*>())
            if (l->isVisibleTo(&d))
                texts << l->text();
        for (QAbstractButton* b : d.findChildren<QAbstractButton*>())
            if (b->isVisibleTo(&d))
                texts << b->text();
        for (QGroupBox* g : d.findChildren<QGroupBox*>())
            if (g->isVisibleTo(&d))
                texts << g->title();
        for (const QString& t : texts) {
            // The letter after the ampersand is the access key: "T&est Connection" has it at index
            // 1, which gives the key E. Texts with no ampersand, or with one at the very end,
            // define no key.
            const qsizetype amp = t.indexOf('&');
            if (amp < 0 || amp + 1 >= t.size())
                continue;
            // Alt keys ignore case, so letters are compared in upper case.
            const QString key = t.mid(amp + 1, 1).toUpper();
            EXPECT_FALSE(keys.contains(key))
                << provider->itemText(i).toStdString() << ": Alt+" << key.toStdString() << " twice";
            keys << key;
        }
    }
}

// Each provider's form shows what the string holds; what the user changes
// in it is composed back, and keys the form does not show are kept.
TEST(dlgDataLink, ReadsTheStringIntoTheFormAndComposesItBack) {
    // The Access case loads provider version 3.51 and must get 3.51 back, although 4.0 is set
    // here. The switching case picks the list entry instead, and so ends up with 4.0.
    globals().jetProvider = "Microsoft.Jet.OLEDB.4.0";
    // The input is loaded, the named page must come up, then user checks and edits the form, and
    // the composed string must equal expected exactly.
    struct Case {
        const char* name;
        QString input;
        QString page;
        std::function<void(dlgDataLink&)> user;
        QString expected;
    };
    const std::vector<Case> cases = {
        {"sqlite", "Provider=SQLite;Data Source=/a.db;Mode=Read;Cache=Shared", "fraSQLite",
         [](dlgDataLink& d) {
             EXPECT_EQ(shown<QLineEdit>(d, "txtFile")->text(), "/a.db");
             // Mode=Read is displayed as "Read only". Picking index 2 turns it into
             // ReadWriteCreate at the key's old position, while Cache, which the form does not
             // show, stays behind it.
             auto* mode = shown<QComboBox>(d, "cboMode");
             EXPECT_EQ(mode->currentText(), "Read only");
             mode->setCurrentIndex(2);
             shown<QLineEdit>(d, "txtFile")->setText("/b.db");
         },
         "Provider=SQLite;Data Source=/b.db;Mode=ReadWriteCreate;Cache=Shared"},
        {"sqlite mode the list does not name", "Provider=SQLite;Mode=ReadWrite", "fraSQLite",
         [](dlgDataLink& d) {
             // A value outside the list is displayed as it stands, so that composing does not
             // replace it with one of the listed modes.
             EXPECT_EQ(shown<QComboBox>(d, "cboMode")->currentText(), "ReadWrite");
         },
         "Provider=SQLite;Mode=ReadWrite"},
        {"postgres", "Provider=PostgreSQL;Host=h;sslmode=require;Password=old", "fraPostgreSQL",
         [](dlgDataLink& d) {
             EXPECT_EQ(shown<QLineEdit>(d, "txtServer")->text(), "h");
             EXPECT_EQ(shown<QLineEdit>(d, "txtPassword")->text(), "old");
             // Host and the changed Password keep their places in the string. Port, Database and
             // User ID were absent, so they are appended after the existing keys.
             shown<QLineEdit>(d, "txtPort")->setText("5433");
             shown<QLineEdit>(d, "txtDatabase")->setText("shop");
             shown<QLineEdit>(d, "txtUsername")->setText("ann");
             shown<QLineEdit>(d, "txtPassword")->setText("new");
         },
         "Provider=PostgreSQL;Host=h;sslmode=require;Password=new;Port=5433;Database=shop;User "
         "ID=ann"},
        {"odbc DSN-less to DSN", "Driver={SQLite3};Database=/a.db;Timeout=9", "fraODBC",
         [](dlgDataLink& d) {
             // A string without a Provider key lands on the ODBC page. The Driver key selects the
             // DSN-less option, and its name is displayed without the braces.
             EXPECT_TRUE(shown<QRadioButton>(d, "optDSNless")->isChecked());
             EXPECT_EQ(shown<QComboBox>(d, "cboDriver")->currentText(), "SQLite3");
             EXPECT_FALSE(shown<QComboBox>(d, "cboDSN")->isEnabled());
             EXPECT_TRUE(shown<QLineEdit>(d, "txtServer")->isEnabled());
             // The two options enable opposite fields. In the result Driver is gone and DSN is
             // added at the end, while Database and the unshown Timeout stay in their order.
             click(&d, "optDSN");
             EXPECT_TRUE(shown<QComboBox>(d, "cboDSN")->isEnabled());
             EXPECT_FALSE(shown<QComboBox>(d, "cboDriver")->isEnabled());
             shown<QComboBox>(d, "cboDSN")->setCurrentText("stock");
         },
         "Database=/a.db;Timeout=9;DSN=stock"},
        {"sql server trusted", "Provider=SQLOLEDB;Data Source=srv;User ID=sa;Network Library=x",
         "fraSQLServer",
         [](dlgDataLink& d) {
             EXPECT_EQ(shown<QLineEdit>(d, "txtUsername")->text(), "sa");
             // Trusted login excludes a user name: ticking the box disables both fields, drops
             // User ID=sa from the string and appends Integrated Security=SSPI.
             click(&d, "chkTrusted");
             EXPECT_FALSE(shown<QLineEdit>(d, "txtUsername")->isEnabled());
             EXPECT_FALSE(shown<QLineEdit>(d, "txtPassword")->isEnabled());
         },
         "Provider=SQLOLEDB;Data Source=srv;Network Library=x;Integrated Security=SSPI"},
        {"access", "Provider=Microsoft.Jet.OLEDB.3.51;Data Source=/a.mdb;Jet OLEDB:Engine Type=5",
         "fraAccess",
         [](dlgDataLink& d) { EXPECT_EQ(shown<QLineEdit>(d, "txtFile")->text(), "/a.mdb"); },
         "Provider=Microsoft.Jet.OLEDB.3.51;Data Source=/a.mdb;Jet OLEDB:Engine Type=5"},
        {"switching provider reads the new form from the string",
         "Provider=SQLite;Data Source=/a.db;Extra=1", "fraSQLite",
         [](dlgDataLink& d) {
             // Data Source=/a.db was entered for SQLite and shows up in the Access form, because
             // both forms use that key. Extra=1 belongs to neither form and still survives the
             // switch.
             auto* provider = child<QComboBox>(&d, "cboProvider");
             provider->setCurrentIndex(
                 provider->findText("Access files (Microsoft.Jet.OLEDB.4.0)"));
             EXPECT_EQ(shownPage(d), "fraAccess");
             EXPECT_EQ(shown<QLineEdit>(d, "txtFile")->text(), "/a.db");
             shown<QLineEdit>(d, "txtFile")->setText("/a.mdb");
         },
         "Provider=Microsoft.Jet.OLEDB.4.0;Data Source=/a.mdb;Extra=1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh dialog per case keeps one case's edits out of the next.
        dlgDataLink d(TestProgress);
        d.load(c.input);
        EXPECT_EQ(shownPage(d), c.page);
        c.user(d);
        EXPECT_EQ(d.cnStr(), c.expected);
    }
}

TEST(dlgDataLink, PromptsReturnTheStringOnlyWhenConfirmed) {
    // The prompt call does not return until the dialog closes, so the handler that fills it in and
    // presses OK has to be in place beforehand.
    whenModal("dlgDataLink", [](QDialog* d) {
        onPage<QLineEdit>(d, "txtFile")->setText("/n.db");
        d->findChild<QPushButton*>("cmdOK")->click();
    });
    EXPECT_EQ(dlgDataLink::PromptNew(TestProgress, nullptr),
              QString("Provider=SQLite;Data Source=/n.db"));

    // OK without an edit must return the string unchanged: UID is not rewritten to a longer key
    // name and Extra is not dropped.
    whenModal("dlgDataLink", [](QDialog* d) { d->findChild<QPushButton*>("cmdOK")->click(); });
    EXPECT_EQ(dlgDataLink::PromptEdit(TestProgress, nullptr, "DSN=a;UID=u;Extra=1"),
              QString("DSN=a;UID=u;Extra=1"));

    whenModal("dlgDataLink", [](QDialog* d) { d->findChild<QPushButton*>("cmdCancel")->click(); });
    // Cancel gives nullopt rather than the original string, which lets a caller tell it from a
    // confirmed but unedited one.
    EXPECT_EQ(dlgDataLink::PromptEdit(TestProgress, nullptr, "DSN=a"), std::nullopt);

    // A value no connection string can carry: OK says so and stays open.
    whenModal("dlgDataLink", [](QDialog* d) {
        onPage<QLineEdit>(d, "txtFile")->setText("/a;b.db");
        // The message is raised inside the OK click, so its answer must be queued before that
        // click.
        scripted().answerMessage(MsgResult::Ok);
        d->findChild<QPushButton*>("cmdOK")->click();
        EXPECT_TRUE(d->isVisible());
        EXPECT_EQ(scripted().last().style, MsgStyle::Critical);
        EXPECT_EQ(scripted().last().text,
                  "The value of 'Data Source' cannot hold a semicolon (;).");
        // The value is corrected within the same dialog. The second OK is what closes it and lets
        // PromptNew return /ab.db.
        onPage<QLineEdit>(d, "txtFile")->setText("/ab.db");
        d->findChild<QPushButton*>("cmdOK")->click();
    });
    EXPECT_EQ(dlgDataLink::PromptNew(TestProgress, nullptr),
              QString("Provider=SQLite;Data Source=/ab.db"));

    whenModal("dlgDataLink", [](QDialog* d) { pressKey(d, Qt::Key_Escape); });
    EXPECT_EQ(dlgDataLink::PromptNew(TestProgress, nullptr), std::nullopt);

    // No modal handler is registered here: an unavailable provider must end in the exception, not
    // in an open dialog that nothing would close.
    EXPECT_THROW(dlgDataLink::PromptEdit(TestProgress, nullptr, "Provider=MSDAORA;Data Source=x"),
                 AppError);
}

TEST(dlgDataLink, BrowseUsesTheOpenDialog) {
    globals().jetProvider = "Microsoft.Jet.OLEDB.4.0";
    dlgDataLink d(TestProgress);
    d.load("Provider=SQLite;Data Source=/old/a.db");
    // The field must keep its old path when the file prompt is cancelled, not be emptied.
    scripted().cancelFile();
    click(&d, "cmdBrowse");
    EXPECT_EQ(shown<QLineEdit>(d, "txtFile")->text(), "/old/a.db") << "cancel leaves the field";
    // A copy, so the checks below refer to this prompt whatever is asked later.
    const auto prompt = scripted().last();
    EXPECT_EQ(prompt.kind, ScriptedPrompter::Kind::OpenFile);
    // The file prompt starts from the path already in the field.
    EXPECT_EQ(prompt.fileName, "/old/a.db");
    EXPECT_TRUE(prompt.filter.startsWith("SQLite Databases (")) << prompt.filter.toStdString();

    scripted().answerFile("/data/new.db");
    click(&d, "cmdBrowse");
    EXPECT_EQ(d.cnStr(), "Provider=SQLite;Data Source=/data/new.db");

    // Loading into the same dialog replaces the previous string and page. The new string names no
    // file, so the chosen one is appended as Data Source.
    d.load("Provider=Microsoft.Jet.OLEDB.4.0");
    scripted().answerFile("/data/b.mdb");
    click(&d, "cmdBrowse");
    EXPECT_EQ(scripted().last().defaultExt, "mdb");
    EXPECT_EQ(d.cnStr(), "Provider=Microsoft.Jet.OLEDB.4.0;Data Source=/data/b.mdb");
    // Fails if a queued answer was left over, meaning that an expected prompt never came.
    EXPECT_TRUE(scripted().drained());
}

// The TLS sections: PostgreSQL's SSL mode, certificates and key through the
// open dialog, a masked pass phrase; the MariaDB driver's check boxes.
TEST(dlgDataLink, TlsSectionsWriteTheDriversKeys) {
    dlgDataLink d(TestProgress);
    d.load("Provider=PostgreSQL;Host=db;sslmode=require");
    EXPECT_EQ(shown<QComboBox>(d, "cboSslMode")->currentText(), "require");
    QStringList modes;
    for (int i = 0; i < shown<QComboBox>(d, "cboSslMode")->count(); ++i)
        modes << shown<QComboBox>(d, "cboSslMode")->itemText(i);
    EXPECT_EQ(modes,
              QStringList({"disable", "allow", "prefer", "require", "verify-ca", "verify-full"}));
    shown<QComboBox>(d, "cboSslMode")->setCurrentText("verify-full");
    struct Browse {
        const char* button;
        const char* file;
    };
    // Each button gets its own answer just before its click. The three different paths show in the
    // final string whether a button writes to the wrong key.
    for (const Browse& b : {Browse{"cmdBrowseSslRootCert", "/tls/ca.crt"},
                            Browse{"cmdBrowseSslCert", "/tls/client.crt"},
                            Browse{"cmdBrowseSslKey", "/tls/client.key"}}) {
        scripted().answerFile(QString::fromLatin1(b.file));
        click(&d, b.button);
        EXPECT_EQ(scripted().last().kind, ScriptedPrompter::Kind::OpenFile);
        EXPECT_TRUE(scripted().last().filter.startsWith("Certificates and Keys ("));
    }
    EXPECT_EQ(shown<QLineEdit>(d, "txtSslPassword")->echoMode(), QLineEdit::Password);
    shown<QLineEdit>(d, "txtSslPassword")->setText("phrase");
    EXPECT_EQ(d.cnStr(),
              "Provider=PostgreSQL;Host=db;sslmode=verify-full;sslrootcert=/tls/ca.crt;"
              "sslcert=/tls/client.crt;sslkey=/tls/client.key;sslpassword=phrase");

    // SSLVERIFY=1 ticks its box, while the absent FORCETLS leaves the other clear. Ticking that
    // one appends FORCETLS=1, and the chosen file follows as SSLCA.
    d.load("Driver={MariaDB Unicode};Server=db;SSLVERIFY=1");
    EXPECT_TRUE(shown<QCheckBox>(d, "chkSslVerify")->isChecked());
    EXPECT_FALSE(shown<QCheckBox>(d, "chkForceTls")->isChecked());
    shown<QCheckBox>(d, "chkForceTls")->setChecked(true);
    scripted().answerFile("/tls/ca.pem");
    click(&d, "cmdBrowseSslCa");
    EXPECT_EQ(d.cnStr(),
              "Driver={MariaDB Unicode};Server=db;SSLVERIFY=1;FORCETLS=1;SSLCA=/tls/ca.pem");
    EXPECT_TRUE(scripted().drained());
}

// F1 in a TLS section opens the page on encrypted connections.
TEST(dlgDataLink, F1InTheTlsSectionOpensItsPage) {
    InstallHelpPages();
    dlgDataLink d(TestProgress);
    d.load("Provider=PostgreSQL;Host=db");
    d.show();
    d.activateWindow();
    // Keyboard focus needs an active window, and activation arrives through the event loop some
    // time after the request. Without it the F1 checks would prove nothing, so the test stops here
    // on a timeout.
    ASSERT_TRUE(waitUntil([&] { return d.isActiveWindow(); }));
    ExpectF1OpensPage(shown<QLineEdit>(d, "txtSslRootCert"), QStringLiteral("tls.html"));
    // This moves the dialog, still open, to the ODBC page, whose TLS section must lead to the same
    // help page.
    d.load("DSN=x");
    ExpectF1OpensPage(shown<QCheckBox>(d, "chkSslVerify"), QStringLiteral("tls.html"));
    d.close();
}

// The PostgreSQL page shows the SSH tunnel's fields (the builders' tunnel
// box): named for screen readers, read from and written to the string, the
// key file through the open dialog, F1 on them the page on SSH tunnels.
TEST(dlgDataLink, ThePostgreSqlPageShowsTheTunnelsFields) {
    InstallHelpPages();
    dlgDataLink d(TestProgress);
    d.load("Provider=PostgreSQL;Host=db;sslmode=verify-full;SSH Host=bastion");
    auto* box = shown<QGroupBox>(d, "fraSshTunnel");
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->accessibleName(), "SSH Tunnel");
    // Looked up as plain QWidget because the names cover line edits, a button and a check box.
    for (const char* name : {"txtSshHost", "txtSshPort", "txtSshUser", "txtSshKeyFile",
                             "cmdSshKeyBrowse", "chkSshAgent"})
        EXPECT_FALSE(shown<QWidget>(d, name)->accessibleName().isEmpty()) << name;
    EXPECT_EQ(shown<QLineEdit>(d, "txtSshHost")->text(), "bastion");
    // The string has no SSH Agent key, yet the box is ticked: agent use is the default. Clearing
    // the box is therefore what has to be written out, as SSH Agent=No.
    EXPECT_TRUE(shown<QCheckBox>(d, "chkSshAgent")->isChecked());
    shown<QLineEdit>(d, "txtSshUser")->setText("me");
    scripted().answerFile("/keys/id_ed25519");
    click(&d, "cmdSshKeyBrowse");
    EXPECT_EQ(scripted().last().kind, ScriptedPrompter::Kind::OpenFile);
    shown<QCheckBox>(d, "chkSshAgent")->setChecked(false);
    EXPECT_EQ(d.cnStr(),
              "Provider=PostgreSQL;Host=db;sslmode=verify-full;SSH Host=bastion;SSH User=me;"
              "SSH Key File=/keys/id_ed25519;SSH Agent=No");
    EXPECT_TRUE(scripted().drained());
    d.show();
    d.activateWindow();
    ASSERT_TRUE(waitUntil([&] { return d.isActiveWindow(); }));
    ExpectF1OpensPage(shown<QLineEdit>(d, "txtSshHost"), QStringLiteral("ssh-tunnels.html"));
    ExpectF1OpensPage(shown<QCheckBox>(d, "chkSshAgent"), QStringLiteral("ssh-tunnels.html"));
    d.close();
}

// Test Connection opens a real connection and reports the outcome; the
// dialog stays open either way.
TEST(dlgDataLink, TestConnectionReportsSuccessOrTheError) {
    const QString file = copyTestData("chinook/Chinook_Sqlite.sqlite");
    // This path is never created by the test; the last check below relies on that.
    const QString missing = testFolder() + "/missing.db";
    struct Case {
        const char* name;
        QString cnStr;
        int style;
        QString text;
    };
    const std::vector<Case> cases = {
        {"existing file", "Provider=SQLite;Data Source=" + file, MsgStyle::Information,
         "Test connection succeeded."},
        {"missing file", "Provider=SQLite;Data Source=" + missing, MsgStyle::Critical,
         "The database file '" + missing + "' does not exist."},
        {"no file named", "Provider=SQLite", MsgStyle::Critical,
         "The connection string names no database file (Data Source)."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        dlgDataLink d(TestProgress);
        d.load(c.cnStr);
        d.show();
        // Empties the record of earlier prompts, so that the count of one below belongs to this
        // case alone.
        scripted().clear();
        scripted().answerMessage(MsgResult::Ok);
        click(&d, "cmdTest");
        // Must hold before last() is read; it also catches a second message for the same attempt.
        ASSERT_EQ(scripted().prompts(ScriptedPrompter::Kind::Message).size(), 1u);
        const auto prompt = scripted().last();
        EXPECT_EQ(prompt.style, c.style);
        EXPECT_EQ(prompt.text, c.text);
        EXPECT_EQ(prompt.title, "Dorvex");
        EXPECT_TRUE(d.isVisible());
        EXPECT_EQ(d.cnStr(), c.cnStr) << "the form is as it was";
    }
    // SQLite can create a missing database when opening it, so the error message alone would not
    // prove that the disk was left untouched.
    EXPECT_FALSE(QFile::exists(missing)) << "a test does not create the file";
}

// The PostgreSQL form, filled in by the user, reaches a real server.
TEST(dlgDataLink, TestConnectionToPostgreSQL) {
    DORVEX_SHARED_PG(pg);
    dlgDataLink d(TestProgress);
    d.show();
    auto* provider = child<QComboBox>(&d, "cboProvider");
    provider->setCurrentIndex(provider->findText("PostgreSQL"));
    shown<QLineEdit>(d, "txtServer")->setText(pg->host());
    shown<QLineEdit>(d, "txtPort")->setText(QString::number(pg->port()));
    shown<QLineEdit>(d, "txtUsername")->setText(pg->user());
    shown<QLineEdit>(d, "txtPassword")->setText(pg->password());
    struct Case {
        const char* database;
        int style;
        const char* text;
    };
    // The cases differ in the database name alone; the server, port and login entered above stay
    // in the form. The error is matched by a fragment, since the server's message may carry more
    // text around it.
    for (const Case& c : {Case{"postgres", MsgStyle::Information, "Test connection succeeded."},
                          Case{"nosuchdb", MsgStyle::Critical, "\"nosuchdb\" does not exist"}}) {
        SCOPED_TRACE(c.database);
        shown<QLineEdit>(d, "txtDatabase")->setText(c.database);
        scripted().clear();
        scripted().answerMessage(MsgResult::Ok);
        click(&d, "cmdTest");
        EXPECT_EQ(scripted().last().style, c.style);
        EXPECT_TRUE(scripted().last().text.contains(c.text))
            << scripted().last().text.toStdString();
    }
    // The comparison stops at the port number, which comes from the running server.
    EXPECT_TRUE(d.cnStr().startsWith("Provider=PostgreSQL;Host=127.0.0.1;Port="));
}

// Access files and ODBC drivers go through the driver manager.
TEST(dlgDataLink, TestConnectionThroughOdbcDrivers) {
    globals().jetProvider = "Microsoft.Jet.OLEDB.4.0";
    const QStringList drivers = OdbcEnumeration::list().drivers;
    struct Case {
        const char* driver;
        QString cnStr;
    };
    const std::vector<Case> cases = {
        {"MDBTools",
         "Provider=Microsoft.Jet.OLEDB.4.0;Data Source=" + copyTestData("access/testV1997.mdb")},
        {"SQLite3", "Driver={SQLite3};Database=" + copyTestData("chinook/Chinook_Sqlite.sqlite")},
    };
    QStringList missing;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.driver);
        // A missing driver skips its own case, and the other one still runs.
        if (!drivers.contains(c.driver)) {
            missing << c.driver;
            continue;
        }
        dlgDataLink d(TestProgress);
        d.load(c.cnStr);
        d.show();
        scripted().clear();
        scripted().answerMessage(MsgResult::Ok);
        click(&d, "cmdTest");
        EXPECT_EQ(scripted().last().text, "Test connection succeeded.");
        EXPECT_EQ(scripted().last().style, MsgStyle::Information);
    }
    // Skipping waits until after the loop, because GTEST_SKIP leaves the test function at once. A
    // failure already recorded still counts.
    if (!missing.isEmpty())
        GTEST_SKIP() << "ODBC drivers not installed: " << missing.join(", ").toStdString();
}

// A server that takes the connection and never answers: the test connection
// waits until the user cancels, and a cancel reports nothing.
TEST(dlgDataLink, TestConnectionCanBeCancelled) {
    const int server = ::socket(AF_INET, SOCK_STREAM, 0);
    ASSERT_GE(server, 0);
    sockaddr_in address{};
    // The port stays zero from the initialiser, so bind picks a free one, and getsockname below
    // reads it back for the connection string.
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    ASSERT_EQ(::bind(server, reinterpret_cast<sockaddr*>(&address), length), 0);
    // Nothing ever calls accept. The kernel completes the TCP handshake for connections in the
    // listen queue, so the client gets connected and then waits for a reply that never comes.
    ASSERT_EQ(::listen(server, 4), 0);
    ASSERT_EQ(::getsockname(server, reinterpret_cast<sockaddr*>(&address), &length), 0);
    const QString cnStr = QString("Provider=PostgreSQL;Host=127.0.0.1;Port=%1;Connect Timeout=20")
                              .arg(ntohs(address.sin_port));

    dlgDataLink d(TestProgress);
    d.load(cnStr);
    d.show();
    scripted().clear();
    // This counter hides the helper template of the same name, so shown<T>() cannot be called in
    // the rest of this test.
    int shown = 0;
    // The click on the test button does not return while the connection is pending, so the cancel
    // has to come from a hook that runs as the progress dialog appears.
    TestProgress().setShownHook([&shown] {
        ++shown;
        TestProgress().cmdCancel_Click();
    });
    click(&d, "cmdTest");
    // The hook holds a reference to the local counter, and the progress dialog outlives this test.
    // Remove it before the function can return; a fatal assertion between setting and clearing it
    // would leave it dangling.
    TestProgress().setShownHook({});
    ::close(server);
    EXPECT_EQ(shown, 1) << "the progress dialog showed the waiting connection";
    EXPECT_TRUE(scripted().prompts(ScriptedPrompter::Kind::Message).empty());
    EXPECT_TRUE(d.isVisible());
    EXPECT_EQ(d.cnStr(), cnStr);
}

// The Connect dialog's "OLE DB...": a new link for an empty box, else the
// box's string edited; the box takes a confirmed string only.
TEST(dlgDataLink, ConnectDialogOleDbButton) {
    dlgConnect d;
    d.show();
    auto* cnStr = child<QLineEdit>(&d, "txtCnStr");
    auto* button = child<QPushButton>(&d, "cmdOLEDB");
    // Clicking a disabled button does nothing, and the modal handlers below would then never run.
    ASSERT_TRUE(button->isEnabled());

    whenModal("dlgDataLink", [](QDialog* l) {
        EXPECT_EQ(l->findChild<QStackedWidget*>("stkProvider")->currentWidget()->objectName(),
                  "fraSQLite");
        onPage<QLineEdit>(l, "txtFile")->setText("/n.db");
        l->findChild<QPushButton*>("cmdOK")->click();
    });
    button->click();
    EXPECT_EQ(cnStr->text(), "Provider=SQLite;Data Source=/n.db");

    cnStr->setText("DSN=stock;Extra=1");
    whenModal("dlgDataLink", [](QDialog* l) {
        auto* page = l->findChild<QStackedWidget*>("stkProvider")->currentWidget();
        EXPECT_EQ(page->findChild<QComboBox*>("cboDSN")->currentText(), "stock");
        // The edit is made before Cancel on purpose, to show that it is discarded and does not
        // reach the box.
        page->findChild<QLineEdit*>("txtUsername")->setText("sa");
        l->findChild<QPushButton*>("cmdCancel")->click();
    });
    button->click();
    EXPECT_EQ(cnStr->text(), "DSN=stock;Extra=1") << "Cancel keeps the text";

    whenModal("dlgDataLink", [](QDialog* l) {
        auto* page = l->findChild<QStackedWidget*>("stkProvider")->currentWidget();
        page->findChild<QLineEdit*>("txtUsername")->setText("sa");
        l->findChild<QPushButton*>("cmdOK")->click();
    });
    // The same edit confirmed with OK is appended as UID, the key the ODBC form uses, where the
    // PostgreSQL form writes User ID.
    button->click();
    EXPECT_EQ(cnStr->text(), "DSN=stock;Extra=1;UID=sa");

    // PromptEdit throws for this provider. The Connect dialog has to turn that into a message and
    // leave the box's text alone, so a message answer is queued and no modal handler is
    // registered.
    cnStr->setText("Provider=MSDAORA;Data Source=x");
    scripted().clear();
    scripted().answerMessage(MsgResult::Ok);
    button->click();
    EXPECT_EQ(cnStr->text(), "Provider=MSDAORA;Data Source=x");
    const auto prompt = scripted().last();
    EXPECT_EQ(prompt.style, MsgStyle::Critical) << "plain critical box, no Help button";
    EXPECT_TRUE(prompt.text.startsWith("Provider 'MSDAORA' is not available."))
        << prompt.text.toStdString();
    EXPECT_TRUE(scripted().drained());
}

}  // namespace
