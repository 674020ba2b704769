// The schema loader over a catalog given in the test, and over SQLite files.
#include "schema/SchemaLoader.h"
#include "SqliteFiles.h"
#include "TestSupport.h"
#include "app/AppError.h"
#include "db/Connection.h"
#include "db/Recordset.h"
#include "db/SqlDialect.h"
#include "schema/CatalogSource.h"
#include "schema/ConnectionCatalog.h"
#include "schema/SchemaModel.h"
#include "schema/Vocabularies.h"

#include <gtest/gtest.h>

#include <QAbstractItemModelTester>
#include <algorithm>

namespace {

// A catalog given as lists; either read may fail or be cancelled.
class ListedCatalog : public CatalogSource {
public:
    // A default SchemaNaming unless the test sets another. With the default, names that differ
    // only in letter case share a key.
    SchemaNaming naming() const override { return namingUsed; }
    // An error takes precedence over a cancel, and both come before the copy, so out is left
    // untouched unless the read succeeds. False means cancelled; a failure is raised as an
    // AppError.
    bool readTables(std::vector<CatalogTable>& out, const Yield& yield) override {
        if (!tablesError.isEmpty())
            RaiseAppError(tablesError);
        // The callback may be empty, so it is tested before it is called.
        if (yieldInTables && yield && !yield())
            return false;
        out = tables;
        return true;
    }
    bool readColumns(std::vector<CatalogColumn>& out, const Yield& yield) override {
        // Counted before the read can fail or be cancelled, so the number is of attempts. Zero
        // proves the loader never asked for columns.
        ++columnReads;
        if (!columnsError.isEmpty())
            RaiseAppError(columnsError);
        if (yieldInColumns && yield && !yield())
            return false;
        out = columns;
        return true;
    }

    SchemaNaming namingUsed;
    std::vector<CatalogTable> tables;
    std::vector<CatalogColumn> columns;
    QString tablesError, columnsError;
    bool yieldInTables = false, yieldInColumns = false;
    int columnReads = 0;
};

// The progress calls a load made, and a Cancel after so many steps.
struct ProgressLog {
    // One entry for each begin, the message followed by its maximum, as in "Reading table names...
    // 3".
    QStringList runs;
    // Runs on across progress runs; begin doesn't reset it. With 3 tables, the first column is
    // therefore step 4.
    qint64 steps = 0;
    qint64 cancelAt = -1;  // the step whose advance returns false
    bool yieldAnswer = true;
    // Goes up on begin and down on end, so 0 after a load means the two were called equally often,
    // even after a cancel or a failure.
    int open = 0;

