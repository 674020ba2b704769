// The schema tree: keys, texts, word lists, check boxes and the item model.
#include "schema/SchemaModel.h"
#include "db/SqlDialect.h"
#include "schema/Vocabularies.h"

#include <gtest/gtest.h>
#include <QAbstractItemModelTester>
#include <QSignalSpy>

namespace {

// Two tables without a schema, with Id in both, so a flat list of the field names holds Id twice.
// The space in Order Details carries over into keys. Default naming folds letter case: the model
// tests expect ORDER DETAILS in the keys built from this content.
SchemaContent twoTables(const SchemaNaming& naming = {}) {
    SchemaContent c(naming);
    SchemaTable* customers = c.addTable({}, QStringLiteral("Customers"));
    c.addField(*customers, QStringLiteral("Id"));
    c.addField(*customers, QStringLiteral("Name"));
    SchemaTable* orders = c.addTable({}, QStringLiteral("Order Details"));
    c.addField(*orders, QStringLiteral("Id"));
    return c;
}

// Reads column 0 of the direct children of parent in row order, without going deeper. An invalid
// parent, written {} by the callers, gives the database nodes at the top level.
QStringList texts(const SchemaModel& m, const QModelIndex& parent) {
    QStringList out;
    for (int r = 0; r < m.rowCount(parent); ++r)
        out << m.index(r, 0, parent).data().toString();
    return out;
}

}  // namespace

// The text comes first and the key is made from it, so a schema that is shown becomes part of the
// key. On SQL Server, sales and Orders give sales.Orders and then SALES.ORDERS.
TEST(SchemaNaming, KeysAndTextsPerEngine) {
    struct Case {
        db::SqlDialect dialect;
        const char* schema;
        const char* name;
        const char* text;
        const char* keyName;
    };
    // The default schema is left out of the text, and the comparison follows the engine's case
    // rule: DBO counts as dbo on SQL Server, but Public is not public on PostgreSQL and stays in
    // the text. MariaDB keys keep their letter case, unlike those of SQLite.
    const Case cases[] = {
        {db::SqlDialect::sqlite(), "", "Customers", "Customers", "CUSTOMERS"},
        {db::SqlDialect::access(), "", "Order Details", "Order Details", "ORDER DETAILS"},
        {db::SqlDialect::sqlServer(), "dbo", "Orders", "Orders", "ORDERS"},
        {db::SqlDialect::sqlServer(), "DBO", "Orders", "Orders", "ORDERS"},
        {db::SqlDialect::sqlServer(), "sales", "Orders", "sales.Orders", "SALES.ORDERS"},
        {db::SqlDialect::postgres(), "public", "Orders", "Orders", "Orders"},
        {db::SqlDialect::postgres(), "sales", "orders", "sales.orders", "sales.orders"},
        {db::SqlDialect::postgres(), "Public", "orders", "Public.orders", "Public.orders"},
        {db::SqlDialect::mariaDb(), "", "Orders", "Orders", "Orders"},
    };
    for (const Case& c : cases) {
        const SchemaNaming n = NamingFor(c.dialect);
        const QString text = n.tableText(QString::fromUtf8(c.schema), QString::fromUtf8(c.name));
        EXPECT_EQ(text, QString::fromUtf8(c.text)) << c.name;
        EXPECT_EQ(n.keyName(text), QString::fromUtf8(c.keyName)) << c.name;
    }
    EXPECT_EQ(DatabaseKey(3), QStringLiteral("d3"));
}

