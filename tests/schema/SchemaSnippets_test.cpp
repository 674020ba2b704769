// The browser's SQL snippets as text: the examples of the browser's table
// and field menus, on the dialects of every engine.
#include "schema/SchemaSnippets.h"
#include "db/SqlDialect.h"
#include "schema/SchemaNodes.h"

#include <gtest/gtest.h>

namespace {

// A table node with its fields; the names listed in checked have their mark set.
SchemaTable makeTable(const QString& name, const QStringList& fields,
                      const QStringList& checked = {}, const QString& schema = {}) {
    SchemaTable t;
    t.schema = schema;
    t.name = name;
    // The schema is joined on whatever it is, with no regard to an engine's default. A table in a
    // default schema therefore has to get its schema after this call to keep the bare text.
    t.text = schema.isEmpty() ? name : schema + QLatin1Char('.') + name;
    for (const QString& f : fields) {
        SchemaField field;
        field.name = f;
        // The comparison is exact in letter case, and a name in checked that is not among fields
        // has no effect.
        field.checked = checked.contains(f);
        t.fields.push_back(field);
    }
    return t;
}

// One menu entry with the fields marked for it and the whole text expected, line ends included.
struct TableCase {
    const char* label;
    TableSnippet kind;
    QStringList checked;
    const char* text;
};

}  // namespace

// Field C is never marked, so it must not turn up in any text. With nothing marked, SELECT falls
// back to *, the count loses its GROUP BY and INSERT its column list. Whole statements end in CR
// LF; names and the WHERE part have no line end, so they can go inside a line.
TEST(SchemaSnippets, TableMenuTextsOnTableT) {
    const TableCase cases[] = {
        {"table name", TableSnippet::TableName, {"A", "B"}, "T"},
        {"field names", TableSnippet::FieldNames, {"A", "B"}, "A, B"},
        {"field names, none", TableSnippet::FieldNames, {}, ""},
        {"select", TableSnippet::Select, {"A", "B"}, "SELECT A, B FROM T\r\n"},
        {"select, none", TableSnippet::Select, {}, "SELECT * FROM T\r\n"},
        {"count",
         TableSnippet::CountGroup,
         {"A", "B"},
         "SELECT A, B, COUNT(*) AS n FROM T\r\nGROUP BY A, B\r\n"},
        {"count, none", TableSnippet::CountGroup, {}, "SELECT COUNT(*) AS n FROM T\r\n"},
        {"insert", TableSnippet::Insert, {"A", "B"}, "INSERT INTO T(A, B)\r\n VALUES()\r\n"},
        {"insert, none", TableSnippet::Insert, {}, "INSERT INTO T VALUES()\r\n"},
        {"update", TableSnippet::Update, {"A", "B"}, "UPDATE T SET A = , B = \r\n"},
        {"update, one", TableSnippet::Update, {"B"}, "UPDATE T SET B = \r\n"},
        {"delete", TableSnippet::Delete, {"A", "B"}, "DELETE FROM T WHERE A =  AND B = \r\n"},
        {"where", TableSnippet::Where, {"A", "B"}, "WHERE A =  AND B = "},
        {"where, none", TableSnippet::Where, {}, "WHERE "},
    };
    for (const TableCase& c : cases) {
        SCOPED_TRACE(c.label);
        // Built anew for each case, so marks from one case cannot reach the next.
        const SchemaTable t = makeTable(QStringLiteral("T"), {"A", "B", "C"}, c.checked);
        EXPECT_EQ(TableSnippetText(c.kind, db::SqlDialect::sqlite(), t),
                  QString::fromLatin1(c.text));
    }
}

