// The Database window through an SSH tunnel to servers that speak TLS, as a
// user behind a bastion host has them: a private sshd reached by the Host
// alias of the test's ssh config file with a key held by a private agent,
// PostgreSQL and MariaDB listening on 127.0.0.2 only with certificates of a
// private root for 127.0.0.2 (not 127.0.0.1, where the forward's local end
// is). verify-full checks the certificate against the host as written, and
// Cancel still reaches the server; prefer keeps the tunnel's socket without
// TLS; the properties (Ctrl+Alt+P) say whether the connection is encrypted,
// and that it is tunnelled; no secret reaches a file.
#include "query/ui/frmRecords.h"

#include "MariaDbServer.h"
#include "PgServer.h"
#include "ScriptedPrompter.h"
#include "SshServer.h"
#include "TestCertificates.h"
#include "TestFiles.h"
#include "TestProgress.h"
#include "TestSupport.h"
#include "app/AppError.h"
#include "db/Connection.h"
#include "db/Fields.h"
#include "db/Recordset.h"
#include "records/RecordsetModel.h"

#include <gtest/gtest.h>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QPointer>
#include <QTemporaryDir>

#include <memory>

namespace {

struct Servers {
    // The temporary folder of this process's tunnels.
    QTemporaryDir tunnelsRoot{QDir::tempPath() + QStringLiteral("/dorvex-tunnels-XXXXXX")};
    TestCertificates certs;
    SshServer ssh;
    PgServer pg;         // certificate for 127.0.0.2
    PgServer wrongHost;  // certificate for wrong.example.invalid
    MariaDbServer maria;
    QString failure;

    void start() {
        QString why;
        const auto failed = [&](const char* what) {
            failure = QLatin1String(what) + QStringLiteral(": ") + why;
            return false;
        };
        const auto startPg = [&](PgServer& server, const QString& cert, const QString& key) {
            server.setListenAddress(QStringLiteral("127.0.0.2"));
            server.addConfig(QStringLiteral("ssl = on\nssl_cert_file = '%1'\nssl_key_file = '%2'")
                                 .arg(cert, key));
            return server.start(&why) || failed("PostgreSQL");
        };
        if (!(certs.make({}, &why) || failed("openssl")) ||
            !(PgServer::giveToServer(certs.behindKey()) || failed("key")) ||
            !(PgServer::giveToServer(certs.wrongHostKey()) || failed("key")) ||
            !(ssh.start(&why) || failed("sshd")) ||
            !startPg(pg, certs.behindCert(), certs.behindKey()) ||
            !startPg(wrongHost, certs.wrongHostCert(), certs.wrongHostKey()))
            return;
        maria.setListenAddress(QStringLiteral("127.0.0.2"));
        maria.addArguments({QStringLiteral("--ssl-ca=") + certs.rootCert(),
                            QStringLiteral("--ssl-cert=") + certs.behindCert(),
                            QStringLiteral("--ssl-key=") + certs.behindKey()});
        if (!maria.start(&why))
            failed("MariaDB");
    }
};

Servers* gServers = nullptr;

class FrmRecordsSshTls : public ::testing::Test {
public:
    static void SetUpTestSuite() {
        gServers = new Servers;
        if (!SshServer::programMissing() && !PgServer::binDir().isEmpty() &&
            !MariaDbServer::serverProgram().isEmpty() && !TestCertificates::program().isEmpty())
            gServers->start();
    }
    static void TearDownTestSuite() {
        delete gServers;
        gServers = nullptr;
    }

protected:
    void SetUp() override {
        if (SshServer::programMissing() || PgServer::binDir().isEmpty() ||
            MariaDbServer::serverProgram().isEmpty() || TestCertificates::program().isEmpty())
            GTEST_SKIP() << "OpenSSH's server, PostgreSQL, MariaDB or openssl is not installed";
        ASSERT_TRUE(s().failure.isEmpty()) << s().failure.toStdString();
        ASSERT_TRUE(s().ssh.beginCase(s().tunnelsRoot.path()));
        w = new frmRecords(TestProgress);
    }
    void TearDown() override {
        delete w.data();
        UnloadTestProgress();
        s().ssh.endCase();
    }

