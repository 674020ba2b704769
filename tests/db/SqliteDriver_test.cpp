// What the SQLite driver does beyond the shared contract: opening files,
// providers, the sample databases, schema lists and column metadata.
#include "SqliteFiles.h"
#include "TestSupport.h"
#include "app/AppError.h"
#include "db/Connection.h"
#include "db/DataType.h"
#include "db/RecordData.h"
#include "db/Recordset.h"

#include <gtest/gtest.h>
#include <QDate>
#include <QDateTime>
#include <QFile>
#include <QFileInfo>

namespace {

// Handed out by pointer because a connection is a QObject, which can be neither copied nor moved.
// Recordsets below are given the raw pointer, so the connection must live as long as they are
// used. A failed open() throws and so fails the test that called this.
std::unique_ptr<db::Connection> openCn(const QString& cnStr) {
    auto cn = std::make_unique<db::Connection>();
    cn->setConnectionString(cnStr);
    cn->open();
    return cn;
}

// Gives the description of the error that open() raises, and checks on the way that a failed open
// leaves the connection closed with the error on its list.
QString errorOf(const QString& cnStr) {
    db::Connection cn;
    cn.setConnectionString(cnStr);
    try {
        cn.open();
    } catch (const AppError& e) {
        // EXPECT rather than ASSERT, because gtest's ASSERT macros return without a value and
        // cannot be used in a function that returns one.
        EXPECT_FALSE(cn.errors().isEmpty());
        EXPECT_EQ(cn.state(), db::Connection::adStateClosed);
        return e.description();
    }
    // Returned when the open succeeds. It matches none of the expected messages, so the calling
    // check fails and shows what happened.
    return QStringLiteral("<opened>");
}

// Reads the field from all records as text, starting at the first wherever the recordset stood. It
// leaves the recordset at its end, so a caller must move before reading a current record again.
QStringList values(db::Recordset& rs, const QString& field) {
    QStringList out;
    for (rs.moveFirst(); !rs.eof(); rs.moveNext())
        out << rs.fields().item(field).value().toString();
    return out;
}

}  // namespace

TEST(SqliteDriver, AMissingFileIsAnErrorAndNoFileIsCreated) {
    const QString path = testFolder() + QStringLiteral("/absent.db");
    const QString message = errorOf(sqliteString(path, SqliteOpen::Existing));
    // The full path is part of the message, so the user sees which file was looked for.
    EXPECT_EQ(message, QStringLiteral("The database file '%1' does not exist.").arg(path));
    // SQLite creates a missing file when it is opened with its create flag. An error alone would
    // not show that nothing was left behind on the disk.
    EXPECT_FALSE(QFileInfo::exists(path));
    // Read-only does not create either.
    errorOf(sqliteString(path, SqliteOpen::ReadOnly));
    EXPECT_FALSE(QFileInfo::exists(path));
}

TEST(SqliteDriver, CreationOnlyWhenTheStringAsksForIt) {
    const QString path = testFolder() + QStringLiteral("/new.db");
    // Data Source comes last so that the path can simply be appended. The provider is written in
    // lower case here and as SQLite elsewhere; both are found.
    auto cn = openCn(QStringLiteral("Provider=sqlite;Mode=ReadWriteCreate;Data Source=") + path);
    // Shows that the new database can be written to, not only opened.
    cn->execute(QStringLiteral("CREATE TABLE t (a)"));
    EXPECT_TRUE(QFileInfo::exists(path));
    EXPECT_EQ(cn->providerName(), QStringLiteral("sqlite"));
}

TEST(SqliteDriver, ReadModeRefusesWrites) {
    // A copy, so that the sample itself stays whole if the DELETE below should ever get through.
    const QString path = copyTestData(QStringLiteral("chinook/Chinook_Sqlite.sqlite"));
    // The mode may be given as a word or as its number, and both must have the same effect.
    for (const char* mode : {"Read", "1"}) {
        auto cn = openCn(
            QStringLiteral("Provider=SQLite;Mode=%1;Data Source=").arg(QLatin1String(mode)) + path);
        EXPECT_THROW(cn->execute(QStringLiteral("DELETE FROM Genre")), AppError);
        // Shows two things: the refused DELETE removed none of the 25 rows, and the connection
        // still reads after the failed statement.
        EXPECT_EQ(cn->execute(QStringLiteral("SELECT * FROM Genre"))->recordCount(), 25);
        EXPECT_TRUE(cn->properties().value(QStringLiteral("Read-Only Data Source")).toBool());
    }
}

