// Opening many connections as one awaited operation: the count of those
// opened, each one's outcome, a connection that cannot start, and Cancel.
#include "connections/GroupConnect.h"

#include "AwaitingRunner.h"
#include "SilentListener.h"
#include "SqliteFiles.h"
#include "TestSupport.h"
#include "db/Connection.h"

#include <gtest/gtest.h>
#include <QSignalSpy>

#include <memory>
#include <vector>

namespace {

using State = GroupConnectOperation::State;

// Only configures the connection; opening it is left to the operation. Being on the heap, it keeps
// its address while the vector that owns it grows.
std::unique_ptr<db::Connection> connection(const QString& cnStr) {
    auto cn = std::make_unique<db::Connection>();
    cn->setConnectionString(cnStr);
    return cn;
}

}  // namespace

// Two connections that open surround two that fail, one for an unknown provider and one for a file
// that must exist but has no folder. A result stored in order of completion, not of adding, could
// land at the wrong index.
TEST(GroupConnect, CountsTheConnectionsAsTheyOpenAndKeepsEachOutcome) {
    std::vector<std::unique_ptr<db::Connection>> cns;
    cns.push_back(connection(sqliteString(testFolder() + QStringLiteral("/a.db"))));
    cns.push_back(connection(QStringLiteral("Provider=NoSuchProvider;Data Source=x")));
    cns.push_back(connection(
        sqliteString(testFolder() + QStringLiteral("/missing/b.db"), SqliteOpen::Existing)));
    cns.push_back(connection(sqliteString(testFolder() + QStringLiteral("/c.db"))));
    // Declared after the connections, so it is destroyed before them.
    GroupConnectOperation op;
    QSignalSpy progressed(&op, &AwaitedOperation::progressed);
    QSignalSpy ended(&op, &AwaitedOperation::ended);
    for (auto& cn : cns)
        op.add(*cn, QString(), QString());
    EXPECT_FALSE(op.done()) << "not before every connection was added";
    // The total follows the calls to add(), so it is 4 even before allAdded().
    EXPECT_EQ(op.message(), QStringLiteral("0 of 4 connected"));
    op.allAdded();
    AwaitingRunner runner;
    runner.Await(op);
    ASSERT_TRUE(op.done());
    EXPECT_EQ(ended.count(), 1);
    EXPECT_EQ(op.connectedCount(), 2);
    EXPECT_EQ(op.outcome(0).state, State::Connected);
    EXPECT_EQ(op.outcome(1).state, State::Failed);
    EXPECT_FALSE(op.outcome(1).message.isEmpty());
    EXPECT_EQ(op.outcome(2).state, State::Failed);
    EXPECT_FALSE(op.outcome(2).message.isEmpty());
    EXPECT_EQ(op.outcome(3).state, State::Connected);
    // state() is a set of bits, so the open bit is tested by itself.
    EXPECT_TRUE(cns[0]->state() & 1) << "open";
    ASSERT_FALSE(progressed.isEmpty());
    // Failures end the operation too but are not counted: the last text stays at 2 of 4.
    EXPECT_EQ(progressed.last().at(0).toString(),
              QStringLiteral("Connecting...\n2 of 4 connected"));
}

TEST(GroupConnect, CancelEndsTheConnectsStillGoing) {
    SilentListener silent;
    ASSERT_GT(silent.port(), 0);
    std::vector<std::unique_ptr<db::Connection>> cns;
    cns.push_back(connection(sqliteString(testFolder() + QStringLiteral("/a.db"))));
    // The listener keeps these two waiting. Their timeout of 60 seconds is long enough that
    // Cancel, not the timeout, is what ends them.
    for (int i = 0; i < 2; ++i)
        cns.push_back(connection(QStringLiteral("Provider=PostgreSQL;Host=127.0.0.1;Port=%1;"
                                                "Database=x;User ID=u;Connect Timeout=60")
                                     .arg(silent.port())));
    GroupConnectOperation op;
    for (auto& cn : cns)
        op.add(*cn, QString(), QString());
    op.allAdded();
    // Cancel once the file has opened and both silent connects wait.
    ASSERT_TRUE(waitUntil([&] { return op.connectedCount() == 1 && silent.callers() >= 2; }));
    AwaitingRunner runner;
    // Set before Await(), which would otherwise wait for the two silent connects.
    runner.cancel = true;
    runner.Await(op);
    ASSERT_TRUE(op.done());
    // Cancel does not take back a connection that has already opened.
    EXPECT_EQ(op.outcome(0).state, State::Connected);
    EXPECT_EQ(op.outcome(1).state, State::Cancelled);
    EXPECT_EQ(op.outcome(2).state, State::Cancelled);
}
