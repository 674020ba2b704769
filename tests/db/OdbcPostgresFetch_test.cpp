// Reading results through PostgreSQL's ODBC driver, whose SQLSetPos reaches
// a row of a block: values longer than their bound buffers are read with
// SQLGetData inside blocks of rows, and stay exact. The private server of the
// tests.
#include "PgTestServer.h"
#include "db/ColumnStore.h"
#include "db/ConnectionParams.h"
#include "db/OdbcDriver.h"
#include "db/ResultSink.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

class StoreSink : public db::ResultSink {
public:
    db::ColumnStore& beginRows(const db::ResultShape& s) override {
        store = std::make_unique<db::ColumnStore>(int(s.fields.size()));
        return *store;
    }
    bool rowFetched() override { return true; }
    bool cancelRequested() const override { return false; }

    std::unique_ptr<db::ColumnStore> store;
};

}  // namespace

// Whole results, and results read through a cursor in pieces.
class OdbcPostgresFetch : public ::testing::TestWithParam<const char*> {};

TEST_P(OdbcPostgresFetch, LongValuesInsideBlocksOfRowsAreReadWhole) {
    if (!db::OdbcSession::installedDrivers().contains(QLatin1String("PostgreSQL Unicode")))
        GTEST_SKIP() << "the PostgreSQL ODBC driver is not installed";
    DORVEX_SHARED_PG(pg);
    const QString cnStr = QStringLiteral(
                              "Driver={PostgreSQL Unicode};Server=%1;Port=%2;"
                              "Database=postgres;UID=%3;PWD=%4;%5")
                              .arg(pg->host())
                              .arg(pg->port())
                              .arg(pg->user(), pg->password(), QLatin1String(GetParam()));
    db::OdbcSession session;
    session.open(db::ConnectionParams(cnStr), {}, {});
    StoreSink sink;
    const int rows = 3001;
    session.execute(QStringLiteral("SELECT g AS i, repeat(chr(945 + g % 20), g) AS t, "
                                   "decode(repeat(lpad(to_hex(g % 256), 2, '0'), g), 'hex') AS b, "
                                   "CASE WHEN g % 3 = 0 THEN NULL ELSE g * 0.5::float8 END AS d "
                                   "FROM generate_series(1, %1) AS g")
                        .arg(rows),
                    sink);
    ASSERT_TRUE(sink.store);
    const db::ColumnStore& s = *sink.store;
    ASSERT_EQ(s.rowCount(), rows);
    const db::OdbcReadPlan& plan = session.lastReadPlan();
    EXPECT_GT(plan.blockRows, 1);
    // The texts and binary values are bound with a prefix: most are longer.
    ASSERT_EQ(plan.columns.size(), 4u);
    EXPECT_TRUE(plan.columns[1].bound);
    EXPECT_EQ(plan.columns[1].width, db::kOdbcLongPrefixBytes);
    EXPECT_EQ(plan.columns[2].width, db::kOdbcLongPrefixBytes);
    int wrong = 0;
    for (int r = 0; r < rows; ++r) {
        const int g = r + 1;
        const bool ok = s.value(r, 0).toLongLong() == g &&
                        s.value(r, 1).toString() == QString(g, QChar(945 + g % 20)) &&
                        s.value(r, 2).toByteArray() == QByteArray(g, char(g % 256)) &&
                        (g % 3 == 0 ? s.isNull(r, 3) : s.value(r, 3).toDouble() == g * 0.5);
        if (!ok && ++wrong <= 5)
            ADD_FAILURE() << "row " << r << " differs";
    }
    EXPECT_EQ(wrong, 0);
}

INSTANTIATE_TEST_SUITE_P(Reads, OdbcPostgresFetch,
                         ::testing::Values("UseDeclareFetch=0", "UseDeclareFetch=1;Fetch=1000"));
