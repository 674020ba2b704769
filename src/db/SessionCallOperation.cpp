/*
 * Runs one driver call as an awaited operation. The constructor starts it with a handler that
 * keeps the result and emits ended; finish then returns quietly or raises. Waiting, cancelling and
 * abandoning reach the connection only while the run is open and the connection still exists.
 */
#include "db/SessionCallOperation.h"

#include "db/Connection.h"

namespace db {

SessionCallOperation::SessionCallOperation(Connection& cn, const Starter& start, QObject* parent)
    : AwaitedOperation(parent),
      mCn(&cn),
      mCancellable(cn.hasFeature(DriverFeature::AsyncExecution)) {
    RunHandler handler;
    handler.context = this;
    handler.finished = [this](const RunResult& r) {
        // Result and flag are set before the signal, so a slot connected to ended can already call
        // finish.
        mResult = r;
        mEnded = true;
        emit ended();
    };
    mRun = start(handler);
}

void SessionCallOperation::finish(bool completed) const {
    mResult.raiseIfFailed();
    if (completed)
        return;
    // A cancel took it: the driver's own record says so where it gave one.
    if (mCn) {
        // Warnings are passed over, since they do not explain why the call stopped.
        for (const DbError& e : mCn->errors())
            if (!e.warning)
                throw e.toAppError();
    }
    raiseDbError(QStringLiteral("Dorvex"), QStringLiteral("The operation was cancelled."));
}

QString SessionCallOperation::message() const {
    return QStringLiteral("Executing...");
}

void SessionCallOperation::waitInPlace() {
    if (!mEnded && mCn)
        mCn->waitForRun(mRun);
}

void SessionCallOperation::cancel() {
    if (!mEnded && mCn)
        mCn->cancel();
}

void SessionCallOperation::abandon() {
    if (mEnded || mAbandoned || !mCn)
        return;
    mAbandoned = true;
    mCn->abandon();
}

}  // namespace db
