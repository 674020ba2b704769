#pragma once

#include "app/AwaitedOperation.h"

#include <QList>
#include <QString>

#include <memory>
#include <vector>

namespace db {
class Connection;
class ConnectOperation;
}  // namespace db

// Opening many connections at once, each on its own worker, as one operation
// a progress runner waits for: its progress is how many have opened ("12 of
// 40 connected"), Cancel cancels every connect still going and Abandon gives
// them up. It ends when every connect has ended; each one's outcome is read
// apart.
class GroupConnectOperation : public AwaitedOperation {
    Q_OBJECT
public:
    enum class State { Connecting, Connected, Failed, Cancelled };
    struct Outcome {
        State state = State::Connecting;
        QString message;  // why it failed
    };

    explicit GroupConnectOperation(QObject* parent = nullptr);
    ~GroupConnectOperation() override;

    // Starts connecting cn at once and returns, so that the connects already
    // started go on while the caller prepares the next ones; one that cannot
    // start (no such provider) fails at once. cn has its connection string
    // set and outlives the operation.
    void add(db::Connection& cn, const QString& user, const QString& password);
    // Every connection was added: the operation ends once their connects have.
    void allAdded();

    int count() const { return int(mMembers.size()); }
    int connectedCount() const { return mConnected; }
    const Outcome& outcome(int index) const { return mMembers[size_t(index)].outcome; }

    QString message() const override;
    bool done() const override { return mAllAdded && mEnded == count(); }
    void cancel() override;
    bool abandonable() const override { return true; }
    void abandon() override;

private:
    struct Member {
        std::unique_ptr<db::ConnectOperation> operation;
        Outcome outcome;
    };
    void memberEnded(size_t index);
    void progress();

    std::vector<Member> mMembers;
    int mEnded = 0;
    int mConnected = 0;
    bool mAllAdded = false;
};
