// Test Connection of the Data Link dialog, without the dialog: a connection
// that opens, one that fails, one the user cancels.
#include "connections/ConnectionTest.h"

#include "AwaitingRunner.h"
#include "FakeDriver.h"
#include "TestSupport.h"
#include "app/AppError.h"

#include <gtest/gtest.h>

TEST(ConnectionTest, OpensFailsOrIsCancelled) {
    fakeDriver().reset();
    AwaitingRunner runner;
    EXPECT_TRUE(ConnectionTest(runner).run(fakeConnectionString()));
    EXPECT_EQ(runner.waits, 1);

    FakeAnswer refuse;
    refuse.error = QStringLiteral("Login failed.");
    fakeDriver().setOpenAnswer(refuse);
    try {
        ConnectionTest(runner).run(fakeConnectionString());
        FAIL() << "no error raised";
    } catch (const AppError& e) {
        EXPECT_EQ(e.description(), QStringLiteral("Login failed."));
    }

    // A cancelled test is no failure.
    refuse.delayMs = 20000;
    fakeDriver().setOpenAnswer(refuse);
    runner.cancel = true;
    EXPECT_FALSE(ConnectionTest(runner).run(fakeConnectionString()));
    fakeDriver().reset();
}