    // The callbacks point back to this log, so it has to outlive the load that uses them.
    SchemaProgress progress() {
        SchemaProgress p;
        p.begin = [this](const QString& message, qint64 max) {
            runs << message + QStringLiteral(" ") + QString::number(max);
            ++open;
        };
        p.advance = [this](qint64 n) {
            steps += n;
            // Tests for equality, so just the one step is refused and later steps are accepted
            // again. That lets the field run go on after a cancel in the table run. The default of
            // -1 is never reached, because steps counts up from 0.
            return steps != cancelAt;
        };
        p.end = [this] { --open; };
        // Reads yieldAnswer at the time of the call, not when the callbacks are made.
        p.yield = [this] { return yieldAnswer; };
        return p;
    }
};

// Gives one string for each table, such as "c: c1, c2". A table without fields keeps the colon and
// the space, as in "A: ".
QStringList shape(const SchemaModel& m, const QString& key) {
    QStringList out;
    for (const auto& t : m.findDatabase(key)->tables) {
        QStringList fields;
        for (const SchemaField& f : t->fields)
            fields << f.name;
        out << t->text + QStringLiteral(": ") + fields.join(QStringLiteral(", "));
    }
    return out;
}

QStringList tableTexts(const SchemaModel& m, const QString& key) {
    QStringList out;
    for (const auto& t : m.findDatabase(key)->tables)
        out << t->text;
    return out;
}

// Runs the loader over a catalog held in memory. A test changes the catalog or the log first,
// calls load(), and then compares the tree, the word lists and the progress calls. Model, catalog
// and log last through a test, so a second load() meets the tree and step count of the first.
class SchemaLoaderTest : public ::testing::Test {
protected:
    void SetUp() override {
        model.addDatabaseNode(QStringLiteral("d1"), QStringLiteral("db"));
        // Out of order on purpose, and in mixed case: sorting by character code alone would also
        // give A, b, c here, so the ordering rule has its own test below.
        catalog.tables = {
            {{}, QStringLiteral("b")}, {{}, QStringLiteral("A")}, {{}, QStringLiteral("c")}};
        // The number is the column's position in its table. c2 is listed before c1, and "view" has
        // a column but no entry among the tables, so v1 must not show up anywhere.
        catalog.columns = {{{}, QStringLiteral("c"), QStringLiteral("c2"), 2},
                           {{}, QStringLiteral("A"), QStringLiteral("a1"), 1},
                           {{}, QStringLiteral("c"), QStringLiteral("c1"), 1},
                           {{}, QStringLiteral("view"), QStringLiteral("v1"), 1},
                           {{}, QStringLiteral("b"), QStringLiteral("b1"), 1}};
    }
    SchemaLoadOutcome load() {
        return LoadSchema(model, QStringLiteral("d1"), catalog, log.progress());
    }

    Vocabularies words;
    SchemaModel model{&words};
    ListedCatalog catalog;
    ProgressLog log;
};

}  // namespace

TEST_F(SchemaLoaderTest, TablesInNameOrderFieldsInColumnOrder) {
    // Attached before the load so that it watches the changes as they happen. In Fatal mode, a
    // broken model rule ends the test program.
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);
    const SchemaLoadOutcome o = load();
    EXPECT_EQ(o.status, SchemaLoadOutcome::Complete);
    EXPECT_TRUE(o.message.isEmpty());
    EXPECT_EQ(shape(model, QStringLiteral("d1")), (QStringList{"A: a1", "b: b1", "c: c1, c2"}));
    // The second maximum is 5, not 4: it counts the rows read, including the one for "view" that
    // finds no table.
    EXPECT_EQ(log.runs, (QStringList{"Reading table names... 3", "Reading field names... 5"}));
    EXPECT_EQ(log.open, 0);
    // The load also fills the word lists for this database, with the names that reached the tree;
    // v1 is missing here too.
    EXPECT_EQ(*words.tables().find(QStringLiteral("d1")), (QStringList{"A", "b", "c"}));
    EXPECT_EQ(*words.fields().find(QStringLiteral("d1")), (QStringList{"a1", "b1", "c1", "c2"}));
}

TEST_F(SchemaLoaderTest, TablesSortWithoutLetterCaseThenExactly) {
    const QStringList names{QStringLiteral("b_2"),    QStringLiteral("B_1"),
                            QStringLiteral("apple"),  QStringLiteral("\u00c9clair"),
                            QStringLiteral("Apple2"), QStringLiteral("\u00e9clairs"),
                            QStringLiteral("Zed"),    QStringLiteral("_x"),
                            QStringLiteral("a[1]"),   QStringLiteral("\u00e9p\u00e9e"),
                            QStringLiteral("eclair")};
    catalog.tables.clear();
    catalog.columns.clear();
    for (const QString& n : names)
        catalog.tables.push_back({{}, n});
    QStringList expected = names;
    // Works out the expected order separately: compare without letter case, then exactly if that
    // ties. Case folding gives lower case, so "_x" comes before "apple", although "_" comes after
    // the capital letters. Accents aren't folded: "Éclair" lands after "Zed", not beside "eclair".
    std::stable_sort(expected.begin(), expected.end(), [](const QString& a, const QString& b) {
        const int folded = a.compare(b, Qt::CaseInsensitive);
        return folded != 0 ? folded < 0 : a < b;
    });
    EXPECT_TRUE(load().complete());
    EXPECT_EQ(tableTexts(model, QStringLiteral("d1")), expected);
}

