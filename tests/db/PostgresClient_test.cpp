// The libpq connection under the PostgreSQL driver, against a private server.
#include "db/PostgresClient.h"
#include "PgTestServer.h"
#include "SilentListener.h"

#include <gtest/gtest.h>
#include <QElapsedTimer>

#include <atomic>
#include <thread>

using namespace db;

namespace {

// User and password are passed empty, so the credentials come from the server's connection string
// alone. Tests then change single fields of the result to provoke one failure at a time.
PgConnectParams paramsFor(const PgServer& pg,
                          const QString& database = QStringLiteral("postgres")) {
    return PgConnectParams::fromConnectionString(ConnectionParams(pg.connectionString(database)),
                                                 {}, {});
}

// Copies every row it is given, with NULL as an empty optional, distinct from an empty string.
// Only count is atomic, because another thread may poll it while execute runs; cols and rows are
// plain and should be read after execute has returned.
struct CollectingSink : PgRowSink {
    std::vector<PgColumn> cols;
    std::vector<std::vector<std::optional<QByteArray>>> rows;
    std::atomic<long> count{0};
    long stopAfter = -1;
    void columns(const std::vector<PgColumn>& c) override { cols = c; }
    bool row(const char* const* values, const int* lengths) override {
        std::vector<std::optional<QByteArray>> r;
        // The width comes from cols, so columns() has to arrive before the first row. The copy
        // uses the given length and so does not stop at a zero byte.
        for (size_t i = 0; i < cols.size(); ++i)
            r.push_back(values[i] ? std::optional(QByteArray(values[i], lengths[i]))
                                  : std::nullopt);
        rows.push_back(std::move(r));
        // Raised after the row is stored: a thread that sees 200 here knows that 200 rows are
        // already in the list.
        ++count;
        return stopAfter < 0 || count < stopAfter;
    }
};

}  // namespace

// Ends a connect that gets no answer in two ways, first by its own timeout of one second, then by
// a cancel from another thread. The error tells the two apart.
TEST(PostgresClient, ConnectToASilentServerTimesOutOrIsCancelled) {
    SilentListener silent;
    ASSERT_NE(silent.port(), 0);
    PgConnectParams p = PgConnectParams::fromConnectionString(
        ConnectionParams(QStringLiteral("Host=127.0.0.1;Port=%1;Database=x;User ID=u;"
                                        "Connect Timeout=1")
                             .arg(silent.port())),
        {}, {});
    {
        PostgresClient client;
        PgMessage err;
        // The server never answers: the connect ends by its timeout, whose own
        // error this is, or not at all.
        EXPECT_FALSE(client.connect(p, &err));
        EXPECT_TRUE(err.text.startsWith(QLatin1String("Timeout expired")))
            << err.text.toStdString();
    }
    // With a minute allowed, the timeout is far off and the cancel should be what ends the second
    // connect.
    p.timeoutSeconds = 60;
    PostgresClient client;
    // Cancelled once the connect has reached the server and waits for it.
    const int callersBefore = silent.callers();
    // The first connect has already raised the listener's count, so the thread waits for a change
    // from callersBefore and not for a count above zero. Cancelling earlier could come before the
    // connect had begun to wait.
    std::thread canceller([&] {
        while (silent.callers() == callersBefore)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        client.cancel();
    });
    PgMessage err;
    EXPECT_FALSE(client.connect(p, &err));
    // The thread uses client and silent by reference, so it must have ended before either goes out
    // of scope.
    canceller.join();
    // The cancel's state, not the timeout's (08001): the cancel ended it.
    EXPECT_EQ(err.sqlState, QStringLiteral("57014"));
    EXPECT_FALSE(client.isOpen());
}

