// The driver contract on SQLite.
#include "DriverContractCases.h"
#include "SqliteFixture.h"

INSTANTIATE_TEST_SUITE_P(Sqlite, DriverContract,
                         ::testing::Values(std::make_shared<SqliteFixture>()), contractName);