TEST_F(SchemaLoaderTest, NamesThatShareAKeyShareANode) {
    // Orders is listed first, but ORDERS gets the node: the names tie without letter case, and "R"
    // sorts before "r" in the exact comparison.
    catalog.tables = {{{}, QStringLiteral("Orders")}, {{}, QStringLiteral("ORDERS")}};
    // id and ID count as one field, which keeps the spelling id, while extra is added from the
    // second table.
    catalog.columns = {{{}, QStringLiteral("Orders"), QStringLiteral("id"), 1},
                       {{}, QStringLiteral("ORDERS"), QStringLiteral("ID"), 1},
                       {{}, QStringLiteral("ORDERS"), QStringLiteral("extra"), 2}};
    EXPECT_TRUE(load().complete());
    // The first name gets the node; both tables' fields go to it, each name once.
    EXPECT_EQ(shape(model, QStringLiteral("d1")), QStringList{QStringLiteral("ORDERS: id, extra")});
}

TEST_F(SchemaLoaderTest, CaseSensitiveEnginesKeepDistinctNamesAndSchemas) {
    // PostgreSQL naming makes letter case and schema part of a table's identity, so the three
    // tables below stay apart.
    catalog.namingUsed = NamingFor(db::SqlDialect::postgres());
    catalog.tables = {{QStringLiteral("public"), QStringLiteral("orders")},
                      {QStringLiteral("public"), QStringLiteral("Orders")},
                      {QStringLiteral("sales"), QStringLiteral("orders")}};
    // The sales row comes first, so matching on the table name alone would put region under the
    // wrong orders. In the result, public is not shown as a prefix but sales is.
    catalog.columns = {
        {QStringLiteral("sales"), QStringLiteral("orders"), QStringLiteral("region"), 1},
        {QStringLiteral("public"), QStringLiteral("orders"), QStringLiteral("id"), 1},
        {QStringLiteral("public"), QStringLiteral("Orders"), QStringLiteral("Id"), 1}};
    EXPECT_TRUE(load().complete());
    EXPECT_EQ(shape(model, QStringLiteral("d1")),
              (QStringList{"Orders: Id", "orders: id", "sales.orders: region"}));
}

TEST_F(SchemaLoaderTest, AReloadRebuildsTheNodeAtTheEnd) {
    // A second database is needed to see d1 move: it starts at index 0, with d2 at 1.
    model.addDatabaseNode(QStringLiteral("d2"), QStringLiteral("other"));
    ASSERT_TRUE(load().complete());
    EXPECT_EQ(model.databaseAt(0)->key, QStringLiteral("d1"));  // filled in place
    catalog.tables = {{{}, QStringLiteral("only")}};
    ASSERT_TRUE(load().complete());
    // The node already had tables, so this load rebuilt it behind d2, at index 1.
    EXPECT_EQ(model.databaseAt(1)->key, QStringLiteral("d1"));
    EXPECT_EQ(shape(model, QStringLiteral("d1")), QStringList{QStringLiteral("only: ")});
    // The columns in the catalog belong to tables that are gone. The word list is therefore
    // emptied, but it still exists under d1.
    EXPECT_EQ(*words.fields().find(QStringLiteral("d1")), QStringList());
}

TEST_F(SchemaLoaderTest, AnEmptyDatabaseShowsNoProgress) {
    // The columns stay in the catalog, yet they are not read: without tables the loader stops
    // before that, and completes.
    catalog.tables.clear();
    EXPECT_TRUE(load().complete());
    EXPECT_TRUE(log.runs.isEmpty());
    EXPECT_EQ(catalog.columnReads, 0);
    EXPECT_TRUE(model.findDatabase(QStringLiteral("d1"))->tables.empty());
}

