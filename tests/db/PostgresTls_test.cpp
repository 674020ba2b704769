// TLS between the PostgreSQL driver and private servers with certificates of
// a private root made by the test: verify-full connects with the right root
// and host name, and refuses a wrong root and a wrong host name in words; the
// connection properties say whether the connection is encrypted, and how.
#include "PgTlsServers.h"
#include "TlsConnect.h"

#include <gtest/gtest.h>

#include <memory>

using db::Connection;
using TlsConnect::property;
using TlsConnect::refusal;

namespace {

class PostgresTls : public ::testing::Test {
protected:
    // Missing means are a reason to skip, but servers that could be made and do not run fail the
    // test with their own message.
    void SetUp() override {
        const QString why = PgTlsServers::unavailableReason();
        if (!why.isEmpty())
            GTEST_SKIP() << why.toStdString();
        s = PgTlsServers::shared();
        ASSERT_TRUE(s->running()) << s->failure.toStdString();
    }

    static QString withTls(const PgServer& pg, const QString& keys) {
        return PgTlsServers::withTls(pg, keys);
    }

    // Borrowed from PgTlsServers::shared(); the fixture never deletes it.
    PgTlsServers* s = nullptr;
};

TEST_F(PostgresTls, VerifyFullWithTheRightRootAndHostIsEncrypted) {
    std::unique_ptr<Connection> cn;
    const QString why =
        refusal(withTls(s->server,
                        QStringLiteral("sslmode=verify-full;sslrootcert=") + s->certs.rootCert()),
                &cn);
    // This has to stop the test, as cn is dereferenced next.
    ASSERT_TRUE(why.isEmpty()) << why.toStdString();
    EXPECT_EQ(property(*cn, db::kEncryptedProperty), QStringLiteral("Yes"));
    // The version agreed on depends on the TLS libraries of both sides, so TLSv1.2 and TLSv1.3
    // both pass.
    EXPECT_TRUE(property(*cn, db::kTlsProtocolProperty).startsWith(QLatin1String("TLSv1.")))
        << property(*cn, db::kTlsProtocolProperty).toStdString();
    EXPECT_FALSE(property(*cn, db::kTlsCipherProperty).isEmpty());
}

TEST_F(PostgresTls, WithoutTlsThePropertiesSaySo) {
    std::unique_ptr<Connection> cn;
    ASSERT_TRUE(refusal(withTls(s->server, QStringLiteral("sslmode=disable")), &cn).isEmpty());
    EXPECT_EQ(property(*cn, db::kEncryptedProperty), QStringLiteral("No"));
    // Without TLS the cipher property is missing altogether, not present with an empty value.
    EXPECT_FALSE(cn->properties().contains(QString::fromLatin1(db::kTlsCipherProperty)));
}

TEST_F(PostgresTls, RefusalsAreSaidInWordsWithTheDriversMessage) {
    struct Case {
        const char* what;
        // A pointer to member, so that the table can name a server without holding one;
        // s->*c.server below turns it into the server of this run.
        PgServer PgTlsServers::*server;
        QString keys;
        QString words;
        QString original;  // a piece of libpq's own message
    };
    // Both modes check who signed the certificate, so the wrong root must fail in each of them.
    // The wrong host name is tried with the right root: the signature then passes and the name is
    // the one thing left to refuse.
    const Case cases[] = {
        {"wrong root", &PgTlsServers::server,
         QStringLiteral("sslmode=verify-full;sslrootcert=") + s->certs.wrongRootCert(),
         QStringLiteral("the server's certificate is not signed by the given root certificate"),
         QStringLiteral("certificate verify failed")},
        {"wrong root, verify-ca", &PgTlsServers::server,
         QStringLiteral("sslmode=verify-ca;sslrootcert=") + s->certs.wrongRootCert(),
         QStringLiteral("the server's certificate is not signed by the given root certificate"),
         QStringLiteral("certificate verify failed")},
        {"wrong host name", &PgTlsServers::wrongHost,
         QStringLiteral("sslmode=verify-full;sslrootcert=") + s->certs.rootCert(),
         QStringLiteral("the host name does not match"),
         QStringLiteral("does not match host name")},
    };
    for (const Case& c : cases) {
        // No connection is asked for, as none should come about. If one did, the text would be
        // empty and both checks below would fail.
        const QString why = refusal(withTls(s->*c.server, c.keys));
        EXPECT_TRUE(why.contains(c.words)) << c.what << ": " << why.toStdString();
        // The plain words must not replace the driver's message, which has to stay in the text.
        EXPECT_TRUE(why.contains(c.original)) << c.what << ": " << why.toStdString();
    }
}

TEST_F(PostgresTls, VerifyCaLeavesTheHostNameUnchecked) {
    std::unique_ptr<Connection> cn;
    // The server and root are those of the wrong host name case above and only the mode differs,
    // so the mode alone explains why this one connects.
    const QString why =
        refusal(withTls(s->wrongHost,
                        QStringLiteral("sslmode=verify-ca;sslrootcert=") + s->certs.rootCert()),
                &cn);
    ASSERT_TRUE(why.isEmpty()) << why.toStdString();
    EXPECT_EQ(property(*cn, db::kEncryptedProperty), QStringLiteral("Yes"));
}

TEST_F(PostgresTls, TheClientCertificateAndKeyReachTheDriver) {
    std::unique_ptr<Connection> cn;
    // The two-argument arg() fills %1 and %2 and leaves %3 open, so the same text serves for the
    // real key and for the missing one.
    const QString keys = QStringLiteral("sslmode=verify-full;sslrootcert=%1;sslcert=%2;sslkey=%3")
                             .arg(s->certs.rootCert(), s->certs.clientCert());
    const QString why = refusal(withTls(s->server, keys.arg(s->certs.clientKey())), &cn);
    ASSERT_TRUE(why.isEmpty()) << why.toStdString();
    // A key that is not there is libpq's own complaint about the file named.
    const QString missing = s->certs.folder() + QStringLiteral("/no-such.key");
    // libpq can name this path only if sslkey reached it, which a successful connection alone
    // would not prove.
    EXPECT_TRUE(refusal(withTls(s->server, keys.arg(missing))).contains(missing));
}

}  // namespace
