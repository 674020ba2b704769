// Schema lists read so that the user can stop them: the same rows as the
// plain read, and on PostgreSQL a read waiting on a lock stopped by yield.
#include "PgLocks.h"
#include "PgTestServer.h"
#include "SqliteFiles.h"
#include "TestSupport.h"
#include "db/Connection.h"
#include "db/Recordset.h"

#include <gtest/gtest.h>
#include <unistd.h>

TEST(SchemaListCancel, SqliteGivesTheRowsOfThePlainRead) {
    db::Connection cn;
    cn.setConnectionString(
        sqliteString(copyTestData(QStringLiteral("chinook/Chinook_Sqlite.sqlite"))));
    cn.open();
    int yields = 0;
    auto plain = cn.openSchema(db::SchemaKind::Columns);
    auto stoppable = cn.openSchema(db::SchemaKind::Columns, {}, [&] {
        ++yields;
        return true;
    });
    ASSERT_TRUE(stoppable);
    EXPECT_EQ(stoppable->recordCount(), plain->recordCount());
    EXPECT_GT(plain->recordCount(), 0);
    // No yield at all is allowed too.
    EXPECT_TRUE(cn.openSchema(db::SchemaKind::Tables, {}, {}));
}

TEST(SchemaListCancel, PostgresReadWaitingOnALockStopsWhenYieldSaysSo) {
    DORVEX_SHARED_PG(pg);
    const QString database = QStringLiteral("schemacancel_%1").arg(::getpid());
    QString err;
    ASSERT_TRUE(pg->runSql(QStringLiteral("CREATE DATABASE %1").arg(database),
                           QStringLiteral("postgres"), &err))
        << err.toStdString();
    db::Connection cn, locker;
    cn.setConnectionString(pg->connectionString(database));
    locker.setConnectionString(pg->connectionString(database));
    cn.open();
    locker.open();
    locker.execute(QStringLiteral("BEGIN"));
    locker.execute(QStringLiteral("LOCK TABLE pg_catalog.pg_class IN ACCESS EXCLUSIVE MODE"));
    // Yield says stop once the server shows the read waiting for the lock.
    bool stopped = false;
    auto rs = cn.openSchema(db::SchemaKind::Tables, {}, [&] {
        stopped = stopped || sessionWaitsForALock(locker);
        return !stopped;
    });
    EXPECT_FALSE(rs);
    ASSERT_TRUE(stopped);
    // The read ended with the lock still held (the ROLLBACK comes only now):
    // uncancelled it waits for the lock for ever, so its end is the cancel's.
    locker.execute(QStringLiteral("ROLLBACK"));
    // The connection works on.
    auto again = cn.openSchema(db::SchemaKind::Tables, {}, [] { return true; });
    ASSERT_TRUE(again);
    EXPECT_EQ(cn.execute(QStringLiteral("SELECT 1"))->currentValue(0).toInt(), 1);
}
