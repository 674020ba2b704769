// A cancel and an abandon while the server has stopped answering, on a
// private MariaDB (ODBC) and PostgreSQL server: neither waits for the
// server; the abandoned run ends at once with the connection lost, and the
// connection opens again once the server answers.
#include "AwaitingRunner.h"
#include "SilentServers.h"
#include "TestSupport.h"
#include "app/AppError.h"
#include "db/ConnectOperation.h"
#include "db/Connection.h"
#include "db/Recordset.h"

#include <gtest/gtest.h>

#include <optional>

namespace {

class SilentServerCancelTest : public ::testing::TestWithParam<SilentServer> {};

TEST_P(SilentServerCancelTest, CancelReturnsAndAbandonEndsTheRunWithTheConnectionLost) {
    DORVEX_PREPARE_SILENT(GetParam(), cnStr, table);
    db::Connection cn;
    cn.setConnectionString(cnStr);
    cn.open();
    const std::vector<pid_t> processes = GetParam().processes(cn);

    std::optional<db::RunResult> ended;
    QObject::connect(&cn, &db::Connection::runFinished,
                     [&ended](const db::RunResult& r) { ended = r; });
    const db::RunId run = cn.startStatement(QLatin1String(GetParam().longQuery));
    // Silenced once the statement runs on the server: the cancel reaches the
    // driver inside its call.
    {
        db::Connection watch;
        watch.setConnectionString(cnStr);
        watch.open();
        ASSERT_TRUE(waitUntil([&watch] {
            return watch.execute(QLatin1String(GetParam().runningLongQueries))
                       ->fields()
                       .item(0)
                       .value()
                       .toInt() > 0;
        }));
    }
    Silence silence;
    ASSERT_TRUE(silence.stop(processes));
    // The driver's cancel goes to a server that answers nothing: it must not
    // wait for it here. Repeated, as the connection does until the run ends.
    cn.cancel();
    cn.cancel();
    ASSERT_FALSE(ended);
    cn.abandon();
    ASSERT_TRUE(waitUntil([&ended] { return ended.has_value(); }));
    const db::RunResult& result = *ended;
    EXPECT_EQ(result.run, run);
    ASSERT_NE(result.error, nullptr);
    EXPECT_EQ(result.error->sqlState, QStringLiteral("08006"));
    EXPECT_EQ(cn.currentRun(), 0u);
    // Re-connect: closed at once, and open again once the server answers.
    cn.close();
    silence.thaw();
    cn.open();
    EXPECT_EQ(cn.execute(QStringLiteral("SELECT name FROM %1 WHERE id = 2").arg(table))
                  ->fields()
                  .item(0)
                  .value()
                  .toString(),
              QStringLiteral("pear"));
}

// A schema list the user stops (the schema load's Cancel) while the server
// answers nothing: the read gives the connection up rather than wait, and
// the window's events go on meanwhile.
TEST_P(SilentServerCancelTest, AStoppedSchemaListNeverWaitsForTheServer) {
    DORVEX_PREPARE_SILENT(GetParam(), cnStr, table);
    db::Connection cn;
    cn.setConnectionString(cnStr);
    cn.open();
    Silence silence;
    ASSERT_TRUE(silence.stop(GetParam().processes(cn)));
    int yields = 0;
    EXPECT_EQ(cn.openSchema(db::SchemaKind::Tables, {}, [&yields] { return ++yields > 1; }),
              nullptr);
    EXPECT_GT(yields, 1);  // after the cancel too
    EXPECT_TRUE(LostConnection(cn));
    EXPECT_EQ(cn.currentRun(), 0u);
}

// A connect to a server that accepts the link but answers nothing (the
// MariaDB driver's connect waits in the driver, where no cancel reaches it):
// Abandon ends it at once, failed with the connection lost.
TEST(SilentServerConnectTest, AnUnansweredConnectCanBeAbandoned) {
    const SilentServer& maria = SilentServers().front();
    DORVEX_PREPARE_SILENT(maria, cnStr, table);
    db::Connection probe;
    probe.setConnectionString(cnStr);
    probe.open();
    Silence silence;
    ASSERT_TRUE(silence.stop(maria.processes(probe)));

    db::Connection cn;
    cn.setConnectionString(cnStr);
    AwaitingRunner runner;
    runner.cancel = true;
    runner.abandon = true;
    try {
        db::OpenAwaited(runner, cn, {}, {});
        FAIL() << "an abandoned connect ended without an error";
    } catch (const AppError& e) {
        EXPECT_TRUE(e.description().contains(QLatin1String("abandoned")))
            << e.description().toStdString();
    }
    EXPECT_TRUE(LostConnection(cn));
    EXPECT_EQ(cn.state(), db::Connection::adStateClosed);
    silence.thaw();
    probe.close();
    // Connected again once the server answers.
    cn.open();
    EXPECT_EQ(cn.state(), db::Connection::adStateOpen);
}

INSTANTIATE_TEST_SUITE_P(Servers, SilentServerCancelTest, ::testing::ValuesIn(SilentServers()),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
