// The PostgreSQL driver behind pgbouncer in transaction pooling mode, where
// each statement outside a transaction may run on another server connection,
// whose own defaults (DateStyle SQL, DMY; bytea_output escape) differ from
// what the program asks for.
#include "PgBouncerFixture.h"
#include "TestSupport.h"
#include "app/AppError.h"
#include "db/Connection.h"
#include "db/Recordset.h"

#include <gtest/gtest.h>
#include <QDate>
#include <QDateTime>

#include <memory>
#include <vector>

using db::Connection;
using db::Recordset;

namespace {

class PostgresPooler : public ::testing::Test {
protected:
    void SetUp() override {
        // A local object is enough here: it is asked for the reason alone, and the test then works
        // through the shared pooler.
        PgBouncerFixture fixture;
        const QString why = fixture.unavailableReason();
        // A skip in SetUp keeps the test body from running, so no test meets a null cn.
        if (!why.isEmpty())
            GTEST_SKIP() << why.toStdString();
        // The name has to be set before open(), which builds its connection string from it.
        database = PgBouncerFixture::newDatabase(QStringLiteral("pooler"));
        cn = open();
    }

    std::unique_ptr<Connection> open() {
        auto c = std::make_unique<Connection>();
        c->setConnectionString(PgBouncer::shared()->connectionString(database));
        c->open();
        return c;
    }

    // Runs sql on the given connection, or on cn if there is none. The lock stays read-only unless
    // the caller means to edit the rows.
    std::unique_ptr<Recordset> query(const QString& sql, Connection* on = nullptr,
                                     Recordset::LockType lock = Recordset::adLockReadOnly) {
        auto rs = std::make_unique<Recordset>();
        rs->setSource(sql);
        rs->setActiveConnection(on ? on : cn.get());
        rs->setCursorType(Recordset::adOpenStatic);
        rs->setLockType(lock);
        rs->open(Recordset::adCmdText);
        return rs;
    }

    // The process id names the server connection that ran this one statement, not the client's
    // connection to the pooler. Outside a transaction the next statement may get another.
    int backend(Connection* on = nullptr) {
        return query(QStringLiteral("SELECT pg_backend_pid() AS pid"), on)
            ->fields()
            .item(0)
            .value()
            .toInt();
    }

    // Makes the next statement of cn run on another server connection than
    // its last one: other clients open transactions until one of them holds
    // that server connection. The holders end their transactions on release.
    std::vector<std::unique_ptr<Connection>> takeAwayBackend(int pid) {
        std::vector<std::unique_ptr<Connection>> holders;
        // Each holder keeps what it was given, so the next one must get a different server
        // connection. If pid is 100 and the first holder gets 101, the second may get 100, and the
        // search ends with two holders. Four tries bound the search.
        for (int i = 0; i < 4; ++i) {
            holders.push_back(open());
            // In transaction pooling BEGIN ties a server connection to this client until the
            // transaction ends. Without it the connection would go back to the pool after each
            // statement.
            holders.back()->execute(QStringLiteral("BEGIN"));
            // This runs inside the transaction just begun, so the id is that of the connection now
            // held.
            if (backend(holders.back().get()) == pid)
                return holders;
        }
        ADD_FAILURE() << "no other client was given the server connection " << pid;
        return holders;
    }

