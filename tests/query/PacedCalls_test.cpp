// The queue that runs one call per turn of the event loop: order, pacing,
// and calls whose context went away.
#include "query/PacedCalls.h"

#include "TestSupport.h"

#include <gtest/gtest.h>
#include <QCoreApplication>
#include <QTimer>

#include <memory>

TEST(PacedCallsTest, OneCallPerTurnInOrder) {
    QObject context;
    QList<int> ran;
    for (int i = 0; i < 3; ++i)
        PacedCalls::instance().post(&context, [&ran, i] { ran << i; });
    EXPECT_TRUE(ran.isEmpty());  // nothing runs in place
    EXPECT_EQ(PacedCalls::instance().pending(), 3);
    // Another event source gets its turn between two calls.
    int ticks = 0;
    QTimer tick;
    tick.setInterval(0);
    QObject::connect(&tick, &QTimer::timeout, &context, [&ticks] { ++ticks; });
    tick.start();
    ASSERT_TRUE(waitUntil([&ran] { return ran.size() == 3; }));
    EXPECT_EQ(ran, (QList<int>{0, 1, 2}));
    EXPECT_GE(ticks, 2);
    EXPECT_EQ(PacedCalls::instance().pending(), 0);
}

TEST(PacedCallsTest, ACallWhoseContextWentIsDropped) {
    auto gone = std::make_unique<QObject>();
    QObject stays;
    QList<int> ran;
    PacedCalls::instance().post(gone.get(), [&ran] { ran << 1; });
    PacedCalls::instance().post(&stays, [&ran] { ran << 2; });
    gone.reset();
    ASSERT_TRUE(waitUntil([&ran] { return !ran.isEmpty(); }));
    EXPECT_EQ(ran, QList<int>{2});
}
