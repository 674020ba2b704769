// The driver's own statements, run on a private server.
#include "db/PostgresSql.h"
#include "PgTestServer.h"
#include "db/PostgresClient.h"

#include <gtest/gtest.h>

using namespace db;

namespace {

class PostgresSql : public ::testing::Test {
protected:
    void SetUp() override {
        DORVEX_SHARED_PG(pg);
        PgMessage err;
        ASSERT_TRUE(client.connect(
            PgConnectParams::fromConnectionString(ConnectionParams(pg->connectionString()), {}, {}),
            &err))
            << err.text.toStdString();
        // The tests share a server, so objects of an earlier test may still be there and are
        // dropped first; CASCADE takes the view along with its table. The column gone is created
        // and dropped to leave a hole in the server's own column numbers, and "Order Items" has
        // capitals and a blank to test names that need quotes.
        ASSERT_TRUE(client.execute(
            "DROP SCHEMA IF EXISTS sales CASCADE; DROP TABLE IF EXISTS public.plain CASCADE;"
            " CREATE SCHEMA sales;"
            " CREATE TABLE public.plain(id int PRIMARY KEY, gone int, doc json, note text DEFAULT "
            "'n',"
            "   v varchar(12), amount numeric(9,2));"
            " ALTER TABLE public.plain DROP COLUMN gone;"
            " CREATE TABLE sales.\"Order Items\"(x int);"
            " CREATE VIEW public.plain_view AS SELECT id FROM public.plain;",
            nullptr, nullptr, &err))
            << err.text.toStdString();
    }

    // Runs sql and returns one column of its result, counted from 0. A NULL comes back as <null>,
    // which keeps it apart from an empty text.
    std::vector<QString> column(const QByteArray& sql, int col,
                                const PostgresClient::Params& params = {}) {
        PostgresClient::Rows rows;
        PgMessage err;
        // EXPECT and not ASSERT, because ASSERT can only be used in functions that return void.
        EXPECT_TRUE(client.query(sql, params, &rows, &err)) << err.text.toStdString();
        std::vector<QString> out;
        for (const auto& r : rows)
            out.push_back(QString::fromUtf8(r.at(size_t(col)).value_or("<null>")));
        return out;
    }

    PostgresClient client;
};

}  // namespace

TEST_F(PostgresSql, CatalogsAreTheConnectableDatabases) {
    const auto names = column(pgCatalogsSql(), 0, {""});
    // Other tests may add databases to the shared server, so single names are looked for and the
    // whole list is not compared. template0 refuses connections by default; template1 accepts
    // them, but is a template and must be missing as well.
    EXPECT_NE(std::find(names.begin(), names.end(), QStringLiteral("postgres")), names.end());
    EXPECT_EQ(std::find(names.begin(), names.end(), QStringLiteral("template0")), names.end());
    EXPECT_EQ(std::find(names.begin(), names.end(), QStringLiteral("template1")), names.end());
}

TEST_F(PostgresSql, TablesAreQualifiedOutsidePublic) {
    const PostgresClient::Params none{"", "", ""};
    // The whole list is compared, so its order counts too. A table in public has its bare name,
    // others have the schema and a dot in front, without quotes even where the name contains a
    // blank.
    EXPECT_EQ(column(pgTablesSql({QStringLiteral("TABLE")}), 2, none),
              (std::vector<QString>{QStringLiteral("plain"), QStringLiteral("sales.Order Items")}));
    EXPECT_EQ(column(pgTablesSql({QStringLiteral("VIEW")}), 2, none),
              std::vector<QString>{QStringLiteral("plain_view")});
    // With no types named the system tables come as well. Column 3 holds the type.
    const auto all = column(pgTablesSql({}), 3, none);
    EXPECT_NE(std::find(all.begin(), all.end(), QStringLiteral("SYSTEM TABLE")), all.end());
    // Restrictions: catalog, schema, table name, without letter case.
    EXPECT_EQ(column(pgTablesSql({}), 2, {"", "SALES", ""}),
              std::vector<QString>{QStringLiteral("sales.Order Items")});
    // The whole name has to match: plain_view is not returned for PLAIN.
    EXPECT_EQ(column(pgTablesSql({}), 2, {"", "", "PLAIN"}),
              std::vector<QString>{QStringLiteral("plain")});
    // Naming a database other than the connected one gives no rows, and no error.
    EXPECT_TRUE(column(pgTablesSql({}), 2, {"other_db", "", ""}).empty());
}

TEST_F(PostgresSql, ColumnsHaveGaplessPositionsAndAdoTypes) {
    PostgresClient::Rows rows;
    PgMessage err;
    // The driver's statement is wrapped as a subquery, so that columns are picked by name and not
    // by place. The names need quotes, since PostgreSQL turns unquoted ones into lower case.
    ASSERT_TRUE(
        client.query("SELECT \"TABLE_NAME\", \"COLUMN_NAME\", \"ORDINAL_POSITION\","
                     " \"DATA_TYPE\", \"IS_NULLABLE\", \"CHARACTER_MAXIMUM_LENGTH\","
                     " \"NUMERIC_PRECISION\", \"NUMERIC_SCALE\", \"COLUMN_DEFAULT\""
                     " FROM (" +
                         pgColumnsSql() + ") s WHERE \"TABLE_NAME\" = 'plain'",
                     {"", "", "", ""}, &rows, &err))
        << err.text.toStdString();
    // Six columns were created and one was dropped.
    ASSERT_EQ(rows.size(), 5u);
    auto cell = [&](size_t r, size_t c) { return rows[r][c].value_or("<null>"); };
    EXPECT_EQ(cell(0, 1), "id");
    // ADO's adInteger is 3; below, 202 is adVarWChar and 131 is adNumeric.
    EXPECT_EQ(cell(0, 3), "3");
    // A primary key column is NOT NULL without saying so.
    EXPECT_EQ(cell(0, 4), "f");
    EXPECT_EQ(cell(1, 1), "doc");
    // The server itself still counts doc as column 3, so the position has to be counted anew.
    EXPECT_EQ(cell(1, 2), "2");  // after the dropped column
    // The server gives a default back as an expression with its cast, not as the text typed in
    // CREATE TABLE.
    EXPECT_EQ(cell(2, 8), "'n'::text");
    // The declared length, without the 4 that PostgreSQL adds when it stores it.
    EXPECT_EQ(cell(3, 5), "12");
    EXPECT_EQ(cell(3, 3), "202");
    EXPECT_EQ(cell(4, 6), "9");
    EXPECT_EQ(cell(4, 7), "2");
    EXPECT_EQ(cell(4, 3), "131");
    const auto viewCols = column("SELECT \"COLUMN_NAME\" FROM (" + pgColumnsSql() +
                                     ") s WHERE \"TABLE_NAME\" = 'plain_view'",
                                 0, {"", "", "", ""});
    EXPECT_EQ(viewCols, std::vector<QString>{QStringLiteral("id")});
}
