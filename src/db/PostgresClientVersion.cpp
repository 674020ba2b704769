// The PostgreSQL module's answer to the About box: the libpq it runs on.
#include "db/ClientLibraries.h"

#include <libpq-fe.h>

extern "C" Q_DECL_EXPORT void DorvexPostgresClientVersion(QString* version) {
    // 150018 is 15.18; before version 10, 90624 was 9.6.24.
    const int v = PQlibVersion();
    *version = v >= 100000
                   ? QStringLiteral("%1.%2").arg(v / 10000).arg(v % 10000)
                   : QStringLiteral("%1.%2.%3").arg(v / 10000).arg(v / 100 % 100).arg(v % 100);
}
