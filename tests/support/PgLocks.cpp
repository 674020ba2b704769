/*
 * Counts the ungranted pg_locks rows of the connection's current database; the join keeps out
 * waits in the server's other databases.
 */
#include "PgLocks.h"

#include "db/Connection.h"
#include "db/Recordset.h"

bool sessionWaitsForALock(db::Connection& asker) {
    return asker
               .execute(QStringLiteral(
                   "SELECT count(*) FROM pg_locks l JOIN pg_database d ON d.oid = l.database "
                   "WHERE NOT l.granted AND d.datname = current_database()"))
               ->fields()
               .item(0)
               .value()
               .toInt() > 0;
}
