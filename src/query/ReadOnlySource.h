#pragma once

#include <QString>

namespace db {
class Connection;
}

// Why the records of an open connection cannot be written back whatever the
// query (an Access file through MDBTools, an ODBC source that says it is
// read-only, a PostgreSQL standby or read-only session), as the text the
// status line shows; empty when they can be. Asks the server once: call it
// after the connection opens, not per query.
QString ReadOnlySourceReason(db::Connection& cn);
