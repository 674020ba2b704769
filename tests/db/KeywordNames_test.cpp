// Tables and columns named by a word the engine reads as its own keyword, on
// each engine that runs here: every piece of SQL the program writes for them
// (the schema browser's snippets, Build Vocabulary, the INSERT and Set
// conversions, the write-back of an edited row) quotes the name, runs, and
// reads or writes that table, while plain names stay bare. On PostgreSQL a
// bare user is current_user, a bare order a syntax error.
#include "OdbcMariaDbFixture.h"
#include "PostgresFixture.h"
#include "ScriptedPrompter.h"
#include "SqliteFixture.h"

#include "AwaitingRunner.h"
#include "EditableRecords.h"
#include "app/AppError.h"
#include "db/Connection.h"
#include "db/Recordset.h"
#include "db/SqlDialect.h"
#include "records/ConvertRequest.h"
#include "schema/BuildVocabulary.h"
#include "schema/SchemaNodes.h"
#include "schema/SchemaSnippets.h"

#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <vector>

namespace {

using FixturePtr = std::shared_ptr<DriverFixture>;

// One engine's names: tables named by keywords, the keyword column each of
// them has beside id and label, and the keywords' SQL types.
struct KeywordCase {
    FixturePtr fixture;
    // SetUp creates each of these with one row, and the tests loop over them.
    QStringList tables;
    // With "from" on SQLite, the table order has the columns id, from and label.
    QString column;
    QString schema;  // the default one, where the engine has schemas
};

// GoogleTest finds this by its name and parameter type, and prints the engine's name in place of
// the struct's raw bytes.
void PrintTo(const KeywordCase& c, std::ostream* os) {
    *os << c.fixture->name().toStdString();
}

// Becomes the last part of the test's name, so it must differ between engines and hold only
// letters, digits and underscores.
std::string caseName(const ::testing::TestParamInfo<KeywordCase>& info) {
    return info.param.fixture->name().toStdString();
}

const QString kCrLf = QStringLiteral("\r\n");

// Takes off one line end at most, so that a snippet can be run as a statement or continued on the
// same line with a value. Text without a line end comes back unchanged.
QString chopped(QString text) {
    if (text.endsWith(kCrLf))
        text.chop(2);
    return text;
}

// Gives each test its own database with the engine's keyword tables and a plain customers table,
// plus helpers that build the schema tree's view of a table, run queries and capture converted
// text.
class KeywordNames : public ::testing::TestWithParam<KeywordCase> {
protected:
    // When the engine is unavailable the skip returns from here with cn still null; GoogleTest
    // then leaves the test body out, so the helpers may use cn unchecked.
    void SetUp() override {
        const QString why = GetParam().fixture->unavailableReason();
        if (!why.isEmpty())
            GTEST_SKIP() << why.toStdString();
        cn = std::make_unique<db::Connection>();
        cn->setConnectionString(GetParam().fixture->freshDatabase());
        cn->open();
        // Taken only after the open, since the keywords are read from the engine then.
        const db::SqlDialect& d = cn->dialect();
        const QString text = GetParam().fixture->textType();
        for (const QString& table : GetParam().tables) {
            // Uses quoteIdentifier, which quotes whatever it is given, rather than quoteName,
            // whose choice is under test: a keyword that quoteName missed must fail in a test and
            // not here. The text type fills %3 twice, for the keyword column and for label.
            cn->execute(QStringLiteral("CREATE TABLE %1 (id INTEGER PRIMARY KEY, %2 %3, label %3)")
                            .arg(d.quoteIdentifier(table), d.quoteIdentifier(column()), text));
            cn->execute(QStringLiteral("INSERT INTO %1 VALUES (1, 'a', 'first')")
                            .arg(d.quoteIdentifier(table)));
        }
        // The counterpart without keywords; it starts empty, and PlainNamesStayBare adds its row.
        cn->execute(
            QStringLiteral("CREATE TABLE customers (id INTEGER PRIMARY KEY, city %1)").arg(text));
    }

    const QString& column() const { return GetParam().column; }
    // The INSERT conversion names the table with the schema its fields report.
    QString insertTable(const QString& table) const {
        const QString& schema = GetParam().schema;
        // On PostgreSQL this is the schema, a dot and the table; on SQLite and MariaDB the schema
        // is empty and the dot goes with it.
        return (schema.isEmpty() ? QString() : dialect().quoteName(schema) + QLatin1Char('.')) +
               dialect().quoteName(table);
    }
    const db::SqlDialect& dialect() const { return cn->dialect(); }

