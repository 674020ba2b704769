#include "db/JobSink.h"

#include "db/ConnectionCore.h"
#include "db/RecordData.h"

#include <QFile>

namespace db {

namespace {
constexpr qint64 kProgressMs = 100;
constexpr qint64 kCheckEvery = 1024;  // rows between looks at the clock and the budget
// Progress goes out at once when this many rows are in: a grid showing the
// records as they arrive shows its first screen then.
constexpr qint64 kFirstScreenRows = 256;
}  // namespace

JobSink::JobSink(ConnectionCore& core, BeginFn onBegin, ProgressFn onProgress)
    : mCore(core), mOnBegin(std::move(onBegin)), mOnProgress(std::move(onProgress)) {
    mBudget = core.memoryBudget.load();
}

qint64 JobSink::machineBudget() {
    QFile f(QStringLiteral("/proc/meminfo"));
    if (f.open(QIODevice::ReadOnly)) {
        for (const QByteArray& line : f.readAll().split('\n')) {
            if (!line.startsWith("MemAvailable:"))
                continue;
            bool ok = false;
            const qint64 kb = line.mid(13).trimmed().split(' ').value(0).toLongLong(&ok);
            if (ok && kb > 0)
                return kb * 1024 / 2;
        }
    }
    return qint64(1) << 30;
}

ColumnStore& JobSink::beginRows(const ResultShape& shape) {
    if (mBudget <= 0)
        mBudget = machineBudget();
    mData = std::make_shared<RecordData>(shape);
    mSinceProgress.start();
    if (mOnBegin)
        mOnBegin(mData);
    return mData->store;
}

bool JobSink::rowFetched() {
    ++mRows;
    // The row's values are complete: readers on other threads may read it
    // once they have loaded this count (with acquire order).
    mData->fetched.store(mRows, std::memory_order_release);
    if (mRows == kFirstScreenRows)
        progress();
    if ((mRows & (kCheckEvery - 1)) == 0) {
        if (mSinceProgress.elapsed() >= kProgressMs)
            progress();
        // The store's size is summed over its columns: looked at with the
        // clock, not for every row.
        if (mData->store.memoryUsed() >= mBudget) {
            mOverBudget = true;
            return false;
        }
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
