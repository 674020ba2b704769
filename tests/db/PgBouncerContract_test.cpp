// The driver contract on PostgreSQL behind pgbouncer in transaction pooling
// mode: queries, cancel, catalog and schema reads and editing work when each
// statement may run on another server connection.
#include "DriverContractCases.h"
#include "PgBouncerFixture.h"

INSTANTIATE_TEST_SUITE_P(PgBouncer, DriverContract,
                         ::testing::Values(std::make_shared<PgBouncerFixture>()), contractName);