TEST(SqliteDriver, AFileThatIsNoDatabaseIsAnError) {
    const QString path = testFolder() + QStringLiteral("/text.db");
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // The content matters: SQLite takes an empty file for a new, empty database, so only a file
    // with bytes that are no database header gives the error.
    f.write(QByteArray(4096, 'x'));
    // Closing writes out what QFile still buffers; without it the driver might find an empty file.
    f.close();
    // SQLite looks at the header only when it first reads the file. The driver therefore has to
    // read during open() for the error to come from there and not from the user's first statement.
    EXPECT_TRUE(errorOf(sqliteString(path, SqliteOpen::Existing))
                    .contains(QLatin1String("not a database")));
}

TEST(SqliteDriver, UnknownOrMissingProviderNamesTheAvailableOnes) {
    // A name that no driver has and a string without any provider must both lead to the list of
    // choices, since the user can mend either only by knowing the names.
    for (const QString& cnStr :
         {QStringLiteral("Provider=Nonesuch;Data Source=x"), QStringLiteral("Data Source=x")}) {
        const QString message = errorOf(cnStr);
        EXPECT_TRUE(message.contains(QLatin1String("SQLite"))) << message.toStdString();
        EXPECT_TRUE(message.contains(QLatin1String("PostgreSQL"))) << message.toStdString();
    }
    // The name that was not found is repeated as well, so that a misspelling can be seen.
    EXPECT_TRUE(errorOf(QStringLiteral("Provider=Nonesuch")).contains(QLatin1String("Nonesuch")));
}

TEST(SqliteDriver, AsyncOpenCompletesWithConnectComplete) {
    const QString path = copyTestData(QStringLiteral("chinook/Chinook_Sqlite.sqlite"));
    db::Connection cn;
    cn.setConnectionString(sqliteString(path, SqliteOpen::Existing));
    // 0 means that the signal has not come yet. This works because both status values expected in
    // these tests differ from 0.
    int status = 0;
    // Connected before openAsync is called, so that the signal cannot be missed however soon the
    // open ends.
    QObject::connect(&cn, &db::Connection::connectComplete, [&](const db::ErrorPtr& e, int s) {
        EXPECT_FALSE(e);
        status = s;
    });
    cn.openAsync();
    // Either is right: the open may still be under way, or may already have reported its end.
    EXPECT_TRUE(cn.state() == db::Connection::adStateConnecting || status != 0);
    ASSERT_TRUE(waitUntil([&] { return status != 0; }));
    EXPECT_EQ(status, db::Connection::adStatusOK);
    EXPECT_EQ(cn.state(), db::Connection::adStateOpen);
    // The dialect is in place once the open has completed, and with it SQLite's bracket style.
    EXPECT_EQ(cn.quoteStyle(), db::QuoteStyle::Brackets);
}

TEST(SqliteDriver, AsyncOpenFailureArrivesWithTheError) {
    db::Connection cn;
    cn.setConnectionString(
        sqliteString(testFolder() + QStringLiteral("/none.db"), SqliteOpen::Existing));
    db::ErrorPtr error;
    int status = 0;
    QObject::connect(&cn, &db::Connection::connectComplete, [&](const db::ErrorPtr& e, int s) {
        // The error is kept beyond the handler, because its text is checked only after the wait.
        error = e;
        status = s;
    });
    // No exception is expected here: unlike open(), the asynchronous form reports the missing file
    // through connectComplete alone.
    cn.openAsync();
    ASSERT_TRUE(waitUntil([&] { return status != 0; }));
    EXPECT_EQ(status, db::Connection::adStatusErrorsOccurred);
    ASSERT_TRUE(error);
    EXPECT_TRUE(error->description.contains(QLatin1String("does not exist")));
    // A failed open must not leave the state at connecting.
    EXPECT_EQ(cn.state(), db::Connection::adStateClosed);
}

