// The schema in the windows: a Database window's node in the browser tree on
// Connect (from the database or from the schema file), removed when the
// window closes, with the progress dialog's Cancel; Edit > Vocabulary....
#include "schema/ui/SchemaBrowser.h"

#include "PgLocks.h"
#include "PgTestServer.h"
#include "ScriptedPrompter.h"
#include "SqliteFiles.h"
#include "TestProgress.h"
#include "TestSupport.h"
#include "app/AppGlobals.h"
#include "db/Connection.h"
#include "db/Recordset.h"
#include "db/SqlDialect.h"
#include "editor/CompletionWords.h"
#include "query/ui/dlgAsync.h"
#include "query/ui/frmRecords.h"
#include "schema/SchemaFileWrites.h"
#include "schema/SchemaModel.h"
#include "schema/SchemaSnippets.h"
#include "schema/Vocabularies.h"
#include "schema/VocabularyEditor.h"
#include "schema/VocabularyFile.h"

#include <gtest/gtest.h>
#include <unistd.h>
#include <QApplication>
#include <QFile>
#include <QPointer>
#include <QPushButton>
#include <QTimer>

namespace {

// Opens real Database windows on SQLite copies and on a PostgreSQL server and compares what
// reaches the schema model, the word lists, the tree view and the saved files. The fixture's
// connect makes a window, nodeOf finds that window's node by the key built from its ID, and
// tableTexts and fieldsOf flatten the node into string lists. The model, the vocabularies, the
// progress dialog and the scripted prompter are reached through global functions. An answer to a
// prompt must therefore be scripted before the call that asks, and TearDown has to take down hook,
// windows and dialog in that order.
QStringList tableTexts(const SchemaDatabase& db) {
    QStringList out;
    for (const auto& t : db.tables)
        out << t->text;
    return out;
}

// The match is case-sensitive, so "Orders" and "orders" are two tables here. A missing table gives
// a one-element marker list, which a failed comparison prints and which can't be mistaken for a
// table without fields.
QStringList fieldsOf(const SchemaDatabase& db, const QString& text) {
    for (const auto& t : db.tables) {
        if (t->text != text)
            continue;
        QStringList out;
        for (const SchemaField& f : t->fields)
            out << f.name;
        return out;
    }
    return {QStringLiteral("<no table>")};
}

class SchemaBrowserTest : public ::testing::Test {
protected:
    // The hook goes first because a test's lambda refers to locals that are gone by now, also when
    // a failed ASSERT left the test early. The windows go before the dialog is unloaded, since
    // they were built with access to it.
    void TearDown() override {
        TestProgress().setShownHook(nullptr);
        for (QPointer<frmRecords>& w : windows)
            delete w.data();
        UnloadTestProgress();
    }
    // A connected Database window, or nullptr.
    frmRecords* connect(const QString& cnStr, bool loadSchema,
                        const QString& caption = QStringLiteral("db")) {
        auto* w = new frmRecords(TestProgress);
        if (!w->Connect(cnStr, QString(), QString(), caption, loadSchema))
            return nullptr;
        // Registered for TearDown, so the window is deleted even when a failed ASSERT ends the
        // test.
        windows << w;
        return w;
    }
    // Looks the node up on each call instead of keeping a pointer, because a reload or a close can
    // replace or remove it. Gives null when the window has no node.
    const SchemaDatabase* nodeOf(const frmRecords* w) const {
        return schemaModel().findDatabase(DatabaseKey(w->ID));
    }

    SchemaBrowser tree;
    // QPointer turns null when its window is destroyed earlier, and deleting null in TearDown does
    // nothing.
    QList<QPointer<frmRecords>> windows;
};

}  // namespace

