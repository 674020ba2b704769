// The schema loader on database servers and Access files: PostgreSQL and
// MariaDB on private servers, Access through MDBTools.
#include "../db/OdbcMariaDbFixture.h"
#include "MariaDbTestServer.h"
#include "PgTestServer.h"
#include "TestSupport.h"
#include "db/Connection.h"
#include "db/OdbcDriver.h"
#include "db/Recordset.h"
#include "schema/ConnectionCatalog.h"
#include "schema/SchemaFile.h"
#include "schema/SchemaLoader.h"
#include "schema/SchemaModel.h"
#include "schema/Vocabularies.h"

#include <gtest/gtest.h>
#include <QFile>

namespace {

// Returns the table texts in the order the node holds them, so comparing the list checks the
// sorting as well as the names. The d1 node must exist already; load() adds it.
QStringList tableTexts(const SchemaModel& m) {
    QStringList out;
    for (const auto& t : m.findDatabase(QStringLiteral("d1"))->tables)
        out << t->text;
    return out;
}

// Takes the first table whose text matches exactly, letter case included, so "Album" and "album"
// can be asked for separately.
QStringList fieldsOf(const SchemaModel& m, const QString& text) {
    for (const auto& t : m.findDatabase(QStringLiteral("d1"))->tables) {
        if (t->text != text)
            continue;
        QStringList out;
        for (const SchemaField& f : t->fields)
            out << f.name;
        return out;
    }
    // A marker instead of an empty list, so a missing table can't pass for a table without fields.
    return {QStringLiteral("<no table>")};
}

// A test opens its own connection, passes it to load() and then compares the d1 node with lists.
// GoogleTest builds a new fixture for each test, so the model starts without databases.
class ServerSchema : public ::testing::Test {
protected:
    SchemaLoadOutcome load(db::Connection& cn) {
        // LoadSchema fills a node that is already in the model, so d1 is added first.
        if (!model.findDatabase(QStringLiteral("d1")))
            model.addDatabaseNode(QStringLiteral("d1"), QStringLiteral("db"));
        ConnectionCatalog catalog(cn);
        return LoadSchema(model, QStringLiteral("d1"), catalog);
    }
    // Declared before the model, which keeps a pointer to it: members are built in this order and
    // destroyed in reverse.
    Vocabularies words;
    SchemaModel model{&words};
};

bool hasDriver(const char* name) {
    return db::OdbcSession::installedDrivers().contains(QLatin1String(name));
}

}  // namespace

TEST_F(ServerSchema, PostgresChinookWithASecondSchemaAndPartitions) {
    DORVEX_SHARED_PG(pg);
    QString err;
    // Runs from the postgres database and must come first, since the later steps work in chinook.
    ASSERT_TRUE(pg->runScript(testDataPath(QStringLiteral("chinook/Chinook_PostgreSql.sql")),
                              QStringLiteral("postgres"), &err))
        << err.toStdString();
    // Sets up the hard cases: the same table name in a second schema, a name differing in letter
    // case, a partitioned table with a partition, and a view. PostgreSQL folds unquoted names to
    // lower case, so "Album" needs its quotes to be a second table.
    ASSERT_TRUE(
        pg->runSql(QStringLiteral("CREATE SCHEMA sales;"
                                  " CREATE TABLE sales.album (region text, id int);"
                                  " CREATE TABLE \"Album\" (x int);"
                                  " CREATE TABLE measure (at date, v int) PARTITION BY RANGE (at);"
                                  " CREATE TABLE measure_2024 PARTITION OF measure"
                                  "   FOR VALUES FROM ('2024-01-01') TO ('2025-01-01');"
                                  " CREATE VIEW album_view AS SELECT title FROM album;"),
                   QStringLiteral("chinook"), &err))
        << err.toStdString();
    db::Connection cn;
    cn.setConnectionString(pg->connectionString(QStringLiteral("chinook")));
    cn.open();
    ASSERT_TRUE(load(cn).complete());
    // measure is listed without its partition measure_2024, and album_view is left out. Tables in
    // public show no schema. "Album" comes before "album" because names equal without letter case
    // are then compared exactly, and sales.album sorts under "s".
    EXPECT_EQ(tableTexts(model),
              (QStringList{"Album", "album", "artist", "customer", "employee", "genre", "invoice",
                           "invoice_line", "measure", "media_type", "playlist", "playlist_track",
                           "sales.album", "track"}));
    EXPECT_EQ(fieldsOf(model, QStringLiteral("album")),
              (QStringList{"album_id", "title", "artist_id"}));
    EXPECT_EQ(fieldsOf(model, QStringLiteral("sales.album")), (QStringList{"region", "id"}));
    EXPECT_EQ(fieldsOf(model, QStringLiteral("Album")), QStringList{QStringLiteral("x")});
    // Counting from 0, sales.album is entry 12 of the list above. Its text joins the schema and
    // the name, which are also kept apart.
    const auto& sales = model.findDatabase(QStringLiteral("d1"))->tables[12];
    EXPECT_EQ(sales->schema, QStringLiteral("sales"));
    EXPECT_EQ(sales->name, QStringLiteral("album"));

    // The schema file of this connection holds no password and loads back.
    const QString path = testFolder() + QLatin1Char('/') + SchemaFileName(cn.connectionString());
    // The slash was added just above, so this checks the whole file name, not just its ending.
    EXPECT_TRUE(path.endsWith(QLatin1String("/chinook.schema.xml")));
    ASSERT_TRUE(SaveSchemaXml(path, *model.findDatabase(QStringLiteral("d1")),
                              SchemaFileIdentity(cn.connectionString()))
                    .ok());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // Searches the raw bytes, so it doesn't matter which element or attribute would hold the
    // password.
    EXPECT_FALSE(file.readAll().contains(pg->password().toUtf8()));
    const QStringList before = tableTexts(model);
    // The file is loaded into a second node, which leaves d1 as it was for comparison.
    model.addDatabaseNode(QStringLiteral("d2"), QStringLiteral("other"));
    ASSERT_TRUE(LoadSchemaXml(model, QStringLiteral("d2"), path, ConnectionCatalog(cn).naming(),
                              cn.connectionString())
                    .ok());
    EXPECT_EQ(model.findDatabase(QStringLiteral("d2"))->tables.size(), size_t(before.size()));
    // The same index as before: the order survives saving and loading, and the name comes back
    // without its schema.
    EXPECT_EQ(model.findDatabase(QStringLiteral("d2"))->tables[12]->name, QStringLiteral("album"));
}

