#include "db/RunMailbox.h"

#include <QDeadlineTimer>
#include <QMutexLocker>

namespace db {

void RunMailbox::setWake(std::function<void()> wake) {
    QMutexLocker lock(&mLock);
    mWake = std::move(wake);
}

void RunMailbox::setOwner(QObject* owner) {
    QMutexLocker lock(&mLock);
    mOwner = owner;
}

void RunMailbox::callOwner(std::function<void()> fn) {
    // Under the lock, as the wake-up: a silenced box calls no one.
    QMutexLocker lock(&mLock);
    if (mOwner)
        QMetaObject::invokeMethod(mOwner, std::move(fn), Qt::QueuedConnection);
}

void RunMailbox::post(RunEvent event) {
    // The wake-up runs under the lock: once setWake has replaced it, no call
    // of the old one is still under way.
    QMutexLocker lock(&mLock);
    const bool wasEmpty = mEvents.empty();
    mEvents.push_back(std::move(event));
    mArrived.wakeAll();
    if (wasEmpty && mWake)
        mWake();
}

bool RunMailbox::take(RunEvent& event, bool wait) {
    QMutexLocker lock(&mLock);
    while (wait && mEvents.empty())
        mArrived.wait(&mLock);
    if (mEvents.empty())
        return false;
    event = std::move(mEvents.front());
    mEvents.pop_front();
    return true;
}

bool RunMailbox::takeWithin(RunEvent& event, int waitMs) {
    QMutexLocker lock(&mLock);
    if (mEvents.empty())
        mArrived.wait(&mLock, QDeadlineTimer(waitMs));
    if (mEvents.empty())
        return false;
    event = std::move(mEvents.front());
    mEvents.pop_front();
    return true;
}

}  // namespace db