// keyName is the yardstick here. sameKey and keyHash must agree with it for both the folding and
// the exact naming, or a lookup by hash could miss a node whose key name is equal.
TEST(SchemaNaming, SameKeyAndKeyHashFollowTheKeyName) {
    const SchemaNaming folded = NamingFor(db::SqlDialect::sqlite());
    const SchemaNaming exact = NamingFor(db::SqlDialect::postgres());
    // Pairs that a shortcut in case folding could get wrong: letters outside ASCII, ß against SS,
    // a trailing space and the empty name. @ and ` differ only in the bit that separates upper
    // from lower case ASCII letters, yet they are no letters and must stay apart.
    const char* names[] = {"id",
                           "ID",
                           "Id",
                           "id ",
                           "idx",
                           "",
                           "a_1",
                           "A_1",
                           "straße",
                           "STRASSE",
                           "Straße",
                           "\xc3\xa9t\xc3\xa9",
                           "\xc3\x89T\xc3\x89",
                           "@x",
                           "`x"};
    for (const SchemaNaming& n : {folded, exact}) {
        for (const char* a : names) {
            // The 15 names are paired in both orders and with themselves, 225 pairs for each
            // naming, so a sameKey that depends on the order of its arguments fails too.
            for (const char* b : names) {
                const QString qa = QString::fromUtf8(a), qb = QString::fromUtf8(b);
                const bool same = n.keyName(qa) == n.keyName(qb);
                EXPECT_EQ(n.sameKey(qa, qb), same) << a << " / " << b;
                // Different keys may share a hash, so only equal keys are held to equal hashes.
                if (same) {
                    EXPECT_EQ(n.keyHash(qa), n.keyHash(qb)) << a << " / " << b;
                }
            }
        }
    }
}

TEST(SchemaContent, KeysKeepNodesUnique) {
    // Case-insensitive engines: names that differ in case share one node.
    SchemaContent upper(NamingFor(db::SqlDialect::sqlite()));
    SchemaTable* t = upper.addTable({}, QStringLiteral("Orders"));
    ASSERT_NE(t, nullptr);
    // A name whose key is taken gives null and not the node already there; findTable is the way to
    // reach that one.
    EXPECT_EQ(upper.addTable({}, QStringLiteral("ORDERS")), nullptr);
    EXPECT_EQ(upper.findTable({}, QStringLiteral("orders")), t);
    EXPECT_TRUE(upper.addField(*t, QStringLiteral("Id")));
    EXPECT_FALSE(upper.addField(*t, QStringLiteral("ID")));
    // The refused ID was not appended, and the first spelling, Id, is the one that stays.
    EXPECT_EQ(t->fields.size(), 1u);

    // Case-sensitive engines keep them apart, and the same name in two schemas too.
    SchemaContent exact(NamingFor(db::SqlDialect::postgres()));
    // The three texts are Orders, orders and sales.orders, since public is the default schema and
    // is not shown. All three differ under exact comparison.
    SchemaTable* a = exact.addTable(QStringLiteral("public"), QStringLiteral("Orders"));
    SchemaTable* b = exact.addTable(QStringLiteral("public"), QStringLiteral("orders"));
    SchemaTable* c = exact.addTable(QStringLiteral("sales"), QStringLiteral("orders"));
    ASSERT_TRUE(a && b && c);
    EXPECT_EQ(exact.addTable(QStringLiteral("sales"), QStringLiteral("orders")), nullptr);
    EXPECT_EQ(exact.findTable(QStringLiteral("sales"), QStringLiteral("orders")), c);
    // The node keeps schema and name apart beside the joined text, so nobody has to split the text
    // at its point.
    EXPECT_EQ(c->schema, QStringLiteral("sales"));
    EXPECT_EQ(c->name, QStringLiteral("orders"));
    EXPECT_EQ(c->text, QStringLiteral("sales.orders"));
    // Table a is used after two more tables were added, so table nodes must keep their address
    // while the content grows.
    EXPECT_TRUE(exact.addField(*a, QStringLiteral("Id")));
    EXPECT_TRUE(exact.addField(*a, QStringLiteral("id")));
}