// Each case gives a connection string, the user and password passed beside it, and the fields
// expected. Key names match in any case, "h3,6000" splits into host and port, and the leading
// space in " p 2" survives. A missing host becomes localhost, while a missing port or database
// stays empty.
TEST(PostgresClient, ReadsConnectionStringKeysAndSynonyms) {
    struct Case {
        const char* cnStr;
        const char* user;
        const char* password;
        const char *host, *port, *db, *expUser, *expPassword;
    } cases[] = {
        {"Provider=PostgreSQL;Host=h1;Port=5433;Database=d1;User ID=u1;Password=p1", "", "", "h1",
         "5433", "d1", "u1", "p1"},
        {"provider=postgresql;SERVER=h2;initial catalog=d2;uid=u2;pwd= p 2", "", "", "h2", "", "d2",
         "u2", " p 2"},
        {"Data Source=h3,6000;Database=d3", "given", "secret", "h3", "6000", "d3", "given",
         "secret"},
        {"Provider=PostgreSQL;User ID=inString;Password=inString", "", "", "localhost", "", "",
         "inString", "inString"},
    };
    for (const Case& c : cases) {
        const PgConnectParams p = PgConnectParams::fromConnectionString(
            ConnectionParams(QString::fromLatin1(c.cnStr)), QString::fromLatin1(c.user),
            QString::fromLatin1(c.password));
        EXPECT_EQ(p.host, QLatin1String(c.host)) << c.cnStr;
        EXPECT_EQ(p.port, QLatin1String(c.port)) << c.cnStr;
        EXPECT_EQ(p.database, QLatin1String(c.db)) << c.cnStr;
        EXPECT_EQ(p.user, QLatin1String(c.expUser)) << c.cnStr;
        EXPECT_EQ(p.password, QLatin1String(c.expPassword)) << c.cnStr;
    }
    const PgConnectParams ssl = PgConnectParams::fromConnectionString(
        ConnectionParams(QStringLiteral("Host=x;SSLMode=require;Connect Timeout=3")), {}, {});
    // Just the SSL option ends up in extra, under its lower-case libpq name; host and timeout have
    // fields of their own and must not appear here a second time.
    ASSERT_EQ(ssl.extra.size(), 1u);
    EXPECT_EQ(ssl.extra[0].first, "sslmode");
    EXPECT_EQ(ssl.extra[0].second, "require");
    EXPECT_EQ(ssl.timeoutSeconds, 3);
}

TEST(PostgresClient, ConnectFailuresNameWhatFailed) {
    DORVEX_SHARED_PG(pg);
    PgConnectParams wrongPassword = paramsFor(*pg);
    wrongPassword.password = QStringLiteral("not-the-password");
    PgConnectParams missingDb = paramsFor(*pg, QStringLiteral("no_such_db"));
    PgConnectParams closedPort = paramsFor(*pg);
    {
        // Borrowing the port from a real server and stopping it at the end of the block gives a
        // port where nothing should listen, so the connect is refused at once and does not run
        // into a timeout.
        PgServer stopped;  // a port that was just given up
        ASSERT_TRUE(stopped.start());
        closedPort.port = QString::number(stopped.port());
    }
    struct Case {
        const PgConnectParams* params;
        const char* mustSay;
    } cases[] = {
        {&wrongPassword, "password authentication failed"},
        {&missingDb, "database \"no_such_db\" does not exist"},
        {&closedPort, "Connection refused"},
    };
    for (const Case& c : cases) {
        PostgresClient client;
        PgMessage err;
        EXPECT_FALSE(client.connect(*c.params, &err));
        EXPECT_FALSE(client.isOpen());
        EXPECT_TRUE(err.text.contains(QLatin1String(c.mustSay))) << err.text.toStdString();
        // Error texts can reach users and logs, so neither the right password nor the wrong one
        // may appear in them.
        EXPECT_FALSE(err.text.contains(pg->password()));
        EXPECT_FALSE(err.text.contains(QLatin1String("not-the-password")));
    }
}

// A new connection may replace the old one only after it has succeeded. The query at the end shows
// that the kept connection still works, which isOpen() alone would not prove.
TEST(PostgresClient, FailedReconnectKeepsTheOpenConnection) {
    DORVEX_SHARED_PG(pg);
    PostgresClient client;
    PgMessage err;
    ASSERT_TRUE(client.connect(paramsFor(*pg), &err)) << err.text.toStdString();
    EXPECT_FALSE(client.connect(paramsFor(*pg, QStringLiteral("[postgres]")), &err));
    ASSERT_TRUE(client.isOpen());
    EXPECT_EQ(client.currentDatabase(), QStringLiteral("postgres"));
    PostgresClient::Rows rows;
    ASSERT_TRUE(client.query("SELECT 1", {}, &rows, &err)) << err.text.toStdString();
}

