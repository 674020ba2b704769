// TLS between MariaDB's ODBC driver and a private server whose certificate a
// private root made by the test signed: the driver's TLS keys verify it, a
// wrong root and a wrong host name are refused in words, and the connection
// properties say whether the connection is encrypted, and how.
#include "MariaDbServer.h"
#include "OdbcMariaDbFixture.h"
#include "TestCertificates.h"
#include "TlsConnect.h"

#include <QFile>

#include <gtest/gtest.h>

#include <memory>

using db::Connection;
using TlsConnect::property;
using TlsConnect::refusal;

namespace {

// The root, and a server with TLS on whose certificate and key files can be
// swapped for the ones of another host name (FLUSH SSL reads them again).
struct TlsServer {
    TestCertificates certs;
    MariaDbServer server;
    QString failure;

    QString shown(const char* name) const { return certs.folder() + QLatin1String(name); }

    bool serve(const QString& cert, const QString& key) {
        for (const auto& [from, to] :
             {std::pair{cert, shown("/shown.crt")}, {key, shown("/shown.key")}}) {
            QFile::remove(to);
            if (!QFile::copy(from, to)) {
                failure = QStringLiteral("cannot copy ") + from;
                return false;
            }
        }
        return !server.isRunning() || server.runSql(QStringLiteral("FLUSH SSL"), {}, &failure);
    }

    static TlsServer* shared() {
        static std::unique_ptr<TlsServer> s = [] {
            auto t = std::make_unique<TlsServer>();
            if (!t->certs.make({}, &t->failure) ||
                !t->serve(t->certs.serverCert(), t->certs.serverKey()))
                return t;
            t->server.addArguments({QStringLiteral("--ssl-ca=") + t->certs.rootCert(),
                                    QStringLiteral("--ssl-cert=") + t->shown("/shown.crt"),
                                    QStringLiteral("--ssl-key=") + t->shown("/shown.key")});
            t->server.start(&t->failure);
            return t;
        }();
        return s.get();
    }
};

class OdbcMariaDbTls : public ::testing::Test {
protected:
    void SetUp() override {
        if (MariaDbServer::serverProgram().isEmpty() || TestCertificates::program().isEmpty())
            GTEST_SKIP() << "MariaDB server programs or openssl are not installed";
        s = TlsServer::shared();
        ASSERT_TRUE(s->server.isRunning()) << s->failure.toStdString();
        ASSERT_TRUE(s->serve(s->certs.serverCert(), s->certs.serverKey()))
            << s->failure.toStdString();
    }

    QString withTls(const QString& keys) const {
        return OdbcMariaDbFixture::connectionString(&s->server, s->server.database()) +
               QLatin1Char(';') + keys;
    }

    TlsServer* s = nullptr;
};

TEST_F(OdbcMariaDbTls, AVerifiedConnectionIsEncrypted) {
    std::unique_ptr<Connection> cn;
    const QString why =
        refusal(withTls(QStringLiteral("SSLCA=%1;SSLVERIFY=1").arg(s->certs.rootCert())), &cn);
    ASSERT_TRUE(why.isEmpty()) << why.toStdString();
    EXPECT_EQ(property(*cn, db::kEncryptedProperty), QStringLiteral("Yes"));
    EXPECT_TRUE(property(*cn, db::kTlsProtocolProperty).startsWith(QLatin1String("TLSv1.")))
        << property(*cn, db::kTlsProtocolProperty).toStdString();
    EXPECT_FALSE(property(*cn, db::kTlsCipherProperty).isEmpty());
}

TEST_F(OdbcMariaDbTls, TheClientCertificateAndKeyReachTheDriver) {
    std::unique_ptr<Connection> cn;
    const QString why =
        refusal(withTls(QStringLiteral("SSLCA=%1;SSLVERIFY=1;SSLCERT=%2;SSLKEY=%3")
                            .arg(s->certs.rootCert(), s->certs.clientCert(), s->certs.clientKey())),
                &cn);
    ASSERT_TRUE(why.isEmpty()) << why.toStdString();
    EXPECT_EQ(property(*cn, db::kEncryptedProperty), QStringLiteral("Yes"));
}

TEST_F(OdbcMariaDbTls, RefusalsAreSaidInWordsWithTheDriversMessage) {
    {
        const QString why =
            refusal(withTls(QStringLiteral("SSLCA=%1;SSLVERIFY=1").arg(s->certs.wrongRootCert())));
        EXPECT_TRUE(why.contains(
            QLatin1String("the server's certificate is not signed by the given root certificate")))
            << why.toStdString();
        // The driver's own message, as its diagnostics begin it.
        EXPECT_TRUE(why.contains(QLatin1String("([ma-"))) << why.toStdString();
    }
    ASSERT_TRUE(s->serve(s->certs.wrongHostCert(), s->certs.wrongHostKey()))
        << s->failure.toStdString();
    const QString why =
        refusal(withTls(QStringLiteral("SSLCA=%1;SSLVERIFY=1").arg(s->certs.rootCert())));
    EXPECT_TRUE(why.contains(QLatin1String("the host name does not match"))) << why.toStdString();
    EXPECT_TRUE(why.contains(QLatin1String("([ma-"))) << why.toStdString();
}

}  // namespace
