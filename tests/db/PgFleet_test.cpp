// The fleet of private servers and SQLite files the many-connection tests and
// benchmarks run against.
#include "PgFleet.h"
#include "PgFleetTestServer.h"
#include "TestSupport.h"

#include <gtest/gtest.h>
#include <QFileInfo>
#include <QSet>

#include <sqlite3.h>

namespace {

// Returns the first column of the first row as text, so the integer sum 60 arrives as "60". A file
// that cannot be opened, a statement that does not prepare or a result without rows gives an empty
// string, which then fails the caller's comparison.
QString sqliteValue(const QString& path, const char* sql) {
    sqlite3* db = nullptr;
    QString out;
    // Opened read-only and without a create flag, so a missing file is an error instead of a new
    // empty database.
    if (sqlite3_open_v2(QFile::encodeName(path).constData(), &db, SQLITE_OPEN_READONLY, nullptr) ==
        SQLITE_OK) {
        sqlite3_stmt* st = nullptr;
        if (sqlite3_prepare_v2(db, sql, -1, &st, nullptr) == SQLITE_OK &&
            sqlite3_step(st) == SQLITE_ROW)
            out = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)));
        // The text was copied into out before this, because SQLite frees the column's memory with
        // the statement. The statement must be finalized before the close, which otherwise reports
        // the database as busy and leaves it open.
        sqlite3_finalize(st);
    }
    // SQLite usually hands out a handle even when the open failed, so the close stands outside the
    // success branch; closing a null handle does nothing.
    sqlite3_close(db);
    return out;
}

}  // namespace

TEST(PgFleet, MakesEveryDatabaseOnSmallServersAndRemovesThemAtStop) {
    if (PgServer::binDir().isEmpty())
        GTEST_SKIP() << "PostgreSQL server programs are not installed";
    PgFleetOptions options;
    options.servers = 2;
    options.databasesPerServer = 3;
    options.sqliteFiles = 2;
    // This SQL runs on PostgreSQL databases and SQLite files alike, so it must keep to syntax that
    // both accept. Each member stores its own name, which later proves that a connection reached
    // the right member and not a neighbour.
    options.memberSql = [](const PgFleetMember& m) {
        return QStringLiteral("CREATE TABLE who(name varchar(40)); INSERT INTO who VALUES ('%1');")
            .arg(m.name);
    };
    // Declared outside the block, so that the paths outlive the fleet and can be checked once its
    // destructor has run.
    QStringList folders;
    {
        PgFleet fleet(options);
        QString err;
        ASSERT_TRUE(fleet.start(&err)) << err.toStdString();
        // Two servers with three databases each, plus two files: 2 * 3 + 2 = 8.
        ASSERT_EQ(fleet.members().size(), 8u);
        ASSERT_EQ(fleet.postgresMembers().size(), 6u);
        ASSERT_EQ(fleet.sqliteMembers().size(), 2u);
        EXPECT_NE(fleet.server(0).port(), fleet.server(1).port());

        QSet<QString> names;
        for (const PgFleetMember& m : fleet.members()) {
            names.insert(m.name);
            if (m.isSqlite()) {
                EXPECT_EQ(sqliteValue(m.database, "SELECT sum(amount) FROM items"),
                          QStringLiteral("60"));
                EXPECT_EQ(sqliteValue(m.database, "SELECT name FROM who"), m.name);
                EXPECT_TRUE(m.connectionString.endsWith(m.database));
                continue;
            }
            QString out;
            ASSERT_TRUE(fleet.server(m.server).runSql(
                QStringLiteral("SELECT sum(amount) FROM items; SELECT name FROM who;"), m.database,
                &err, &out))
                << err.toStdString();
            // The two statements print one line each, so the fourth member gives "60" and then
            // "fleet_003".
            EXPECT_EQ(out.trimmed(), QStringLiteral("60\n") + m.name);
            EXPECT_TRUE(m.connectionString.contains(QStringLiteral("Port=%1;Database=%2;")
                                                        .arg(fleet.server(m.server).port())
                                                        .arg(m.database)));
        }
        EXPECT_EQ(names.size(), 8);
        // Databases are numbered server by server: 0 to 2 are on server 0, so index 3 is the first
        // one on server 1.
        EXPECT_EQ(fleet.members()[3].name, QStringLiteral("fleet_003"));
        EXPECT_EQ(fleet.members()[3].server, 1);

        // A group taken evenly from every server, then the files.
        const auto group = fleet.pick(3, 1);
        ASSERT_EQ(group.size(), 4u);
        EXPECT_EQ(group[0].server, 0);
        EXPECT_EQ(group[1].server, 1);
        EXPECT_EQ(group[2].server, 0);
        EXPECT_TRUE(group[3].isSqlite());

        QString out;
        ASSERT_TRUE(
            fleet.server(0).runSql(QStringLiteral("SHOW max_connections; SHOW shared_buffers;"),
                                   QStringLiteral("postgres"), &err, &out))
            << err.toStdString();
        // Both settings are below PostgreSQL's usual defaults of 100 connections and 128MB, which
        // keeps many servers affordable on one machine.
        EXPECT_EQ(out.trimmed(), QStringLiteral("70\n8MB"));
        folders << fleet.server(0).folder() << fleet.server(1).folder() << fleet.sqliteFolder();
    }
    for (const QString& f : folders)
        EXPECT_FALSE(QFileInfo::exists(f)) << f.toStdString();
}

TEST(PgFleet, SharedFleetHoldsTwoHundredDatabasesAndTwentyFiles) {
    DORVEX_SHARED_PG_FLEET(fleet);
    EXPECT_EQ(fleet->serverCount(), 4);
    EXPECT_EQ(fleet->postgresMembers().size(), 200u);
    EXPECT_EQ(fleet->sqliteMembers().size(), 20u);
    // The last database of every server answers.
    for (int s = 0; s < fleet->serverCount(); ++s) {
        // 200 databases on 4 servers make 50 each, listed ahead of the files. The index is
        // therefore 49 for the first server and 3 * 50 + 49 = 199 for the last.
        const PgFleetMember& m = fleet->members()[size_t(s * 50 + 49)];
        QString err, out;
        ASSERT_TRUE(fleet->server(s).runSql(QStringLiteral("SELECT count(*) FROM items;"),
                                            m.database, &err, &out))
            << err.toStdString();
        EXPECT_EQ(out.trimmed(), QStringLiteral("3"));
    }
}