    // The table as the schema tree holds it, with the fields checked.
    SchemaTable schemaTable(const QString& name, const QStringList& fields,
                            const QStringList& checked = {}) const {
        SchemaTable t;
        t.schema = GetParam().schema;
        t.name = name;
        t.text = name;
        // Each field carries its name and whether it is checked. A name in checked that is not
        // among the fields has no effect.
        for (const QString& f : fields)
            t.fields.push_back({f, checked.contains(f)});
        return t;
    }
    // The keyword column is always second, so the tests reach it as t.fields[1] and as column 1 of
    // SELECT *.
    SchemaTable keywordTable(const QString& name, const QStringList& checked = {}) const {
        return schemaTable(name, {QStringLiteral("id"), column(), QStringLiteral("label")},
                           checked);
    }

    // Opened without adAsyncOpen, so callers read the rows at once. The recordset gets a plain
    // pointer to cn and must not be used after the fixture is gone.
    std::unique_ptr<db::Recordset> query(const QString& sql) {
        auto rs = std::make_unique<db::Recordset>();
        rs->setSource(sql);
        rs->setActiveConnection(cn.get());
        rs->open(db::Recordset::adCmdText);
        return rs;
    }
    // The table's rows as "id:column:label", in id order.
    QStringList rows(const QString& table) {
        // Quotes through quoteIdentifier, so the check of a table's contents does not lean on the
        // quoting being tested.
        auto rs =
            query(QStringLiteral("SELECT id, %1, label FROM %2 ORDER BY id")
                      .arg(dialect().quoteIdentifier(column()), dialect().quoteIdentifier(table)));
        QStringList out;
        for (; !rs->eof(); rs->moveNext())
            out << QStringLiteral("%1:%2:%3")
                       .arg(rs->fields().item(0).value().toLongLong())
                       .arg(rs->fields().item(1).value().toString(),
                            rs->fields().item(2).value().toString());
        return out;
    }
    // The text a conversion of the records shows in the Text window.
    QString converted(ConvertFormat format, const db::Recordset& records, int first, int last) {
        // The callers pass -1 and -1 to convert whole rows, or the same index twice for a single
        // column.
        ConvertRequest request;
        request.format = format;
        request.firstColumn = first;
        request.lastColumn = last;
        // The answer has to be in place before RunConversion shows its text.
        scripted().answerShowText(false);
        RunConversion(request, records, dialect(), {});
        // A test may convert several times, so the latest text shown is the one wanted. If none
        // was shown the result is empty, and the caller's comparison fails.
        const auto shown = scripted().prompts(ScriptedPrompter::Kind::ShowText);
        return shown.empty() ? QString() : shown.back().text;
    }

    std::unique_ptr<db::Connection> cn;
};

}  // namespace

TEST_P(KeywordNames, EachEngineReadsItsOwnKeywordsAtOpen) {
    for (const QString& table : GetParam().tables) {
        EXPECT_TRUE(dialect().keywords().contains(table)) << table.toStdString();
        // For a keyword the choosing quoteName must agree with the unconditional quoteIdentifier.
        EXPECT_EQ(dialect().quoteName(table), dialect().quoteIdentifier(table));
    }
    EXPECT_EQ(dialect().quoteName(column()), dialect().quoteIdentifier(column()));
    // The other half of the rule: a dialect that quoted every name would pass the checks above but
    // fail here.
    for (const char* plain : {"customers", "city", "id", "label"})
        EXPECT_EQ(dialect().quoteName(QLatin1String(plain)), QLatin1String(plain));
}

