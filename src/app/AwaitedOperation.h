#pragma once

#include <QObject>
#include <QString>

// How long a cancel may go unanswered before the server is taken as silent:
// the progress dialog and the outcome window then offer to abandon, and a
// wait that offers no button (a schema read) abandons by itself.
constexpr int kUnansweredCancelMs = 5000;

// Work that runs elsewhere (a connect, a statement on a connection's worker)
// and that a progress runner waits for: the logic that started it creates
// it, the runner shows its progress and calls back for Cancel and Abandon,
// and the logic reads how it ended once the wait returns. ended is emitted
// once, when done() becomes true.
class AwaitedOperation : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    // What the runner shows while it waits ("Connecting...", "Executing...").
    virtual QString message() const = 0;
    virtual bool done() const = 0;
    // Cancel may end it. One that cannot be cancelled is waited for in place
    // (waitInPlace), with Cancel disabled.
    virtual bool cancellable() const { return true; }
    // Returns once it has ended, without processing window events.
    virtual void waitInPlace() {}
    // Asks it to end; it still ends (done, ended) when it has stopped.
    virtual void cancel() = 0;
    // A cancel that goes unanswered may be followed by giving it up at once.
    virtual bool abandonable() const { return false; }
    virtual void abandon() {}

signals:
    // A new text for the runner's message ("Fetching records...\n120").
    void progressed(const QString& text);
    void ended();
};
