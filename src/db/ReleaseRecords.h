#pragma once

#include <memory>

namespace db {

struct RecordData;

// Lets go of a result's records. When this was their last reference and
// they are large, they are freed on a pool thread: giving hundreds of
// megabytes back to the system takes tens of milliseconds that the
// user-interface thread (about to show the next result) need not wait for.
// Nothing else may use the records then, so no other thread is involved.
// The freed memory then goes back to the system, not only to the allocator.
void releaseRecords(std::shared_ptr<RecordData> records);

}  // namespace db
