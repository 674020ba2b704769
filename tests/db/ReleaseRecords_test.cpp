// Letting go of a result's records: large ones are freed on a pool thread
// (their memory given back to the system there), small ones at once, and
// records another holder still shares stay as they are.
#include "db/ReleaseRecords.h"
#include "db/RecordData.h"

#include <gtest/gtest.h>
#include <QThreadPool>

#include <memory>

using db::RecordData;

namespace {

// Records of one floating-point column (eight bytes a row).
std::shared_ptr<RecordData> recordsOf(qint64 rows) {
    db::ResultShape shape;
    shape.fields.append(db::FieldInfo{});
    auto data = std::make_shared<RecordData>(shape);
    for (qint64 r = 0; r < rows; ++r) {
        data->store.appendDouble(0, r * 0.5);
        data->store.finishRow();
    }
    data->fetched.store(rows);
    return data;
}

}  // namespace

TEST(ReleaseRecords, LargeAndSmallRecordsAreFreedWhenTheirLastHolderLetsGo) {
    for (const qint64 rows : {qint64(100), qint64(2) << 20}) {
        SCOPED_TRACE(rows);
        std::shared_ptr<RecordData> records = recordsOf(rows);
        const std::weak_ptr<RecordData> watch = records;
        db::releaseRecords(std::move(records));
        QThreadPool::globalInstance()->waitForDone();
        EXPECT_TRUE(watch.expired());
    }
}

TEST(ReleaseRecords, RecordsSharedWithAnotherHolderStayReadable) {
    std::shared_ptr<RecordData> records = recordsOf(qint64(2) << 20);
    const std::shared_ptr<RecordData> clone = records;
    db::releaseRecords(std::move(records));
    QThreadPool::globalInstance()->waitForDone();
    ASSERT_EQ(clone.use_count(), 1);
    EXPECT_EQ(clone->store.rowCount(), qint64(2) << 20);
    EXPECT_EQ(clone->store.doubleAt((qint64(2) << 20) - 1, 0), ((qint64(2) << 20) - 1) * 0.5);
}
