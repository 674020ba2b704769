#pragma once

#include "PgFleet.h"

#include <gtest/gtest.h>

// Declares `var`, the executable's shared fleet (4 PostgreSQL servers x 50
// databases and 20 SQLite files). The test is skipped when no PostgreSQL
// server programs are installed and fails when they are but the fleet does
// not start. Use in a test body or SetUp().
#define DORVEX_SHARED_PG_FLEET(var)                                                          \
    PgFleet* var = nullptr;                                                                  \
    do {                                                                                     \
        QString fleetWhy_;                                                                   \
        var = PgFleet::shared(&fleetWhy_);                                                   \
        if (!var) {                                                                          \
            if (PgServer::binDir().isEmpty())                                                \
                GTEST_SKIP() << "PostgreSQL server programs are not installed";              \
            FAIL() << "private PostgreSQL fleet did not start: " << fleetWhy_.toStdString(); \
        }                                                                                    \
    } while (0)
