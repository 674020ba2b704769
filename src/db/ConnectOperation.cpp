/*
 * Turns a connection's asynchronous open into an operation a runner can wait on: start() hooks
 * connectComplete, cancel() and abandon() only request an end, and finish() turns the recorded
 * flags and error into a result.
 */
#include "db/ConnectOperation.h"

#include "app/ProgressRunner.h"
#include "db/Connection.h"

namespace db {

ConnectOperation::ConnectOperation(Connection& cn, QObject* parent)
    : AwaitedOperation(parent), mCn(&cn) {}

void ConnectOperation::start(const QString& user, const QString& password) {
    connect(mCn, &Connection::connectComplete, this, [this](const ErrorPtr& error, int status) {
        if (status == Connection::adStatusErrorsOccurred)
            mError = error;
        // Set before ended() is emitted, so a slot already sees done() as true.
        mEnded = true;
        disconnect(mCn, nullptr, this, nullptr);
        emit ended();
    });
    mCn->openAsync(user, password);
}

bool ConnectOperation::finish() const {
    // After an abandon the lost-connection error is raised below, even if cancel() came first.
    if (mCancelled && !mAbandoned)
        return false;
    if (mError)
        throw mError->toAppError();
    return true;
}

QString ConnectOperation::message() const {
    return QStringLiteral("Connecting...");
}

void ConnectOperation::cancel() {
    if (mEnded)
        return;
    mCancelled = true;
    if (mCn)
        mCn->cancel();
}

void ConnectOperation::abandon() {
    if (mEnded || mAbandoned || !mCn)
        return;
    mAbandoned = true;
    // The failure comes back as a queued connectComplete, so ended() fires later from the event
    // loop, not inside this call.
    mCn->abandon();
}

bool OpenAwaited(ProgressRunner& runner, Connection& cn, const QString& user,
                 const QString& password) {
    ConnectOperation connecting(cn);
    connecting.start(user, password);
    runner.Await(connecting);
    return connecting.finish();
}

}  // namespace db