TEST_F(ServerSchema, MariaDbChinookWithoutTheServersOtherDatabases) {
    DORVEX_SHARED_MARIADB(server);
    QFile script(testDataPath(QStringLiteral("chinook/Chinook_MySql.sql")));
    ASSERT_TRUE(script.open(QIODevice::ReadOnly));
    QString err;
    ASSERT_TRUE(server->runSql(QString::fromUtf8(script.readAll()), {}, &err)) << err.toStdString();
    // other_db shows whether tables of another database leak into the list. Album and album can
    // exist side by side only where the server treats table names as case-sensitive.
    ASSERT_TRUE(server->runSql(QStringLiteral("DROP DATABASE IF EXISTS other_db;"
                                              " CREATE DATABASE other_db;"
                                              " CREATE TABLE other_db.secret (id INT);"
                                              " CREATE TABLE Chinook.album (lower_case INT);"
                                              " CREATE VIEW Chinook.AlbumView AS"
                                              "   SELECT Title FROM Chinook.Album;"),
                               {}, &err))
        << err.toStdString();
    db::Connection cn;
    cn.setConnectionString(OdbcMariaDbFixture::connectionString(server, QStringLiteral("Chinook")));
    cn.open();
    ASSERT_TRUE(load(cn).complete());
    // Neither secret nor AlbumView appears, and the names carry no database prefix.
    EXPECT_EQ(tableTexts(model),
              (QStringList{"Album", "album", "Artist", "Customer", "Employee", "Genre", "Invoice",
                           "InvoiceLine", "MediaType", "Playlist", "PlaylistTrack", "Track"}));
    EXPECT_EQ(fieldsOf(model, QStringLiteral("Album")),
              (QStringList{"AlbumId", "Title", "ArtistId"}));
    // The two tables keep separate fields; a key that ignored letter case would have merged them.
    EXPECT_EQ(fieldsOf(model, QStringLiteral("album")), QStringList{QStringLiteral("lower_case")});
    EXPECT_EQ(fieldsOf(model, QStringLiteral("Track")).size(), 9);
}

TEST_F(ServerSchema, AccessFileThroughMdbTools) {
    if (!hasDriver("MDBTools"))
        GTEST_SKIP() << "the MDBTools ODBC driver is not installed";
    db::Connection cn;
    // The string names the Jet provider, while the test asks for an ODBC driver, so the connection
    // has to match the two.
    cn.setConnectionString(QStringLiteral("Provider=Microsoft.Jet.OLEDB.4.0;Data Source=") +
                           copyTestData(QStringLiteral("access/testV1997.mdb")));
    cn.open();
    ASSERT_TRUE(load(cn).complete());
    EXPECT_EQ(tableTexts(model), (QStringList{"Table1", "Table2", "Table3", "Table4"}));
    EXPECT_EQ(fieldsOf(model, QStringLiteral("Table1")),
              (QStringList{"A", "B", "C", "D", "E", "F", "G", "H", "I"}));
    // The key is "t", the database key, a dot and the table name in upper case: Table1 in d1 gives
    // td1.TABLE1.
    EXPECT_EQ(TableKey(QStringLiteral("d1"), *model.findDatabase(QStringLiteral("d1"))->tables[0]),
              QStringLiteral("td1.TABLE1"));
}