TEST(PostgresClient, StreamsRowsAndCountsAffectedRecords) {
    DORVEX_SHARED_PG(pg);
    PostgresClient client;
    PgMessage err;
    ASSERT_TRUE(client.connect(paramsFor(*pg), &err)) << err.text.toStdString();
    PgExecResult res;
    ASSERT_TRUE(
        client.execute("DROP TABLE IF EXISTS t_aff; CREATE TABLE t_aff(a int);"
                       " INSERT INTO t_aff SELECT generate_series(1, 7)",
                       nullptr, &res, &err))
        << err.text.toStdString();
    // The string holds three statements, and the count is that of the INSERT: DROP and CREATE
    // affect no rows and must not reset or add to it.
    EXPECT_EQ(res.rowsAffected, 7);
    EXPECT_FALSE(res.hasRows);
    // The table holds 1 to 7, so the condition matches 5, 6 and 7.
    ASSERT_TRUE(client.execute("UPDATE t_aff SET a = a + 1 WHERE a > 4", nullptr, &res, &err));
    EXPECT_EQ(res.rowsAffected, 3);
    EXPECT_EQ(res.commandTag, QStringLiteral("UPDATE 3"));

    CollectingSink sink;
    ASSERT_TRUE(client.execute("SELECT a, NULL::text AS n, 'x''y' AS q FROM t_aff ORDER BY a",
                               &sink, &res, &err));
    EXPECT_TRUE(res.hasRows);
    ASSERT_EQ(sink.cols.size(), 3u);
    EXPECT_EQ(sink.cols[0].name, "a");
    // A column read straight from a table carries that table's OID and its column number, while an
    // expression such as the NULL below has OID 0. This is what later lets a result column be
    // traced to its base table.
    EXPECT_NE(sink.cols[0].tableOid, 0u);
    EXPECT_EQ(sink.cols[0].tableColumn, 1);
    EXPECT_EQ(sink.cols[1].tableOid, 0u);
    ASSERT_EQ(sink.rows.size(), 7u);
    EXPECT_EQ(sink.rows[0][0], QByteArray("1"));
    EXPECT_FALSE(sink.rows[0][1].has_value());
    EXPECT_EQ(sink.rows[6][2], QByteArray("x'y"));

    // A query without rows still describes its columns.
    CollectingSink empty;
    // The columns must reach the sink even though row() is never called, or an empty result would
    // look like a statement without one.
    ASSERT_TRUE(client.execute("SELECT a FROM t_aff WHERE false", &empty, &res, &err));
    EXPECT_TRUE(res.hasRows);
    EXPECT_EQ(empty.cols.size(), 1u);
    EXPECT_TRUE(empty.rows.empty());
}

// After each kind of failure the same client has to accept further statements, which the parameter
// query at the end checks.
TEST(PostgresClient, ErrorsCarrySqlStateAndLeaveTheConnectionUsable) {
    DORVEX_SHARED_PG(pg);
    PostgresClient client;
    PgMessage err;
    ASSERT_TRUE(client.connect(paramsFor(*pg), &err));
    EXPECT_FALSE(client.execute("SELECT * FROM missing_table", nullptr, nullptr, &err));
    EXPECT_EQ(err.sqlState, QStringLiteral("42P01"));
    EXPECT_EQ(err.severity, QStringLiteral("ERROR"));
    EXPECT_TRUE(err.text.contains(QLatin1String("missing_table"))) << err.text.toStdString();
    // An error after some rows: the statement fails.
    CollectingSink sink;
    // The divisors are 2, 1 and then 0, so the first two rows can be computed before the third
    // raises division by zero, state 22012.
    EXPECT_FALSE(
        client.execute("SELECT 1 / (3 - g) FROM generate_series(1, 5) g", &sink, nullptr, &err));
    EXPECT_EQ(err.sqlState, QStringLiteral("22012"));
    PostgresClient::Rows rows;
    // The parameter travels as the text "41" and is cast to an integer by the server.
    ASSERT_TRUE(client.query("SELECT $1::int + 1", {QByteArray("41")}, &rows, &err));
    EXPECT_EQ(rows.at(0).at(0), QByteArray("42"));
}

// COPY switches a libpq connection into a copy state in which it takes no ordinary query. The
// client has to end that state itself, in both directions, before it returns the error; the SELECT
// after each case fails if it does not.
TEST(PostgresClient, CopyThroughTheClientIsRefusedAndTheConnectionStaysUsable) {
    DORVEX_SHARED_PG(pg);
    PostgresClient client;
    PgMessage err;
    ASSERT_TRUE(client.connect(paramsFor(*pg), &err));
    for (const char* sql :
         {"COPY (SELECT 1) TO STDOUT", "CREATE TEMP TABLE c(a int); COPY c FROM STDIN"}) {
        EXPECT_FALSE(client.execute(sql, nullptr, nullptr, &err)) << sql;
        EXPECT_TRUE(err.text.contains(QLatin1String("COPY"))) << err.text.toStdString();
        PostgresClient::Rows rows;
        ASSERT_TRUE(client.query("SELECT 5", {}, &rows, &err))
            << sql << ": " << err.text.toStdString();
        EXPECT_EQ(rows.at(0).at(0), QByteArray("5"));
    }
}

