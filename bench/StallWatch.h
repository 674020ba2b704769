#pragma once

#include <QElapsedTimer>
#include <QTimer>

#include <algorithm>
#include <functional>
#include <utility>

// The longest gap between two ticks of a 1 ms timer while it runs: how long
// the user interface could not react. onTick, when given, runs at each tick
// (for example to type into a probe now and then).
class StallWatch {
public:
    explicit StallWatch(std::function<void()> onTick = {}) : mOnTick(std::move(onTick)) {
        mTick.setInterval(1);
        QObject::connect(&mTick, &QTimer::timeout, &mTick, [this] {
            mLongestMs = std::max(mLongestMs, double(mSince.nsecsElapsed()) / 1e6);
            mSince.restart();
            if (mOnTick)
                mOnTick();
        });
    }
    void start() {
        mSince.start();
        mTick.start();
    }
    double stop() {
        mTick.stop();
        return mLongestMs;
    }

private:
    std::function<void()> mOnTick;
    QTimer mTick;
    QElapsedTimer mSince;
    double mLongestMs = 0;
};
