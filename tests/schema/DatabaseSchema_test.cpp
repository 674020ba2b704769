// The schema steps of a Database window on SQLite copies of the sample
// databases: the node, the load from the database or from the schema file,
// the file of another connection, and removing the node.
#include "schema/DatabaseSchema.h"
#include "SqliteFiles.h"
#include "TestFiles.h"
#include "TestSupport.h"
#include "app/AppGlobals.h"
#include "db/Connection.h"
#include "db/Recordset.h"
#include "schema/SchemaFile.h"
#include "schema/SchemaFileWrites.h"
#include "schema/SchemaModel.h"
#include "schema/Vocabularies.h"

#include <gtest/gtest.h>
#include <QDir>
#include <QFile>

namespace {

// Collects the display texts in the node's own table order. The lookup result is dereferenced
// unchecked, so the key must name a node that is in the model.
QStringList tableTexts(const SchemaModel& m, const QString& key) {
    QStringList out;
    for (const auto& t : m.findDatabase(key)->tables)
        out << t->text;
    return out;
}

class DatabaseSchemaTest : public ::testing::Test {
protected:
    // Leaves the connection open for the caller. A Connection can go through here again for
    // another file once it is closed, as the shop.db setup below does.
    void open(db::Connection& cn, const QString& file) {
        cn.setConnectionString(sqliteString(file));
        cn.open();
    }
    // Declared before the model, which is given its address: members are destroyed in reverse
    // order, so the model goes first.
    Vocabularies words;
    SchemaModel model{&words};
};

}  // namespace

TEST_F(DatabaseSchemaTest, LoadedFromTheDatabaseIsSavedAndReadBackUnchecked) {
    const QString file = copyTestData(QStringLiteral("northwind/northwind.db"));
    db::Connection cn;
    open(cn, file);
    // The window number makes the node key: 1 gives d1, 2 gives d2. Each DatabaseSchema on the
    // shared model therefore needs a number of its own.
    DatabaseSchema first(model, 1, cn);
    EXPECT_EQ(first.key(), QStringLiteral("d1"));
    EXPECT_EQ(first.schemaFilePath(),
              globals().paths.schemaFolder() + QStringLiteral("/northwind.db.schema.xml"));
    // Both connects below report into this one list, so it is cleared between them.
    QList<bool> expanded;
    QObject::connect(&model, &SchemaModel::expandRequested,
                     [&](const QModelIndex&, bool e) { expanded << e; });
    // The second argument asks for a load from the database itself; false would take the tree from
    // the schema file. The empty progress brings no callback that could cancel.
    ASSERT_TRUE(first.connect(QStringLiteral("Northwind"), true, {}).complete());
    EXPECT_EQ(expanded.last(), true);
    const QStringList tables = tableTexts(model, QStringLiteral("d1"));
    EXPECT_TRUE(tables.contains(QStringLiteral("Order Details")));
    EXPECT_EQ(model.findDatabase(QStringLiteral("d1"))->text, QStringLiteral("Northwind"));
    // Without this wait the existence check below would race the writing thread.
    FinishSchemaFileWrites();  // written on a thread of its own
    ASSERT_TRUE(QFile::exists(first.schemaFilePath()));
    // The table word list is kept under the node's key and holds the same texts in the same order
    // as the tree.
    EXPECT_EQ(*words.tables().find(QStringLiteral("d1")), tables);

    // A second window of the same connection, unchecked: the same tree from the file.
    db::Connection cn2;
    open(cn2, file);
    DatabaseSchema second(model, 2, cn2);
    expanded.clear();
    EXPECT_TRUE(second.connect(QStringLiteral("again"), false, {}).complete());
    EXPECT_EQ(tableTexts(model, QStringLiteral("d2")), tables);
    EXPECT_EQ(*words.fields().find(QStringLiteral("d2")),
              *words.fields().find(QStringLiteral("d1")));
    // The whole list is compared: the unchecked connect asks for exactly one expansion, and for no
    // collapse.
    EXPECT_EQ(expanded, QList<bool>{true});

    // Removing d1 takes its node and both of its word lists, but leaves d2, although both came
    // from the same database.
    first.remove();
    EXPECT_FALSE(model.findDatabase(QStringLiteral("d1")));
    EXPECT_FALSE(words.tables().find(QStringLiteral("d1")));
    EXPECT_FALSE(words.fields().find(QStringLiteral("d1")));
    EXPECT_TRUE(model.findDatabase(QStringLiteral("d2")));
    first.remove();  // twice: ignored
}

TEST_F(DatabaseSchemaTest, UncheckedWithoutAFileShowsAnEmptyNode) {
    db::Connection cn;
    open(cn, copyTestData(QStringLiteral("chinook/Chinook_Sqlite.sqlite")));
    DatabaseSchema s(model, 4, cn);
    // Finding no schema file is not an error: the outcome is complete and the node is there, just
    // without tables. The empty tree is not written out either, as the last check shows.
    EXPECT_TRUE(s.connect(QStringLiteral("c"), false, {}).complete());
    ASSERT_TRUE(model.findDatabase(QStringLiteral("d4")));
    EXPECT_TRUE(model.findDatabase(QStringLiteral("d4"))->tables.empty());
    EXPECT_FALSE(QFile::exists(s.schemaFilePath()));
}