TEST(SqliteDriver, ChinookFieldsCarryTypesBaseColumnsAndKeys) {
    const QString path = copyTestData(QStringLiteral("chinook/Chinook_Sqlite.sqlite"));
    auto cn = openCn(sqliteString(path, SqliteOpen::Existing));
    // One row with a field of each sort: a key, a sized text, a decimal, an expression and a date,
    // taken from two tables through aliases.
    auto rs = cn->execute(QStringLiteral(
        "SELECT t.TrackId, t.Name, t.UnitPrice, t.Milliseconds * 2 AS twice, i.InvoiceDate "
        "FROM Track t JOIN InvoiceLine l ON l.TrackId = t.TrackId "
        "JOIN Invoice i ON i.InvoiceId = l.InvoiceId ORDER BY l.InvoiceLineId LIMIT 1"));
    auto f = rs->fields();
    // The alias t is resolved to the real table, which a write needs to know.
    EXPECT_EQ(f.item(0).baseTableName(), QStringLiteral("Track"));
    EXPECT_EQ(f.item(0).baseColumnName(), QStringLiteral("TrackId"));
    EXPECT_TRUE(f.item(0).isKeyColumn());
    EXPECT_FALSE(f.item(1).isKeyColumn());
    EXPECT_EQ(f.item(1).type(), db::adVarWChar);
    // SQLite does not enforce a length, a precision or a scale. The 200 here and the 10 and 2
    // below can only come from the type text with which the columns were declared.
    EXPECT_EQ(f.item(1).definedSize(), 200);
    EXPECT_EQ(f.item(2).type(), db::adNumeric);
    EXPECT_EQ(f.item(2).precision(), 10);
    EXPECT_EQ(f.item(2).numericScale(), 2);
    EXPECT_EQ(f.item(2).value().toString(), QStringLiteral("0.99"));
    // An expression belongs to no table, so it can be shown but not written back.
    EXPECT_TRUE(f.item(3).baseTableName().isEmpty());
    // SQLite gives an expression no declared type, so the type has to be found in another way,
    // such as from the integer value itself.
    EXPECT_EQ(f.item(3).type(), db::adBigInt);
    EXPECT_EQ(f.item(4).type(), db::adDBTimeStamp);
    EXPECT_EQ(f.item(4).value().toDateTime().date(), QDate(2021, 1, 1));
    EXPECT_EQ(rs->text(rs->bookmark(), 4), QStringLiteral("2021-01-01 00:00:00"));
    // A join of two tables cannot be identified by one key.
    EXPECT_FALSE(rs->uniqueRows());
}

TEST(SqliteDriver, NorthwindPicturesAreLongBinaryAndSpacedTablesWork) {
    const QString path = copyTestData(QStringLiteral("northwind/northwind.db"));
    auto cn = openCn(sqliteString(path, SqliteOpen::Existing));
    auto rs = cn->execute(QStringLiteral("SELECT CategoryID, Picture FROM Categories"));
    ASSERT_GT(rs->recordCount(), 0);
    EXPECT_EQ(rs->fields().item(QStringLiteral("Picture")).type(), db::adLongVarBinary);
    // In bytes: the field holds a whole picture and not just a short stub.
    EXPECT_GT(rs->fields().item(QStringLiteral("Picture")).actualSize(), 1000);
    // CategoryID, the key of the table, is among the fields, so each record can be told from the
    // others.
    EXPECT_TRUE(rs->uniqueRows());
    auto details = cn->execute(QStringLiteral("SELECT * FROM [Order Details]"));
    EXPECT_GT(details->recordCount(), 0);
    // The bare name without the brackets of the statement; whoever builds SQL from it has to quote
    // it again.
    EXPECT_EQ(details->fields().item(0).baseTableName(), QStringLiteral("Order Details"));

    // The restrictions go by position: catalog, schema, table name, table type. An empty one
    // filters nothing, so this asks for all the plain tables.
    auto tables = cn->openSchema(db::SchemaKind::Tables, {{}, {}, {}, QStringLiteral("TABLE")});
    const QStringList names = values(*tables, QStringLiteral("TABLE_NAME"));
    EXPECT_TRUE(names.contains(QStringLiteral("Order Details")));
    // SQLite's own tables must not be listed as TABLE. filter() looks for the text anywhere in a
    // name.
    EXPECT_EQ(names.filter(QStringLiteral("sqlite_")).size(), 0);
    auto views = cn->openSchema(db::SchemaKind::Tables, {{}, {}, {}, QStringLiteral("VIEW")});
    EXPECT_EQ(views->recordCount(), 17);
}

