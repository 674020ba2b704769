// Connections through an SSH tunnel, against real components: a private
// sshd on 127.0.0.1 with a generated host key, a generated user key in a
// private ssh-agent, the Host alias in an ssh config file of the test's
// folder, and private PostgreSQL and MariaDB servers that listen on
// 127.0.0.2 only, where the tunnel forwards to. The program's ssh questions
// come back through its own executable (SSH_ASKPASS) and the prompter.
#include "db/SshTunnel.h"
#include "MariaDbServer.h"
#include "PgServer.h"
#include "ScriptedPrompter.h"
#include "SilentListener.h"
#include "SshServer.h"
#include "TestSupport.h"
#include "app/AppError.h"
#include "db/Connection.h"
#include "db/Fields.h"
#include "db/Recordset.h"

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>
#include <unistd.h>
#include <csignal>
#include <cstdio>

namespace {

struct Servers {
    // The temporary folder of this process's tunnels, apart from those of
    // other test processes that run at the same time.
    QTemporaryDir tunnelsRoot{QDir::tempPath() + QStringLiteral("/dorvex-tunnels-XXXXXX")};
    SshServer ssh;
    PgServer pg;
    MariaDbServer maria;
    QString failure;
};

Servers* gServers = nullptr;

QString readAll(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

// The forward folders the program's tunnels made under the temporary folder.
QStringList tunnelFolders() {
    return QDir(gServers->tunnelsRoot.path())
        .entryList({QStringLiteral("dorvex-ssh-*")}, QDir::Dirs);
}

enum class Db { Postgres, MariaDb };

class SshTunnelTest : public ::testing::Test {
public:
    static void SetUpTestSuite() {
        gServers = new Servers;
        QString why;
        if (!gServers->ssh.start(&why))
            gServers->failure = QStringLiteral("sshd: ") + why;
        gServers->pg.setListenAddress(QStringLiteral("127.0.0.2"));
        if (gServers->failure.isEmpty() && !gServers->pg.start(&why))
            gServers->failure = QStringLiteral("PostgreSQL: ") + why;
        gServers->maria.setListenAddress(QStringLiteral("127.0.0.2"));
        if (gServers->failure.isEmpty() && !gServers->maria.start(&why))
            gServers->failure = QStringLiteral("MariaDB: ") + why;
    }
    static void TearDownTestSuite() {
        delete gServers;
        gServers = nullptr;
    }

protected:
    void SetUp() override {
        if (SshServer::programMissing())
            GTEST_SKIP() << "OpenSSH's server is not installed";
        ASSERT_TRUE(gServers->failure.isEmpty()) << gServers->failure.toStdString();
        ASSERT_TRUE(ssh().beginCase(gServers->tunnelsRoot.path()));
        foldersBefore = tunnelFolders();
    }
    void TearDown() override { ssh().endCase(); }

    static SshServer& ssh() { return gServers->ssh; }
    static PgServer& pg() { return gServers->pg; }
    static MariaDbServer& maria() { return gServers->maria; }

    static QString cnStr(Db db, const QString& tunnel) {
        if (db == Db::Postgres)
            return pg().connectionString() + QLatin1Char(';') + tunnel;
        return QStringLiteral(
                   "Driver={MariaDB Unicode};Server=%1;Port=%2;Database=%3;UID=%4;"
                   "PWD=%5;")
                   .arg(maria().host())
                   .arg(maria().port())
                   .arg(maria().database(), maria().user(), maria().password()) +
               tunnel;
    }
    static QString byAlias() { return QStringLiteral("SSH Host=") + ssh().alias(); }

    static QString scalar(db::Connection& cn, const QString& sql) {
        return cn.execute(sql)->fields().item(0).value().toString();
    }

    // Whether the server runs the long query of the cancel test.
    static bool serverRunsTheSleep(Db db) {
        QString out;
        if (db == Db::Postgres)
            pg().runSql(QStringLiteral("SELECT count(*) FROM pg_stat_activity WHERE query = "
                                       "'SELECT pg_sleep(120)'"),
                        QStringLiteral("postgres"), nullptr, &out);
        else
            maria().runSql(QStringLiteral("SELECT COUNT(*) FROM information_schema.PROCESSLIST "
                                          "WHERE INFO = 'SELECT SLEEP(120)'"),
                           {}, nullptr, &out);
        return out.trimmed() == QLatin1String("1");
    }

    // What the connection's failed open said.
    static QString openFailure(db::Connection& cn) {
        try {
            cn.open();
        } catch (const AppError& e) {
            return e.description();
        }
        return QStringLiteral("(opened)");
    }

    QStringList foldersBefore;
};

class SshTunnelDbTest : public SshTunnelTest, public ::testing::WithParamInterface<Db> {};

TEST_P(SshTunnelDbTest, AliasWithAgentKeyReachesTheServerBehindTheHost) {
    db::Connection cn;
    cn.setConnectionString(cnStr(GetParam(), byAlias()));
    ASSERT_NO_THROW(cn.open()) << (cn.errors().isEmpty()
                                       ? std::string()
                                       : cn.errors().first().description.toStdString());
    if (GetParam() == Db::Postgres)
        EXPECT_EQ(scalar(cn, QStringLiteral("SELECT host(inet_server_addr())")),
                  QStringLiteral("127.0.0.2"));
    else
        EXPECT_EQ(scalar(cn, QStringLiteral("SELECT 40 + 2")), QStringLiteral("42"));
    // The connection's properties show the tunnel, without a secret.
    const QString tunnel =
        cn.properties().value(QString::fromLatin1(db::kSshTunnelProperty)).toString();
    EXPECT_TRUE(tunnel.contains(ssh().alias())) << tunnel.toStdString();
    EXPECT_TRUE(tunnel.contains(QStringLiteral("127.0.0.2"))) << tunnel.toStdString();
    // No password on ssh's command line, where ps shows it.
    const QList<qint64> clients = ssh().clientPids();
    ASSERT_EQ(clients.size(), 1);
    const QString cmdline = readAll(QStringLiteral("/proc/%1/cmdline").arg(clients.first()));
    EXPECT_FALSE(
        cmdline.contains(GetParam() == Db::Postgres ? pg().password() : maria().password()));
    cn.close();
}

TEST_P(SshTunnelDbTest, CancelStopsALongQueryThroughTheTunnel) {
    db::Connection cn;
    cn.setConnectionString(cnStr(GetParam(), byAlias()));
    ASSERT_NO_THROW(cn.open());
    const db::RunId run =
        cn.startStatement(GetParam() == Db::Postgres ? QStringLiteral("SELECT pg_sleep(120)")
                                                     : QStringLiteral("SELECT SLEEP(120)"));
    // Cancelled once the server runs it, as a user would.
    ASSERT_TRUE(waitUntil([this] { return serverRunsTheSleep(GetParam()); }, 60000));
    cn.cancel();
    const db::RunResult r = cn.waitForRun(run);
    EXPECT_FALSE(r.error) << r.error->description.toStdString();
    // MariaDB ends a killed SLEEP with a row of its own; PostgreSQL's is cancelled.
    if (GetParam() == Db::Postgres) {
        EXPECT_EQ(r.status, db::Connection::adStatusCancel);
    }
    // The session and its tunnel stay usable.
    EXPECT_EQ(scalar(cn, QStringLiteral("SELECT 7")), QStringLiteral("7"));
}

TEST_P(SshTunnelDbTest, TheTunnelEndsWithTheConnectionAndReconnectOpensANewOne) {
    QList<qint64> first;
    {
        db::Connection cn;
        cn.setConnectionString(cnStr(GetParam(), byAlias()));
        ASSERT_NO_THROW(cn.open());
        first = ssh().clientPids();
        ASSERT_EQ(first.size(), 1);
        EXPECT_EQ(tunnelFolders().size(), foldersBefore.size() + 1);
        cn.close();
        // No ssh left, no socket or folder left.
        EXPECT_TRUE(ssh().clientPids().isEmpty());
        EXPECT_EQ(tunnelFolders(), foldersBefore);

        ASSERT_NO_THROW(cn.open());
        const QList<qint64> second = ssh().clientPids();
        ASSERT_EQ(second.size(), 1);
        EXPECT_NE(second.first(), first.first());
        EXPECT_EQ(scalar(cn, QStringLiteral("SELECT 1")), QStringLiteral("1"));
    }
    // A connection that goes without close() takes its tunnel with it.
    EXPECT_TRUE(ssh().clientPids().isEmpty());
    EXPECT_EQ(tunnelFolders(), foldersBefore);
}

TEST_P(SshTunnelDbTest, ADroppedTunnelIsALostConnectionWithSshsReason) {
    db::Connection cn;
    cn.setConnectionString(cnStr(GetParam(), byAlias()));
    ASSERT_NO_THROW(cn.open());
    const int dropped = ssh().dropSessions();
    ASSERT_GE(dropped, 1);
    const db::RunResult r = cn.runStatement(QStringLiteral("SELECT 1"));
    ASSERT_TRUE(r.error);
    EXPECT_EQ(r.error->sqlState, QStringLiteral("08006"))
        << r.error->nativeError << " " << r.error->description.toStdString();
    EXPECT_TRUE(r.error->description.contains(QStringLiteral("The SSH tunnel through")))
        << r.error->description.toStdString();
    // ssh's own words for the end of its link, not just its exit.
    const QString reason = r.error->description.section(QStringLiteral("has ended: "), 1);
    EXPECT_FALSE(reason.trimmed().isEmpty()) << r.error->description.toStdString();
    EXPECT_FALSE(reason.startsWith(QStringLiteral("ssh ended")) ||
                 reason.startsWith(QStringLiteral("ssh was ended")))
        << r.error->description.toStdString();
    cn.close();
    EXPECT_TRUE(ssh().clientPids().isEmpty());
}

INSTANTIATE_TEST_SUITE_P(Servers, SshTunnelDbTest, ::testing::Values(Db::Postgres, Db::MariaDb),
                         [](const auto& info) {
                             return info.param == Db::Postgres ? "PostgreSQL" : "MariaDB";
                         });

TEST_F(SshTunnelTest, AnUnknownHostKeyIsAddedToKnownHostsOnlyOnYes) {
    QFile::remove(ssh().knownHostsFile());
    QProcess fingerprint;
    fingerprint.start(QStringLiteral("ssh-keygen"), {QStringLiteral("-l"), QStringLiteral("-f"),
                                                     ssh().folder() + "/host_key.pub"});
    ASSERT_TRUE(fingerprint.waitForFinished(30000));
    const QString expected =
        QString::fromLatin1(fingerprint.readAllStandardOutput()).section(' ', 1, 1);
    ASSERT_TRUE(expected.startsWith(QStringLiteral("SHA256:")));

    // No: refused in words, known_hosts left as it was.
    {
        scripted().answerMessage(MsgResult::No);
        db::Connection cn;
        cn.setConnectionString(cnStr(Db::Postgres, byAlias()));
        const QString why = openFailure(cn);
        EXPECT_TRUE(why.contains(QStringLiteral("was not trusted"))) << why.toStdString();
        ASSERT_EQ(scripted().prompts(ScriptedPrompter::Kind::Message).size(), 1u);
        const ScriptedPrompter::Prompt& asked = scripted().last();
        EXPECT_TRUE(asked.text.contains(expected)) << asked.text.toStdString();
        EXPECT_TRUE(asked.text.contains(ssh().alias()));
        EXPECT_EQ(asked.helpContext, 8851);
        EXPECT_FALSE(QFile::exists(ssh().knownHostsFile()) &&
                     !readAll(ssh().knownHostsFile()).isEmpty());
    }
    EXPECT_TRUE(ssh().clientPids().isEmpty());
    // Yes: connected, and the key is in known_hosts.
    scripted().clear();
    scripted().answerMessage(MsgResult::Yes);
    db::Connection cn;
    cn.setConnectionString(cnStr(Db::Postgres, byAlias()));
    ASSERT_NO_THROW(cn.open());
    EXPECT_EQ(scalar(cn, QStringLiteral("SELECT 1")), QStringLiteral("1"));
    const QString hostKey = readAll(ssh().folder() + "/host_key.pub").section(' ', 1, 1);
    EXPECT_TRUE(readAll(ssh().knownHostsFile()).contains(hostKey));
    cn.close();
    // Now known: no question the next time.
    scripted().clear();
    ASSERT_NO_THROW(cn.open());
    EXPECT_TRUE(scripted().prompts().empty());
}

// The connect of the Database window runs on the connection's worker: its
// question is asked on the main thread, which goes on delivering events.
TEST_F(SshTunnelTest, TheQuestionOfAConnectOnTheWorkerIsAskedOnTheMainThread) {
    QFile::remove(ssh().knownHostsFile());
    scripted().answerMessage(MsgResult::Yes);
    db::Connection cn;
    cn.setConnectionString(cnStr(Db::MariaDb, byAlias()));
    bool completed = false;
    int status = 0;
    QObject::connect(&cn, &db::Connection::connectComplete, [&](const db::ErrorPtr&, int s) {
        completed = true;
        status = s;
    });
    cn.openAsync();
    ASSERT_TRUE(waitUntil([&] { return completed; }, 120000));
    EXPECT_EQ(status, db::Connection::adStatusOK);
    EXPECT_EQ(scripted().prompts(ScriptedPrompter::Kind::Message).size(), 1u);
    EXPECT_EQ(scalar(cn, QStringLiteral("SELECT 1")), QStringLiteral("1"));
}

// An SSH host that accepts the link and never answers: Cancel ends the
// connect and its ssh.
TEST_F(SshTunnelTest, CancelEndsAConnectWhoseSshHostDoesNotAnswer) {
    SilentListener silent;
    ASSERT_GT(silent.port(), 0);
    db::Connection cn;
    cn.setConnectionString(
        cnStr(Db::Postgres, QStringLiteral("SSH Host=127.0.0.1;SSH Port=%1").arg(silent.port())));
    bool completed = false;
    int status = 0;
    QObject::connect(&cn, &db::Connection::connectComplete, [&](const db::ErrorPtr&, int s) {
        completed = true;
        status = s;
    });
    cn.openAsync();
    ASSERT_TRUE(waitUntil([&] { return silent.callers() >= 1; }, 60000));
    cn.cancel();
    ASSERT_TRUE(waitUntil([&] { return completed; }, 60000));
    EXPECT_EQ(status, db::Connection::adStatusCancel);
    EXPECT_TRUE(ssh().clientPids().isEmpty());
    EXPECT_EQ(tunnelFolders(), foldersBefore);
}

TEST_F(SshTunnelTest, AChangedHostKeyIsRefusedInWords) {
    const QString trusted = readAll(ssh().knownHostsFile());
    ASSERT_TRUE(ssh().changeHostKey());
    db::Connection cn;
    cn.setConnectionString(cnStr(Db::Postgres, byAlias()));
    const QString why = openFailure(cn);
    EXPECT_TRUE(why.contains(QStringLiteral("presented a different key from the one stored")))
        << why.toStdString();
    EXPECT_TRUE(why.contains(ssh().knownHostsFile()));
    // Nothing asked, nothing changed.
    EXPECT_TRUE(scripted().prompts().empty());
    EXPECT_EQ(readAll(ssh().knownHostsFile()), trusted);
    EXPECT_TRUE(ssh().clientPids().isEmpty());
    EXPECT_EQ(tunnelFolders(), foldersBefore);
}

TEST_F(SshTunnelTest, AKeyTheHostDoesNotKnowIsRefusedInWords) {
    db::Connection cn;
    // Named without the alias, whose IdentityFile is the right key.
    cn.setConnectionString(
        cnStr(Db::Postgres, QStringLiteral("SSH Host=127.0.0.1;SSH Port=%1;"
                                           "SSH User=%2;SSH Key File=%3;"
                                           "SSH Agent=No")
                                .arg(ssh().port())
                                .arg(ssh().loginUser(), ssh().strangerKeyFile())));
    const QString why = openFailure(cn);
    EXPECT_TRUE(why.contains(QStringLiteral("refused the login"))) << why.toStdString();
    EXPECT_TRUE(ssh().clientPids().isEmpty());
}

TEST_F(SshTunnelTest, HostPortAndUserWithoutAnAlias) {
    db::Connection cn;
    cn.setConnectionString(cnStr(Db::Postgres, QStringLiteral("SSH Host=127.0.0.1;SSH Port=%1;"
                                                              "SSH User=%2;SSH Key File=%3")
                                                   .arg(ssh().port())
                                                   .arg(ssh().loginUser(), ssh().userKeyFile())));
    ASSERT_NO_THROW(cn.open());
    EXPECT_EQ(scalar(cn, QStringLiteral("SELECT host(inet_server_addr())")),
              QStringLiteral("127.0.0.2"));
}

// Every file under folder, read whole.
QString everyFile(const QString& folder) {
    QString all;
    QDirIterator it(folder, QDir::Files | QDir::Hidden | QDir::System,
                    QDirIterator::Subdirectories);
    while (it.hasNext())
        all += readAll(it.next());
    return all;
}

// A passphrase-protected key: the passphrase is asked through the prompter
// (or taken from the string's SSH Passphrase) and reaches ssh through its
// askpass program only, never a file or a command line.
TEST_F(SshTunnelTest, APassphraseIsAnsweredAndNeverWritten) {
    const QString passphrase = QStringLiteral("Xq7-tunnel-Zr9");
    const QString key = ssh().folder() + QStringLiteral("/locked_key");
    if (!QFile::exists(key)) {
        QProcess keygen;
        keygen.start(QStringLiteral("ssh-keygen"),
                     {QStringLiteral("-q"), QStringLiteral("-t"), QStringLiteral("ed25519"),
                      QStringLiteral("-N"), passphrase, QStringLiteral("-f"), key});
        ASSERT_TRUE(keygen.waitForFinished(30000) && keygen.exitCode() == 0);
        QFile authorized(ssh().folder() + QStringLiteral("/authorized_keys"));
        ASSERT_TRUE(authorized.open(QIODevice::Append));
        authorized.write(readAll(key + QStringLiteral(".pub")).toUtf8());
    }
    const QString tunnel = QStringLiteral(
                               "SSH Host=127.0.0.1;SSH Port=%1;SSH User=%2;"
                               "SSH Key File=%3;SSH Agent=No")
                               .arg(ssh().port())
                               .arg(ssh().loginUser(), key);
    struct Case {
        const char* name;
        QString tunnel;
        bool asked;
    };
    const Case cases[] = {
        {"asked", tunnel, true},
        {"from the string", tunnel + QStringLiteral(";SSH Passphrase=") + passphrase, false},
    };
    for (const Case& c : cases) {
        scripted().clear();
        if (c.asked)
            scripted().answerText(passphrase);
        db::Connection cn;
        cn.setConnectionString(cnStr(Db::Postgres, c.tunnel));
        ASSERT_NO_THROW(cn.open()) << c.name;
        EXPECT_EQ(scalar(cn, QStringLiteral("SELECT 1")), QStringLiteral("1"));
        const auto texts = scripted().prompts(ScriptedPrompter::Kind::GetText);
        ASSERT_EQ(texts.size(), c.asked ? 1u : 0u) << c.name;
        if (c.asked) {
            EXPECT_TRUE(texts.front().text.contains(QStringLiteral("passphrase"))) << c.name;
            EXPECT_EQ(texts.front().helpContext, 8852);
        }
        // Not on ssh's command line, not in a file of the tunnel, the
        // program's folder or the ssh set-up.
        const QList<qint64> clients = ssh().clientPids();
        ASSERT_EQ(clients.size(), 1);
        EXPECT_FALSE(
            readAll(QStringLiteral("/proc/%1/cmdline").arg(clients.first())).contains(passphrase));
        for (const QString& folder : tunnelFolders()) {
            if (!foldersBefore.contains(folder)) {
                EXPECT_FALSE(everyFile(gServers->tunnelsRoot.path() + QLatin1Char('/') + folder)
                                 .contains(passphrase));
            }
        }
        EXPECT_FALSE(everyFile(testFolder()).contains(passphrase)) << c.name;
        EXPECT_FALSE(everyFile(ssh().folder()).contains(passphrase)) << c.name;
    }
}

// A step run by the next test in a process of its own (this executable):
// opens a tunnel to the server the environment names and ends the process
// without closing it, as a program that crashes would.
TEST(SshTunnelStep, OpensATunnelAndEndsWithoutClosingIt) {
    if (qEnvironmentVariableIsEmpty("DORVEX_SSH_STEP"))
        GTEST_SKIP() << "run by TheTunnelEndsWhenTheProgramEndsWithoutClosingIt";
    db::SshTunnelSpec spec;
    spec.host = qEnvironmentVariable("DORVEX_SSH_STEP");
    db::TunnelTarget target;
    target.host = QStringLiteral("127.0.0.2");
    target.port = 9;  // nothing is forwarded: the tunnel only has to listen
    target.socketName = QStringLiteral("step.sock");
    const std::atomic<bool> cancel{false};
    std::unique_ptr<db::SshTunnel> tunnel = db::SshTunnel::open(spec, target, cancel);
    std::printf("%d\n", int(tunnel->pid()));
    std::fflush(stdout);
    ::_exit(0);
}

TEST_F(SshTunnelTest, TheTunnelEndsWhenTheProgramEndsWithoutClosingIt) {
    QProcess step;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("DORVEX_SSH_STEP"), ssh().alias());
    step.setProcessEnvironment(env);
    step.start(QCoreApplication::applicationFilePath(),
               {QStringLiteral("--gtest_filter=SshTunnelStep.*")});
    ASSERT_TRUE(step.waitForFinished(120000));
    const qint64 pid = QString::fromLatin1(step.readAllStandardOutput())
                           .split(QLatin1Char('\n'))
                           .filter(QRegularExpression(QStringLiteral("^\\d+$")))
                           .value(0)
                           .toLongLong();
    ASSERT_GT(pid, 0) << step.readAllStandardError().toStdString();
    // ssh was told to end with the process that started it.
    EXPECT_TRUE(waitUntil([] { return ssh().clientPids().isEmpty(); }, 60000));
}

}  // namespace
