#pragma once

#include "db/Connection.h"

#include <gtest/gtest.h>

#include <QString>
#include <functional>
#include <vector>

#include <sys/types.h>

// The private servers a test can make silent (SIGSTOP): each prepares a
// fresh table of two rows keyed by id, (1, 'apple') and (2, 'pear'), and
// names the processes that stop answering for a connection to it.
struct SilentServer {
    const char* name;
    // Creates the table: empty on success, else why not; skip is set when the
    // server programs are not installed.
    std::function<QString(QString& cnStr, QString& table, bool& skip)> prepare;
    // The processes to stop for cn (open on that server).
    std::function<std::vector<pid_t>(db::Connection& cn)> processes;
    // A statement that runs for half a minute, and a query whose first value
    // counts the runs of it under way on the server.
    const char* longQuery;
    const char* runningLongQueries;
};

// Prepares `server` for the test, declaring `cnStr` and `table`: skips the
// test when its server programs are missing, fails it when the server does
// not start.
#define DORVEX_PREPARE_SILENT(server, cnStr, table)                 \
    QString cnStr, table;                                           \
    do {                                                            \
        bool skip_ = false;                                         \
        const QString why_ = (server).prepare(cnStr, table, skip_); \
        if (skip_)                                                  \
            GTEST_SKIP() << why_.toStdString();                     \
        ASSERT_TRUE(why_.isEmpty()) << why_.toStdString();          \
    } while (0)

// The connection's errors tell it was lost (SQLSTATE 08006).
bool LostConnection(const db::Connection& cn);

// MariaDB through ODBC, and PostgreSQL.
const std::vector<SilentServer>& SilentServers();

// Stops the processes until thawed (or destroyed).
class Silence {
public:
    ~Silence() { thaw(); }
    bool stop(const std::vector<pid_t>& pids);
    void thaw();

private:
    std::vector<pid_t> mStopped;
};
