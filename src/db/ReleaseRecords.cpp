#include "db/ReleaseRecords.h"

#include "db/RecordData.h"

#include <QThreadPool>

namespace db {

namespace {
// Below this the records are freed at once: a thread would cost more.
constexpr qint64 kInPlaceBytes = qint64(8) << 20;
}  // namespace

void releaseRecords(std::shared_ptr<RecordData> records) {
    if (!records || records.use_count() > 1 || records->store.memoryUsed() < kInPlaceBytes)
        return;  // freed (or let go of) here
    QThreadPool::globalInstance()->start([last = std::move(records)]() mutable { last.reset(); });
}

}  // namespace db