TEST_F(SchemaLoaderTest, CancelWhileTablesAreWalkedKeepsThemAndTheirFields) {
    // Step 1 is A and step 2 is b, so b is already in the tree when its step is refused, and c
    // never gets there.
    log.cancelAt = 2;
    const SchemaLoadOutcome o = load();
    EXPECT_EQ(o.status, SchemaLoadOutcome::Cancelled);
    EXPECT_EQ(shape(model, QStringLiteral("d1")), (QStringList{"A: a1", "b: b1"}));
    // The field run still starts, with all 5 rows as its maximum, and fills the two tables that
    // were kept.
    EXPECT_EQ(log.runs, (QStringList{"Reading table names... 3", "Reading field names... 5"}));
    EXPECT_EQ(log.open, 0);
}

TEST_F(SchemaLoaderTest, CancelWhileFieldsAreWalkedKeepsThePartialTree) {
    // The 3 table steps come first, then a1, b1 and c1 as steps 4, 5 and 6. The field whose step
    // is refused is not added, so c stays empty, unlike a table, which is kept.
    log.cancelAt = 3 + 3;  // the third column in table order: c1
    const SchemaLoadOutcome o = load();
    EXPECT_EQ(o.status, SchemaLoadOutcome::Cancelled);
    EXPECT_EQ(shape(model, QStringLiteral("d1")), (QStringList{"A: a1", "b: b1", "c: "}));
    EXPECT_EQ(log.open, 0);
}

TEST_F(SchemaLoaderTest, CancelWhileACatalogIsRead) {
    // The tables are already in the tree when the column read is cancelled, so they stay, without
    // fields.
    catalog.yieldInColumns = true;
    log.yieldAnswer = false;
    EXPECT_EQ(load().status, SchemaLoadOutcome::Cancelled);
    EXPECT_EQ(shape(model, QStringLiteral("d1")), (QStringList{"A: ", "b: ", "c: "}));

    // While the tables are read: nothing was read, the tree stays.
    catalog.yieldInTables = true;
    catalog.tables = {{{}, QStringLiteral("new")}};
    EXPECT_EQ(load().status, SchemaLoadOutcome::Cancelled);
    EXPECT_EQ(tableTexts(model, QStringLiteral("d1")), (QStringList{"A", "b", "c"}));
}

TEST_F(SchemaLoaderTest, FailuresSayWhyAndKeepWhatWasRead) {
    // Fills the tree first, so that the failures below have something to keep or lose.
    ASSERT_TRUE(load().complete());
    catalog.tablesError = QStringLiteral("no tables here");
    SchemaLoadOutcome o = load();
    EXPECT_EQ(o.status, SchemaLoadOutcome::Failed);
    EXPECT_EQ(o.message,
              QStringLiteral("Unable to get database schema information: no tables here"));
    // The table read failed before the tree was touched, so the fields of the earlier load are
    // still there.
    EXPECT_EQ(shape(model, QStringLiteral("d1")), (QStringList{"A: a1", "b: b1", "c: c1, c2"}));

    // Must be cleared, or the load would stop at the tables again and never reach the column
    // error.
    catalog.tablesError.clear();
    catalog.columnsError = QStringLiteral("no columns");
    o = load();
    EXPECT_EQ(o.status, SchemaLoadOutcome::Failed);
    EXPECT_EQ(o.message, QStringLiteral("Unable to get database schema information: no columns"));
    // This time the tables were read and the node rebuilt, so the old fields are gone and no new
    // ones came.
    EXPECT_EQ(shape(model, QStringLiteral("d1")), (QStringList{"A: ", "b: ", "c: "}));
    EXPECT_EQ(log.open, 0);

    // The model has no d9 node. The load reports this as a failure and doesn't add one for the
    // caller.
    EXPECT_EQ(LoadSchema(model, QStringLiteral("d9"), catalog).status, SchemaLoadOutcome::Failed);
}

