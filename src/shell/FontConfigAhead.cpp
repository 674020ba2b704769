/*
 * Runs the two font steps on one thread, with three flags under mMutex and one condition variable
 * marking the progress between it and its callers.
 */
#include "shell/FontConfigAhead.h"

#include <fontconfig/fontconfig.h>
#include <QFontDatabase>
#include <QStringList>

FontConfigAhead::FontConfigAhead() : mThread([this] { run(); }) {}

FontConfigAhead::~FontConfigAhead() {
    finish();
}

void FontConfigAhead::run() {
    FcInit();
    std::unique_lock lock(mMutex);
    mConfigRead = true;
    mChanged.notify_all();
    mChanged.wait(lock, [this] { return mApplicationCreated || mFinishing; });
    if (!mApplicationCreated)
        return;
    // Unlocked first, so that finish() can set its flag while the families are listed.
    lock.unlock();
    QFontDatabase::families();
}

void FontConfigAhead::applicationCreated() {
    const std::lock_guard lock(mMutex);
    mApplicationCreated = true;
    mChanged.notify_all();
}

void FontConfigAhead::wait() {
    std::unique_lock lock(mMutex);
    mChanged.wait(lock, [this] { return mConfigRead; });
}

void FontConfigAhead::finish() {
    {
        const std::lock_guard lock(mMutex);
        mFinishing = true;
        mChanged.notify_all();
    }
    // Makes a second call harmless, such as the destructor's after an explicit finish().
    if (mThread.joinable())
        mThread.join();
}
