// Passwords remembered in the system keyring, tested against a real Secret
// Service: gnome-keyring's daemon on a private D-Bus session that the test
// starts and stops. Each start of the Connect dialog runs in a process of its
// own (this executable, with one of the Step tests), so "the next start" is a
// real one; the steps skip when not started that way.
#include "HelpPages.h"
#include "ScriptedPrompter.h"
#include "TestFiles.h"
#include "TestSupport.h"
#include "app/AppGlobals.h"
#include "app/ui/Help.h"
#include "connections/PasswordKeyring.h"
#include "connections/ui/dlgConnect.h"

#include <gtest/gtest.h>
#include <QCheckBox>
#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QStandardPaths>
#include <QTest>
#include <QTreeWidget>

#include <memory>

namespace {

const QString kPassword = QStringLiteral("Kr-5ecret!pw");
const QString kCnStr = QStringLiteral("Provider=SQLite;Data Source=/kept.db");
const QString kCaption = QStringLiteral("Kept");

// The folder the steps share: the program's files live there between starts.
QString stepFolder() {
    return qEnvironmentVariable("DORVEX_KEYRING_STEP_FOLDER");
}

// A private session bus (no service files, so nothing is started behind the
// test's back) with gnome-keyring's secrets daemon on it, its keyring under
// home. Stopped, in reverse order, when it goes.
class SecretService {
public:
    SecretService(const QString& folder, bool withKeyring) : mFolder(folder) {
        home = folder + QStringLiteral("/home");
        QDir().mkpath(home);
        const QString runtime = folder + QStringLiteral("/run");
        QDir().mkpath(runtime);
        QFile::setPermissions(runtime, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        const QString config = folder + QStringLiteral("/bus.conf");
        QFile conf(config);
        if (!conf.open(QIODevice::WriteOnly))
            return;
        QDir().mkpath(folder + QStringLiteral("/services"));
        conf.write(QStringLiteral(
                       "<!DOCTYPE busconfig PUBLIC \"-//freedesktop//DTD D-Bus Bus Configuration "
                       "1.0//EN\" \"http://www.freedesktop.org/standards/dbus/1.0/"
                       "busconfig.dtd\">\n<busconfig><type>session</type>"
                       "<listen>unix:path=%1/bus</listen><auth>EXTERNAL</auth>"
                       "<servicedir>%1/services</servicedir><policy context=\"default\">"
                       "<allow send_destination=\"*\" eavesdrop=\"true\"/>"
                       "<allow eavesdrop=\"true\"/><allow own=\"*\"/></policy></busconfig>\n")
                       .arg(folder)
                       .toUtf8());
        conf.close();
        mBus.start(QStringLiteral("dbus-daemon"),
                   {QStringLiteral("--nofork"), QStringLiteral("--print-address=1"),
                    QStringLiteral("--config-file=") + config});
        if (!mBus.waitForStarted(5000) || !waitUntil([this] { return mBus.canReadLine(); }, 10000))
            return;
        address = QString::fromUtf8(mBus.readLine()).trimmed();
        if (!withKeyring) {
            running = true;
            return;
        }

        QProcessEnvironment env;
        env.insert(QStringLiteral("PATH"), qEnvironmentVariable("PATH"));
        env.insert(QStringLiteral("HOME"), home);
        env.insert(QStringLiteral("XDG_DATA_HOME"), home + QStringLiteral("/.local/share"));
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime);
        env.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), address);
        mKeyring.setProcessEnvironment(env);
        // The login keyring's own password comes on standard input; it is
        // created unlocked on first use.
        mKeyring.start(QStringLiteral("gnome-keyring-daemon"),
                       {QStringLiteral("--foreground"), QStringLiteral("--unlock"),
                        QStringLiteral("--components=secrets")});
        if (!mKeyring.waitForStarted(5000))
            return;
        mKeyring.write("keyring-login-password");
        // Delivered now: nothing runs this process's event loop while the
        // steps run.
        mKeyring.waitForBytesWritten(5000);
        mKeyring.closeWriteChannel();
        running = true;
    }

    ~SecretService() {
        for (QProcess* p : {&mKeyring, &mBus}) {
            if (p->state() == QProcess::NotRunning)
                continue;
            p->terminate();
            if (!p->waitForFinished(5000)) {
                p->kill();
                p->waitForFinished(5000);
            }
        }
    }

    bool running = false;
    QString address;
    QString home;

private:
    QString mFolder;
    QProcess mBus;
    QProcess mKeyring;
};

