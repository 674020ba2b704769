// Placeholder until the ODBC driver is built: delete this file when
// OdbcDriver.cpp defines CreateOdbcSession.
#include "query/db/DbError.h"
#include "query/db/Driver.h"
#include "query/db/DriverFactories.h"

namespace db {

std::unique_ptr<DriverSession> CreateOdbcSession() {
    raiseDbError(QStringLiteral("MSDASQL"),
                 QStringLiteral("The ODBC driver is not available in this build."));
}

}  // namespace db
