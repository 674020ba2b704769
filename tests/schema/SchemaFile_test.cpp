// The schema file: its name, writing and reading.
#include "schema/SchemaFile.h"
#include "FileSizeLimit.h"
#include "TestSupport.h"
#include "connections/ConnectionString.h"
#include "db/SqlDialect.h"
#include "schema/SchemaModel.h"
#include "schema/Vocabularies.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QXmlStreamWriter>

#include <cerrno>
#include <vector>

namespace {

// The marker keeps a file that cannot be opened apart from an empty one, and shows up readably
// when a byte comparison fails.
QByteArray readBytes(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

// Returns void because the ASSERT macros leave the function with a plain return. They end only
// this helper, not the test that called it.
void writeBytes(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    ASSERT_EQ(f.write(bytes), bytes.size());
}

// "table: field, field" per table node of the database under key.
QStringList shape(const SchemaModel& m, const QString& key) {
    QStringList out;
    const SchemaDatabase* db = m.findDatabase(key);
    // A missing node gives a list of its own, so an expected empty list also proves that the node
    // exists.
    if (!db)
        return {QStringLiteral("<no node>")};
    for (const auto& t : db->tables) {
        QStringList fields;
        for (const SchemaField& f : t->fields)
            fields << f.name;
        // A table without fields still gets the colon and space, which is why expectations read
        // "Kept: " with a trailing blank.
        out << t->text + QStringLiteral(": ") + fields.join(QStringLiteral(", "));
    }
    return out;
}

class SchemaFile : public ::testing::Test {
protected:
    // Two empty nodes, so that a file saved from one can be loaded into the other. The order
    // counts: d1 starts at position 0 and d2 at 1, and some tests look at positions to see whether
    // a node was remade.
    void SetUp() override {
        model.addDatabaseNode(QStringLiteral("d1"), QStringLiteral("first"));
        model.addDatabaseNode(QStringLiteral("d2"), QStringLiteral("second"));
    }
    QString path(const char* name = "db.schema.xml") const {
        return testFolder() + QLatin1Char('/') + QString::fromUtf8(name);
    }
    // Overwrites the default file on each call and reads it into d1. No connection string is
    // passed, so the identity of the file is not checked here.
    SchemaFileOutcome load(const QByteArray& xml, const SchemaNaming& naming = {}) {
        writeBytes(path(), xml);
        return LoadSchemaXml(model, QStringLiteral("d1"), path(), naming);
    }

    // The model is given the address of the word lists, so they are declared first and destroyed
    // last.
    Vocabularies words;
    SchemaModel model{&words};
};

}  // namespace

TEST(SchemaFileName, ComesFromTheFirstNameKeyPresent) {
    struct Case {
        const char* cnStr;
        const char* name;
    };
    // The keys have a rank that does not depend on their place in the string: Initial Catalog
    // beats an earlier Data Source, and Database beats an earlier Server. The value is trimmed and
    // cut after its last slash or backslash, so C:\db\shop.mdb gives shop.mdb, and a path ending
    // in a backslash gives no name. A key that is present but blank ends the search: with Initial
    // Catalog empty, Server=x is not tried and the result is empty.
    const Case cases[] = {
        {"Provider=SQLOLEDB;Data Source=srv;Initial Catalog=Sales", "Sales.schema.xml"},
        {"Provider=Microsoft.Jet.OLEDB.4.0;Data Source=C:\\db\\shop.mdb", "shop.mdb.schema.xml"},
        {"Driver={Microsoft Access Driver (*.mdb)};DBQ=C:\\x\\y.mdb", "y.mdb.schema.xml"},
        {"DSN=Accounts", "Accounts.schema.xml"},
        {"Provider=SQLOLEDB;Initial Catalog=;Server=x", ""},
        {"Provider=SQLOLEDB;Initial Catalog=  ;Server=x", ""},
        {"Data Source=//host/db", "db.schema.xml"},
        {"Provider=SQLite;Data Source=/home/me/chinook.db", "chinook.db.schema.xml"},
        {"Provider=PostgreSQL;Host=h;Database= chinook ;User ID=u", "chinook.schema.xml"},
        {"Driver={MariaDB Unicode};Server=127.0.0.1;Database=shop", "shop.schema.xml"},
        {"Server=db1", "db1.schema.xml"},
        {"Provider=SQLite;Data Source=:memory:", ":memory:.schema.xml"},
        {"Provider=MSDASQL;User ID=me", ""},
        {"", ""},
        {"Data Source=C:\\folder\\", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(SchemaFileName(QString::fromUtf8(c.cnStr)), QString::fromUtf8(c.name)) << c.cnStr;
}

TEST(SchemaFileIdentity, IsTheConnectionStringWithoutPasswords) {
    // The password piece is dropped whole, key and value, under either spelling, Password or PWD.
    // The other pieces keep their order and writing.
    EXPECT_EQ(
        SchemaFileIdentity(QStringLiteral("Provider=PostgreSQL;Host=h;Password=secret;User ID=u")),
        QStringLiteral("Provider=PostgreSQL;Host=h;User ID=u"));
    EXPECT_EQ(SchemaFileIdentity(QStringLiteral("DSN=x;PWD=secret")), QStringLiteral("DSN=x"));
}

// The tunnel a connection goes through is part of its identity; the
// tunnel's secrets are not, as the password is not.
TEST(SchemaFileIdentity, KeepsTheTunnelAndLeavesItsSecretsOut) {
    const QString cn = QStringLiteral(
        "Provider=PostgreSQL;Host=db;SSH Host=bastion;SSH User=me;SSH Password=Xq7;"
        "SSH Passphrase=Zr9");
    EXPECT_EQ(SchemaFileIdentity(cn),
              QStringLiteral("Provider=PostgreSQL;Host=db;SSH Host=bastion;SSH User=me"));
    // The comparison ignores the order of the pieces and the secrets: the tunnel host has moved to
    // the front and a different SSH password is given, yet it is the same connection.
    EXPECT_TRUE(SameConnection(SchemaFileIdentity(cn),
                               QStringLiteral("SSH Host=bastion;Provider=PostgreSQL;Host=db;"
                                              "SSH User=me;SSH Password=other")));
    // Only the tunnel host differs here, and that alone makes it another connection.
    EXPECT_FALSE(SameConnection(SchemaFileIdentity(cn),
                                QStringLiteral("Provider=PostgreSQL;Host=db;SSH Host=other;"
                                               "SSH User=me")));
}

TEST_F(SchemaFile, SaveThenLoadGivesTheSameTreeAndWordLists) {
    SchemaContent c;
    SchemaTable* t = c.addTable({}, QStringLiteral("Order Details"));
    c.addField(*t, QStringLiteral("OrderID"));
    c.addField(*t, QStringLiteral("Unit Price"));
    c.addTable({}, QStringLiteral("Empty"));
    // This name has each of the characters XML treats specially. The field after it adds a tab and
    // a newline, which an XML reader turns into spaces inside an attribute unless they are written
    // as character references.
    SchemaTable* odd = c.addTable({}, QStringLiteral("a<b>&\"c'"));
    c.addField(*odd, QString::fromUtf8("größe \t\n x"));
    model.setContent(QStringLiteral("d1"), std::move(c));
    // Both the shape and the word list are copied now, because the load below replaces what the
    // model holds under d1.
    const QStringList before = shape(model, QStringLiteral("d1"));
    const WordList fieldWords = *words.fields().find(QStringLiteral("d1"));

    // The full string, password included, is used twice: stripped for the saved identity, and as
    // it is for the load, which still has to match.
    const QString cn = QStringLiteral("Provider=SQLite;Data Source=/x/db;Password=secret");
    ASSERT_TRUE(
        SaveSchemaXml(path(), *model.findDatabase(QStringLiteral("d1")), SchemaFileIdentity(cn))
            .ok());
    const QByteArray bytes = readBytes(path());
    EXPECT_TRUE(bytes.startsWith("<?xml version=\"1.0\" encoding=\"UTF-8\"?>"))
        << bytes.constData();
    EXPECT_TRUE(bytes.contains("<Database connection=\"Provider=SQLite;Data Source=/x/db\">"));
    EXPECT_TRUE(bytes.contains("<Table name=\"Order Details\">"));
    EXPECT_TRUE(bytes.contains("<Column name=\"Unit Price\"/>"));
    // A table without fields is written as a single empty element, and has to come back as a table
    // all the same.
    EXPECT_TRUE(bytes.contains("<Table name=\"Empty\"/>"));
    EXPECT_FALSE(bytes.contains("secret"));
    // Nothing but the finished file may be left in the folder by the save.
    EXPECT_EQ(QDir(testFolder()).entryList(QDir::Files),
              QStringList{QStringLiteral("db.schema.xml")});

    // Loads over the node the file was saved from, so the tree must be replaced and not added to:
    // a second copy of the tables would change the shape.
    ASSERT_TRUE(LoadSchemaXml(model, QStringLiteral("d1"), path(), {}, cn).ok());
    EXPECT_EQ(shape(model, QStringLiteral("d1")), before);
    EXPECT_EQ(*words.fields().find(QStringLiteral("d1")), fieldWords);
    // The node had tables: it was made anew at the end.
    EXPECT_EQ(model.databaseAt(1)->key, QStringLiteral("d1"));
}

// The bytes an indenting QXmlStreamWriter writes for the tables and fields
// the file holds: what the program has always written.
QByteArray streamWriterBytes(const SchemaDatabase& db, const QString& identity) {
    QByteArray bytes;
    QXmlStreamWriter w(&bytes);
    // Line breaks and a two-space indent are part of the expected bytes, so these settings must
    // match the layout of the saved file.
    w.setAutoFormatting(true);
    w.setAutoFormattingIndent(2);
    w.writeStartDocument();
    w.writeStartElement(QStringLiteral("Database"));
    // Without an identity the attribute is left out altogether, not written empty. A file without
    // it loads for every connection.
    if (!identity.isEmpty())
        w.writeAttribute(QStringLiteral("connection"), identity);
    for (const auto& t : db.tables) {
        w.writeStartElement(QStringLiteral("Table"));
        // The name attribute holds the display text, which may include the schema, as in
        // sales.orders. The schema is then repeated in an attribute of its own, so that a reader
        // can tell where the prefix ends.
        w.writeAttribute(QStringLiteral("name"), t->text);
        if (!t->schema.isEmpty())
            w.writeAttribute(QStringLiteral("schema"), t->schema);
        for (const SchemaField& f : t->fields) {
            // An empty element needs no matching end call. The Table element is opened and closed
            // normally, and the writer shortens it by itself when no column came between.
            w.writeEmptyElement(QStringLiteral("Column"));
            w.writeAttribute(QStringLiteral("name"), f.name);
        }
        w.writeEndElement();
    }
    w.writeEndElement();
    w.writeEndDocument();
    return bytes;
}

TEST_F(SchemaFile, TheFileIsWrittenAsAnIndentingXmlWriterWritesIt) {
    struct Case {
        const char* what;
        std::vector<std::vector<QString>> tables;  // name, then its fields
        QString identity;
    };
    // Used only for the tables in schemas at the end; the listed cases have no schema.
    const SchemaNaming pg = NamingFor(db::SqlDialect::postgres());
    // The cases run from no tables at all to characters that take a surrogate pair in a QString.
    // The identity is escaped like the names, so one case puts markup characters and a tab into
    // it. The literal with the sharp s is split in two because a hex escape takes every hex digit
    // that follows: the e after \x9f would otherwise become part of it.
    const std::vector<Case> cases = {
        {"no tables", {}, {}},
        {"no tables, an identity", {}, QStringLiteral("Data Source=/x/db")},
        {"empty tables", {{QStringLiteral("a")}, {QStringLiteral("b")}}, {}},
        {"tables and fields",
         {{QStringLiteral("Order Details"), QStringLiteral("OrderID"),
           QStringLiteral("Unit Price")},
          {QStringLiteral("Empty")},
          {QStringLiteral("x"), QStringLiteral("y")}},
         QStringLiteral("Provider=SQLite;Data Source=/x/db")},
        {"escaped characters",
         {{QStringLiteral("a<b>&\"c'"),
           QString::fromUtf8("gr\xc3\xb6\xc3\x9f"
                             "e \t\n\r x"),
           QStringLiteral("&&<<"), QStringLiteral("\"")}},
         QStringLiteral("Data Source=<&\">\t")},
        {"characters outside the basic plane",
         {{QString::fromUtf8("\xf0\x9f\x98\x80 t"),
           QString::fromUtf8("\xe2\x82\xac\xf0\x9f\x98\x80")}},
         {}},
    };
    for (const Case& c : cases) {
        SchemaContent content;
        for (const auto& t : c.tables) {
            SchemaTable* table = content.addTable({}, t[0]);
            // Starts at 1 because entry 0 is the table's name; a table with only that entry gets
            // no fields.
            for (size_t i = 1; i < t.size(); ++i)
                content.addField(*table, t[i]);
        }
        // Replaces the content of the case before, so the cases do not add up. The node is looked
        // up again after this, since replacing content may remake it.
        model.setContent(QStringLiteral("d1"), std::move(content));
        const SchemaDatabase& db = *model.findDatabase(QStringLiteral("d1"));
        ASSERT_TRUE(SaveSchemaXml(path(), db, c.identity).ok()) << c.what;
        // Compares the whole file, so a difference in indent, escaping or line ends fails as
        // surely as a wrong name.
        EXPECT_EQ(readBytes(path()), streamWriterBytes(db, c.identity)) << c.what;
    }
    // Tables in schemas.
    SchemaContent content(pg);
    // One table in a named schema and one in public, the schema whose name is not shown in front
    // of the table.
    content.addField(*content.addTable(QStringLiteral("sales"), QStringLiteral("orders")),
                     QStringLiteral("id"));
    content.addTable(QStringLiteral("public"), QStringLiteral("plain"));
    model.setContent(QStringLiteral("d1"), std::move(content));
    const SchemaDatabase& db = *model.findDatabase(QStringLiteral("d1"));
    ASSERT_TRUE(SaveSchemaXml(path(), db).ok());
    EXPECT_EQ(readBytes(path()), streamWriterBytes(db, {}));
}

TEST_F(SchemaFile, SchemasSurviveTheRoundTrip) {
    const SchemaNaming pg = NamingFor(db::SqlDialect::postgres());
    SchemaContent c(pg);
    // Two tables called orders, told apart only by their schema: public shows as plain orders, the
    // other as sales.orders.
    c.addField(*c.addTable(QStringLiteral("public"), QStringLiteral("orders")),
               QStringLiteral("id"));
    c.addField(*c.addTable(QStringLiteral("sales"), QStringLiteral("orders")),
               QStringLiteral("no"));
    // A name with a dot in it: from the text sales.a.b alone a reader could not tell schema from
    // table. With the schema given as sales, the rest is the name a.b.
    c.addTable(QStringLiteral("sales"), QStringLiteral("a.b"));
    model.setContent(QStringLiteral("d1"), std::move(c));
    ASSERT_TRUE(SaveSchemaXml(path(), *model.findDatabase(QStringLiteral("d1"))).ok());
    EXPECT_TRUE(readBytes(path()).contains("<Table name=\"sales.orders\" schema=\"sales\">"));
    // No identity was passed to the save, so the root element carries no connection attribute.
    EXPECT_FALSE(readBytes(path()).contains("connection="));

    // Read with the same naming as the content was built with, since the naming decides how schema
    // and table make up the display text.
    ASSERT_TRUE(LoadSchemaXml(model, QStringLiteral("d2"), path(), pg).ok());
    const SchemaDatabase* db = model.findDatabase(QStringLiteral("d2"));
    // Stops the test when the count is wrong, because the lines below index into the list.
    ASSERT_EQ(db->tables.size(), 3u);
    EXPECT_EQ(db->tables[1]->schema, QStringLiteral("sales"));
    EXPECT_EQ(db->tables[1]->name, QStringLiteral("orders"));
    EXPECT_EQ(db->tables[2]->name, QStringLiteral("a.b"));
    EXPECT_EQ(shape(model, QStringLiteral("d2")),
              (QStringList{"orders: id", "sales.orders: no", "sales.a.b: "}));
}

TEST_F(SchemaFile, NamesXmlCannotHoldAreLeftOut) {
    SchemaContent c;
    // XML 1.0 has no way to hold this control character, not even as a character reference. The
    // table is left out together with its field x, which has a valid name.
    c.addField(*c.addTable({}, QStringLiteral("bad\x01table")), QStringLiteral("x"));
    SchemaTable* good = c.addTable({}, QStringLiteral("good"));
    c.addField(*good, QStringLiteral("bad\x1f field"));
    c.addField(*good, QStringLiteral("ok"));
    // Half of a surrogate pair with no second half after it, which is no valid character either.
    // Only this field and the one with the control character drop out; the field ok between them
    // stays.
    c.addField(*good, QString(QChar(0xD800)) + QStringLiteral("lone"));
    model.setContent(QStringLiteral("d1"), std::move(c));
    // The identity is treated differently from names: only the bad character is taken out and the
    // rest is kept, so a, U+0002, z is saved as az.
    ASSERT_TRUE(SaveSchemaXml(path(), *model.findDatabase(QStringLiteral("d1")),
                              QStringLiteral("Data Source=a\x02z"))
                    .ok());
    // Also shows that the saved file is well-formed: a forbidden character in it would make the
    // reader reject all of it.
    ASSERT_TRUE(LoadSchemaXml(model, QStringLiteral("d2"), path(), {}).ok());
    EXPECT_EQ(shape(model, QStringLiteral("d2")), QStringList{QStringLiteral("good: ok")});
    EXPECT_TRUE(readBytes(path()).contains("connection=\"Data Source=az\""));
}

TEST_F(SchemaFile, ReadingTakesEveryTableAtAnyDepthUnderAnyRoot) {
    // Column B sits one level deeper, inside More, and still belongs to T1. Unknown elements and
    // attributes are passed over. An empty name skips the entry without an error: the nameless
    // table goes with its column Skipped, and T2 keeps only C. A missing name attribute is another
    // matter and ends the load.
    ASSERT_TRUE(load("<?xml version=\"1.0\"?>\n"
                     "<Whatever a=\"1\"><Group><Table name=\"T1\" extra=\"x\"><Column name=\"A\"/>"
                     "<More><Column name=\"B\" size=\"3\"/></More></Table></Group>"
                     "<Table name=\"\"><Column name=\"Skipped\"/></Table>"
                     "<Table name=\"T2\"><Column name=\"\"/><Column name=\"C\"/></Table>"
                     "</Whatever>")
                    .ok());
    EXPECT_EQ(shape(model, QStringLiteral("d1")), (QStringList{"T1: A, B", "T2: C"}));
    EXPECT_EQ(*words.tables().find(QStringLiteral("d1")), (QStringList{"T1", "T2"}));
    EXPECT_EQ(*words.fields().find(QStringLiteral("d1")), (QStringList{"A", "B", "C"}));
}

TEST_F(SchemaFile, ABrokenFileLeavesTheNodeAsItWas) {
    // Gives the node a table first, so that a failed load which cleared it would be noticed.
    model.setContent(QStringLiteral("d1"), [] {
        SchemaContent c;
        c.addTable({}, QStringLiteral("Kept"));
        return c;
    }());
    const SchemaFileOutcome missing =
        LoadSchemaXml(model, QStringLiteral("d1"), path("none.schema.xml"), {});
    EXPECT_EQ(missing.status, SchemaFileOutcome::Unreadable);
    EXPECT_EQ(missing.message,
              QStringLiteral("Unable to load schema XML file: ") + path("none.schema.xml"));
    // The table x is complete enough to be read before the input ends, but must not reach the
    // node: a file that is not well-formed changes nothing.
    EXPECT_EQ(load("<Database><Table name=\"x\">").status, SchemaFileOutcome::Unreadable);
    EXPECT_EQ(load("").status, SchemaFileOutcome::Unreadable);
    EXPECT_EQ(shape(model, QStringLiteral("d1")), QStringList{QStringLiteral("Kept: ")});
    // Position 0 shows that the node was not remade either. A load that replaces existing tables
    // moves it to the end, as the round trip test above finds.
    EXPECT_EQ(model.databaseAt(0)->key, QStringLiteral("d1"));
}

TEST_F(SchemaFile, AnEntryWithoutANameOrADuplicateEndsTheLoad) {
    struct Case {
        const char* xml;
        const char* error;
        QStringList loaded;
    };
    // These files are well-formed XML with wrong content. What came before the bad entry stays
    // loaded and nothing after it is read: in the first case A is kept and B never arrives, in the
    // second x is kept and y is lost. Under the default naming, letter case does not count, so
    // ORDERS repeats Orders and A repeats a.
    const Case cases[] = {
        {"<Database><Table name=\"A\"/><Table/><Table name=\"B\"/></Database>",
         "A Table element has no name attribute.",
         {"A: "}},
        {"<Database><Table name=\"A\"><Column name=\"x\"/><Column/><Column name=\"y\"/></Table>"
         "</Database>",
         "A Column element of table 'A' has no name attribute.",
         {"A: x"}},
        {"<Database><Table name=\"Orders\"/><Table name=\"ORDERS\"/></Database>",
         "The table 'ORDERS' is listed twice.",
         {"Orders: "}},
        {"<Database><Table name=\"T\"><Column name=\"a\"/><Column name=\"A\"/></Table></Database>",
         "The field 'A' of table 'T' is listed twice.",
         {"T: a"}},
    };
    for (const Case& c : cases) {
        const SchemaFileOutcome o = load(c.xml);
        // Failed, not Unreadable: here the node has already been changed, whereas an unreadable
        // file leaves it as it was.
        EXPECT_EQ(o.status, SchemaFileOutcome::Failed) << c.xml;
        EXPECT_EQ(o.message,
                  QStringLiteral("Error loading schema from XML: ") + QString::fromUtf8(c.error))
            << c.xml;
        // The same node serves all cases, so this also shows that each load replaces the tables of
        // the one before.
        EXPECT_EQ(shape(model, QStringLiteral("d1")), c.loaded) << c.xml;
    }
    // Exact names on a case-sensitive engine: both tables load.
    EXPECT_TRUE(load("<Database><Table name=\"Orders\"/><Table name=\"orders\"/></Database>",
                     NamingFor(db::SqlDialect::postgres()))
                    .ok());
}

TEST_F(SchemaFile, AFileOfAnotherConnectionIsSkipped) {
    const QByteArray xml =
        "<Database connection=\"Provider=SQLite;Data Source=/a/db\"><Table name=\"T\"/></Database>";
    writeBytes(path(), xml);
    // Only the path in Data Source differs, /a/db against /b/db, and that is enough to reject the
    // file.
    const SchemaFileOutcome other =
        LoadSchemaXml(model, QStringLiteral("d1"), path(), {},
                      QStringLiteral("Provider=SQLite;Data Source=/b/db"));
    EXPECT_EQ(other.status, SchemaFileOutcome::OtherIdentity);
    // An empty list, not the marker for a missing node: d1 is still there and got no tables.
    EXPECT_EQ(shape(model, QStringLiteral("d1")), QStringList());
    // The same connection, its password aside, loads; so does any when none is asked for.
    EXPECT_TRUE(LoadSchemaXml(model, QStringLiteral("d1"), path(), {},
                              QStringLiteral("Provider=SQLite;Data Source=/a/db;Password=x"))
                    .ok());
    EXPECT_TRUE(LoadSchemaXml(model, QStringLiteral("d2"), path(), {}).ok());
    // The same connection written another way: keys in another order and
    // letter case, spaces around the pieces.
    EXPECT_TRUE(LoadSchemaXml(model, QStringLiteral("d1"), path(), {},
                              QStringLiteral("data source=/a/db ; Provider=SQLite"))
                    .ok());
    // A file without the attribute loads for every connection.
    writeBytes(path(), "<Database><Table name=\"U\"/></Database>");
    EXPECT_TRUE(LoadSchemaXml(model, QStringLiteral("d1"), path(), {},
                              QStringLiteral("Provider=SQLite;Data Source=/b/db"))
                    .ok());
    // U alone: the last load replaced the table T that the earlier ones had put there.
    EXPECT_EQ(shape(model, QStringLiteral("d1")), QStringList{QStringLiteral("U: ")});
}

TEST_F(SchemaFile, AFailedSaveLeavesWhatStoodThere) {
    // Makes the target path itself a directory with another directory inside, so the save cannot
    // put its file there.
    ASSERT_TRUE(QDir().mkpath(path() + QStringLiteral("/inside")));
    const SchemaFileOutcome o = SaveSchemaXml(path(), *model.findDatabase(QStringLiteral("d1")));
    EXPECT_EQ(o.status, SchemaFileOutcome::Failed);
    EXPECT_TRUE(o.message.startsWith(QLatin1String("Error saving schema to XML: ")));
    EXPECT_TRUE(QFileInfo(path() + QStringLiteral("/inside")).isDir());
    // The failed save must clear up after itself: no half-written file may stay beside the
    // directory.
    EXPECT_EQ(QDir(testFolder()).entryList(QDir::Files), QStringList());
}

// The disk fills up while a schema file is saved over an older one: the old
// file stays whole, no temporary file stays, and the message says why.
TEST_F(SchemaFile, AFullDiskKeepsTheOldFileAndSaysWhy) {
    SchemaContent c;
    // Each table takes well over 40 bytes in the file, so 200 of them come to more than 8000, far
    // beyond the 1024 allowed below.
    for (int i = 0; i < 200; ++i)
        c.addField(*c.addTable({}, QStringLiteral("table%1").arg(i)), QStringLiteral("id"));
    model.setContent(QStringLiteral("d1"), std::move(c));
    const QByteArray old = "<Database><Table name=\"old\"/></Database>\n";
    // Written before the limit is set, as it stands for the file of an earlier save.
    writeBytes(path(), old);
    // Declared outside the block so that the outcome can be checked after the limit has ended.
    SchemaFileOutcome o;
    {
        // A limit on file size stands in for the full disk: writing past 1024 bytes fails in the
        // middle of the save. The block keeps it to the save alone, so the checks that follow do
        // not run under it.
        FileSizeLimit limit(1024);
        ASSERT_TRUE(limit.active());
        o = SaveSchemaXml(path(), *model.findDatabase(QStringLiteral("d1")));
    }
    EXPECT_EQ(o.status, SchemaFileOutcome::Failed);
    // The system's reason is passed on in the message. It is EFBIG, the error for passing a size
    // limit; a disk that is really full would report ENOSPC.
    EXPECT_EQ(o.message, QStringLiteral("Error saving schema to XML: ") + qt_error_string(EFBIG));
    EXPECT_EQ(readBytes(path()), old);
    // Hidden files are listed too, so a temporary file with a leading dot would not go unnoticed.
    EXPECT_EQ(QDir(testFolder()).entryList(QDir::Files | QDir::Hidden),
              QStringList{QStringLiteral("db.schema.xml")});
}

// A schema file names the server, port, database and user it was read from:
// a new one is the user's alone, like the settings file.
TEST_F(SchemaFile, ANewFileIsTheUsersAlone) {
    ASSERT_TRUE(SaveSchemaXml(path(), *model.findDatabase(QStringLiteral("d1")),
                              QStringLiteral("Server=db.example;Port=5432;User ID=u"))
                    .ok());
    // The word struct is needed because a function has the same name, stat, and would hide the
    // type.
    struct stat st {};
    ASSERT_EQ(::stat(QFile::encodeName(path()).constData(), &st), 0);
    // The mask removes the file type bits and keeps the permissions along with the set-ID and
    // sticky bits. 0600 means that the owner may read and write, and group and others may do
    // nothing. A failure prints the mode in octal, to be read against that number.
    EXPECT_EQ(st.st_mode & 07777, 0600u) << std::oct << (st.st_mode & 07777);
}
