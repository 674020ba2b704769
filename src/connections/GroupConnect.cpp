/*
 * Starts each connect as it is added and counts those that ended, whether connected, failed or
 * cancelled. Progress and the end are reported only after allAdded, so callers add every
 * connection first. A failure is kept as that member's outcome and leaves the others running.
 */
#include "connections/GroupConnect.h"

#include "app/AppError.h"
#include "connections/ConnectionGroups.h"
#include "db/ConnectOperation.h"
#include "db/Connection.h"

GroupConnectOperation::GroupConnectOperation(QObject* parent) : AwaitedOperation(parent) {}

GroupConnectOperation::~GroupConnectOperation() = default;

void GroupConnectOperation::add(db::Connection& cn, const QString& user, const QString& password) {
    // The callback holds an index because later adds can reallocate the vector and move its
    // members.
    const size_t index = mMembers.size();
    mMembers.emplace_back();
    Member& m = mMembers.back();
    m.operation = std::make_unique<db::ConnectOperation>(cn);
    connect(m.operation.get(), &AwaitedOperation::ended, this,
            [this, index] { memberEnded(index); });
    try {
        m.operation->start(user, password);
    } catch (const AppError& e) {
        // A connect that could not start still counts as ended, or done() would never become true.
        m.operation.reset();
        m.outcome = {State::Failed, e.description()};
        ++mEnded;
    }
}

void GroupConnectOperation::allAdded() {
    mAllAdded = true;
    progress();
    // Needed when every connect ended before this call, and for an empty group, which ends at
    // once.
    if (done())
        emit ended();
}

void GroupConnectOperation::progress() {
    emit progressed(QStringLiteral("Connecting...\n") + GroupProgressText(mConnected, count()));
}

void GroupConnectOperation::memberEnded(size_t index) {
    Member& m = mMembers[index];
    try {
        m.outcome.state = m.operation->finish() ? State::Connected : State::Cancelled;
    } catch (const AppError& e) {
        m.outcome = {State::Failed, e.description()};
    }
    if (m.outcome.state == State::Connected)
        ++mConnected;
    ++mEnded;
    if (!mAllAdded)
        return;
    progress();
    if (done())
        emit ended();
}

QString GroupConnectOperation::message() const {
    return GroupProgressText(mConnected, count());
}

void GroupConnectOperation::cancel() {
    for (Member& m : mMembers)
        if (m.operation && m.outcome.state == State::Connecting)
            m.operation->cancel();
}

void GroupConnectOperation::abandon() {
    for (Member& m : mMembers)
        if (m.operation && m.outcome.state == State::Connecting)
            m.operation->abandon();
}