TEST_F(SchemaBrowserTest, ConnectWithLoadSchemaShowsTheTablesExpandedAndSavesTheFile) {
    const QString file = copyTestData(QStringLiteral("northwind/northwind.db"));
    frmRecords* w = connect(sqliteString(file), true, QStringLiteral("Northwind"));
    ASSERT_TRUE(w);
    const SchemaDatabase* db = nodeOf(w);
    ASSERT_TRUE(db);
    EXPECT_EQ(db->text, QStringLiteral("Northwind"));
    EXPECT_EQ(db->key, QStringLiteral("d") + QString::number(w->ID));
    const QStringList tables = tableTexts(*db);
    EXPECT_TRUE(tables.contains(QStringLiteral("Order Details")));
    // This one is a view in Northwind; the node lists tables only.
    EXPECT_FALSE(tables.contains(QStringLiteral("Alphabetical list of products")));
    EXPECT_EQ(fieldsOf(*db, QStringLiteral("Order Details")),
              (QStringList{"OrderID", "ProductID", "UnitPrice", "Quantity", "Discount"}));
    const QModelIndex node = schemaModel().databaseIndex(db->key);
    EXPECT_TRUE(tree.isExpanded(node));
    EXPECT_EQ(tree.model()->rowCount(node), tables.size());
    // The word list is filed under the node's own key, and the comparison covers the order of the
    // names too.
    EXPECT_EQ(*vocabularies().tables().find(db->key), tables);
    // Without this wait the check below could run before the file is there, and the second window
    // would have nothing to build its tree from.
    FinishSchemaFileWrites();  // written on a thread of its own
    EXPECT_TRUE(
        QFile::exists(globals().paths.schemaFolder() + QStringLiteral("/northwind.db.schema.xml")));
    EXPECT_TRUE(scripted().prompts().empty());

    // Unchecked, a second window of the same file rebuilds the tree from the file.
    frmRecords* second = connect(sqliteString(file), false);
    ASSERT_TRUE(second);
    ASSERT_TRUE(nodeOf(second));
    EXPECT_EQ(tableTexts(*nodeOf(second)), tables);
    EXPECT_TRUE(tree.isExpanded(schemaModel().databaseIndex(nodeOf(second)->key)));

    // Closing a window removes its node and its word lists.
    const QString key = db->key;
    // The key was copied just before because db points at the node that closing removes; db must
    // not be used from here on.
    w->close();
    EXPECT_FALSE(schemaModel().findDatabase(key));
    EXPECT_FALSE(vocabularies().tables().find(key));
    EXPECT_FALSE(vocabularies().fields().find(key));
    // Both windows show the same file, but each node is keyed by its window's ID, so closing one
    // leaves the other.
    EXPECT_TRUE(nodeOf(second));
}

// Needs a schema folder that holds no file for this database yet; otherwise the node would be
// filled from it.
TEST_F(SchemaBrowserTest, ConnectWithoutLoadSchemaAndWithoutAFileShowsAnEmptyNode) {
    frmRecords* w =
        connect(sqliteString(copyTestData(QStringLiteral("chinook/Chinook_Sqlite.sqlite"))), false);
    ASSERT_TRUE(w);
    ASSERT_TRUE(nodeOf(w));
    EXPECT_TRUE(nodeOf(w)->tables.empty());
    EXPECT_FALSE(QFile::exists(globals().paths.schemaFolder() +
                               QStringLiteral("/Chinook_Sqlite.sqlite.schema.xml")));

    // Loading from the database later: the session reads it again.
    EXPECT_TRUE(w->session()->ReloadSchema());
    // The 11 tables of Chinook. The node is fetched again after the reload.
    EXPECT_EQ(tableTexts(*nodeOf(w)).size(), 11);
    EXPECT_TRUE(tree.isExpanded(schemaModel().databaseIndex(nodeOf(w)->key)));
}

TEST_F(SchemaBrowserTest, NodesHavePicturesAndCheckBoxes) {
    frmRecords* w =
        connect(sqliteString(copyTestData(QStringLiteral("chinook/Chinook_Sqlite.sqlite"))), true);
    ASSERT_TRUE(w);
    EXPECT_EQ(tree.accessibleName(), QStringLiteral("Schema browser"));
    const QModelIndex db = schemaModel().databaseIndex(nodeOf(w)->key);
    const QModelIndex table = tree.model()->index(0, 0, db);
    const QModelIndex field = tree.model()->index(0, 0, table);
    ASSERT_TRUE(field.isValid());
    EXPECT_EQ(field.data().toString(), QStringLiteral("AlbumId"));
    EXPECT_EQ(field.data(Qt::CheckStateRole).toInt(), Qt::Unchecked);
    tree.resize(300, 400);
    tree.show();
    // The field row exists on screen only once its table is expanded in a shown tree; before that
    // its rectangle is empty and the loop below would stop.
    tree.expand(table);
    // Each kind draws a picture of its own left of the text.
    QList<QImage> pictures;
    for (const QModelIndex& i : {db, table, field}) {
        const QRect r = tree.visualRect(i);
        ASSERT_FALSE(r.isEmpty());
        QStyleOptionViewItem opt;
        opt.rect = r;
        const QImage row = tree.viewport()->grab(r).toImage();
        EXPECT_FALSE(row.isNull());
        // Only the left 60 pixels count, where the picture is drawn; qMin keeps the crop inside a
        // narrower row.
        pictures << row.copy(0, 0, qMin(row.width(), 60), row.height());
    }
    EXPECT_NE(pictures[0], pictures[1]);
    EXPECT_NE(pictures[1], pictures[2]);
}

