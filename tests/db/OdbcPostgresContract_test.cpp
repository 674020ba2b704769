// The driver contract on the ODBC driver over PostgreSQL's ODBC driver: a new
// database per test on the executable's private server. The driver reads
// through a cursor (UseDeclareFetch) so that large results arrive in pieces.
#include "DriverContractCases.h"
#include "PostgresFixture.h"

#include "db/OdbcDriver.h"

class OdbcPostgresFixture : public PostgresFixture {
public:
    QString name() const override { return QStringLiteral("OdbcPostgres"); }
    QString unavailableReason() override {
        if (!db::OdbcSession::installedDrivers().contains(QStringLiteral("PostgreSQL Unicode")))
            return QStringLiteral("the PostgreSQL ODBC driver is not installed");
        return PostgresFixture::unavailableReason();
    }
    QString freshDatabase() override {
        mDatabase = newDatabase(QStringLiteral("odbc"));
        const PgServer* pg = PgServer::shared();
        return QStringLiteral(
                   "Driver={PostgreSQL Unicode};Server=%1;Port=%2;Database=%3;UID=%4;"
                   "PWD=%5;UseDeclareFetch=1;Fetch=10000")
            .arg(pg->host())
            .arg(pg->port())
            .arg(mDatabase, pg->user(), pg->password());
    }
    QString defaultCatalog() const override { return mDatabase; }
    // PostgreSQL cannot switch databases on an open connection.
    QString addSecondCatalog(db::Connection&) override { return {}; }

private:
    QString mDatabase;
};

INSTANTIATE_TEST_SUITE_P(OdbcPostgres, DriverContract,
                         ::testing::Values(std::make_shared<OdbcPostgresFixture>()), contractName);
