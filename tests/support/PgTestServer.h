#pragma once

#include "PgServer.h"

#include <gtest/gtest.h>

// Declares `var`, the executable's shared private server. The test is skipped
// when no PostgreSQL server programs are installed and fails when they are
// but the server does not start. Use in a test body or SetUp().
#define DORVEX_SHARED_PG(var)                                                              \
    PgServer* var = nullptr;                                                               \
    do {                                                                                   \
        QString pgWhy_;                                                                    \
        var = PgServer::shared(&pgWhy_);                                                   \
        if (!var) {                                                                        \
            if (PgServer::binDir().isEmpty())                                              \
                GTEST_SKIP() << "PostgreSQL server programs are not installed";            \
            FAIL() << "private PostgreSQL server did not start: " << pgWhy_.toStdString(); \
        }                                                                                  \
    } while (0)
