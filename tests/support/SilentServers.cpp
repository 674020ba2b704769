/*
 * Sets up the database servers a test can freeze, and does the freezing. A test takes an entry of
 * SilentServers(), prepares it, opens a connection with the string it got, asks for the processes
 * and hands them to Silence::stop(). The processes must be asked for before the stop, because the
 * PostgreSQL entry finds its process by a query on that very connection. Silence remembers the
 * processes it stopped so that thaw() can resume them.
 */
#include "SilentServers.h"

#include "MariaDbServer.h"
#include "PgServer.h"
#include "TestSupport.h"
#include "db/Recordset.h"

#include <QDir>
#include <QFile>

#include <signal.h>
#include <unistd.h>

namespace {

QString prepareMariaDb(QString& cnStr, QString& table, bool& skip) {
    QString why;
    MariaDbServer* server = MariaDbServer::shared(&why);
    if (!server) {
        // Only a missing program skips the test; a server that is installed but did not start
        // leaves skip false, and the reason returned fails the test.
        skip = MariaDbServer::serverProgram().isEmpty();
        return why;
    }
    static int count = 0;
    // Process id and counter make the name unique, as in silent_4711_1 and then silent_4711_2, so
    // a later call does not meet an existing database.
    const QString database = QStringLiteral("silent_%1_%2").arg(::getpid()).arg(++count);
    if (!server->runSql(QStringLiteral("CREATE DATABASE `%1`").arg(database), {}, &why) ||
        !server->runSql(QStringLiteral("CREATE TABLE items(id INT PRIMARY KEY, name VARCHAR(40));"
                                       "INSERT INTO items VALUES (1, 'apple'), (2, 'pear');"),
                        database, &why))
        return why;
    cnStr = QStringLiteral("Driver={MariaDB Unicode};Server=%1;Port=%2;Database=%3;UID=%4;PWD=%5")
                .arg(server->host())
                .arg(server->port())
                .arg(database, server->user(), server->password());
    table = QStringLiteral("items");
    return {};
}

std::vector<pid_t> mariaDbProcesses(db::Connection&) {
    // One process serves every connection, and the cancel's own one too.
    QFile pidFile(MariaDbServer::shared()->folder() + QStringLiteral("/mysqld.pid"));
    // An empty list makes Silence::stop() return false, so an unreadable pid file does not pass
    // for a silent server.
    if (!pidFile.open(QIODevice::ReadOnly))
        return {};
    return {pid_t(pidFile.readLine().trimmed().toLongLong())};
}

QString preparePostgres(QString& cnStr, QString& table, bool& skip) {
    QString why;
    PgServer* pg = PgServer::shared(&why);
    if (!pg) {
        skip = PgServer::binDir().isEmpty();
        return why;
    }
    static int count = 0;
    table = QStringLiteral("silent_%1").arg(++count);
    db::Connection setup;
    setup.setConnectionString(pg->connectionString());
    setup.open();
    // The counter starts again at 1 in each test process, so a table of that name may be left from
    // an earlier one.
    setup.execute(QStringLiteral("DROP TABLE IF EXISTS %1").arg(table));
    setup.execute(QStringLiteral("CREATE TABLE %1(id INT PRIMARY KEY, name TEXT)").arg(table));
    setup.execute(QStringLiteral("INSERT INTO %1 VALUES (1, 'apple'), (2, 'pear')").arg(table));
    cnStr = pg->connectionString();
    return {};
}

std::vector<pid_t> postgresProcesses(db::Connection& cn) {
    // Its backend: the cancel, sent through the postmaster, reaches a
    // stopped process and is never answered.
    return {pid_t(cn.execute(QStringLiteral("SELECT pg_backend_pid()"))
                      ->fields()
                      .item(0)
                      .value()
                      .toLongLong())};
}

}  // namespace

const std::vector<SilentServer>& SilentServers() {
    // Each counting query compares the whole statement text, so it does not count itself, although
    // its own text contains the long statement.
    static const std::vector<SilentServer> servers{
        {"MariaDB", prepareMariaDb, mariaDbProcesses, "SELECT SLEEP(30)",
         "SELECT COUNT(*) FROM information_schema.PROCESSLIST WHERE INFO = 'SELECT SLEEP(30)'"},
        {"PostgreSQL", preparePostgres, postgresProcesses, "SELECT pg_sleep(30)",
         "SELECT count(*) FROM pg_stat_activity WHERE state = 'active' AND query = 'SELECT "
         "pg_sleep(30)'"},
    };
    return servers;
}

bool LostConnection(const db::Connection& cn) {
    for (const db::DbError& e : cn.errors())
        if (e.sqlState == QLatin1String("08006"))
            return true;
    return false;
}

namespace {

// Every thread of the process is stopped (state T in /proc). kill() returns
// before a busy machine has stopped each of them, and a thread still running
// could answer the statement the test means to go unanswered.
bool allThreadsStopped(pid_t pid) {
    const QDir tasks(QStringLiteral("/proc/%1/task").arg(pid));
    const QStringList threads = tasks.entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    // No thread listed means the process is gone, which is not the same as stopped.
    if (threads.isEmpty())
        return false;
    for (const QString& thread : threads) {
        QFile stat(tasks.filePath(thread) + QStringLiteral("/stat"));
        if (!stat.open(QIODevice::ReadOnly))
            continue;  // the thread has ended
        // "pid (name) state ...": the name may hold spaces and parentheses.
        const QByteArray line = stat.readAll();
        // In "12 (a) b) T 1" the last parenthesis closes the name, and the state stands two
        // characters after it.
        const qsizetype close = line.lastIndexOf(')');
        if (close < 0 || close + 2 >= line.size() || line[close + 2] != 'T')
            return false;
    }
    return true;
}

}  // namespace

// Pids of 0 and below are refused because kill() would take them for process groups. Each stopped
// pid is noted at once, so after a failure halfway thaw() still resumes those already stopped.
bool Silence::stop(const std::vector<pid_t>& pids) {
    for (pid_t pid : pids) {
        if (pid <= 0 || ::kill(pid, SIGSTOP) != 0)
            return false;
        mStopped.push_back(pid);
    }
    // The waiting starts once all signals are sent, so the processes come to a halt side by side.
    for (pid_t pid : pids)
        if (!waitUntil([pid] { return allThreadsStopped(pid); }, 10000))
            return false;
    return !pids.empty();
}

// Clearing the list makes a second call, such as the destructor's, do nothing.
void Silence::thaw() {
    for (pid_t pid : mStopped)
        ::kill(pid, SIGCONT);
    mStopped.clear();
}
