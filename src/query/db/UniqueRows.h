#pragma once

namespace db {

struct RecordData;

// Whether the fetched rows really are told apart by their key columns: a
// self-join or a UNION ALL repeats the key of one table across rows whose
// other columns come from other rows, and writing such a row back by its key
// would change the wrong record. Reads the store only; runs on the worker.
bool KeysDistinct(const RecordData& data);

}  // namespace db
