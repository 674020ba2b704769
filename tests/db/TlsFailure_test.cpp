// The words for a refused TLS verification, from what the drivers say.
#include "db/TlsFailure.h"

#include <gtest/gtest.h>

namespace {

const QString kRoot =
    QStringLiteral("the server's certificate is not signed by the given root certificate");
const QString kHost = QStringLiteral("the host name does not match");

TEST(TlsFailure, DriversMessagesGetTheirWords) {
    struct Case {
        const char* message;
        QString words;
    };
    // The certificate cases have to be told apart by more than the word "certificate": the last
    // entry names a root certificate file and still expects no words. In the libpq host messages a
    // count such as "(and 2 other names)" can stand between the certificate's name and "does not
    // match", so the whole sentence is not one fixed phrase.
    const Case cases[] = {
        // libpq
        {"connection to server at \"127.0.0.1\", port 5432 failed: SSL error: certificate verify "
         "failed",
         kRoot},
        {"server certificate for \"wrong.example.invalid\" does not match host name "
         "\"127.0.0.1\"",
         kHost},
        {"server certificate for \"a\" (and 2 other names) does not match host name \"b\"", kHost},
        // MariaDB's Connector/ODBC
        {"[ma-3.1.15]TLS/SSL error: self-signed certificate in certificate chain", kRoot},
        {"[ma-3.1.15]TLS/SSL error: unable to get local issuer certificate", kRoot},
        {"[ma-3.1.15]TLS/SSL error: Validation of SSL server certificate failed", kHost},
        // Not about a verification
        {"password authentication failed for user \"dorvex\"", QString()},
        {"root certificate file \"/x/ca.crt\" does not exist", QString()},
    };
    for (const Case& c : cases) {
        const QString message = QString::fromUtf8(c.message);
        EXPECT_EQ(db::tlsFailureWords(message), c.words) << c.message;
        const QString explained = db::explainTlsFailure(message);
        EXPECT_TRUE(explained.contains(message)) << c.message;
        // "refused" serves as the marker of an added explanation: it must appear exactly when
        // there are words for the message. None of the sample messages contains it, so a hit
        // cannot come from the driver's own text.
        EXPECT_EQ(explained.contains(QStringLiteral("refused")), !c.words.isEmpty()) << c.message;
    }
}

}  // namespace
