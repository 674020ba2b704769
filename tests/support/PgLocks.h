#pragma once

namespace db {
class Connection;
}

// Whether a session of asker's PostgreSQL database waits for a lock, as the
// server shows it (pg_locks): a statement stopped there is known to be
// waiting, not just slow to start.
bool sessionWaitsForALock(db::Connection& asker);
