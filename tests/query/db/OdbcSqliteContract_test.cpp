// The driver contract on the ODBC driver over the SQLite3 ODBC driver: a new
// file in the test folder, reached DSN-less.
#include "DriverContractCases.h"

#include "query/db/OdbcDriver.h"

class OdbcSqliteFixture : public DriverFixture {
public:
    QString name() const override { return QStringLiteral("OdbcSqlite"); }
    QString unavailableReason() override {
        if (!db::OdbcSession::installedDrivers().contains(QStringLiteral("SQLite3")))
            return QStringLiteral("the SQLite3 ODBC driver is not installed");
        return {};
    }
    QString freshDatabase() override {
        static int count = 0;
        // Without catalogs the driver names the file as its database.
        mCatalog = testFolder() + QStringLiteral("/odbc%1.db").arg(++count);
        return QStringLiteral("Driver={SQLite3};Database=") + mCatalog;
    }
    QString defaultCatalog() const override { return mCatalog; }
    QString blobType() const override { return QStringLiteral("BLOB"); }
    QString doubleType() const override { return QStringLiteral("REAL"); }
    QString timestampType() const override { return QStringLiteral("TIMESTAMP"); }
    QString blobLiteral(const QByteArray& bytes) const override {
        return QStringLiteral("X'") + QString::fromLatin1(bytes.toHex()) + QStringLiteral("'");
    }
    QString longRunningQuery() const override {
        return QStringLiteral(
            "WITH RECURSIVE c(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM c WHERE x < 2000000000) "
            "SELECT max(x) FROM c");
    }
    // The SQLite3 ODBC driver builds the whole result in memory before the
    // first row arrives (its step-by-step mode cannot be interrupted), so the
    // largest results are capped at two million rows: enough to cancel in the
    // middle of the fetch, without a minute of waiting and gigabytes first.
    QString manyRowsQuery(int n) const override {
        n = qMin(n, 2000000);
        return QStringLiteral(
                   "WITH RECURSIVE c(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM c WHERE i < %1) "
                   "SELECT i, 'row ' || i AS t FROM c")
            .arg(n);
    }

private:
    QString mCatalog;
};

INSTANTIATE_TEST_SUITE_P(OdbcSqlite, DriverContract,
                         ::testing::Values(std::make_shared<OdbcSqliteFixture>()), contractName);