    static Servers& s() { return *gServers; }
    static QString alias() { return QStringLiteral(";SSH Host=") + s().ssh.alias(); }

    // The strings as a user writes them, without the password (typed into
    // the Connect dialog's box).
    static QString pgString(const PgServer& pg, const QString& root) {
        return pg.connectionString(QStringLiteral("postgres"), false) +
               QStringLiteral(";sslmode=verify-full;sslrootcert=") + root + alias();
    }
    static QString mariaString(const QString& root) {
        return QStringLiteral(
                   "Driver={MariaDB Unicode};Server=%1;Port=%2;Database=%3;UID=%4;"
                   "FORCETLS=1;SSLCA=%5;SSLVERIFY=1")
                   .arg(s().maria.host())
                   .arg(s().maria.port())
                   .arg(s().maria.database(), s().maria.user(), root) +
               alias();
    }

    // What a failed connect said, for the failure's message.
    static std::string connectFailure() {
        return scripted().prompts().empty() ? std::string() : scripted().last().text.toStdString();
    }

    // The text Ctrl+Alt+P shows.
    QString shownProperties() {
        scripted().answerShowText(true);
        EXPECT_TRUE(w->HandleShortcut(Qt::Key_P, Qt::ControlModifier | Qt::AltModifier, false));
        return scripted().last().text;
    }

    // The first value of the records the statement shows.
    QString firstValue(const QString& sql) {
        EXPECT_TRUE(w->DoQueryTags(sql, false, -1)) << sql.toStdString();
        return w->model()->data(w->model()->index(0, 0)).toString();
    }

    // The refusal a connect reports, in its message.
    QString refusal(const QString& cnStr, const QString& password) {
        scripted().answerMessage(1);
        EXPECT_FALSE(w->Connect(cnStr, QString(), password, QString(), false));
        EXPECT_EQ(scripted().prompts(ScriptedPrompter::Kind::Message).size(), 1u);
        return scripted().prompts().empty() ? QString() : scripted().last().text;
    }

    // No file of the program, the tunnels, the ssh set-up or the
    // certificates holds the secret.
    static void expectInNoFile(const QString& secret) {
        for (const QString& folder :
             {testFolder(), s().tunnelsRoot.path(), s().ssh.folder(), s().certs.folder()})
            EXPECT_TRUE(filesHolding(folder, secret.toUtf8()).isEmpty())
                << folder.toStdString() << ": "
                << filesHolding(folder, secret.toUtf8()).join(' ').toStdString();
    }

