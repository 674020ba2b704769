// The private PostgreSQL server the driver tests run against.
#include "PgServer.h"
#include "PgTestServer.h"
#include "TestSupport.h"

#include <gtest/gtest.h>
#include <QDir>
#include <QFileInfo>

TEST(PostgresServer, AcceptsPasswordLoginOnLoopbackOnly) {
    DORVEX_SHARED_PG(pg);
    QString out, err;
    ASSERT_TRUE(pg->runSql(QStringLiteral("SHOW listen_addresses; SELECT current_user;"),
                           QStringLiteral("postgres"), &err, &out))
        << err.toStdString();
    // Both results arrive in one text, a line for each value, so the address and the user name are
    // compared together.
    EXPECT_EQ(out.trimmed(), QStringLiteral("127.0.0.1\n") + pg->user());
    // PostgreSQL names its Unix socket file after the port, so this file confirms both the folder
    // and the port reported.
    EXPECT_TRUE(
        QFileInfo::exists(QStringLiteral("%1/.s.PGSQL.%2").arg(pg->socketDir()).arg(pg->port())));
    EXPECT_TRUE(pg->connectionString().contains(QStringLiteral("Password=") + pg->password()));
    // With false as the second argument the password is left out.
    EXPECT_FALSE(
        pg->connectionString(QStringLiteral("x"), false).contains(QStringLiteral("Password")));
}

TEST(PostgresServer, ReportsScriptErrors) {
    DORVEX_SHARED_PG(pg);
    QString err;
    EXPECT_FALSE(pg->runSql(QStringLiteral("SELECT * FROM no_such_table;"),
                            QStringLiteral("postgres"), &err));
    // The message must name the table, so that a caller learns what went wrong and not just that
    // something did.
    EXPECT_TRUE(err.contains(QStringLiteral("no_such_table"))) << err.toStdString();
}

TEST(PostgresServer, SecondServerRunsBesideAndStopRemovesItsFolder) {
    DORVEX_SHARED_PG(shared);
    // Kept outside the block because the path is still needed when the server object is gone.
    QString folder;
    {
        PgServer other;
        QString err;
        ASSERT_TRUE(other.start(&err)) << err.toStdString();
        // Both servers run at the same time on the loopback address, so they cannot share a port.
        EXPECT_NE(other.port(), shared->port());
        EXPECT_NE(other.password(), shared->password());
        folder = other.folder();
        EXPECT_TRUE(QFileInfo::exists(folder));
        QString out;
        ASSERT_TRUE(other.runSql(QStringLiteral("CREATE DATABASE extra;"),
                                 QStringLiteral("postgres"), &err))
            << err.toStdString();
        // A session belongs to one database, so this needs a call of its own after the database
        // has been created.
        ASSERT_TRUE(other.runSql(QStringLiteral("SELECT current_database();"),
                                 QStringLiteral("extra"), &err, &out))
            << err.toStdString();
        EXPECT_EQ(out.trimmed(), QStringLiteral("extra"));
        other.stop();
        EXPECT_FALSE(other.isRunning());
        other.stop();  // twice is harmless
    }
    // Checked after two stops and the destructor, none of which may leave the folder behind.
    EXPECT_FALSE(QFileInfo::exists(folder));
}

TEST(PostgresServer, LoadsTheChinookScript) {
    DORVEX_SHARED_PG(pg);
    QString err, out;
    // The script starts in the postgres database, while its rows are looked up in chinook below.
    ASSERT_TRUE(pg->runScript(testDataPath(QStringLiteral("chinook/Chinook_PostgreSql.sql")),
                              QStringLiteral("postgres"), &err))
        << err.toStdString();
    ASSERT_TRUE(pg->runSql(QStringLiteral("SELECT count(*) FROM track;"), QStringLiteral("chinook"),
                           &err, &out))
        << err.toStdString();
    // The whole count is compared, so a load that broke off among the tracks would show.
    EXPECT_EQ(out.trimmed(), QStringLiteral("3503"));
}
