/*
 * Supplies the contract cases with databases on the shared MariaDB server, ODBC connection strings
 * to them, and SQL in MariaDB's dialect. unavailableReason() has to run first, because it obtains
 * the server that freshDatabase() uses without checking. freshDatabase() in turn sets the name
 * that defaultCatalog() returns and addSecondCatalog() extends. connectionString() is static and
 * uses no fixture state, so other tests can call it with a server of their own.
 */
#pragma once

#include "DriverFixture.h"
#include "MariaDbServer.h"
#include "db/Connection.h"

#include <gtest/gtest.h>

#include <QCoreApplication>

// The ODBC driver over MariaDB for the contract cases: the executable's
// private server, a new database per test, reached DSN-less through the
// MariaDB Connector/ODBC.
class OdbcMariaDbFixture : public DriverFixture {
public:
    QString name() const override { return QStringLiteral("OdbcMariaDb"); }
    QString unavailableReason() override {
        // Once found, the server is kept and not asked for again.
        if (!mServer) {
            QString why;
            mServer = MariaDbServer::shared(&why);
            if (!mServer)
                mWhy = QStringLiteral("private MariaDB server did not start: ") + why;
        }
        // Installed but not starting is a failure, not a reason to skip.
        if (!mServer && !MariaDbServer::serverProgram().isEmpty()) {
            ADD_FAILURE() << mWhy.toStdString();
        }
        return mWhy;
    }
    QString freshDatabase() override {
        static int count = 0;
        // The process id keeps parallel runs apart and the static counter the tests within one, as
        // in contract_4711_2.
        mDatabase =
            QStringLiteral("contract_%1_%2").arg(QCoreApplication::applicationPid()).arg(++count);
        QString why;
        if (!mServer->runSql(
                QStringLiteral("CREATE DATABASE `%1` CHARACTER SET utf8mb4").arg(mDatabase), {},
                &why))
            qWarning("cannot create the test database: %s", qPrintable(why));
        return connectionString(mServer, mDatabase);
    }
    QString defaultCatalog() const override { return mDatabase; }
    QString addSecondCatalog(db::Connection& cn) override {
        const QString other = mDatabase + QStringLiteral("_other");
        cn.execute(QStringLiteral("CREATE DATABASE `%1`").arg(other));
        return other;
    }
    QString timestampType() const override { return QStringLiteral("DATETIME"); }
    QString blobType() const override { return QStringLiteral("LONGBLOB"); }
    // Two hex digits a byte: 00 FF becomes X'00ff', and no bytes become X''.
    QString blobLiteral(const QByteArray& bytes) const override {
        return QStringLiteral("X'") + QString::fromLatin1(bytes.toHex()) + QStringLiteral("'");
    }
    QString longRunningQuery() const override { return QStringLiteral("SELECT SLEEP(30)"); }
    QString manyRowsQuery(int n) const override {
        return QStringLiteral("SELECT seq AS i, CONCAT('row ', seq) AS t FROM seq_1_to_%1").arg(n);
    }

    // "Driver={MariaDB Unicode};Server=127.0.0.1;Port=...;Database=...;UID=...;PWD=..."
    static QString connectionString(const MariaDbServer* server, const QString& database,
                                    bool withPassword = true) {
        // Ends without a semicolon, so keys added by a caller must start with one.
        QString s = QStringLiteral("Driver={MariaDB Unicode};Server=%1;Port=%2;Database=%3;UID=%4")
                        .arg(server->host())
                        .arg(server->port())
                        .arg(database, server->user());
        // Appended instead of passed through arg(), so a percent sign in the password is not taken
        // for a place marker.
        if (withPassword)
            s += QStringLiteral(";PWD=") + server->password();
        return s;
    }

private:
    // Shared with other users of the server; not deleted here.
    MariaDbServer* mServer = nullptr;
    QString mWhy;
    QString mDatabase;
};
