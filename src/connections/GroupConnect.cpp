#include "connections/GroupConnect.h"

#include "app/AppError.h"
#include "connections/ConnectionGroups.h"
#include "db/ConnectOperation.h"
#include "db/Connection.h"

GroupConnectOperation::GroupConnectOperation(QObject* parent) : AwaitedOperation(parent) {}

GroupConnectOperation::~GroupConnectOperation() = default;

void GroupConnectOperation::add(db::Connection& cn, const QString& user, const QString& password) {
    Member m;
    m.cn = &cn;
    m.user = user;
    m.password = password;
    mMembers.push_back(std::move(m));
}

void GroupConnectOperation::start() {
    mStarted = true;
    for (size_t i = 0; i < mMembers.size(); ++i) {
        Member& m = mMembers[i];
        m.operation = std::make_unique<db::ConnectOperation>(*m.cn);
        connect(m.operation.get(), &AwaitedOperation::ended, this, [this, i] { memberEnded(i); });
        try {
            m.operation->start(m.user, m.password);
        } catch (const AppError& e) {
            m.operation.reset();
            m.outcome = {State::Failed, e.description()};
            ++mEnded;
        }
    }
    if (done())
        emit ended();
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
    emit progressed(QStringLiteral("Connecting...\n") + GroupProgressText(mConnected, count()));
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