TEST_F(DatabaseSchemaTest, TheFileOfAnotherConnectionWithTheSameNameIsSkipped) {
    // Two databases called shop.db in two folders share one schema file name.
    QDir(testFolder()).mkpath(QStringLiteral("a"));
    QDir(testFolder()).mkpath(QStringLiteral("b"));
    const QString a = testFolder() + QStringLiteral("/a/shop.db");
    const QString b = testFolder() + QStringLiteral("/b/shop.db");
    {
        // One connection creates both files in turn and has to be closed before it gets the second
        // path. The block ends its life before the connections under test open.
        db::Connection setup;
        open(setup, a);
        setup.execute(QStringLiteral("CREATE TABLE orders(id INTEGER, total REAL)"));
        setup.close();
        open(setup, b);
        setup.execute(QStringLiteral("CREATE TABLE parts(id INTEGER)"));
    }
    db::Connection ca;
    open(ca, a);
    DatabaseSchema sa(model, 1, ca);
    // Checked, so the schema is read from a's database; the file saved from it carries the
    // identity of a.
    ASSERT_TRUE(sa.connect(QStringLiteral("a"), true, {}).complete());

    db::Connection cb;
    open(cb, b);
    DatabaseSchema sb(model, 2, cb);
    // Only the last part of the path goes into the name, so /a/shop.db and /b/shop.db lead to the
    // same file.
    EXPECT_EQ(sb.schemaFilePath(), sa.schemaFilePath());
    sb.connect(QStringLiteral("b"), false, {});
    // The node exists but stays empty: showing the orders table of the other database would be
    // wrong for b.
    EXPECT_TRUE(model.findDatabase(QStringLiteral("d2"))->tables.empty());

    // A file without the identity (written by hand) loads as before.
    writeTestFile(sa.schemaFilePath(),
                  "<Database><Table name=\"parts\"><Column name=\"id\"/></Table></Database>");
    sb.remove();
    DatabaseSchema sb2(model, 3, cb);
    sb2.connect(QStringLiteral("b"), false, {});
    EXPECT_EQ(tableTexts(model, QStringLiteral("d3")), QStringList{QStringLiteral("parts")});
}

TEST_F(DatabaseSchemaTest, ACancelledLoadKeepsThePartialTreeAndTheOldFile) {
    const QString file = copyTestData(QStringLiteral("chinook/Chinook_Sqlite.sqlite"));
    db::Connection cn;
    open(cn, file);
    DatabaseSchema s(model, 1, cn);
    ASSERT_TRUE(s.connect(QStringLiteral("c"), true, {}).complete());
    // The file must be complete before its bytes are taken as the reference.
    FinishSchemaFileWrites();
    QFile saved(s.schemaFilePath());
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    const QByteArray before = saved.readAll();
    saved.close();

    SchemaProgress progress;
    qint64 steps = 0;
    // Returning false cancels the load. With steps of one, the totals 1 and 2 go on and 3 stops.
    progress.advance = [&](qint64 n) { return (steps += n) < 3; };
    // Takes the node away but not the file on disk, which the last comparison reads again.
    s.remove();
    DatabaseSchema again(model, 2, cn);
    EXPECT_EQ(again.connect(QStringLiteral("c"), true, progress).status,
              SchemaLoadOutcome::Cancelled);
    // What was read before the cancel stays in the tree, while the file is not replaced by that
    // partial content.
    EXPECT_FALSE(model.findDatabase(QStringLiteral("d2"))->tables.empty());
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    EXPECT_EQ(saved.readAll(), before);
}

TEST_F(DatabaseSchemaTest, AFailedLoadFallsBackToTheFile) {
    const QString file = copyTestData(QStringLiteral("chinook/Chinook_Sqlite.sqlite"));
    db::Connection cn;
    open(cn, file);
    DatabaseSchema s(model, 1, cn);
    // This load also writes the file that the second connect falls back to.
    ASSERT_TRUE(s.connect(QStringLiteral("c"), true, {}).complete());
    const QStringList tables = tableTexts(model, QStringLiteral("d1"));
    s.remove();
    // Closed: the catalog cannot be read.
    cn.close();
    DatabaseSchema again(model, 2, cn);
    const SchemaLoadOutcome o = again.connect(QStringLiteral("c"), true, {});
    // The status stays Failed even though the file filled the tree, so a caller can tell the
    // fallback from a fresh load and show the message.
    EXPECT_EQ(o.status, SchemaLoadOutcome::Failed);
    EXPECT_TRUE(o.message.startsWith(QLatin1String("Unable to get database schema information: ")))
        << o.message.toStdString();
    EXPECT_EQ(tableTexts(model, QStringLiteral("d2")), tables);
}
