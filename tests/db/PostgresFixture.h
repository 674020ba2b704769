/*
 * Gives the driver contract cases PostgreSQL's own SQL spellings and databases made on demand on
 * the server that PgServer::shared() hands out. unavailableReason() has to come first, because
 * newDatabase() and freshDatabase() count on that server being there. freshDatabase() keeps the
 * name it made in mDatabase, and defaultCatalog() reports that name, so it is empty until a
 * database has been made.
 */
#pragma once

#include "DriverFixture.h"
#include "PgServer.h"
#include "db/Connection.h"

#include <gtest/gtest.h>
#include <unistd.h>

// The PostgreSQL driver for the contract cases: a new database per test on
// the executable's private server.
class PostgresFixture : public DriverFixture {
public:
    QString name() const override { return QStringLiteral("PostgreSQL"); }
    QString unavailableReason() override {
        QString why;
        if (PgServer::shared(&why))
            return {};
        // Missing programs are a reason to skip. Programs that are there but do not start also
        // fail the test, so a broken setup is noticed.
        if (PgServer::binDir().isEmpty())
            return QStringLiteral("PostgreSQL server programs are not installed");
        ADD_FAILURE() << "private PostgreSQL server did not start: " << why.toStdString();
        return why;
    }
    QString freshDatabase() override {
        mDatabase = newDatabase(QStringLiteral("contract"));
        return PgServer::shared()->connectionString(mDatabase);
    }
    QString defaultCatalog() const override { return mDatabase; }
    QString addSecondCatalog(db::Connection&) override {
        return newDatabase(QStringLiteral("second"));
    }
    QString blobType() const override { return QStringLiteral("BYTEA"); }
    QString blobLiteral(const QByteArray& bytes) const override {
        // Bytes 00 FF become '\x00ff'::bytea.
        return QStringLiteral("'\\x") + QString::fromLatin1(bytes.toHex()) +
               QStringLiteral("'::bytea");
    }
    QString longRunningQuery() const override { return QStringLiteral("SELECT pg_sleep(30)"); }
    QString manyRowsQuery(int n) const override {
        // In the select list generate_series streams; in FROM it would first
        // build all n rows.
        return QStringLiteral(
                   "SELECT i, 'row ' || i AS t FROM (SELECT generate_series(1, %1) AS i) AS g")
            .arg(n);
    }

    // A new empty database on the shared server.
    static QString newDatabase(const QString& prefix) {
        static int count = 0;
        // The count runs on across prefixes: contract_4711_1, then second_4711_2. The name goes
        // into the SQL unquoted, so a prefix must be a plain lower-case word.
        const QString name = QStringLiteral("%1_%2_%3").arg(prefix).arg(::getpid()).arg(++count);
        QString err;
        if (!PgServer::shared()->runSql(QStringLiteral("CREATE DATABASE %1;").arg(name),
                                        QStringLiteral("postgres"), &err))
            ADD_FAILURE() << err.toStdString();
        // The name is returned even if CREATE DATABASE failed; the failure is already recorded.
        return name;
    }

private:
    QString mDatabase;
};
