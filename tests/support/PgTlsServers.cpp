/*
 * Starts two TLS servers from one set of test certificates: the certificates come first, then the
 * key ownership, then each server with its own certificate.
 */
#include "PgTlsServers.h"

#include <memory>

// The TLS lines must be added before start(), which writes the configuration.
bool PgTlsServers::startWith(PgServer& pg, const QString& cert, const QString& key) {
    pg.addConfig(QStringLiteral("ssl = on\nssl_cert_file = '%1'\nssl_key_file = '%2'\n"
                                "ssl_ca_file = '%3'")
                     .arg(cert, key, certs.rootCert()));
    return pg.start(&failure);
}

QString PgTlsServers::unavailableReason() {
    if (PgServer::binDir().isEmpty() || TestCertificates::program().isEmpty())
        return QStringLiteral("PostgreSQL server programs or openssl are not installed");
    return {};
}

PgTlsServers* PgTlsServers::shared() {
    // The first failing step skips the rest. giveToServer() gives no reason, hence the fallback
    // text. The pointer is not null even after a failure; running() tells the outcome.
    static std::unique_ptr<PgTlsServers> servers = [] {
        auto s = std::make_unique<PgTlsServers>();
        // The server user must own its key.
        if (!s->certs.make({}, &s->failure) || !PgServer::giveToServer(s->certs.serverKey()) ||
            !PgServer::giveToServer(s->certs.wrongHostKey()) ||
            !s->startWith(s->server, s->certs.serverCert(), s->certs.serverKey()) ||
            !s->startWith(s->wrongHost, s->certs.wrongHostCert(), s->certs.wrongHostKey()))
            s->failure = s->failure.isEmpty() ? QStringLiteral("no TLS server") : s->failure;
        return s;
    }();
    return servers.get();
}
