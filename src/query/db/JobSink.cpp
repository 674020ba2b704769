/*
 * Stands between a driver and the connection while rows arrive. beginRows must come first, because
 * rowFetched counts into the storage made there.
 */
#include "query/db/JobSink.h"

#include "query/db/ConnectionCore.h"
#include "query/db/RecordData.h"

namespace db {

namespace {
constexpr qint64 kProgressMs = 100;
constexpr qint64 kCheckEvery = 1024;  // rows between looks at the clock
}  // namespace

JobSink::JobSink(ConnectionCore& core, BeginFn onBegin, ProgressFn onProgress)
    : mCore(core), mOnBegin(std::move(onBegin)), mOnProgress(std::move(onProgress)) {}

ColumnStore& JobSink::beginRows(const ResultShape& shape) {
    mData = std::make_shared<RecordData>(shape);
    mSinceProgress.start();
    if (mOnBegin)
        mOnBegin(mData);
    return mData->store;
}

bool JobSink::rowFetched() {
    ++mRows;
    // The mask needs a power of two. It gives zero at rows 1024, 2048 and so on, so the shared
    // count and the clock are touched only then.
    if ((mRows & (kCheckEvery - 1)) == 0) {
        mData->fetched.store(mRows, std::memory_order_relaxed);
        if (mSinceProgress.elapsed() >= kProgressMs)
            progress();
    }
    return !mCore.cancelRequested.load(std::memory_order_relaxed);
}

bool JobSink::cancelRequested() const {
    return mCore.cancelRequested.load();
}

void JobSink::progress() {
    mSinceProgress.restart();
    if (mOnProgress)
        mOnProgress(mRows);
}

}  // namespace db
