#include "db/TlsFailure.h"

#include <QLatin1String>

namespace db {

namespace {

bool saysAny(const QString& text, std::initializer_list<const char*> phrases) {
    for (const char* p : phrases)
        if (text.contains(QLatin1String(p), Qt::CaseInsensitive))
            return true;
    return false;
}

}  // namespace

QString tlsFailureWords(const QString& driverMessage) {
    // The host first: OpenSSL reports a name it checked itself as a failed
    // verification too. MariaDB's Connector/C says "Validation of SSL server
    // certificate failed" only when it checks the name after the handshake (a
    // chain it refuses comes with OpenSSL's reason).
    if (saysAny(driverMessage,
                {"does not match host name", "hostname mismatch", "host name mismatch",
                 "IP address mismatch", "does not match the host",
                 "validation of SSL server certificate failed"}))
        return QStringLiteral("the host name does not match");
    if (saysAny(driverMessage, {"certificate verify failed", "unable to get local issuer",
                                "self-signed certificate", "self signed certificate",
                                "unable to verify the first certificate", "unknown ca",
                                "certificate signature failure", "unable to get issuer"}))
        return QStringLiteral(
            "the server's certificate is not signed by the given root "
            "certificate");
    return {};
}

QString explainTlsFailure(const QString& driverMessage) {
    const QString words = tlsFailureWords(driverMessage);
    if (words.isEmpty())
        return driverMessage;
    return QStringLiteral("The server's TLS certificate was refused: %1. (%2)")
        .arg(words, driverMessage);
}

}  // namespace db
