#pragma once

#include "BenchRegistry.h"
#include "PgServer.h"

#include <QString>
#include <memory>

// The PostgreSQL server a case connects to: the one DORVEX_BENCH_PG names, or
// a private one started into server. Empty (and the case failed) when it cannot start.
inline QString benchPgConnectionString(std::unique_ptr<PgServer>& server, const char* name) {
    QString cnStr = qEnvironmentVariable("DORVEX_BENCH_PG");
    if (cnStr.isEmpty()) {
        server = std::make_unique<PgServer>();
        QString err;
        if (!server->start(&err)) {
            failBenchf(name, "no server: %s", qPrintable(err));
            return {};
        }
        cnStr = server->connectionString();
    }
    return cnStr;
}