TEST(SqliteDriver, EditingAThroughANorthwindKeyWritesOneRow) {
    const QString path = copyTestData(QStringLiteral("northwind/northwind.db"));
    auto cn = openCn(sqliteString(path, SqliteOpen::Existing));
    db::Recordset rs;
    // Both key columns are selected because a row is found by them: OrderID alone is shared by all
    // the lines of order 10248.
    rs.setSource(
        QStringLiteral("SELECT OrderID, ProductID, Quantity FROM [Order Details] "
                       "WHERE OrderID = 10248 ORDER BY ProductID"));
    rs.setActiveConnection(cn.get());
    rs.setLockType(db::Recordset::adLockOptimistic);
    rs.open();
    EXPECT_TRUE(rs.uniqueRows());  // the key is (OrderID, ProductID)
    // The recordset stands on its first record after open(), so this edits the product with the
    // lowest number.
    rs.fields().item(QStringLiteral("Quantity")).setValue(99);
    rs.update();
    // Counts in the database and not in the recordset. A write that used only OrderID would change
    // each line of the order and give more than 1.
    auto check = cn->execute(QStringLiteral(
        "SELECT count(*) FROM [Order Details] WHERE Quantity = 99 AND OrderID = 10248"));
    EXPECT_EQ(check->fields().item(0).value().toInt(), 1);
}

TEST(SqliteDriver, AddedRowGetsItsRowidKey) {
    auto cn = openCn(sqliteString(testFolder() + QStringLiteral("/k.db")));
    // An INTEGER PRIMARY KEY column is SQLite's rowid under another name, so SQLite fills it in
    // when an insert leaves it out: 1 in an empty table.
    cn->execute(QStringLiteral("CREATE TABLE k (id INTEGER PRIMARY KEY, v TEXT)"));
    db::Recordset rs;
    rs.setSource(QStringLiteral("SELECT id, v FROM k"));
    rs.setActiveConnection(cn.get());
    rs.setLockType(db::Recordset::adLockOptimistic);
    rs.open();
    rs.addNew();
    rs.fields().item(1).setValue(QStringLiteral("first"));
    rs.update();
    // The id was never set here; update() has to read it back from the database into the current
    // record.
    EXPECT_EQ(rs.fields().item(0).value().toLongLong(), 1);
    // and the new record can be edited again, by that key
    rs.fields().item(1).setValue(QStringLiteral("again"));
    // This second write finds its row by the id read back above. Without that the record would
    // have no key to be found by.
    rs.update();
    EXPECT_EQ(cn->execute(QStringLiteral("SELECT v FROM k"))->fields().item(0).value().toString(),
              QStringLiteral("again"));
}

TEST(SqliteDriver, MixedValuesInOneColumnKeepTheirKinds) {
    auto cn = openCn(sqliteString(testFolder() + QStringLiteral("/m.db")));
    // The column comes from no table and has no declared type. SQLite keeps a type with each
    // value, so the five rows hold five different kinds.
    auto rs = cn->execute(QStringLiteral(
        "SELECT NULL AS v UNION ALL SELECT 1 UNION ALL SELECT 'two' UNION ALL SELECT 2.5 "
        "UNION ALL SELECT X'00ff'"));
    QList<QVariant> got;
    for (rs->moveFirst(); !rs->eof(); rs->moveNext())
        got << rs->fields().item(0).value();
    ASSERT_EQ(got.size(), 5);
    // NULL arrives as an invalid variant, which keeps it apart from an empty text or a zero.
    EXPECT_FALSE(got[0].isValid());
    EXPECT_EQ(got[1].toLongLong(), 1);
    EXPECT_EQ(got[2].toString(), QStringLiteral("two"));
    EXPECT_EQ(got[3].toDouble(), 2.5);
    // The length is given because the first byte is 0; as a plain C string the expected value
    // would be empty.
    EXPECT_EQ(got[4].toByteArray(), QByteArray("\x00\xff", 2));
}

