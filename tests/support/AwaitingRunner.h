#pragma once

#include "TestSupport.h"
#include "app/AwaitedOperation.h"
#include "app/ProgressRunner.h"

#include <gtest/gtest.h>

// A progress runner without a window for logic tests: it waits for each
// operation until it ends, pressing Cancel (and then Abandon) at once when
// told; process runs are never cancelled.
class AwaitingRunner : public ProgressRunner {
public:
    void InitProcess(const QString&) override {}
    bool Yield() override { return true; }
    void Unload() override {}
    void Await(AwaitedOperation& operation) override {
        ++waits;
        if (cancel)
            operation.cancel();
        if (abandon && operation.abandonable())
            operation.abandon();
        EXPECT_TRUE(waitUntil([&operation] { return operation.done(); }, 20000));
    }

    bool cancel = false;
    bool abandon = false;
    int waits = 0;
};
