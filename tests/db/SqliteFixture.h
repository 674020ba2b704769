/*
 * Supplies the SQL and connection strings that differ between databases, so that the contract
 * cases can run on SQLite. Making a database raises a counter that goes into its file name.
 * Attaching a second catalog reuses the current number, so freshDatabase has to come first:
 * contract1.db is then paired with second1.db.
 */
#pragma once

#include "DriverFixture.h"
#include "SqliteFiles.h"
#include "TestSupport.h"
#include "db/Connection.h"
#include "db/Recordset.h"

// The SQLite driver for the contract cases: a new file in the test folder.
class SqliteFixture : public DriverFixture {
public:
    QString name() const override { return QStringLiteral("SQLite"); }
    QString freshDatabase() override {
        return sqliteString(testFolder() + QStringLiteral("/contract%1.db").arg(++mCount));
    }
    QString defaultCatalog() const override { return QStringLiteral("main"); }
    QString addSecondCatalog(db::Connection& cn) override {
        // SQLite creates the attached file if it is absent. The name "other" can be attached once
        // per connection, so a second call on the same one fails.
        cn.execute(QStringLiteral("ATTACH DATABASE '%1/second%2.db' AS other")
                       .arg(testFolder())
                       .arg(mCount));
        return QStringLiteral("other");
    }
    QString blobType() const override { return QStringLiteral("BLOB"); }
    QString doubleType() const override { return QStringLiteral("REAL"); }
    QString timestampType() const override { return QStringLiteral("DATETIME"); }
    QString blobLiteral(const QByteArray& bytes) const override {
        return QStringLiteral("X'") + QString::fromLatin1(bytes.toHex()) + QStringLiteral("'");
    }
    QString longRunningQuery() const override {
        // max(x) needs the whole recursion, so no row arrives early.
        return QStringLiteral(
            "WITH RECURSIVE c(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM c WHERE x < 2000000000) "
            "SELECT max(x) FROM c");
    }
    QString manyRowsQuery(int n) const override {
        // The seed row precedes the WHERE test: n = 3 gives 1, 2, 3, but n = 0 still gives one
        // row.
        return QStringLiteral(
                   "WITH RECURSIVE c(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM c WHERE i < %1) "
                   "SELECT i, 'row ' || i AS t FROM c")
            .arg(n);
    }

private:
    int mCount = 0;
};
