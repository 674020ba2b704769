#pragma once

#include <QObject>
#include <QPointer>
#include <deque>
#include <functional>

class QTimer;

// Runs queued calls on the user-interface thread one per turn of the event
// loop, so that many answers arriving together (fifty connections ending
// within a few milliseconds, each then binding its records to a grid) leave
// room for typing and painting in between instead of freezing the window.
// A call whose context has gone is dropped.
class PacedCalls : public QObject {
    Q_OBJECT
public:
    // The program's one queue.
    static PacedCalls& instance();

    void post(QObject* context, std::function<void()> call);
    // Calls still waiting.
    int pending() const { return int(mCalls.size()); }

private:
    PacedCalls();
    void runOne();

    struct Call {
        QPointer<QObject> context;
        std::function<void()> call;
    };
    std::deque<Call> mCalls;
    QTimer* mTimer = nullptr;
};
