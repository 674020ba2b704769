#include "query/SchemaProgressRun.h"

#include "app/ProgressRunner.h"

#include <QString>

SchemaProgressRun::SchemaProgressRun(ProgressRunner& runner) : mRunner(runner) {
    mProgress.begin = [this](const QString& message, qint64 maximum) {
        mRunner.InitProgress(message, float(maximum));
        mOpen = true;
    };
    mProgress.advance = [this](qint64 steps) { return mRunner.DoProgress(float(steps)); };
    mProgress.end = [this] {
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
