#pragma once

#include <QString>

namespace db {
class Connection;
class Recordset;
}  // namespace db

// Why the records of an open connection cannot be written back whatever the
// query (an Access file through MDBTools, an ODBC source that says it is
// read-only, a PostgreSQL standby or read-only session), as the text the
// status line shows; empty when they can be. Asks the server once: call it
// after the connection opens, not per query.
QString ReadOnlySourceReason(db::Connection& cn);

// Why records that come through a view of the catalog stay read-only although
// the source takes writes: no key of theirs names one row for a write-back.
// Empty when they can be written back, and for records from no base table at
// all (expressions: the uniqueness warning tells of those).
QString ReadOnlyViewReason(const db::Recordset& rs);
