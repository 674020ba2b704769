// The catalog calls the Database window makes for the user (the list of
// catalogs, a switch of catalog) while the server has stopped answering, on
// a private MariaDB (ODBC) and PostgreSQL server: each waits behind the
// progress runner, whose Cancel and Abandon end it with the connection lost.
#include "query/QuerySession.h"

#include "AwaitingRunner.h"
#include "SilentServers.h"
#include "TestSupport.h"
#include "app/AppError.h"
#include "db/Connection.h"
#include "records/BlobFiles.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

struct CatalogCall {
    const char* name;
    std::function<void(QuerySession&)> call;
};

const CatalogCall kCalls[] = {
    {"CatalogNames", [](QuerySession& s) { s.catalogNames(); }},
    {"UseCatalog", [](QuerySession& s) { s.UseCatalog(QStringLiteral("postgres")); }},
};

class SilentServerCatalogsTest
    : public ::testing::TestWithParam<std::tuple<SilentServer, CatalogCall>> {};

TEST_P(SilentServerCatalogsTest, TheCallCanBeAbandoned) {
    const SilentServer& server = std::get<0>(GetParam());
    DORVEX_PREPARE_SILENT(server, cnStr, table);
    AwaitingRunner runner;
    QuerySession session([&runner]() -> ProgressRunner& { return runner; });
    session.connection()->setConnectionString(cnStr);
    ASSERT_TRUE(session.OpenConnection());
    Silence silence;
    ASSERT_TRUE(silence.stop(server.processes(*session.connection())));

    runner.cancel = true;
    runner.abandon = true;
    const int waits = runner.waits;
    try {
        std::get<1>(GetParam()).call(session);
        FAIL() << "an abandoned call ended without an error";
    } catch (const AppError& e) {
        EXPECT_TRUE(e.description().contains(QLatin1String("abandoned")))
            << e.description().toStdString();
    }
    EXPECT_GT(runner.waits, waits);
    EXPECT_TRUE(LostConnection(*session.connection()));
}

// The server's limit a file to load into a BLOB is checked against, asked
// of MariaDB before the load: abandoned, the load goes on without it.
TEST(SilentServerBlobLimitTest, TheServersLimitCanBeAbandoned) {
    const SilentServer& maria = SilentServers().front();
    DORVEX_PREPARE_SILENT(maria, cnStr, table);
    AwaitingRunner runner;
    QuerySession session([&runner]() -> ProgressRunner& { return runner; });
    session.connection()->setConnectionString(cnStr);
    ASSERT_TRUE(session.OpenConnection());
    ASSERT_FALSE(BlobSizeLimit(*session.connection()).limitText.isEmpty());  // the server's own
    Silence silence;
    ASSERT_TRUE(silence.stop(maria.processes(*session.connection())));
    runner.cancel = true;
    runner.abandon = true;
    const int waits = runner.waits;
    EXPECT_TRUE(BlobSizeLimit(*session.connection()).limitText.isEmpty());
    EXPECT_GT(runner.waits, waits);
}

INSTANTIATE_TEST_SUITE_P(Servers, SilentServerCatalogsTest,
                         ::testing::Combine(::testing::ValuesIn(SilentServers()),
                                            ::testing::ValuesIn(kCalls)),
                         [](const auto& info) {
                             return std::string(std::get<0>(info.param).name) +
                                    std::get<1>(info.param).name;
                         });

}  // namespace
