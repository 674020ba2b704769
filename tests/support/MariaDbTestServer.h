#pragma once

#include "MariaDbServer.h"

#include <gtest/gtest.h>

// Declares `var`, the executable's shared private MariaDB server. The test is
// skipped when no MariaDB server programs are installed and fails when they
// are but the server does not start. Use in a test body or SetUp().
#define DORVEX_SHARED_MARIADB(var)                                                         \
    MariaDbServer* var = nullptr;                                                          \
    do {                                                                                   \
        QString mariaWhy_;                                                                 \
        var = MariaDbServer::shared(&mariaWhy_);                                           \
        if (!var) {                                                                        \
            if (MariaDbServer::serverProgram().isEmpty())                                  \
                GTEST_SKIP() << "MariaDB server programs are not installed";               \
            FAIL() << "private MariaDB server did not start: " << mariaWhy_.toStdString(); \
        }                                                                                  \
    } while (0)
