#pragma once

#include <QByteArray>
#include <QString>
#include <memory>

namespace db {
class Connection;
}

// What the driver-contract cases need from one driver: a fresh writable
// database per test and the few SQL spellings that differ between databases.
// A driver's test file derives from it, then instantiates the cases:
//
//   #include "DriverContractCases.h"
//   INSTANTIATE_TEST_SUITE_P(Sqlite, DriverContract,
//                            ::testing::Values(std::make_shared<SqliteFixture>()),
//                            contractName);
class DriverFixture {
public:
    virtual ~DriverFixture() = default;
    virtual QString name() const = 0;
    // Empty when the driver can run here, else why not (the cases then skip).
    virtual QString unavailableReason() { return {}; }
    // A connection string to a fresh, empty, writable database (called once
    // per test, inside the test's temporary folder).
    virtual QString freshDatabase() = 0;
    // The catalog a fresh database is in (DefaultDatabase after open).
    virtual QString defaultCatalog() const = 0;
    // A second catalog the connection can switch to, made by the fixture
    // (empty when the driver cannot offer one: the case skips).
    virtual QString addSecondCatalog(db::Connection&) { return {}; }

    // Column types.
    virtual QString bigIntType() const { return QStringLiteral("BIGINT"); }
    virtual QString decimalType() const { return QStringLiteral("NUMERIC(18,4)"); }
    virtual QString dateType() const { return QStringLiteral("DATE"); }
    virtual QString timestampType() const { return QStringLiteral("TIMESTAMP"); }
    virtual QString textType() const { return QStringLiteral("VARCHAR(200)"); }
    virtual QString blobType() const = 0;
    virtual QString doubleType() const { return QStringLiteral("DOUBLE PRECISION"); }
    // Literals.
    virtual QString blobLiteral(const QByteArray& bytes) const = 0;
    virtual QString dateLiteral(const QString& iso) const { return "'" + iso + "'"; }
    virtual QString timestampLiteral(const QString& iso) const { return "'" + iso + "'"; }
    // A statement that keeps the database busy for many seconds and returns one row.
    virtual QString longRunningQuery() const = 0;
    // A statement returning n rows of (i integer, t text).
    virtual QString manyRowsQuery(int n) const = 0;
    // Rows of manyRowsQuery for the cancel-during-fetch case: enough that the
    // fetch is still running at the first progress report (drivers that build
    // the whole result before the first row may want fewer).
    virtual int rowsForCancelledFetch() const { return 5000000; }
    // A statement that fails with a syntax error.
    virtual QString badStatement() const { return QStringLiteral("SELEC 1"); }
};
