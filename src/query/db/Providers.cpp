#include "query/db/Providers.h"

namespace db {

QStringList ProviderNames() {
    return {QStringLiteral("SQLite"), QStringLiteral("PostgreSQL"), QStringLiteral("MSDASQL"),
            QStringLiteral("SQLOLEDB"), QStringLiteral("Microsoft.Jet.OLEDB.4.0")};
}

}  // namespace db
