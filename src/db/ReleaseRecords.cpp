#include "db/ReleaseRecords.h"

#include "db/RecordData.h"

#include <QThreadPool>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace db {

namespace {
// Below this the records are freed at once: a thread would cost more.
constexpr qint64 kInPlaceBytes = qint64(8) << 20;

// Gives the pages of freed records back to the system. The allocator keeps
// what a thread of its own (the fetch's worker) freed in that thread's
// arena, resident, unless told: a window closed after a re-query would go
// on holding its records' memory.
void returnFreedMemory() {
#if defined(__GLIBC__)
    malloc_trim(0);
#endif
}
}  // namespace

void releaseRecords(std::shared_ptr<RecordData> records) {
    if (!records || records.use_count() > 1 || records->store.memoryUsed() < kInPlaceBytes)
        return;  // freed (or let go of) here
    QThreadPool::globalInstance()->start([last = std::move(records)]() mutable {
        last.reset();
        returnFreedMemory();
    });
}

}  // namespace db