// The tree asks for a table's fields only when the table is expanded; the
// fields are there for everything else before that.
TEST_F(SchemaBrowserTest, ATableNeverExpandedGivesItsFieldsToSnippetsAndCompletion) {
    tree.resize(300, 400);
    tree.show();
    frmRecords* w =
        connect(sqliteString(copyTestData(QStringLiteral("northwind/northwind.db"))), true);
    ASSERT_TRUE(w);
    // Lets pending events, such as a delayed layout of the view, run before the expanded state is
    // read.
    QApplication::processEvents();
    const QModelIndex db = schemaModel().databaseIndex(nodeOf(w)->key);
    ASSERT_TRUE(tree.isExpanded(db));
    QModelIndex table;
    for (int r = 0; r < tree.model()->rowCount(db); ++r) {
        if (tree.model()->index(r, 0, db).data().toString() == QLatin1String("Order Details"))
            table = tree.model()->index(r, 0, db);
    }
    ASSERT_TRUE(table.isValid());
    EXPECT_FALSE(tree.isExpanded(table));
    const QStringList fields{"OrderID", "ProductID", "UnitPrice", "Quantity", "Discount"};

    // Completion: every field of the database, expanded or not.
    bool listed = false;
    // There can be several lists under this name; one single list has to hold both fields.
    for (const QStringList& words : completionWords().wordLists(QStringLiteral("_Fields"))) {
        if (words.contains(QStringLiteral("UnitPrice")) &&
            words.contains(QStringLiteral("Discount")))
            listed = true;
    }
    EXPECT_TRUE(listed);

    // Snippets: checking the collapsed table checks its fields.
    ASSERT_TRUE(tree.model()->setData(table, Qt::Checked, Qt::CheckStateRole));
    const SchemaTable* t = schemaModel().tableOf(table);
    ASSERT_TRUE(t);
    // The mark set on the table alone has reached its five fields, in table order, though the view
    // never asked for them.
    EXPECT_EQ(schemaModel().checkedFieldNames(*t), fields);
    EXPECT_EQ(TableSnippetText(TableSnippet::Select, db::SqlDialect::sqlite(), *t),
              QStringLiteral("SELECT OrderID, ProductID, UnitPrice, Quantity, Discount FROM "
                             "[Order Details]\r\n"));
    // Neither the completion lists nor the snippet expanded the table to get at its fields.
    EXPECT_FALSE(tree.isExpanded(table));

    // Expanding shows the fields below the table, checked, with their own keys.
    tree.scrollTo(table, QAbstractItemView::PositionAtTop);
    tree.expand(table);
    QApplication::processEvents();
    QStringList shown;
    QModelIndex below = tree.indexBelow(table);
    // indexBelow steps through the rows as displayed, so the walk would run on into the next
    // table; the count of expected fields ends it.
    for (int i = 0; i < fields.size() && below.isValid(); ++i, below = tree.indexBelow(below)) {
        EXPECT_FALSE(tree.visualRect(below).isEmpty());
        EXPECT_EQ(below.data(Qt::CheckStateRole).toInt(), Qt::Checked);
        EXPECT_EQ(below.parent(), table);
        shown << below.data().toString();
    }
    EXPECT_EQ(shown, fields);
    // A window with ID 3 has the database key d3, and this field the key ftd3.ORDER
    // DETAILS.ORDERID: table and field names go in as upper case.
    EXPECT_EQ(schemaModel().keyOf(tree.indexBelow(table)),
              QStringLiteral("ft") + nodeOf(w)->key + QStringLiteral(".ORDER DETAILS.ORDERID"));
}