TEST(PostgresClient, NoticesAreCollectedWithSeverityAndState) {
    DORVEX_SHARED_PG(pg);
    PostgresClient client;
    PgMessage err;
    ASSERT_TRUE(client.connect(paramsFor(*pg), &err));
    // Discards whatever connecting may have raised, so that the exact count of two below holds.
    client.takeNotices();
    ASSERT_TRUE(
        client.execute("DO $$ BEGIN RAISE NOTICE 'hello %', 1; "
                       "RAISE WARNING USING MESSAGE = 'careful', ERRCODE = '01007'; END $$",
                       nullptr, nullptr, &err))
        << err.text.toStdString();
    const auto notices = client.takeNotices();
    ASSERT_EQ(notices.size(), 2u);
    EXPECT_EQ(notices[0].severity, QStringLiteral("NOTICE"));
    EXPECT_EQ(notices[0].text, QStringLiteral("hello 1"));
    // A plain RAISE NOTICE carries the state for success, 00000, while the warning keeps the one
    // set by ERRCODE.
    EXPECT_EQ(notices[0].sqlState, QStringLiteral("00000"));
    EXPECT_EQ(notices[1].severity, QStringLiteral("WARNING"));
    EXPECT_EQ(notices[1].sqlState, QStringLiteral("01007"));
    EXPECT_TRUE(notices[1].isNotice);
    // Taking the notices also empties the list, so they are not reported again with the next
    // statement.
    EXPECT_TRUE(client.takeNotices().empty());
}

TEST(PostgresClient, CancelStopsASleepingStatementQuickly) {
    DORVEX_SHARED_PG(pg);
    PostgresClient client;
    PgMessage err;
    ASSERT_TRUE(client.connect(paramsFor(*pg), &err));
    // The backend's process ID is read before the sleep starts, because the connection is busy
    // from then on and could not be asked.
    PostgresClient::Rows backend;
    ASSERT_TRUE(client.query("SELECT pg_backend_pid()", {}, &backend, &err));
    // Cancelled once the server shows the sleep running on the client's backend.
    std::thread canceller([&] {
        // A second connection is needed to look on, since the client's own one is occupied by the
        // sleep.
        PostgresClient watcher;
        PgMessage watchErr;
        // The process ID keeps sessions of other tests out of the count. The watcher's own query
        // starts with "SELECT count" and so never matches the pattern.
        const QByteArray running =
            "SELECT count(*) FROM pg_stat_activity WHERE state = 'active' AND "
            "query LIKE 'SELECT pg_sleep%' AND pid = " +
            *backend.at(0).at(0);
        PostgresClient::Rows rows;
        // Polls while the count is 0. If the watcher cannot connect or its query fails, the wait
        // ends and the cancel is sent all the same.
        if (watcher.connect(paramsFor(*pg), &watchErr))
            while (watcher.query(running, {}, &rows, &watchErr) &&
                   rows.at(0).at(0) == QByteArray("0"))
                std::this_thread::sleep_for(std::chrono::milliseconds(5));
        client.cancel();
    });
    constexpr qint64 kSleepMs = 30000;
    QElapsedTimer t;
    t.start();
    PgExecResult res;
    const bool ok = client.execute("SELECT pg_sleep(30)", nullptr, &res, &err);
    canceller.join();
    // Ended long before the sleep would have: a third of the sleep's own
    // length, a figure of the statement, not of how busy the machine is (a
    // cancel the server never saw takes the whole 30 seconds).
    EXPECT_LT(t.elapsed(), kSleepMs / 3);
    EXPECT_TRUE(ok) << "a cancel is not an error: " << err.text.toStdString();
    // Since a cancelled statement counts as a success, this flag is how a caller learns that it
    // was cut short.
    EXPECT_TRUE(res.cancelled);
    PostgresClient::Rows rows;
    // Also shows that the cancel ended with its own statement and did not carry over to the next
    // one.
    ASSERT_TRUE(client.query("SELECT 2", {}, &rows, &err)) << err.text.toStdString();
    EXPECT_EQ(rows.at(0).at(0), QByteArray("2"));
}