    QString database;
    std::unique_ptr<Connection> cn;
};

TEST_F(PostgresPooler, DatesAndBytesReadRightOnAnotherServerConnection) {
    const int first = backend();
    // The result must stay in a variable: dropping it would end the transactions and free the
    // server connection for cn again.
    auto holders = takeAwayBackend(first);
    // The process id is read in the same statement as the values, so it belongs to the very
    // connection that wrote them as text.
    auto rs =
        query(QStringLiteral("SELECT pg_backend_pid() AS pid, DATE '2024-02-29' AS d,"
                             " TIMESTAMP '2024-02-29 13:45:30' AS ts, '\\x00ff41'::bytea AS b"));
    auto f = rs->fields();
    EXPECT_NE(f.item(QStringLiteral("pid")).value().toInt(), first);
    // In the server's default style, SQL with DMY, this day would be written 29/02/2024.
    EXPECT_EQ(f.item(QStringLiteral("d")).value().toDate(), QDate(2024, 2, 29));
    EXPECT_EQ(f.item(QStringLiteral("ts")).value().toDateTime(),
              QDateTime(QDate(2024, 2, 29), QTime(13, 45, 30)));
    // In escape format these bytes would be written \000\377A. The length 3 is needed because the
    // first byte is zero, and the literal is split because A would otherwise count as another hex
    // digit after \xff.
    EXPECT_EQ(f.item(QStringLiteral("b")).value().toByteArray(), QByteArray("\x00\xff"
                                                                            "A",
                                                                            3));
}

TEST_F(PostgresPooler, AScriptRunsWholeAndReturnsItsRecords) {
    // The SELECT stands between other statements on purpose: its rows must be returned although an
    // UPDATE, which gives no rows, comes last.
    auto rs =
        query(QStringLiteral("CREATE TABLE items (id INTEGER PRIMARY KEY, name TEXT);"
                             "INSERT INTO items VALUES (1, 'one');"
                             "INSERT INTO items VALUES (2, 'two');"
                             "SELECT name FROM items ORDER BY id;"
                             "UPDATE items SET name = 'uno' WHERE id = 1"));
    ASSERT_EQ(rs->recordCount(), 2);
    // The row still says "one", as it was read before the UPDATE in the same script.
    EXPECT_EQ(rs->fields().item(0).value().toString(), QStringLiteral("one"));
    // A second query sees "uno", which proves that the statement after the SELECT ran too and that
    // its change was committed.
    EXPECT_EQ(query(QStringLiteral("SELECT name FROM items WHERE id = 1"))
                  ->fields()
                  .item(0)
                  .value()
                  .toString(),
              QStringLiteral("uno"));
}

TEST_F(PostgresPooler, AUserTransactionKeepsItsServerConnectionUntilItEnds) {
    // Created before BEGIN, so the table is committed, visible to the other client and still there
    // after the ROLLBACK.
    cn->execute(QStringLiteral("CREATE TABLE t (id INTEGER PRIMARY KEY)"));
    cn->execute(QStringLiteral("BEGIN"));
    const int pid = backend();
    cn->execute(QStringLiteral("INSERT INTO t VALUES (1)"));
    // Others meanwhile cannot see the row, and the transaction stays on one
    // server connection however many statements it runs.
    auto other = open();
    // cn holds its server connection, so this query is served by another one, where the
    // uncommitted row does not count.
    EXPECT_EQ(query(QStringLiteral("SELECT count(*) FROM t"), other.get())
                  ->fields()
                  .item(0)
                  .value()
                  .toInt(),
              0);
    // Asked after the other client's query, which could have been given this connection had it
    // been let go.
    EXPECT_EQ(backend(), pid);
    cn->execute(QStringLiteral("ROLLBACK"));
    EXPECT_EQ(query(QStringLiteral("SELECT count(*) FROM t"))->fields().item(0).value().toInt(), 0);
}

TEST_F(PostgresPooler, AnEditIsWrittenBackFromAnotherServerConnection) {
    cn->execute(QStringLiteral("CREATE TABLE people (id SERIAL PRIMARY KEY, name TEXT)"));
    cn->execute(QStringLiteral("INSERT INTO people (name) VALUES ('Ann'), ('Bob')"));
    // The rows are read before the holders take connections, so the edits below travel over a
    // different server connection than the one cn used last.
    auto rs = query(QStringLiteral("SELECT id, name FROM people ORDER BY id"), nullptr,
                    Recordset::adLockOptimistic);
    auto holders = takeAwayBackend(backend());
    rs->moveFirst();
    rs->fields().item(QStringLiteral("name")).setValue(QStringLiteral("Anne"));
    rs->update();
    // A new record gets the key the server gave it.
    rs->addNew();
    rs->fields().item(QStringLiteral("name")).setValue(QStringLiteral("Cid"));
    rs->update();
    // The two inserted rows took 1 and 2 from the sequence. The test never sets id, so 3 can only
    // have come from the server.
    EXPECT_EQ(rs->fields().item(QStringLiteral("id")).value().toInt(), 3);
    // Ends the holders' transactions before the result is checked.
    holders.clear();
    // Ordering by id inside the aggregate makes one string show the names and the order of their
    // keys.
    auto check = query(QStringLiteral("SELECT string_agg(name, ',' ORDER BY id) FROM people"));
    EXPECT_EQ(check->fields().item(0).value().toString(), QStringLiteral("Anne,Bob,Cid"));
}

}  // namespace
