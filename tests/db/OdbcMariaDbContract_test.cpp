// The driver contract on the ODBC driver over MariaDB.
#include "DriverContractCases.h"
#include "OdbcMariaDbFixture.h"

INSTANTIATE_TEST_SUITE_P(OdbcMariaDb, DriverContract,
                         ::testing::Values(std::make_shared<OdbcMariaDbFixture>()), contractName);
