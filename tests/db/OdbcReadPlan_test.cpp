// How the ODBC driver plans to read a result's columns from what the driver
// allows: bound buffers, their sizes, and rows per fetch.
#include "db/OdbcReadPlan.h"

#include <gtest/gtest.h>

#include <sql.h>
#include <sqlext.h>

using db::OdbcColumnShape;
using db::OdbcFetch;
using db::OdbcGetDataAbilities;
using db::OdbcReadPlan;
using db::OdbcTextTransfer;
using db::planOdbcRead;

namespace {

constexpr quint32 kAll = SQL_GD_ANY_COLUMN | SQL_GD_ANY_ORDER | SQL_GD_BLOCK | SQL_GD_BOUND;

// What MariaDB's driver answers: every extension, but no reliable SQLSetPos,
// and no long UTF-16 text cut into a bound prefix.
OdbcGetDataAbilities mariaDb() {
    OdbcGetDataAbilities a = OdbcGetDataAbilities::fromMask(kAll, false);
    a.widePrefix = false;
    return a;
}

std::vector<OdbcColumnShape> fixedColumns() {
    return {{OdbcFetch::Int, 10},  {OdbcFetch::Double, 15}, {OdbcFetch::Bool, 1},
            {OdbcFetch::Date, 10}, {OdbcFetch::Time, 8},    {OdbcFetch::DateTime, 19}};
}

}  // namespace

TEST(OdbcReadPlan, ADriverThatDoesNotAnswerReadsEveryValueWithGetData) {
    // MDBTools: SQLGetInfo(SQL_GETDATA_EXTENSIONS) fails.
    std::vector<OdbcColumnShape> cols = fixedColumns();
    cols.push_back({OdbcFetch::Text, 50});
    const OdbcReadPlan plan = planOdbcRead(cols, OdbcGetDataAbilities{}, OdbcTextTransfer::Narrow);
    ASSERT_EQ(plan.columns.size(), cols.size());
    EXPECT_FALSE(plan.anyBound());
    EXPECT_EQ(plan.blockRows, 1);
    // The C types are still those the values are read in.
    EXPECT_EQ(plan.columns[0].cType, SQL_C_SBIGINT);
    EXPECT_EQ(plan.columns[6].cType, SQL_C_CHAR);
    EXPECT_EQ(plan.columns[6].terminator, 1);
}

TEST(OdbcReadPlan, FixedSizeColumnsComeInBlocksOfAboutAMegabyte) {
    const OdbcReadPlan plan = planOdbcRead(fixedColumns(), mariaDb(), OdbcTextTransfer::Utf8Bytes);
    for (const auto& c : plan.columns) {
        EXPECT_TRUE(c.bound);
        EXPECT_FALSE(c.variable);
    }
    EXPECT_EQ(plan.columns[0].width, qint64(sizeof(SQLBIGINT)));
    EXPECT_EQ(plan.columns[3].width, qint64(sizeof(SQL_DATE_STRUCT)));
    EXPECT_EQ(plan.columns[5].width, qint64(sizeof(SQL_TIMESTAMP_STRUCT)));
    EXPECT_EQ(plan.blockRows, db::kOdbcMaxBlockRows);
    EXPECT_LE(plan.rowBytes() * plan.blockRows, 2 * db::kOdbcBlockBytes);

    // A very wide row still fits in the block's buffers: fewer rows.
    std::vector<OdbcColumnShape> wide(4000, {OdbcFetch::Int, 10});
    const OdbcReadPlan widePlan = planOdbcRead(wide, mariaDb(), OdbcTextTransfer::Utf8Bytes);
    EXPECT_GE(widePlan.blockRows, 1);
    EXPECT_LT(widePlan.blockRows, db::kOdbcMaxBlockRows);
    EXPECT_LE(widePlan.rowBytes() * widePlan.blockRows, db::kOdbcBlockBytes);
}

TEST(OdbcReadPlan, TextBuffersHoldTheLongestValueInTheTransferredForm) {
    const std::vector<OdbcColumnShape> cols{
        {OdbcFetch::Text, 8}, {OdbcFetch::Bytes, 16}, {OdbcFetch::Decimal, 12}};
    const OdbcReadPlan bytes = planOdbcRead(cols, mariaDb(), OdbcTextTransfer::Utf8Bytes);
    EXPECT_EQ(bytes.columns[0].cType, SQL_C_BINARY);
    EXPECT_EQ(bytes.columns[0].width, 32);  // four bytes of UTF-8 a character
    EXPECT_EQ(bytes.columns[1].cType, SQL_C_BINARY);
    EXPECT_EQ(bytes.columns[1].width, 16);
    EXPECT_EQ(bytes.columns[2].cType, SQL_C_CHAR);
    EXPECT_EQ(bytes.columns[2].width, 12 + 3 + 1);  // sign, point, leading zero, NUL

    const OdbcReadPlan wide = planOdbcRead(cols, mariaDb(), OdbcTextTransfer::Wide);
    EXPECT_EQ(wide.columns[0].cType, SQL_C_WCHAR);
    EXPECT_EQ(wide.columns[0].width, 8 * 4 + 2);  // two UTF-16 units a character, and a NUL
    EXPECT_EQ(wide.columns[0].terminator, 2);
    for (const auto& c : wide.columns) {
        EXPECT_TRUE(c.bound);
        EXPECT_TRUE(c.variable);
    }
}