// Runs one step test in a process of its own on the given bus.
bool runStep(const char* step, const QString& bus, const QString& folder, QString* output) {
    QProcess child;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    if (!bus.isEmpty())
        env.insert(QStringLiteral("DORVEX_TEST_SESSION_BUS"), bus);
    env.insert(QStringLiteral("DORVEX_KEYRING_STEP_FOLDER"), folder);
    child.setProcessEnvironment(env);
    child.setProcessChannelMode(QProcess::MergedChannels);
    child.start(QCoreApplication::applicationFilePath(),
                {QStringLiteral("--gtest_filter=KeyringStep.") + QLatin1String(step)});
    const bool ended = child.waitForFinished(60000);
    *output = QString::fromLocal8Bit(child.readAll());
    return ended && child.exitStatus() == QProcess::NormalExit && child.exitCode() == 0 &&
           output->contains(QStringLiteral("[  PASSED  ] 1 test"));
}

// The steps: each a start of the program's Connect dialog.
class KeyringStep : public ::testing::Test {
protected:
    void SetUp() override {
        if (stepFolder().isEmpty())
            GTEST_SKIP() << "run by the Keyring tests in a process of their own";
        setAppFolder(stepFolder());
    }

    // Every connect opens.
    const ConnectLink link{[](const ConnectRequest&) { return true; }, [] {}, {}};
};

template <typename T>
T* control(dlgConnect& d, const char* name) {
    T* w = d.findChild<T*>(QString::fromLatin1(name));
    EXPECT_NE(w, nullptr) << name;
    return w;
}

}  // namespace

TEST_F(KeyringStep, Remember) {
    ASSERT_TRUE(waitUntil([] { return PasswordKeyring::available(); }, 10000));
    dlgConnect d(nullptr, link);
    auto* remember = control<QCheckBox>(d, "chkRememberPassword");
    ASSERT_TRUE(remember->isEnabled());
    EXPECT_FALSE(remember->isChecked());
    control<QLineEdit>(d, "txtCnStr")->setText(kCnStr + QStringLiteral(";Pwd=inline"));
    control<QLineEdit>(d, "txtCaption")->setText(kCaption);
    control<QLineEdit>(d, "txtPassword")->setText(kPassword);
    remember->click();
    control<QPushButton>(d, "cmdConnect")->click();
    EXPECT_FALSE(d.isLoaded());
    // Kept under the caption and the string without its password piece.
    EXPECT_EQ(PasswordKeyring::read(kCaption, kCnStr), kPassword);
}

TEST_F(KeyringStep, RecallThenUncheck) {
    ASSERT_TRUE(waitUntil([] { return PasswordKeyring::available(); }, 10000));
    dlgConnect d(nullptr, link);
    auto* list = control<QTreeWidget>(d, "lsvConnections");
    ASSERT_EQ(list->topLevelItemCount(), 2);
    auto* password = control<QLineEdit>(d, "txtPassword");
    auto* remember = control<QCheckBox>(d, "chkRememberPassword");
    EXPECT_TRUE(password->text().isEmpty());
    list->setCurrentItem(list->topLevelItem(1));
    EXPECT_EQ(password->text(), kPassword);
    EXPECT_EQ(password->echoMode(), QLineEdit::Password);
    EXPECT_TRUE(remember->isChecked());
    // Back on "(new)" the box stays as it was; the check box follows the row.
    list->setCurrentItem(list->topLevelItem(0));
    EXPECT_FALSE(remember->isChecked());
    list->setCurrentItem(list->topLevelItem(1));
    EXPECT_TRUE(remember->isChecked());
    remember->click();
    EXPECT_FALSE(remember->isChecked());
    EXPECT_EQ(PasswordKeyring::read(kCaption, kCnStr), std::nullopt);
}

TEST_F(KeyringStep, RemovingTheConnectionForgetsItsPassword) {
    ASSERT_TRUE(waitUntil([] { return PasswordKeyring::available(); }, 10000));
    ASSERT_TRUE(PasswordKeyring::write(kCaption, kCnStr, kPassword));
    {
        dlgConnect d(nullptr, link);
        auto* list = control<QTreeWidget>(d, "lsvConnections");
        ASSERT_EQ(list->topLevelItemCount(), 2);
        // Removed, then cancelled: nothing is forgotten.
        list->setCurrentItem(list->topLevelItem(1));
        control<QPushButton>(d, "cmdCancel")->click();
    }
    EXPECT_EQ(PasswordKeyring::read(kCaption, kCnStr), kPassword);
    dlgConnect d(nullptr, link);
    auto* list = control<QTreeWidget>(d, "lsvConnections");
    list->setCurrentItem(list->topLevelItem(1));
    d.findChild<QAbstractButton*>(QStringLiteral("cmdRemove"))->click();
    ASSERT_EQ(list->topLevelItemCount(), 1);
    control<QLineEdit>(d, "txtCnStr")->setText(QStringLiteral("DSN=other"));
    control<QLineEdit>(d, "txtCaption")->setText(QStringLiteral("Other"));
    control<QPushButton>(d, "cmdConnect")->click();
    EXPECT_EQ(PasswordKeyring::read(kCaption, kCnStr), std::nullopt);
}