TEST_F(SchemaBrowserTest, PostgresTablesOfTwoSchemasAndCancelWhileTheCatalogIsRead) {
    DORVEX_SHARED_PG(pg);
    // The server is shared, so the process id keeps the databases of parallel test runs apart.
    const QString database = QStringLiteral("browser_%1").arg(::getpid());
    QString err;
    ASSERT_TRUE(pg->runSql(QStringLiteral("CREATE DATABASE %1").arg(database),
                           QStringLiteral("postgres"), &err))
        << err.toStdString();
    ASSERT_TRUE(pg->runSql(QStringLiteral("CREATE TABLE orders (id int, total numeric);"
                                          " CREATE TABLE \"Orders\" (x int);"
                                          " CREATE SCHEMA sales;"
                                          " CREATE TABLE sales.orders (region text);"),
                           database, &err))
        << err.toStdString();
    const QString cnStr = pg->connectionString(database);
    frmRecords* w = connect(cnStr, true);
    ASSERT_TRUE(w);
    ASSERT_TRUE(nodeOf(w));
    // PostgreSQL keeps the quoted name's case, so two tables differ by case alone. Tables outside
    // the public schema carry their schema as a prefix.
    EXPECT_EQ(tableTexts(*nodeOf(w)), (QStringList{"Orders", "orders", "sales.orders"}));
    EXPECT_EQ(fieldsOf(*nodeOf(w), QStringLiteral("sales.orders")), QStringList{"region"});
    EXPECT_EQ(fieldsOf(*nodeOf(w), QStringLiteral("orders")), (QStringList{"id", "total"}));

    // Another session holds the table catalog: the catalog query waits until
    // Cancel stops it.
    db::Connection locker;
    locker.setConnectionString(cnStr);
    locker.open();
    // PostgreSQL allows LOCK TABLE only inside a transaction, and the lock lasts until that
    // transaction ends.
    locker.execute(QStringLiteral("BEGIN"));
    // This mode conflicts even with a plain SELECT by another session, so the reload's catalog
    // query has to wait. The locker's own queries go on working, which the timer below relies on.
    locker.execute(QStringLiteral("LOCK TABLE pg_catalog.pg_class IN ACCESS EXCLUSIVE MODE"));
    // Cancel once the server shows the catalog query waiting for the lock.
    bool cancelled = false;
    QTimer whileWaiting;
    QObject::connect(&whileWaiting, &QTimer::timeout, [&] {
        if (cancelled || !sessionWaitsForALock(locker))
            return;
        cancelled = true;
        TestProgress().cmdCancel->click();
    });
    // ReloadSchema doesn't return until it ends, so the polling must be started from inside it,
    // when the dialog shows. The two conditions keep a repeated call of the hook from restarting
    // the timer.
    TestProgress().setShownHook([&] {
        if (!whileWaiting.isActive() && !cancelled)
            whileWaiting.start(20);
    });
    EXPECT_TRUE(w->session()->ReloadSchema());  // cancelled, not failed
    whileWaiting.stop();
    ASSERT_TRUE(cancelled) << "the progress dialog never showed";
    // The reload ended with the lock still held (the ROLLBACK comes below):
    // uncancelled the catalog query waits for ever, so its end is Cancel's.
    TestProgress().setShownHook(nullptr);
    // The tree stays as it was; the connection works on once the lock goes.
    EXPECT_EQ(tableTexts(*nodeOf(w)), (QStringList{"Orders", "orders", "sales.orders"}));
    locker.execute(QStringLiteral("ROLLBACK"));
    EXPECT_TRUE(w->DoQueryTags(QStringLiteral("SELECT 1"), false, -1));
}

TEST_F(SchemaBrowserTest, EditVocabularySavesTheConfirmedWordsAndCancelChangesNothing) {
    LoadVocabulary();
    // The answer holds a leading blank, trailing blanks, an empty line and a line of blanks, one
    // case for each rule checked below.
    scripted().answerShowText(true, QStringLiteral("  alpha\r\nbeta  \r\n\r\n   \r\n"));
    EditVocabulary();
    ASSERT_EQ(scripted().prompts(ScriptedPrompter::Kind::ShowText).size(), 1u);
    const auto shown = scripted().prompts(ScriptedPrompter::Kind::ShowText).front();
    EXPECT_EQ(shown.helpContext, 8309);
    EXPECT_TRUE(shown.editable);
    EXPECT_FALSE(shown.wordWrap);
    EXPECT_EQ(shown.text, QString());
    // Leading blanks are dropped and trailing ones kept; empty and blank lines give no word.
    EXPECT_EQ(vocabularies().global(), (QStringList{"alpha", "beta  "}));
    QFile file(globals().vocabFile);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // Each word is followed by CR LF, the last one too.
    EXPECT_EQ(file.readAll(), QByteArray("alpha\r\nbeta  \r\n"));
    file.close();

    // Declined with a changed text, so "gamma" would show up below if the answer were taken.
    scripted().answerShowText(false, QStringLiteral("gamma"));
    EditVocabulary();
    // The dialog is offered the current list, joined in the same form as the file.
    EXPECT_EQ(scripted().prompts(ScriptedPrompter::Kind::ShowText).back().text,
              QStringLiteral("alpha\r\nbeta  \r\n"));
    EXPECT_EQ(vocabularies().global(), (QStringList{"alpha", "beta  "}));

    // An empty text empties the list and the file.
    scripted().answerShowText(true, QString());
    EditVocabulary();
    EXPECT_TRUE(vocabularies().global().isEmpty());
    EXPECT_EQ(QFile(globals().vocabFile).size(), 0);
    EXPECT_TRUE(scripted().prompts(ScriptedPrompter::Kind::Message).empty());
}