    QPointer<frmRecords> w;
};

TEST_F(FrmRecordsSshTls, PostgreSqlThroughAnAliasWithVerifyFullIsEncrypted) {
    ASSERT_TRUE(w->Connect(pgString(s().pg, s().certs.rootCert()), QString(), s().pg.password(),
                           QStringLiteral("Behind"), false))
        << connectFailure();
    EXPECT_EQ(firstValue(QStringLiteral("SELECT host(inet_server_addr())")),
              QStringLiteral("127.0.0.2"));
    const QString text = shownProperties();
    for (const QString& line :
         {QStringLiteral("\r\nEncrypted=Yes\r\n"), QStringLiteral("\r\nTLS Protocol=TLSv1."),
          QStringLiteral("\r\nTLS Cipher="), QStringLiteral("\r\nSSH Tunnel=") + s().ssh.alias(),
          QStringLiteral("\r\nData Source Name=127.0.0.2\r\n")})
        EXPECT_TRUE(text.contains(line)) << line.toStdString() << " in " << text.toStdString();
    // libpq checked the name itself: nothing says it was left out.
    EXPECT_FALSE(text.contains(QLatin1String("TLS Host Name="))) << text.toStdString();
    expectInNoFile(s().pg.password());
}

TEST_F(FrmRecordsSshTls, MariaDbThroughAnAliasWithItsVerifyKeysIsEncrypted) {
    ASSERT_TRUE(w->Connect(mariaString(s().certs.rootCert()), QString(), s().maria.password(),
                           QStringLiteral("Behind"), false))
        << connectFailure();
    EXPECT_EQ(firstValue(QStringLiteral("SELECT 40 + 2")), QStringLiteral("42"));
    const QString text = shownProperties();
    for (const QString& line :
         {QStringLiteral("\r\nEncrypted=Yes\r\n"), QStringLiteral("\r\nTLS Protocol=TLSv1."),
          QStringLiteral("\r\nTLS Cipher="), QStringLiteral("\r\nSSH Tunnel=") + s().ssh.alias(),
          // The driver checks a name only against the forward's 127.0.0.1:
          // the properties say the name was not checked.
          QStringLiteral("\r\nTLS Host Name=Not verified through the SSH tunnel\r\n")})
        EXPECT_TRUE(text.contains(line)) << line.toStdString() << " in " << text.toStdString();
    expectInNoFile(s().maria.password());
}

// prefer never insists on TLS: the tunnel keeps its private socket, over
// which libpq does without it, and the properties say so.
TEST_F(FrmRecordsSshTls, PreferThroughTheTunnelUsesItsSocketWithoutTls) {
    ASSERT_TRUE(w->Connect(s().pg.connectionString(QStringLiteral("postgres"), false) +
                               QStringLiteral(";sslmode=prefer") + alias(),
                           QString(), s().pg.password(), QStringLiteral("Prefer"), false));
    EXPECT_EQ(firstValue(QStringLiteral("SELECT host(inet_server_addr())")),
              QStringLiteral("127.0.0.2"));
    const QString text = shownProperties();
    EXPECT_TRUE(text.contains(QLatin1String("\r\nEncrypted=No\r\n"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QLatin1String("\r\nSSH Tunnel="))) << text.toStdString();
}

// Cancel reaches the server through the tunnel's port as through its socket.
TEST_F(FrmRecordsSshTls, CancelStopsALongQueryOverTlsThroughTheTunnel) {
    db::Connection cn;
    cn.setConnectionString(pgString(s().pg, s().certs.rootCert()));
    ASSERT_NO_THROW(cn.open(QString(), s().pg.password()));
    const db::RunId run = cn.startStatement(QStringLiteral("SELECT pg_sleep(120)"));
    ASSERT_TRUE(waitUntil(
        [] {
            QString out;
            s().pg.runSql(QStringLiteral("SELECT count(*) FROM pg_stat_activity WHERE query = "
                                         "'SELECT pg_sleep(120)'"),
                          QStringLiteral("postgres"), nullptr, &out);
            return out.trimmed() == QLatin1String("1");
        },
        60000));
    cn.cancel();
    const db::RunResult r = cn.waitForRun(run);
    EXPECT_EQ(r.status, db::Connection::adStatusCancel);
    EXPECT_EQ(cn.execute(QStringLiteral("SELECT 7"))->fields().item(0).value().toString(),
              QStringLiteral("7"));
}

TEST_F(FrmRecordsSshTls, VerifyFullThroughTheTunnelRefusesAWrongHostNameOrRootInWords) {
    struct Case {
        const char* what;
        QString cnStr;
        QString password;
        QString words;
    };
    const Case cases[] = {
        {"PostgreSQL, wrong host name", pgString(s().wrongHost, s().certs.rootCert()),
         s().wrongHost.password(), QStringLiteral("the host name does not match")},
        {"PostgreSQL, wrong root", pgString(s().pg, s().certs.wrongRootCert()), s().pg.password(),
         QStringLiteral("the server's certificate is not signed by the given root certificate")},
        {"MariaDB, wrong root", mariaString(s().certs.wrongRootCert()), s().maria.password(),
         QStringLiteral("the server's certificate is not signed by the given root certificate")},
        // Verify without a root of its own: the system's roots, which did not
        // sign the private root's certificates, still check the chain.
        {"MariaDB, verify with the system's roots",
         QString(mariaString(QString())).remove(QStringLiteral(";SSLCA=")), s().maria.password(),
         QStringLiteral("the server's certificate is not signed by the given root certificate")},
    };
    for (const Case& c : cases) {
        scripted().clear();
        w = new frmRecords(TestProgress);
        const QString text = refusal(c.cnStr, c.password);
        EXPECT_TRUE(text.contains(c.words)) << c.what << ": " << text.toStdString();
        // The tunnel went with the refused connection.
        EXPECT_TRUE(waitUntil([] { return s().ssh.clientPids().isEmpty(); }, 30000)) << c.what;
    }
}

}  // namespace