TEST(SchemaModel, DatabaseNodesCarryTheirWordLists) {
    Vocabularies words;
    SchemaModel m(&words);
    // The tester listens to the model's signals and checks its structure on each change. Fatal
    // mode aborts the run at the first broken rule, so it has to exist before the first node is
    // added.
    QAbstractItemModelTester tester(&m, QAbstractItemModelTester::FailureReportingMode::Fatal);
    m.addDatabaseNode(QStringLiteral("d1"), QStringLiteral("First"));
    m.addDatabaseNode(QStringLiteral("d2"), QStringLiteral("Second"));
    // Each database node brings an empty list under its own key in both collections, before it has
    // any content.
    EXPECT_EQ(words.tables().keys(), (QStringList{"d1", "d2"}));
    EXPECT_EQ(words.fields().keys(), (QStringList{"d1", "d2"}));
    EXPECT_EQ(texts(m, {}), (QStringList{"First", "Second"}));

    ASSERT_TRUE(m.setContent(QStringLiteral("d1"), twoTables()));
    EXPECT_EQ(*words.tables().find(QStringLiteral("d1")),
              (QStringList{"Customers", "Order Details"}));
    // Field names of all tables run together in table order, and duplicates stay: Id and Name from
    // Customers, Id from Order Details.
    EXPECT_EQ(*words.fields().find(QStringLiteral("d1")), (QStringList{"Id", "Name", "Id"}));
    // An empty node is filled in place.
    EXPECT_EQ(texts(m, {}), (QStringList{"First", "Second"}));

    const QModelIndex db = m.databaseIndex(QStringLiteral("d1"));
    EXPECT_EQ(texts(m, db), (QStringList{"Customers", "Order Details"}));
    const QModelIndex orders = m.index(1, 0, db);
    EXPECT_EQ(texts(m, orders), QStringList{QStringLiteral("Id")});
    EXPECT_EQ(m.keyOf(db), QStringLiteral("d1"));
    // A table key is t, the database key, a point and the table's key name. A field key puts f
    // before the whole table key and adds a point and the field's key name.
    EXPECT_EQ(m.keyOf(orders), QStringLiteral("td1.ORDER DETAILS"));
    EXPECT_EQ(m.keyOf(m.index(0, 0, orders)), QStringLiteral("ftd1.ORDER DETAILS.ID"));
    EXPECT_EQ(m.index(0, 0, orders).data(SchemaModel::KindRole).toInt(),
              int(SchemaNodeKind::Field));
    EXPECT_EQ(orders.data(SchemaModel::KeyRole).toString(), QStringLiteral("td1.ORDER DETAILS"));
    EXPECT_EQ(m.parent(m.index(0, 0, orders)), orders);
    EXPECT_EQ(m.parent(orders), db);
    // tableOf takes the index of a field as well and returns the table that owns it.
    EXPECT_EQ(m.tableOf(m.index(0, 0, orders))->name, QStringLiteral("Order Details"));

    // A node that had tables is made anew at the end, with only the new names.
    SchemaContent other;
    other.addTable({}, QStringLiteral("Only"));
    // The old node goes away here, so the indexes db and orders taken above must not be used from
    // this line on.
    ASSERT_TRUE(m.setContent(QStringLiteral("d1"), std::move(other)));
    EXPECT_EQ(texts(m, {}), (QStringList{"Second", "First"}));
    EXPECT_EQ(*words.tables().find(QStringLiteral("d1")), QStringList{QStringLiteral("Only")});
    // The field list is still present but empty, as the new table has no fields. The word lists
    // move to the end along with the node.
    EXPECT_TRUE(words.fields().find(QStringLiteral("d1"))->isEmpty());
    EXPECT_EQ(words.tables().keys(), (QStringList{"d2", "d1"}));

    m.removeDatabaseNode(QStringLiteral("d1"));
    m.removeDatabaseNode(QStringLiteral("d1"));  // a second time: ignored
    EXPECT_EQ(texts(m, {}), QStringList{QStringLiteral("Second")});
    EXPECT_EQ(words.tables().keys(), QStringList{QStringLiteral("d2")});
    // setContent makes no node for an unknown key; it returns false.
    EXPECT_FALSE(m.setContent(QStringLiteral("d9"), twoTables()));
}

