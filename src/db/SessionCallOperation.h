#pragma once

#include "app/AwaitedOperation.h"
#include "db/StatementRun.h"

#include <QPointer>
#include <atomic>
#include <functional>
#include <memory>

namespace db {

class Connection;

// A driver call of the layer's own (the write-back of a record, a switch of
// catalog, a schema list) run quietly on the connection's worker, as an
// operation a progress runner waits for: Cancel cancels the call, Abandon
// gives the connection up when the server does not answer even that. It
// ends once, with the run's result.
class SessionCallOperation : public AwaitedOperation {
    Q_OBJECT
public:
    // Starts the run: start is given the handler to run it with and returns
    // its id (Connection::startOnSession, startSchemaRun). Raises when the
    // connection cannot start it (closed, still opening).
    using Starter = std::function<RunId(const RunHandler&)>;
    SessionCallOperation(Connection& cn, const Starter& start, QObject* parent = nullptr);

    const RunResult& result() const { return mResult; }
    // Once ended: raises the call's error, and raises for a call that a
    // cancel or an abandon stopped too (what it was to do may not be done).
    // completed: the call returned (a Connection::startOnSession call sets it).
    void finish(bool completed) const;

    QString message() const override;
    bool done() const override { return mEnded; }
    bool cancellable() const override { return mCancellable; }
    void waitInPlace() override;
    void cancel() override;
    bool abandonable() const override { return true; }
    void abandon() override;

private:
    QPointer<Connection> mCn;
    RunId mRun = 0;
    RunResult mResult;
    bool mCancellable = true;
    bool mEnded = false;
    bool mAbandoned = false;
};

}  // namespace db