TEST_P(KeywordNames, SnippetsQuoteTheKeywordAndRunOnTheirTable) {
    const db::SqlDialect& d = dialect();
    const QString qColumn = d.quoteIdentifier(column());
    for (const QString& table : GetParam().tables) {
        SCOPED_TRACE(table.toStdString());
        const QString qTable = d.quoteIdentifier(table);
        // An SQL error is recorded against the table named by the trace, and the loop goes on to
        // the next table.
        try {
            EXPECT_EQ(TableSnippetText(TableSnippet::TableName, d, keywordTable(table)), qTable);
            EXPECT_EQ(
                TableSnippetText(TableSnippet::FieldNames, d, keywordTable(table, {column()})),
                qColumn);

            // With no field checked the snippet selects *; with one checked, as further down, it
            // selects that column alone.
            const QString all = TableSnippetText(TableSnippet::Select, d, keywordTable(table));
            EXPECT_EQ(all, QStringLiteral("SELECT * FROM ") + qTable + kCrLf);
            auto rs = query(chopped(all));
            ASSERT_EQ(rs->fieldCount(), 3);
            EXPECT_EQ(rs->fields().item(1).value().toString(), QStringLiteral("a"));

            rs = query(chopped(
                TableSnippetText(TableSnippet::Select, d, keywordTable(table, {column()}))));
            ASSERT_EQ(rs->fieldCount(), 1);
            EXPECT_EQ(rs->fieldInfo(0).name, column());
            // The value matters as well as the name: on PostgreSQL an unquoted user would run
            // without error and return the login's name instead of 'a'.
            EXPECT_EQ(rs->fields().item(0).value().toString(), QStringLiteral("a"));

            rs = query(chopped(
                TableSnippetText(TableSnippet::CountGroup, d, keywordTable(table, {column()}))));
            // The single row makes a single group: 'a' with a count of 1.
            ASSERT_EQ(rs->recordCount(), 1);
            EXPECT_EQ(rs->fields().item(0).value().toString(), QStringLiteral("a"));
            EXPECT_EQ(rs->fields().item(1).value().toLongLong(), 1);

            const SchemaTable t = keywordTable(table);
            // With one row the least and the greatest value are both 'a'.
            rs = query(chopped(FieldSnippetText(FieldSnippet::MinMax, d, t, t.fields[1])));
            EXPECT_EQ(rs->fields().item(0).value().toString(), QStringLiteral("a"));
            EXPECT_EQ(rs->fields().item(1).value().toString(), QStringLiteral("a"));
            EXPECT_EQ(FieldSnippetText(FieldSnippet::Name, d, t, t.fields[1]), qColumn);

            // The snippets that leave the values to the user, with values.
            const QString where = TableSnippetText(TableSnippet::Where, d,
                                                   keywordTable(table, {QStringLiteral("id")}));
            QString insert = TableSnippetText(
                TableSnippet::Insert, d,
                keywordTable(table, {QStringLiteral("id"), column(), QStringLiteral("label")}));
            // The replacement below needs this exact text; without it the statement would run with
            // no values filled in.
            ASSERT_TRUE(insert.contains(QLatin1String("VALUES()")));
            cn->execute(insert.replace(QLatin1String("VALUES()"),
                                       QLatin1String("VALUES(2, 'b', 'second')")));
            // The Update snippet stops where the new value goes and the Where snippet where the
            // compared id goes, so 'c' and 2 complete the statement. Row 1 keeping its 'a' shows
            // that the condition held.
            cn->execute(chopped(TableSnippetText(TableSnippet::Update, d,
                                                 keywordTable(table, {column()}))) +
                        QStringLiteral("'c' ") + where + QLatin1Char('2'));
            EXPECT_EQ(rows(table), (QStringList{"1:a:first", "2:c:second"}));
            // The checked id becomes the condition, and the appended 2 removes only the row
            // inserted above.
            cn->execute(chopped(TableSnippetText(TableSnippet::Delete, d,
                                                 keywordTable(table, {QStringLiteral("id")}))) +
                        QLatin1Char('2'));
            EXPECT_EQ(rows(table), QStringList{"1:a:first"});
        } catch (const AppError& e) {
            ADD_FAILURE() << e.description().toStdString();
        }
    }
}

TEST_P(KeywordNames, PlainNamesStayBare) {
    const SchemaTable t =
        schemaTable(QStringLiteral("customers"), {QStringLiteral("id"), QStringLiteral("city")},
                    {QStringLiteral("city")});
    EXPECT_EQ(TableSnippetText(TableSnippet::Select, dialect(),
                               schemaTable(QStringLiteral("customers"), {QStringLiteral("id")})),
              QStringLiteral("SELECT * FROM customers\r\n"));
    EXPECT_EQ(TableSnippetText(TableSnippet::CountGroup, dialect(), t),
              QStringLiteral("SELECT city, COUNT(*) AS n FROM customers\r\nGROUP BY city\r\n"));
    cn->execute(QStringLiteral("INSERT INTO customers VALUES (1, 'Oslo')"));
    auto rs = query(QStringLiteral("SELECT * FROM customers"));
    // Table and column names stay bare and only the text value is quoted; the statement's ending
    // depends on the engine.
    EXPECT_EQ(converted(ConvertFormat::InsertSql, *rs, -1, -1),
              QStringLiteral("INSERT INTO ") + insertTable(QStringLiteral("customers")) +
                  QStringLiteral("(id, city) VALUES(1, 'Oslo')") +
                  (dialect().engine() == db::Engine::SQLite ||
                           dialect().engine() == db::Engine::PostgreSQL ||
                           dialect().engine() == db::Engine::MariaDB
                       ? QStringLiteral(";\r\n")
                       : kCrLf));
}

