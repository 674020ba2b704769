#pragma once

#include "app/LibraryVersion.h"

#include <QList>

namespace db {

// The client library of each driver (SQLite, libpq, the ODBC driver
// manager), as its module reports it. Asking opens the modules, so only a
// command that shows them (the About box) asks; a module that cannot be
// opened is listed with the reason.
QList<LibraryVersion> DriverClientLibraries();

// What each module exports (DorvexSqliteClientVersion, ...): the version of
// the client library it is linked with.
using ModuleClientVersion = void (*)(QString* version);

}  // namespace db