TEST(OdbcReadPlan, LongAndUnknownSizesAreBoundWithAPrefix) {
    const std::vector<OdbcColumnShape> cols{{OdbcFetch::Text, 4294967295LL},
                                            {OdbcFetch::Bytes, 0},
                                            {OdbcFetch::Text, db::kOdbcMaxBoundBytes}};
    const OdbcReadPlan plan = planOdbcRead(cols, mariaDb(), OdbcTextTransfer::Utf8Bytes);
    for (const auto& c : plan.columns) {
        EXPECT_TRUE(c.bound);
        EXPECT_EQ(c.width, db::kOdbcLongPrefixBytes);
    }
}

// A long text asked for as UTF-16 is bound with a prefix only where the
// driver can cut it; otherwise SQLGetData reads it whole, and a short one is
// bound either way.
TEST(OdbcReadPlan, LongWideTextsAreBoundWithAPrefixOnlyWhereTheDriverCutsThem) {
    const std::vector<OdbcColumnShape> cols{{OdbcFetch::Text, 4294967295LL}, {OdbcFetch::Text, 20}};
    OdbcGetDataAbilities cuts = mariaDb();
    cuts.widePrefix = true;
    const OdbcReadPlan withPrefix = planOdbcRead(cols, cuts, OdbcTextTransfer::Wide);
    EXPECT_TRUE(withPrefix.columns[0].bound);
    EXPECT_EQ(withPrefix.columns[0].width, db::kOdbcLongPrefixBytes);
    const OdbcReadPlan whole = planOdbcRead(cols, mariaDb(), OdbcTextTransfer::Wide);
    EXPECT_FALSE(whole.columns[0].bound);
    EXPECT_EQ(whole.columns[0].cType, SQL_C_WCHAR);
    for (const OdbcReadPlan& plan : {withPrefix, whole})
        EXPECT_TRUE(plan.columns[1].bound);
}

TEST(OdbcReadPlan, ValuesThatMayNeedGetDataComeOneRowAtATimeUnlessTheDriverPositions) {
    std::vector<OdbcColumnShape> cols = fixedColumns();
    cols.push_back({OdbcFetch::Text, 40});
    // MariaDB: SQL_GD_BLOCK, but SQLSetPos does not reach the row.
    EXPECT_EQ(planOdbcRead(cols, mariaDb(), OdbcTextTransfer::Utf8Bytes).blockRows, 1);
    // SQLite's driver: no SQL_GD_BLOCK.
    const auto sqlite =
        OdbcGetDataAbilities::fromMask(SQL_GD_ANY_COLUMN | SQL_GD_ANY_ORDER | SQL_GD_BOUND, true);
    const OdbcReadPlan sqlitePlan = planOdbcRead(cols, sqlite, OdbcTextTransfer::Wide);
    EXPECT_EQ(sqlitePlan.blockRows, 1);
    EXPECT_TRUE(sqlitePlan.columns.back().bound);
    // A driver whose SQLSetPos positions on the block's rows.
    const auto full = OdbcGetDataAbilities::fromMask(kAll, true);
    EXPECT_GT(planOdbcRead(cols, full, OdbcTextTransfer::Wide).blockRows, 1);
}

TEST(OdbcReadPlan, WithoutGetDataOnBoundColumnsTextsAreUnboundAndNothingAfterThemIsBound) {
    const std::vector<OdbcColumnShape> cols{
        {OdbcFetch::Int, 10}, {OdbcFetch::Text, 20}, {OdbcFetch::Int, 10}, {OdbcFetch::Double, 15}};
    // Neither SQL_GD_BOUND nor SQL_GD_ANY_COLUMN: SQLGetData only after the
    // last bound column.
    const auto minimal = OdbcGetDataAbilities::fromMask(0, false);
    const OdbcReadPlan plan = planOdbcRead(cols, minimal, OdbcTextTransfer::Wide);
    EXPECT_TRUE(plan.columns[0].bound);
    EXPECT_FALSE(plan.columns[1].bound);
    EXPECT_FALSE(plan.columns[2].bound);
    EXPECT_FALSE(plan.columns[3].bound);
    EXPECT_EQ(plan.blockRows, 1);

    // With SQL_GD_ANY_COLUMN the fixed columns after the text stay bound.
    const auto anyColumn = OdbcGetDataAbilities::fromMask(SQL_GD_ANY_COLUMN, false);
    const OdbcReadPlan plan2 = planOdbcRead(cols, anyColumn, OdbcTextTransfer::Wide);
    EXPECT_TRUE(plan2.columns[0].bound);
    EXPECT_FALSE(plan2.columns[1].bound);
    EXPECT_TRUE(plan2.columns[2].bound);
    EXPECT_TRUE(plan2.columns[3].bound);
    EXPECT_EQ(plan2.blockRows, 1);

    // Only fixed columns: blocks, whatever SQLGetData allows.
    const OdbcReadPlan plan3 = planOdbcRead({{OdbcFetch::Int, 10}, {OdbcFetch::Double, 15}},
                                            minimal, OdbcTextTransfer::Wide);
    EXPECT_GT(plan3.blockRows, 1);
}
