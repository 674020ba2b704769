/*
 * Forwards a statement operation to the waiting dialog but ends early, at the first records or at
 * the statement's own end, whichever comes first. Message, cancel and abandon go straight through
 * to the operation, which must outlive this object's calls.
 */
#include "query/FirstRecordsWait.h"

#include "db/StatementOperation.h"

FirstRecordsWait::FirstRecordsWait(db::StatementOperation& operation) : mOperation(operation) {
    connect(&operation, &AwaitedOperation::progressed, this, &AwaitedOperation::progressed);
    connect(&operation, &db::StatementOperation::recordsBegin, this, [this] {
        mArrived = true;
        finish();
    });
    connect(&operation, &AwaitedOperation::ended, this, &FirstRecordsWait::finish);
}

void FirstRecordsWait::finish() {
    // The statement's end usually follows the first records; only the first of the two emits
    // ended().
    if (mEnded)
        return;
    mEnded = true;
    emit ended();
}

QString FirstRecordsWait::message() const {
    return mOperation.message();
}

bool FirstRecordsWait::done() const {
    return mEnded || mOperation.done();
}

bool FirstRecordsWait::cancellable() const {
    return mOperation.cancellable();
}

void FirstRecordsWait::waitInPlace() {
    mOperation.waitInPlace();
}

void FirstRecordsWait::cancel() {
    mOperation.cancel();
}

bool FirstRecordsWait::abandonable() const {
    return mOperation.abandonable();
}

void FirstRecordsWait::abandon() {
    mOperation.abandon();
}
