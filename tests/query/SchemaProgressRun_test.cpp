// A schema load shown by a progress runner: the runs it starts and ends.
#include "query/SchemaProgressRun.h"
#include "app/ProgressRunner.h"

#include <gtest/gtest.h>
#include <QStringList>

namespace {

// Logs every call; Yield and DoProgress answer cancelled once told.
class LoggingRunner : public ProgressRunner {
public:
    // The run has no message when it starts, so this line fixes which text is shown at the first
    // yield.
    void InitProcess(const QString& message) override {
        log << QStringLiteral("process ") + message;
    }
    void InitProgress(const QString& message, float maximum) override {
        // The maximum is logged as a number, so 3 reads as "3" with no decimals.
        log << QStringLiteral("progress %1 %2").arg(message).arg(double(maximum));
    }
    bool Yield() override {
        log << QStringLiteral("yield");
        return !cancel;
    }
    // Answers without an entry in the log, so an advance leaves no trace in the expected list.
    bool DoProgress(float) override { return !cancel; }
    void Unload() override { log << QStringLiteral("unload"); }
    void Await(AwaitedOperation&) override { log << QStringLiteral("await"); }

    QStringList log;
    bool cancel = false;
};

}  // namespace

TEST(SchemaProgressRun, CatalogReadsShowTheMessageOfTheWalkThatFollows) {
    LoggingRunner runner;
    {
        SchemaProgressRun run(runner);
        const SchemaProgress& p = run.progress();
        EXPECT_TRUE(p.yield());
        EXPECT_TRUE(p.yield());
        p.begin(QStringLiteral("Reading table names..."), 3);
        EXPECT_TRUE(p.advance(1));
        p.end();
        EXPECT_TRUE(p.yield());
        // Set between two yields of one process, so the second is still passed to the runner and
        // logged, but its answer comes back as false.
        runner.cancel = true;
        EXPECT_FALSE(p.yield());
    }
    // Compared after the inner scope closes, because the last "unload" comes from the run's
    // destructor. The first yield starts a process and the second reuses it; begin turns it into a
    // progress with no unload between, and end unloads that.
    EXPECT_EQ(runner.log,
              (QStringList{"process Reading table names...", "yield", "yield",
                           "progress Reading table names... 3", "unload",
                           "process Reading field names...", "yield", "yield", "unload"}));
}

TEST(SchemaProgressRun, NothingShownWhenNothingWasAsked) {
    LoggingRunner runner;
    { SchemaProgressRun run(runner); }
    EXPECT_TRUE(runner.log.isEmpty());
}
