// Placeholder until the PostgreSQL driver is built: delete this file when
// PostgresDriver.cpp defines CreatePostgresSession.
#include "query/db/DbError.h"
#include "query/db/Driver.h"
#include "query/db/DriverFactories.h"

namespace db {

std::unique_ptr<DriverSession> CreatePostgresSession() {
    raiseDbError(QStringLiteral("PostgreSQL"),
                 QStringLiteral("The PostgreSQL driver is not available in this build."));
}

}  // namespace db