// F1 on the check box opens the page on remembering passwords; the dialog
// has no help of its own, so F1 elsewhere in it opens nothing.
TEST_F(KeyringStep, F1OnTheCheckBox) {
    ASSERT_TRUE(waitUntil([] { return PasswordKeyring::available(); }, 10000));
    InstallHelpPages();
    dlgConnect d(nullptr, link);
    d.show();
    d.activateWindow();
    ASSERT_TRUE(waitUntil([&] { return d.isActiveWindow(); }));
    auto* cnStr = control<QLineEdit>(d, "txtCnStr");
    cnStr->setFocus();
    ASSERT_TRUE(waitUntil([&] { return cnStr->hasFocus(); }));
    QTest::keyClick(cnStr, Qt::Key_F1);
    EXPECT_EQ(CurrentHelpViewer(), nullptr);
    auto* remember = control<QCheckBox>(d, "chkRememberPassword");
    ASSERT_TRUE(remember->isEnabled());
    ExpectF1OpensPage(remember, QStringLiteral("keyring.html"));
    EXPECT_FALSE(remember->isChecked());
    d.close();
}

// A key's pass phrase typed into the connection string: kept in the keyring
// with the password, and given back to the connect of the next start.
const QString kPassPhrase = QStringLiteral("Ph-5ecret!key");
const QString kTlsCnStr =
    QStringLiteral("Provider=PostgreSQL;Host=db;sslmode=verify-full;sslkey=/tls/client.key");

TEST_F(KeyringStep, RememberPassPhrase) {
    ASSERT_TRUE(waitUntil([] { return PasswordKeyring::available(); }, 10000));
    dlgConnect d(nullptr, link);
    control<QLineEdit>(d, "txtCnStr")
        ->setText(kTlsCnStr + QStringLiteral(";sslpassword=") + kPassPhrase);
    control<QLineEdit>(d, "txtCaption")->setText(QStringLiteral("Tls"));
    control<QLineEdit>(d, "txtPassword")->setText(kPassword);
    control<QCheckBox>(d, "chkRememberPassword")->click();
    control<QPushButton>(d, "cmdConnect")->click();
    EXPECT_FALSE(d.isLoaded());
}

TEST_F(KeyringStep, RecallPassPhrase) {
    ASSERT_TRUE(waitUntil([] { return PasswordKeyring::available(); }, 10000));
    QString opened;
    const ConnectLink recording{[&](const ConnectRequest& r) {
                                    opened = r.cnStr;
                                    return true;
                                },
                                [] {},
                                {}};
    dlgConnect d(nullptr, recording);
    auto* list = control<QTreeWidget>(d, "lsvConnections");
    ASSERT_EQ(list->topLevelItemCount(), 2);
    list->setCurrentItem(list->topLevelItem(1));
    // The box shows the string as the file keeps it; the connect gets the
    // pass phrase too.
    EXPECT_EQ(control<QLineEdit>(d, "txtCnStr")->text(), kTlsCnStr);
    EXPECT_EQ(control<QLineEdit>(d, "txtPassword")->text(), kPassword);
    control<QPushButton>(d, "cmdConnect")->click();
    EXPECT_EQ(opened, kTlsCnStr + QStringLiteral(";sslpassword=") + kPassPhrase);
    EXPECT_EQ(PasswordKeyring::withSecrets(QStringLiteral("Tls"), kTlsCnStr), opened);
}

TEST_F(KeyringStep, NoSecretService) {
    dlgConnect d(nullptr, link);
    auto* remember = control<QCheckBox>(d, "chkRememberPassword");
    EXPECT_FALSE(remember->isEnabled());
    EXPECT_TRUE(remember->toolTip().contains(QStringLiteral("Secret Service")))
        << remember->toolTip().toStdString();
}

