#pragma once

#include "db/Outcome.h"
#include "db/StatementRun.h"

#include <QMutex>
#include <QObject>
#include <QWaitCondition>
#include <deque>
#include <functional>
#include <memory>

namespace db {

// One answer of a run, from the worker to the connection's thread.
struct RunEvent {
    enum Kind { Records, Progress, Ended };
    Kind kind = Ended;
    RunId run = 0;
    std::shared_ptr<RecordData> records;  // Records, Ended
    qint64 rows = 0;                      // Progress
    Outcome outcome;                      // Ended
};

// The answers of a connection's runs, in the order the worker gave them. The
// connection's thread takes them either from its event loop (woken once the
// box stops being empty) or, for a synchronous call, by waiting on the box
// itself: both deliver the same answers in the same order.
class RunMailbox {
public:
    // Called on the worker whenever the box stops being empty. Settable from
    // any thread: a box handed off with its worker is silenced this way.
    void setWake(std::function<void()> wake);
    // The object the answers are for; a call for it is queued to its thread
    // unless the box was silenced (owner null) meanwhile.
    void setOwner(QObject* owner);
    void callOwner(std::function<void()> fn);

    // Worker side.
    void post(RunEvent event);
    // Connection side: the oldest answer, or none. With wait, blocks until
    // there is one.
    bool take(RunEvent& event, bool wait);
    // The oldest answer, waiting at most waitMs for one.
    bool takeWithin(RunEvent& event, int waitMs);

private:
    QMutex mLock;
    QWaitCondition mArrived;
    std::deque<RunEvent> mEvents;
    std::function<void()> mWake;
    QObject* mOwner = nullptr;
};

}  // namespace db