// Cancels from another thread once 200 rows have been stored, and expects the rows already
// received to remain, in order and without gaps.
TEST(PostgresClient, CancelDuringALargeFetchKeepsTheRowsSoFar) {
    DORVEX_SHARED_PG(pg);
    PostgresClient client;
    PgMessage err;
    ASSERT_TRUE(client.connect(paramsFor(*pg), &err));
    CollectingSink sink;
    std::thread canceller([&] {
        while (sink.count < 200)
            std::this_thread::yield();
        client.cancel();
    });
    PgExecResult res;
    // The tiny sleep in each row stretches the million rows to at least 100 seconds in all, so the
    // cancel arrives long before the result is complete.
    const bool ok = client.execute("SELECT g, pg_sleep(0.0001) FROM generate_series(1, 1000000) g",
                                   &sink, &res, &err);
    canceller.join();
    EXPECT_TRUE(ok) << err.text.toStdString();
    EXPECT_TRUE(res.cancelled);
    EXPECT_GE(sink.rows.size(), 200u);
    EXPECT_LT(sink.rows.size(), 1000000u);
    // The series starts at 1, so index 199 holds 200 if no row was lost or doubled on the way.
    EXPECT_EQ(sink.rows[199][0], QByteArray("200"));
    PostgresClient::Rows rows;
    ASSERT_TRUE(client.query("SELECT 3", {}, &rows, &err)) << err.text.toStdString();
}

// Follows result columns back to their tables by OID and column number, then checks which columns
// identify a row: a primary key, a unique constraint without nullable columns, or none.
TEST(PostgresClient, FindsBaseTablesAndKeyColumns) {
    DORVEX_SHARED_PG(pg);
    PostgresClient client;
    PgMessage err;
    ASSERT_TRUE(client.connect(paramsFor(*pg), &err));
    // Each table has a catch: a key whose order differs from the column order, a unique constraint
    // on a nullable column beside one with an included column, and a dropped column that leaves a
    // gap in the numbering.
    ASSERT_TRUE(client.execute(
        "DROP SCHEMA IF EXISTS ks CASCADE; CREATE SCHEMA ks;"
        " CREATE TABLE ks.\"Pk Table\"(x int, \"Id\" int, y int, PRIMARY KEY (y, \"Id\"));"
        " CREATE TABLE ks.uq(a int NOT NULL, b int, c int NOT NULL, UNIQUE (b), UNIQUE (c) INCLUDE "
        "(a));"
        " CREATE TABLE ks.nokey(a int); ALTER TABLE ks.nokey DROP COLUMN a;"
        " ALTER TABLE ks.nokey ADD COLUMN b text",
        nullptr, nullptr, &err))
        << err.text.toStdString();
    CollectingSink sink;
    // The tables are empty, so the join returns no rows; the test needs just the column
    // descriptions. Indexes 0 to 2 belong to the first table, 3 to 5 to the second, and 6 to the
    // third.
    ASSERT_TRUE(client.execute("SELECT p.*, u.*, n.b FROM ks.\"Pk Table\" p, ks.uq u, ks.nokey n",
                               &sink, nullptr, &err))
        << err.text.toStdString();
    ASSERT_EQ(sink.cols.size(), 7u);
    const auto* pk = client.tableInfo(sink.cols[0].tableOid);
    ASSERT_TRUE(pk);
    EXPECT_EQ(pk->schema, QStringLiteral("ks"));
    EXPECT_EQ(pk->name, QStringLiteral("Pk Table"));
    EXPECT_EQ(pk->columns.value(sink.cols[1].tableColumn), QStringLiteral("Id"));
    // The key's own order counts, y before Id, although the table declares Id first.
    EXPECT_EQ(pk->keyColumns, (QStringList{QStringLiteral("y"), QStringLiteral("Id")}));
    const auto* uq = client.tableInfo(sink.cols[3].tableOid);
    ASSERT_TRUE(uq);
    // Column a is missing too: INCLUDE stores it in the index, but it takes no part in the
    // uniqueness.
    EXPECT_EQ(uq->keyColumns, QStringList{QStringLiteral("c")});  // b may be NULL
    const auto* nk = client.tableInfo(sink.cols[6].tableOid);
    ASSERT_TRUE(nk);
    EXPECT_TRUE(nk->keyColumns.isEmpty());
    // PostgreSQL does not reuse the number of a dropped column, so b is number 2 although it is
    // the only column left. A lookup by position would miss it.
    EXPECT_EQ(nk->columns.value(sink.cols[6].tableColumn), QStringLiteral("b"));
    // A quote inside a name is doubled and the whole is wrapped in quotes, so a"b becomes "a""b".
    EXPECT_EQ(PostgresClient::quoteIdentifier(QStringLiteral("a\"b")), "\"a\"\"b\"");
}
