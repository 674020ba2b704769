// The driver contract on PostgreSQL.
#include "DriverContractCases.h"
#include "PostgresFixture.h"

INSTANTIATE_TEST_SUITE_P(Postgres, DriverContract,
                         ::testing::Values(std::make_shared<PostgresFixture>()), contractName);