// Qt gives an empty ISO text for a year before 0 or after 9999, so without a check of its own the
// driver could store an empty text in place of the date.
TEST(SqliteDriver, DatesOutsideTheYears1To9999AreRefusedNotStoredEmpty) {
    auto cn = openCn(sqliteString(testFolder() + QStringLiteral("/bc.db")));
    cn->execute(
        QStringLiteral("CREATE TABLE d (id INTEGER PRIMARY KEY, on_day DATE, at DATETIME)"));
    cn->execute(QStringLiteral("INSERT INTO d VALUES (1, '2024-01-02', '2024-01-02 03:04:05')"));
    db::Recordset rs;
    rs.setSource(QStringLiteral("SELECT id, on_day, at FROM d"));
    rs.setActiveConnection(cn.get());
    rs.setLockType(db::Recordset::adLockOptimistic);
    rs.open();
    struct Case {
        int field;
        QVariant value;
        // The year as the message has to name it. QDate has no year 0, so -44 is 44 BC and -1 is 1
        // BC.
        const char* said;
    };
    const Case cases[] = {
        {1, QDate(-44, 3, 15), "44 BC"},
        {1, QDate(10000, 1, 1), "10000"},
        {2, QDateTime(QDate(-1, 2, 29), QTime(1, 2, 3)), "1 BC"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.said);
        rs.fields().item(c.field).setValue(c.value);
        try {
            rs.update();
            // Reached only if update() accepted the date. The failure is recorded and the loop
            // goes on to the next case.
            ADD_FAILURE() << "the date was written";
        } catch (const AppError& e) {
            EXPECT_TRUE(e.description().contains(QLatin1String(c.said)))
                << e.description().toStdString();
        }
        // Drops the refused value. Otherwise it would still be pending in the record, and the next
        // update(), even one with a valid date, would be refused because of it.
        rs.cancelUpdate();
    }
    // A new query reads what is stored, where the recordset might show its own pending values.
    // Both columns must still hold the row as it was inserted.
    auto check = cn->execute(QStringLiteral("SELECT on_day, at FROM d"));
    EXPECT_EQ(check->fields().item(0).value().toDate(), QDate(2024, 1, 2));
    EXPECT_EQ(check->fields().item(1).value().toDateTime(),
              QDateTime(QDate(2024, 1, 2), QTime(3, 4, 5)));
    // The years at both ends are written and read back.
    rs.fields().item(1).setValue(QDate(1, 1, 1));
    // Together with the line before this covers both ends of the allowed range, in a single update
    // of the two columns.
    rs.fields().item(2).setValue(QDateTime(QDate(9999, 12, 31), QTime(23, 59, 59)));
    rs.update();
    auto ends = cn->execute(QStringLiteral("SELECT on_day, at FROM d"));
    EXPECT_EQ(ends->fields().item(0).value().toDate(), QDate(1, 1, 1));
    EXPECT_EQ(ends->fields().item(1).value().toDateTime(),
              QDateTime(QDate(9999, 12, 31), QTime(23, 59, 59)));
}

TEST(SqliteDriver, DatesThatAreNotIsoStayText) {
    auto cn = openCn(sqliteString(testFolder() + QStringLiteral("/d.db")));
    // The declared type promises a date, but SQLite stores whatever text it is given, so each
    // value has to be judged by itself.
    cn->execute(QStringLiteral("CREATE TABLE d (id INTEGER PRIMARY KEY, at DATETIME)"));
    cn->execute(
        QStringLiteral("INSERT INTO d VALUES (1, '2024-01-02 03:04:05'), "
                       "(2, '2024-01-02T03:04:05'), (3, 'yesterday'), "
                       "(4, '2024-01-02 03:04:05.000')"));
    db::Recordset rs;
    rs.setSource(QStringLiteral("SELECT id, at FROM d ORDER BY id"));
    rs.setActiveConnection(cn.get());
    rs.setLockType(db::Recordset::adLockOptimistic);
    rs.open();
    // Of the four texts only this one, with a space and no fraction, becomes a date and time. The
    // one with a T and the one with .000 name the same moment but would be spelt differently when
    // written again.
    EXPECT_EQ(rs.fields().item(1).value().typeId(), QMetaType::QDateTime);
    rs.moveNext();
    EXPECT_EQ(rs.fields().item(1).value().toString(), QStringLiteral("2024-01-02T03:04:05"));
    rs.moveNext();
    // Text that is no date at all is shown as it is, with neither an error nor an empty value.
    EXPECT_EQ(rs.fields().item(1).value().toString(), QStringLiteral("yesterday"));
    rs.moveNext();
    // The written text stays exactly as stored, so a write-back still finds the row.
    EXPECT_EQ(rs.fields().item(1).value().toString(), QStringLiteral("2024-01-02 03:04:05.000"));
}

