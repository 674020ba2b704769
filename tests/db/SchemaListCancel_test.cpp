// Schema lists read so that the user can stop them: the same rows as the
// plain read, and on PostgreSQL a read waiting on a lock stopped by yield.
#include "PgTestServer.h"
#include "SqliteFiles.h"
#include "TestSupport.h"
#include "db/Connection.h"
#include "db/Recordset.h"

#include <gtest/gtest.h>
#include <unistd.h>
#include <QElapsedTimer>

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
    QElapsedTimer t;
    t.start();
    qint64 stoppedAt = -1;
    auto rs = cn.openSchema(db::SchemaKind::Tables, {}, [&] {
        if (t.elapsed() < 200)
            return true;
        if (stoppedAt < 0)
            stoppedAt = t.elapsed();
        return false;
    });
    EXPECT_FALSE(rs);
    ASSERT_GE(stoppedAt, 0);
    // Uncancelled, the read waits for the lock for ever.
    EXPECT_LT(t.elapsed() - stoppedAt, 1000);
    locker.execute(QStringLiteral("ROLLBACK"));
    // The connection works on.
    auto again = cn.openSchema(db::SchemaKind::Tables, {}, [] { return true; });
    ASSERT_TRUE(again);
    EXPECT_EQ(cn.execute(QStringLiteral("SELECT 1"))->currentValue(0).toInt(), 1);
}