TEST_P(KeywordNames, BuildVocabularyReadsTheKeywordColumn) {
    for (const QString& table : GetParam().tables) {
        SCOPED_TRACE(table.toStdString());
        const SchemaTable t = keywordTable(table);
        AwaitingRunner runner;
        // Set again for each table, before BuildVocabulary shows its list.
        scripted().answerShowText(false);
        BuildVocabulary(*cn, runner, t, t.fields[1]);
        const auto shown = scripted().prompts(ScriptedPrompter::Kind::ShowText);
        // If no list was shown, the failure carries the text of the last prompt of any kind, where
        // there is one.
        ASSERT_FALSE(shown.empty())
            << (scripted().prompts().empty() ? std::string()
                                             : scripted().last().text.toStdString());
        EXPECT_EQ(shown.back().text, QStringLiteral("a\r\n"));
    }
}

TEST_P(KeywordNames, TheInsertAndSetConversionsRunOnTheirTable) {
    for (const QString& table : GetParam().tables) {
        SCOPED_TRACE(table.toStdString());
        const QString qTable = dialect().quoteIdentifier(table);
        try {
            // Read before the table is emptied: both conversions below work from these records,
            // the second after the row has been deleted and put back.
            auto rs = query(QStringLiteral("SELECT * FROM ") + qTable);
            const QString insert = converted(ConvertFormat::InsertSql, *rs, -1, -1);
            EXPECT_TRUE(insert.startsWith(QStringLiteral("INSERT INTO ") + insertTable(table) +
                                          QLatin1Char('(') + QStringLiteral("id, ") +
                                          dialect().quoteIdentifier(column()) +
                                          QStringLiteral(", label) VALUES(")))
                << insert.toStdString();
            // Row 1 must go first, or the converted INSERT would collide with its primary key. It
            // also means that the row found afterwards came from that statement.
            cn->execute(QStringLiteral("DELETE FROM ") + qTable);
            ASSERT_EQ(rows(table), QStringList());
            // The line end comes off first because the semicolon stands before it; in the other
            // order endsWith would not find the semicolon.
            QString statement = chopped(insert);
            if (statement.endsWith(QLatin1Char(';')))
                statement.chop(1);
            cn->execute(statement);
            EXPECT_EQ(rows(table), QStringList{"1:a:first"});

            // Column 1 alone gives a parenthesized list that fits straight after IN, so the query
            // below finds id 1.
            const QString set = converted(ConvertFormat::SetSql, *rs, 1, 1);
            EXPECT_EQ(set, QStringLiteral("('a')"));
            auto found = query(QStringLiteral("SELECT id FROM %1 WHERE %2 IN %3")
                                   .arg(qTable, dialect().quoteIdentifier(column()), set));
            ASSERT_EQ(found->recordCount(), 1);
            EXPECT_EQ(found->fields().item(0).value().toLongLong(), 1);
        } catch (const AppError& e) {
            ADD_FAILURE() << e.description().toStdString();
        }
    }
}

TEST_P(KeywordNames, AnEditedRowIsWrittenBackToItsTable) {
    for (const QString& table : GetParam().tables) {
        SCOPED_TRACE(table.toStdString());
        EditableRecords grid(*cn,
                             QStringLiteral("SELECT * FROM ") + dialect().quoteIdentifier(table));
        // Row 0, column 1 is the keyword column, so the write-back has to name both the table and
        // that column.
        ASSERT_TRUE(grid.type(0, 1, QStringLiteral("edited")));
        EXPECT_TRUE(grid.editor.accept());
        // No prompt at all means the row was accepted without a message or a question.
        EXPECT_TRUE(scripted().prompts().empty()) << scripted().last().text.toStdString();
        // Read back with a new query, so this checks the database and not the grid's own copy; id
        // and label must be untouched.
        EXPECT_EQ(rows(table), QStringList{"1:edited:first"});
    }
}

// On PostgreSQL and MariaDB the column's keyword is also one of the table names, so one statement
// needs the same word quoted in both places. The fixtures are shared by an engine's tests, while
// SetUp asks for a fresh database each time.
INSTANTIATE_TEST_SUITE_P(
    Engines, KeywordNames,
    ::testing::Values(KeywordCase{std::make_shared<SqliteFixture>(),
                                  {QStringLiteral("order"), QStringLiteral("group"),
                                   QStringLiteral("select")},
                                  QStringLiteral("from"),
                                  {}},
                      KeywordCase{std::make_shared<PostgresFixture>(),
                                  {QStringLiteral("user"), QStringLiteral("order")},
                                  QStringLiteral("user"),
                                  QStringLiteral("public")},
                      KeywordCase{std::make_shared<OdbcMariaDbFixture>(),
                                  {QStringLiteral("order"), QStringLiteral("interval")},
                                  QStringLiteral("interval"),
                                  {}}),
    caseName);
