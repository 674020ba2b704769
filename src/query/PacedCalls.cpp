/*
 * A zero-interval timer drives the queue: post() appends a call and starts the timer, and runOne()
 * stops it once nothing waits.
 */
#include "query/PacedCalls.h"

#include <QCoreApplication>
#include <QTimer>

PacedCalls& PacedCalls::instance() {
    // Parented to the application, so it goes with it (and a later one makes
    // its own).
    static QPointer<PacedCalls> one;
    if (!one) {
        one = new PacedCalls;
        one->setParent(QCoreApplication::instance());
    }
    return *one;
}

PacedCalls::PacedCalls() : mTimer(new QTimer(this)) {
    mTimer->setInterval(0);
    connect(mTimer, &QTimer::timeout, this, &PacedCalls::runOne);
}

void PacedCalls::post(QObject* context, std::function<void()> call) {
    mCalls.push_back({context, std::move(call)});
    if (!mTimer->isActive())
        mTimer->start();
}

void PacedCalls::runOne() {
    while (!mCalls.empty()) {
        // Taken off the queue before it runs, so the call may itself post() more.
        Call next = std::move(mCalls.front());
        mCalls.pop_front();
        // A dropped call uses up no turn: the loop goes on to the next.
        if (next.context) {
            next.call();
            break;
        }
    }
    if (mCalls.empty())
        mTimer->stop();
}