TEST(SqliteDriver, SeveralStatementsAndReturningClauses) {
    auto cn = openCn(sqliteString(testFolder() + QStringLiteral("/s.db")));
    qint64 affected = 0;
    // Three statements and a comment in one text. The records are those of the INSERT, through
    // RETURNING; the comment after it must not count as a further statement that takes their
    // place.
    auto rs = cn->execute(QStringLiteral("CREATE TABLE r (id INTEGER PRIMARY KEY, v TEXT);\n"
                                         "INSERT INTO r (v) VALUES ('a'), ('b') RETURNING id;\n"
                                         "-- a trailing comment"),
                          &affected);
    EXPECT_EQ(rs->state(), db::Recordset::adStateOpen);
    EXPECT_EQ(values(*rs, QStringLiteral("id")), (QStringList{"1", "2"}));
    EXPECT_EQ(affected, -1);  // the records are the answer
    auto two = cn->execute(QStringLiteral("UPDATE r SET v = 'x'; SELECT count(*) AS n FROM r"));
    EXPECT_EQ(values(*two, QStringLiteral("n")), QStringList{"2"});
    qint64 both = 0;
    // The counts of the statements add up: 1 row updated and then 2 deleted make 3.
    cn->execute(QStringLiteral("UPDATE r SET v = 'y' WHERE id = 1; DELETE FROM r"), &both);
    EXPECT_EQ(both, 3);
    // A text without any statement is not an error; it gives a recordset that is closed, as for a
    // statement without records.
    EXPECT_EQ(cn->execute(QString())->state(), db::Recordset::adStateClosed);
}

// The columns of a view name the tables behind it; what the statement read
// tells that they came through the view, and which.
TEST(SqliteDriver, RecordsThroughAViewWithoutAKeyNameTheView) {
    const QString path = copyTestData(QStringLiteral("northwind/northwind.db"));
    auto cn = openCn(sqliteString(path, SqliteOpen::Existing));
    // Builds the cases the sample lacks: a view of a view, one that reads no table and a temporary
    // one. The last exists only on this connection, so the queries below must use the same one.
    cn->execute(
        QStringLiteral("CREATE VIEW [Product Names] AS SELECT * FROM [Current Product "
                       "List]; CREATE VIEW constant AS SELECT 1 AS one; CREATE TEMP VIEW "
                       "cities AS SELECT DISTINCT City FROM Customers"));
    struct Case {
        const char* sql;
        // Empty where no view is to be named, because the fields come from a table or a key makes
        // writing through the table possible.
        const char* view;
    };
    const Case cases[] = {
        // A join, expressions, a view of a view, one without any table, a temporary one.
        {"SELECT * FROM [Alphabetical list of products]", "Alphabetical list of products"},
        {"SELECT * FROM [Order Subtotals]", "Order Subtotals"},
        {"SELECT ProductName FROM [Product Names]", "Product Names"},
        {"SELECT * FROM constant", "constant"},
        {"SELECT * FROM cities", "cities"},
        // Joined with a table, the view's fields still come through it.
        {"SELECT p.ProductName, s.Subtotal FROM Products p JOIN [Order Subtotals] s ON "
         "s.OrderID = p.ProductID",
         "Order Subtotals"},
        // The view holds its table's key: written back through that table.
        {"SELECT * FROM [Current Product List]", ""},
        {"SELECT ProductName, ProductID FROM [Product Names]", ""},
        // Fields of a table, a view only in the condition: a table without its key.
        {"SELECT ProductName FROM Products WHERE ProductID IN (SELECT ProductID FROM [Current "
         "Product List])",
         ""},
        // Tables and expressions.
        {"SELECT ProductName FROM Products", ""},
        {"SELECT 1 AS one", ""},
        {"SELECT count(*) FROM Products", ""},
    };
    // For a view of a view the one in the statement is named: [Product Names] and not the [Current
    // Product List] inside it. Adding ProductID to the same query empties the name, since the key
    // then leads to the table.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sql);
        auto rs = cn->execute(QString::fromUtf8(c.sql));
        // Ends the test before the next line reaches through a null pointer.
        ASSERT_TRUE(rs->recordData());
        EXPECT_EQ(rs->recordData()->shape.view, QString::fromUtf8(c.view));
    }
    // Statements run after it, or before it in the same text, do not change it.
    auto second =
        cn->execute(QStringLiteral("SELECT * FROM constant; SELECT ProductName FROM Products"));
    // The first SELECT gives the records that execute() returns. The second reads a plain table
    // and would leave the name empty if it overwrote what was noted for the first.
    EXPECT_EQ(second->recordData()->shape.view, QStringLiteral("constant"));
}
