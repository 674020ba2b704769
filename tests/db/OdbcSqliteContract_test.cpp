// The driver contract on the ODBC driver over the SQLite3 ODBC driver: a new
// file in the test folder, reached DSN-less.
#include "DriverContractCases.h"
#include "SqliteFixture.h"

#include "db/OdbcDriver.h"

class OdbcSqliteFixture : public SqliteFixture {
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
    // The driver has no catalogs to switch between.
    QString addSecondCatalog(db::Connection&) override { return {}; }
    // The SQLite3 ODBC driver builds the whole result in memory before the
    // first row arrives (its step-by-step mode cannot be interrupted), so the
    // largest results are capped at half a million rows: enough to cancel in
    // the middle of the fetch, without the wait for millions built first (two
    // million took over 30 s on a busy machine).
    QString manyRowsQuery(int n) const override {
        return SqliteFixture::manyRowsQuery(qMin(n, kMostRows));
    }
    int rowsForCancelledFetch() const override { return kMostRows; }

private:
    static constexpr int kMostRows = 500000;
    QString mCatalog;
};

INSTANTIATE_TEST_SUITE_P(OdbcSqlite, DriverContract,
                         ::testing::Values(std::make_shared<OdbcSqliteFixture>()), contractName);
