#include "query/SchemaProgressRun.h"

#include "app/ProgressRunner.h"

#include <QString>

#include <algorithm>

namespace {

// Batches per walk: the bar moves smoothly, and the dialog's events are
// processed often enough for Cancel, without a repaint of the bar per step.
constexpr qint64 kBatchesPerWalk = 64;
// The dialog processes its events when its count reaches a multiple of its
// interval (at most this many steps): larger batches are multiples of it.
constexpr qint64 kDialogInterval = 16;

qint64 batchFor(qint64 maximum) {
    const qint64 batch = maximum / kBatchesPerWalk;
    return batch < kDialogInterval ? std::max<qint64>(1, batch) : batch - batch % kDialogInterval;
}

}  // namespace

SchemaProgressRun::SchemaProgressRun(ProgressRunner& runner) : mRunner(runner) {
    mProgress.begin = [this](const QString& message, qint64 maximum) {
        mRunner.InitProgress(message, float(maximum));
        mOpen = true;
        mBatch = batchFor(maximum);
        mPending = 0;
        mCancelled = false;
    };
    mProgress.advance = [this](qint64 steps) {
        mPending += steps;
        return mPending < mBatch ? !mCancelled : flush();
    };
    mProgress.end = [this] {
        flush();
        mRunner.Unload();
        mOpen = false;
        ++mWalks;
    };
    mProgress.yield = [this] {
        if (!mOpen) {
            mRunner.InitProcess(mWalks == 0 ? QStringLiteral("Reading table names...")
                                            : QStringLiteral("Reading field names..."));
            mOpen = true;
        }
        return mRunner.Yield();
    };
}

SchemaProgressRun::~SchemaProgressRun() {
    if (mOpen)
        mRunner.Unload();
}

bool SchemaProgressRun::flush() {
    if (mPending > 0) {
        mCancelled = !mRunner.DoProgress(float(mPending)) || mCancelled;
        mPending = 0;
    }
    return !mCancelled;
}