// Without any session bus (the tests' own setting) the check box is disabled
// and says why; the rest of the dialog works as always.
TEST(Keyring, WithoutASessionBusTheCheckBoxIsDisabledAndSaysWhy) {
    QString why;
    EXPECT_FALSE(PasswordKeyring::available(&why));
    EXPECT_TRUE(why.contains(QStringLiteral("D-Bus"))) << why.toStdString();
    const ConnectLink link{[](const ConnectRequest&) { return true; }, [] {}, {}};
    dlgConnect d(nullptr, link);
    auto* remember = control<QCheckBox>(d, "chkRememberPassword");
    EXPECT_FALSE(remember->isEnabled());
    EXPECT_EQ(remember->toolTip(), why);
    EXPECT_EQ(remember->accessibleName(),
              QStringLiteral("Remember password in the system keyring"));
    control<QLineEdit>(d, "txtCnStr")->setText(kCnStr);
    control<QLineEdit>(d, "txtPassword")->setText(kPassword);
    control<QPushButton>(d, "cmdConnect")->click();
    EXPECT_FALSE(d.isLoaded());
    EXPECT_TRUE(filesHolding(testFolder(), kPassword.toUtf8()).isEmpty());
}

// A session bus on which no keyring runs: the check box says so.
TEST(Keyring, ABusWithoutSecretServiceDisablesTheCheckBox) {
    if (QStandardPaths::findExecutable(QStringLiteral("dbus-daemon")).isEmpty())
        GTEST_SKIP() << "dbus-daemon is not installed";
    SecretService bus(testFolder() + QStringLiteral("/bus"), false);
    ASSERT_TRUE(bus.running);
    const QString program = testFolder() + QStringLiteral("/program");
    QDir().mkpath(program);
    QString out;
    EXPECT_TRUE(runStep("NoSecretService", bus.address, program, &out)) << out.toStdString();
}

// The program's folder and a keyring on a private bus, for the steps.
class KeyringService : public ::testing::Test {
protected:
    void SetUp() override {
        for (const char* tool : {"dbus-daemon", "gnome-keyring-daemon"})
            if (QStandardPaths::findExecutable(QLatin1String(tool)).isEmpty())
                GTEST_SKIP() << tool << " is not installed";
        program = testFolder() + QStringLiteral("/program");
        QDir().mkpath(program);
        keyring = std::make_unique<SecretService>(testFolder() + QStringLiteral("/keyring"), true);
        ASSERT_TRUE(keyring->running);
    }

    // The settings file the steps left.
    QByteArray settingsFile() const {
        QFile settings(program + QStringLiteral("/Dorvex.ini.xml"));
        EXPECT_TRUE(settings.open(QIODevice::ReadOnly));
        return settings.readAll();
    }

    QString program;
    std::unique_ptr<SecretService> keyring;
};

// A pass phrase remembered on one start reaches the connect on the next,
// and is in no file of the program's folder or of the keyring's home.
TEST_F(KeyringService, APassPhraseIsKeptInTheKeyringNotInAFile) {
    QString out;
    ASSERT_TRUE(runStep("RememberPassPhrase", keyring->address, program, &out))
        << out.toStdString();
    const QByteArray saved = settingsFile();
    EXPECT_TRUE(saved.contains("sslkey=/tls/client.key")) << saved.toStdString();
    EXPECT_FALSE(saved.contains("sslpassword")) << saved.toStdString();
    ASSERT_TRUE(runStep("RecallPassPhrase", keyring->address, program, &out)) << out.toStdString();
    EXPECT_TRUE(filesHolding(testFolder(), kPassPhrase.toUtf8()).isEmpty());
}

// Remembered on one start, the password fills the box on the next, and is in
// no file of the program's folder or of the keyring's home.
TEST_F(KeyringService, ARememberedPasswordFillsTheBoxOnTheNextStart) {
    SecretService& service = *keyring;
    QString out;
    ASSERT_TRUE(runStep("Remember", service.address, program, &out)) << out.toStdString();
    const QByteArray saved = settingsFile();
    EXPECT_TRUE(saved.contains("caption=\"Kept\"")) << saved.toStdString();
    EXPECT_FALSE(saved.contains("inline"));
    EXPECT_TRUE(filesHolding(program, kPassword.toUtf8()).isEmpty());
    EXPECT_TRUE(filesHolding(service.home, kPassword.toUtf8()).isEmpty());

    ASSERT_TRUE(runStep("RecallThenUncheck", service.address, program, &out)) << out.toStdString();
    ASSERT_TRUE(runStep("RemovingTheConnectionForgetsItsPassword", service.address, program, &out))
        << out.toStdString();
    EXPECT_TRUE(filesHolding(testFolder(), kPassword.toUtf8()).isEmpty());
    // With a keyring the check box takes the focus, and F1 on it opens its page.
    EXPECT_TRUE(runStep("F1OnTheCheckBox", service.address, program, &out)) << out.toStdString();
}
