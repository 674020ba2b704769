// TLS between the PostgreSQL driver and private servers with certificates of
// a private root made by the test: verify-full connects with the right root
// and host name, and refuses a wrong root and a wrong host name in words; the
// connection properties say whether the connection is encrypted, and how.
#include "PgServer.h"
#include "TestCertificates.h"
#include "TlsConnect.h"

#include <gtest/gtest.h>

#include <memory>

using db::Connection;
using TlsConnect::property;
using TlsConnect::refusal;

namespace {

// The test's root, and two servers with TLS on: one with a certificate for
// 127.0.0.1 and localhost, one with a certificate for another host name.
struct TlsServers {
    TestCertificates certs;
    PgServer server;
    PgServer wrongHost;
    QString failure;

    bool startWith(PgServer& pg, const QString& cert, const QString& key) {
        pg.addConfig(QStringLiteral("ssl = on\nssl_cert_file = '%1'\nssl_key_file = '%2'\n"
                                    "ssl_ca_file = '%3'")
                         .arg(cert, key, certs.rootCert()));
        return pg.start(&failure);
    }

    static TlsServers* shared() {
        static std::unique_ptr<TlsServers> servers = [] {
            auto s = std::make_unique<TlsServers>();
            if (!s->certs.make({}, &s->failure) || !PgServer::giveToServer(s->certs.serverKey()) ||
                !PgServer::giveToServer(s->certs.wrongHostKey()) ||
                !s->startWith(s->server, s->certs.serverCert(), s->certs.serverKey()) ||
                !s->startWith(s->wrongHost, s->certs.wrongHostCert(), s->certs.wrongHostKey()))
                s->failure = s->failure.isEmpty() ? QStringLiteral("no TLS server") : s->failure;
            return s;
        }();
        return servers.get();
    }
};

class PostgresTls : public ::testing::Test {
protected:
    void SetUp() override {
        if (PgServer::binDir().isEmpty() || TestCertificates::program().isEmpty())
            GTEST_SKIP() << "PostgreSQL server programs or openssl are not installed";
        s = TlsServers::shared();
        ASSERT_TRUE(s->server.isRunning() && s->wrongHost.isRunning()) << s->failure.toStdString();
    }

    // The server's connection string with TLS keys added.
    static QString withTls(const PgServer& pg, const QString& keys) {
        return pg.connectionString() + QLatin1Char(';') + keys;
    }

    TlsServers* s = nullptr;
};

TEST_F(PostgresTls, VerifyFullWithTheRightRootAndHostIsEncrypted) {
    std::unique_ptr<Connection> cn;
    const QString why =
        refusal(withTls(s->server,
                        QStringLiteral("sslmode=verify-full;sslrootcert=") + s->certs.rootCert()),
                &cn);
    ASSERT_TRUE(why.isEmpty()) << why.toStdString();
    EXPECT_EQ(property(*cn, db::kEncryptedProperty), QStringLiteral("Yes"));
    EXPECT_TRUE(property(*cn, db::kTlsProtocolProperty).startsWith(QLatin1String("TLSv1.")))
        << property(*cn, db::kTlsProtocolProperty).toStdString();
    EXPECT_FALSE(property(*cn, db::kTlsCipherProperty).isEmpty());
}

TEST_F(PostgresTls, WithoutTlsThePropertiesSaySo) {
    std::unique_ptr<Connection> cn;
    ASSERT_TRUE(refusal(withTls(s->server, QStringLiteral("sslmode=disable")), &cn).isEmpty());
    EXPECT_EQ(property(*cn, db::kEncryptedProperty), QStringLiteral("No"));
    EXPECT_FALSE(cn->properties().contains(QString::fromLatin1(db::kTlsCipherProperty)));
}

TEST_F(PostgresTls, RefusalsAreSaidInWordsWithTheDriversMessage) {
    struct Case {
        const char* what;
        PgServer TlsServers::*server;
        QString keys;
        QString words;
        QString original;  // a piece of libpq's own message
    };
    const Case cases[] = {
        {"wrong root", &TlsServers::server,
         QStringLiteral("sslmode=verify-full;sslrootcert=") + s->certs.wrongRootCert(),
         QStringLiteral("the server's certificate is not signed by the given root certificate"),
         QStringLiteral("certificate verify failed")},
        {"wrong root, verify-ca", &TlsServers::server,
         QStringLiteral("sslmode=verify-ca;sslrootcert=") + s->certs.wrongRootCert(),
         QStringLiteral("the server's certificate is not signed by the given root certificate"),
         QStringLiteral("certificate verify failed")},
        {"wrong host name", &TlsServers::wrongHost,
         QStringLiteral("sslmode=verify-full;sslrootcert=") + s->certs.rootCert(),
         QStringLiteral("the host name does not match"),
         QStringLiteral("does not match host name")},
    };
    for (const Case& c : cases) {
        const QString why = refusal(withTls(s->*c.server, c.keys));
        EXPECT_TRUE(why.contains(c.words)) << c.what << ": " << why.toStdString();
        EXPECT_TRUE(why.contains(c.original)) << c.what << ": " << why.toStdString();
    }
}

TEST_F(PostgresTls, VerifyCaLeavesTheHostNameUnchecked) {
    std::unique_ptr<Connection> cn;
    const QString why =
        refusal(withTls(s->wrongHost,
                        QStringLiteral("sslmode=verify-ca;sslrootcert=") + s->certs.rootCert()),
                &cn);
    ASSERT_TRUE(why.isEmpty()) << why.toStdString();
    EXPECT_EQ(property(*cn, db::kEncryptedProperty), QStringLiteral("Yes"));
}

TEST_F(PostgresTls, TheClientCertificateAndKeyReachTheDriver) {
    std::unique_ptr<Connection> cn;
    const QString keys = QStringLiteral("sslmode=verify-full;sslrootcert=%1;sslcert=%2;sslkey=%3")
                             .arg(s->certs.rootCert(), s->certs.clientCert());
    const QString why = refusal(withTls(s->server, keys.arg(s->certs.clientKey())), &cn);
    ASSERT_TRUE(why.isEmpty()) << why.toStdString();
    // A key that is not there is libpq's own complaint about the file named.
    const QString missing = s->certs.folder() + QStringLiteral("/no-such.key");
    EXPECT_TRUE(refusal(withTls(s->server, keys.arg(missing))).contains(missing));
}

}  // namespace
