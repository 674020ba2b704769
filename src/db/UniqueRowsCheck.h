#pragma once

namespace db {

struct RecordData;

// Withdraws a driver's "unique rows" when the fetched records repeat a key:
// the key columns may then belong to another instance of the table (a self
// join), and writing through them would change the wrong row. Runs once the
// fetch has ended, on the thread that fetched.
void confirmUniqueRows(RecordData& data);

}  // namespace db
