#pragma once

#include "PgServer.h"
#include "TestCertificates.h"

#include <QString>

// A private root made by the tests and two private PostgreSQL servers with
// TLS on: one with a certificate for 127.0.0.1 and localhost, one with a
// certificate for another host name, both signed by the root.
struct PgTlsServers {
    TestCertificates certs;
    PgServer server;
    PgServer wrongHost;
    QString failure;  // why they did not start

    bool running() const { return server.isRunning() && wrongHost.isRunning(); }

    // A server's connection string with TLS keys added.
    static QString withTls(const PgServer& pg, const QString& keys) {
        return pg.connectionString() + QLatin1Char(';') + keys;
    }

    // Why TLS servers cannot be had here at all (no server programs, no
    // openssl), else empty.
    static QString unavailableReason();
    // The servers of this process, started on first use, stopped at exit.
    static PgTlsServers* shared();

private:
    bool startWith(PgServer& pg, const QString& cert, const QString& key);
};