namespace {

// Runs the loader over real SQLite files through ConnectionCatalog. A test calls open() before
// load(), because open() also adds the d1 node that the load fills.
class SqliteSchema : public ::testing::Test {
protected:
    void open(const QString& path) {
        cn.setConnectionString(sqliteString(path));
        cn.open();
        model.addDatabaseNode(QStringLiteral("d1"), QStringLiteral("db"));
    }
    SchemaLoadOutcome load() {
        ConnectionCatalog catalog(cn);
        return LoadSchema(model, QStringLiteral("d1"), catalog);
    }
    db::Connection cn;
    Vocabularies words;
    SchemaModel model{&words};
};

}  // namespace

TEST_F(SqliteSchema, Chinook) {
    open(copyTestData(QStringLiteral("chinook/Chinook_Sqlite.sqlite")));
    ASSERT_TRUE(load().complete());
    EXPECT_EQ(tableTexts(model, QStringLiteral("d1")),
              (QStringList{"Album", "Artist", "Customer", "Employee", "Genre", "Invoice",
                           "InvoiceLine", "MediaType", "Playlist", "PlaylistTrack", "Track"}));
    const SchemaDatabase* db = model.findDatabase(QStringLiteral("d1"));
    QStringList album;
    for (const SchemaField& f : db->tables[0]->fields)
        album << f.name;
    // The fields follow the column order of the table; sorted by name, ArtistId would come before
    // Title.
    EXPECT_EQ(album, (QStringList{"AlbumId", "Title", "ArtistId"}));
    // InvoiceLine is entry 6 counting from 0, and its key has the name in upper case.
    EXPECT_EQ(TableKey(db->key, *db->tables[6]), QStringLiteral("td1.INVOICELINE"));
}

TEST_F(SqliteSchema, NorthwindListsTablesNotViews) {
    open(copyTestData(QStringLiteral("northwind/northwind.db")));
    ASSERT_TRUE(load().complete());
    const QStringList tables = tableTexts(model, QStringLiteral("d1"));
    // 14 tables in the file, sqlite_sequence among them.
    EXPECT_EQ(tables.size(), 13) << tables.join(QStringLiteral(", ")).toStdString();
    EXPECT_TRUE(tables.contains(QStringLiteral("Order Details")));
    // This one is a view in the file.
    EXPECT_FALSE(tables.contains(QStringLiteral("Alphabetical list of products")));
    for (const QString& t : tables)
        EXPECT_FALSE(t.startsWith(QLatin1String("sqlite_"))) << t.toStdString();
    // The list was built from the same node in the same order, so a position in it is also an
    // index into tables.
    const auto& details = model.findDatabase(QStringLiteral("d1"))
                              ->tables[size_t(tables.indexOf(QStringLiteral("Order Details")))];
    QStringList fields;
    for (const SchemaField& f : details->fields)
        fields << f.name;
    EXPECT_EQ(fields, (QStringList{"OrderID", "ProductID", "UnitPrice", "Quantity", "Discount"}));
}

TEST_F(SqliteSchema, VirtualTablesWithoutTheirShadowTables) {
    open(testFolder() + QStringLiteral("/fts.db"));
    // FTS5 stores its index in extra tables such as notes_data and notes_content, and
    // AUTOINCREMENT makes SQLite create sqlite_sequence. Neither kind may be listed, nor may the
    // view v.
    cn.execute(
        QStringLiteral("CREATE VIRTUAL TABLE notes USING fts5(body, tag);"
                       " CREATE TABLE plain (id INTEGER PRIMARY KEY AUTOINCREMENT, x);"
                       " INSERT INTO plain (x) VALUES (1);"
                       " CREATE VIEW v AS SELECT x FROM plain;"));
    ASSERT_TRUE(load().complete());
    // FTS5 also gives notes hidden columns, among them rank; just the two declared ones are
    // expected. x is listed although it has no declared type.
    EXPECT_EQ(shape(model, QStringLiteral("d1")),
              (QStringList{"notes: body, tag", "plain: id, x"}));
}
