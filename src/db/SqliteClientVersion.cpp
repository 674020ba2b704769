// The SQLite module's answer to the About box: the library it runs on.
#include "db/ClientLibraries.h"

#include <sqlite3.h>

extern "C" Q_DECL_EXPORT void DorvexSqliteClientVersion(QString* version) {
    *version = QString::fromLatin1(sqlite3_libversion());
}