// A mark set on a table goes down to its fields, but a mark set on a field does not go up to the
// table.
TEST(SchemaModel, CheckingATableChecksItsFields) {
    Vocabularies words;
    SchemaModel m(&words);
    QAbstractItemModelTester tester(&m, QAbstractItemModelTester::FailureReportingMode::Fatal);
    m.addDatabaseNode(QStringLiteral("d1"), QStringLiteral("db"));
    m.setContent(QStringLiteral("d1"), twoTables());
    const QModelIndex customers = m.index(0, 0, m.databaseIndex(QStringLiteral("d1")));
    EXPECT_TRUE(m.flags(customers) & Qt::ItemIsUserCheckable);
    // Created after the tree is filled, so that it counts only the signals caused by the check
    // marks.
    QSignalSpy changed(&m, &QAbstractItemModel::dataChanged);

    ASSERT_TRUE(m.setData(customers, Qt::Checked, Qt::CheckStateRole));
    EXPECT_EQ(m.checkedFieldNames(*m.tableOf(customers)), (QStringList{"Id", "Name"}));
    EXPECT_EQ(m.index(1, 0, customers).data(Qt::CheckStateRole).toInt(), Qt::Checked);
    // The table and its two fields are three nodes, yet two signals are expected; one signal per
    // node would give three.
    EXPECT_EQ(changed.size(), 2);

    m.setData(customers, Qt::Unchecked, Qt::CheckStateRole);
    EXPECT_TRUE(m.checkedFieldNames(*m.tableOf(customers)).isEmpty());

    // A field alone leaves its table's mark.
    m.setData(m.index(1, 0, customers), Qt::Checked, Qt::CheckStateRole);
    EXPECT_EQ(m.checkedFieldNames(*m.tableOf(customers)), QStringList{QStringLiteral("Name")});
    EXPECT_EQ(customers.data(Qt::CheckStateRole).toInt(), Qt::Unchecked);
}

// Three databases with 50 tables of 21 fields each make 3303 nodes, which the tester checks while
// nodes are filled, replaced and removed.
TEST(SchemaModel, AWideTreePassesTheModelChecks) {
    Vocabularies words;
    SchemaModel m(&words);
    QAbstractItemModelTester tester(&m, QAbstractItemModelTester::FailureReportingMode::Fatal);
    for (int d = 1; d <= 3; ++d) {
        m.addDatabaseNode(DatabaseKey(d), QStringLiteral("db %1").arg(d));
        SchemaContent c;
        for (int t = 0; t < 50; ++t) {
            SchemaTable* table = c.addTable({}, QStringLiteral("t%1").arg(t));
            for (int f = 0; f < 21; ++f)
                c.addField(*table, QStringLiteral("f%1").arg(f));
        }
        m.setContent(DatabaseKey(d), std::move(c));
    }
    // The filled d1 is rebuilt behind d3, giving d2, d3, d1. Removing d2 from row 0 then moves
    // both remaining databases up a row.
    m.setContent(DatabaseKey(1), twoTables());
    m.removeDatabaseNode(DatabaseKey(2));
    EXPECT_EQ(m.databaseCount(), 2);
    // The list of d3 keeps its 1050 names, untouched by the changes to the other two databases.
    EXPECT_EQ(words.fields().find(DatabaseKey(3))->size(), 50 * 21);
}

TEST(SchemaModelRebuild, ContentSetUnderTheNodesOwnKeyRebuildsThatNode) {
    Vocabularies words;
    SchemaModel model(&words);
    model.addDatabaseNode(QStringLiteral("d1"), QStringLiteral("one"));
    model.addDatabaseNode(QStringLiteral("d2"), QStringLiteral("two"));
    // Two rounds are needed: the first fills the empty node in place, and only the second finds
    // tables in it and rebuilds the node.
    for (const char* table : {"a", "b"}) {
        SchemaContent content;
        content.addTable(QString(), QString::fromLatin1(table));
        // The key passed is the node's own, which the rebuild deletes.
        ASSERT_TRUE(
            model.setContent(model.findDatabase(QStringLiteral("d1"))->key, std::move(content)));
    }
    // Looked up again, because the rebuild replaced the node and an earlier pointer to it would
    // dangle.
    const SchemaDatabase* d1 = model.findDatabase(QStringLiteral("d1"));
    ASSERT_TRUE(d1);
    // The rebuilt node stands after d2, and its stored row has to match that place.
    EXPECT_EQ(d1->row, 1);
    ASSERT_EQ(d1->tables.size(), 1u);
    EXPECT_EQ(d1->tables[0]->text, QStringLiteral("b"));
    EXPECT_EQ(*words.tables().find(QStringLiteral("d1")), QStringList{QStringLiteral("b")});
}