// Names are quoted only where the engine needs it. Unit Price has a space and is quoted
// everywhere, while OrderID is quoted on PostgreSQL alone, which folds unquoted names to lower
// case and would look for orderid.
TEST(SchemaSnippets, NamesAreQuotedWithTheConnectionsDialect) {
    struct Case {
        const char* label;
        db::SqlDialect dialect;
        const char* select;
        const char* none;
    };
    const Case cases[] = {
        {"SQLite", db::SqlDialect::sqlite(),
         "SELECT OrderID, [Unit Price] FROM [Order Details]\r\n",
         "SELECT * FROM [Order Details]\r\n"},
        {"SQL Server", db::SqlDialect::sqlServer(),
         "SELECT OrderID, [Unit Price] FROM [Order Details]\r\n",
         "SELECT * FROM [Order Details]\r\n"},
        {"Access", db::SqlDialect::access(),
         "SELECT OrderID, [Unit Price] FROM [Order Details]\r\n",
         "SELECT * FROM [Order Details]\r\n"},
        {"PostgreSQL", db::SqlDialect::postgres(),
         "SELECT \"OrderID\", \"Unit Price\" FROM \"Order Details\"\r\n",
         "SELECT * FROM \"Order Details\"\r\n"},
        {"MariaDB", db::SqlDialect::mariaDb(),
         "SELECT OrderID, `Unit Price` FROM `Order Details`\r\n",
         "SELECT * FROM `Order Details`\r\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // Quantity is left unmarked, so the expected list stops after Unit Price.
        const SchemaTable checked =
            makeTable(QStringLiteral("Order Details"), {"OrderID", "Unit Price", "Quantity"},
                      {"OrderID", "Unit Price"});
        EXPECT_EQ(TableSnippetText(TableSnippet::Select, c.dialect, checked),
                  QString::fromLatin1(c.select));
        // With no field marked, the * is written without quotes, but the table name still needs
        // them.
        const SchemaTable none =
            makeTable(QStringLiteral("Order Details"), {"OrderID", "Unit Price"});
        EXPECT_EQ(TableSnippetText(TableSnippet::Select, c.dialect, none),
                  QString::fromLatin1(c.none));
    }
}

// Quoting the joined text would name a single table called Sales Data.Orders. Schema and name are
// therefore quoted apart and joined by a point outside the quotes, and id, all in lower case,
// needs no quotes.
TEST(SchemaSnippets, ASchemaQualifiedNameIsQuotedPartByPart) {
    const SchemaTable t =
        makeTable(QStringLiteral("Orders"), {"id"}, {"id"}, QStringLiteral("Sales Data"));
    EXPECT_EQ(SqlTableName(db::SqlDialect::postgres(), t),
              QStringLiteral("\"Sales Data\".\"Orders\""));
    EXPECT_EQ(TableSnippetText(TableSnippet::Select, db::SqlDialect::postgres(), t),
              QStringLiteral("SELECT id FROM \"Sales Data\".\"Orders\"\r\n"));
    // A point in a bare name stays inside its quotes.
    const SchemaTable dotted = makeTable(QStringLiteral("a.b"), {}, {}, QStringLiteral("s"));
    // The text of this table is s.a.b, which does not tell where the schema ends. The right result
    // depends on the separate schema and name of the node.
    EXPECT_EQ(SqlTableName(db::SqlDialect::postgres(), dotted), QStringLiteral("s.\"a.b\""));
    // The default schema is not written: the table is shown by its bare name.
    SchemaTable inPublic = makeTable(QStringLiteral("orders"), {});
    // Set after makeTable, so the text stays orders; passed as an argument it would have become
    // public.orders.
    inPublic.schema = QStringLiteral("public");
    EXPECT_EQ(SqlTableName(db::SqlDialect::postgres(), inPublic), QStringLiteral("orders"));
}

// 2ndValue begins with a digit, so it needs quotes in SQL, while the table name Data goes without
// on SQLite.
TEST(SchemaSnippets, FieldMenuTexts) {
    const SchemaTable data = makeTable(QStringLiteral("Data"), {"2ndValue", "Price"});
    // Refers into data.fields, so data has to outlive it.
    const SchemaField& second = data.fields[0];
    EXPECT_EQ(FieldSnippetText(FieldSnippet::MinMax, db::SqlDialect::sqlite(), data, second),
              QStringLiteral("SELECT MIN([2ndValue]) AS a, MAX([2ndValue]) AS b FROM Data\r\n"));
    EXPECT_EQ(FieldSnippetText(FieldSnippet::Name, db::SqlDialect::sqlite(), data, second),
              QStringLiteral("[2ndValue]"));
    EXPECT_EQ(FieldSnippetText(FieldSnippet::Name, db::SqlDialect::postgres(), data, second),
              QStringLiteral("\"2ndValue\""));
    // Tags carry the plain name.
    EXPECT_EQ(FieldTagText(second, 0), QStringLiteral("<%=2ndValue%>"));
    // The index in this array is the number passed to FieldTagText: 0 and 1 give the angle bracket
    // forms, 2 and 3 the brace forms, with % before * in each pair.
    const char* const forms[] = {"<%=Price%>", "<*=Price*>", "{%=Price%}", "{*=Price*}"};
    for (int k = 0; k < 4; ++k)
        EXPECT_EQ(FieldTagText(data.fields[1], k), QString::fromLatin1(forms[k])) << k;
}
