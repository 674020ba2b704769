// Editing records without a window on a private PostgreSQL server: after
// each action a separate connection reads the database and compares.
#include "records/RecordEditor.h"

#include "EditableRecords.h"
#include "EditingDatabases.h"
#include "PgTestServer.h"
#include "ScriptedPrompter.h"
#include "TestFiles.h"
#include "TestSupport.h"
#include "db/Connection.h"
#include "db/Recordset.h"
#include "records/RecordsetModel.h"

#include <gtest/gtest.h>
#include <QFile>

#include <memory>

namespace {

// The helpers the tests call, such as show, edit, scalar and editor, come from the base class.
// This class adds the server and the database they work on.
class RecordEditorPostgresTest : public EditedRecordsTest {
protected:
    void SetUp() override {
        DORVEX_SHARED_PG(server);
        pg = server;
        const EditingDatabase database = NewPostgresEditingDatabase(*pg, QStringLiteral("editor"));
        // A fatal assertion returns from SetUp at once, so no connection is tried when the
        // database has no name.
        ASSERT_FALSE(database.name.isEmpty());
        openConnections(database.connectionString);
    }

    PgServer* pg = nullptr;
};

}  // namespace

TEST_F(RecordEditorPostgresTest, BooleanTimestampAndByteaAreWrittenBack) {
    show(QStringLiteral("SELECT id, name, active, data, at FROM items ORDER BY id"));
    edit(1, 2, QStringLiteral("True"));
    // Both edits are in row 1, so they gather in one pending record and a single accept writes
    // them. The six fractional digits matter: a QDateTime keeps milliseconds, so a value passed
    // through one would end in .654.
    edit(1, 4, QStringLiteral("2025-12-31 23:59:58.654321"));
    EXPECT_TRUE(editor().accept());
    EXPECT_TRUE(scripted().prompts().empty()) << scripted().last().text.toStdString();
    EXPECT_EQ(scalar(QStringLiteral("SELECT active::text FROM items WHERE id = 2")),
              QStringLiteral("true"));
    EXPECT_EQ(scalar(QStringLiteral("SELECT at::text FROM items WHERE id = 2")),
              QStringLiteral("2025-12-31 23:59:58.654321"));
    // The row with microseconds is found by its key, whatever the store keeps.
    edit(0, 1, QStringLiteral("apple pie"));
    EXPECT_TRUE(editor().accept());
    EXPECT_EQ(scalar(QStringLiteral("SELECT name FROM items WHERE id = 1")),
              QStringLiteral("apple pie"));
    // A bytea from a file, and saved back to one.
    const QString in = testFolder() + QStringLiteral("/in.bin");
    // The explicit length is needed because the first byte is zero, where a plain C string would
    // end. Three bytes plus the six of " bytes" make 9, the 18 hexadecimal digits expected below.
    writeTestFile(in, QByteArray("\x00\xff\x10 bytes", 9));
    scripted().answerFile(in);
    editor().loadBlob(1, 3);
    EXPECT_TRUE(editor().editOffered());
    EXPECT_TRUE(editor().accept());
    EXPECT_EQ(scalar(QStringLiteral("SELECT encode(data, 'hex') FROM items WHERE id = 2")),
              QStringLiteral("00ff10206279746573"));
    const QString out = testFolder() + QStringLiteral("/out.bin");
    scripted().answerFile(out);
    editor().saveBlob(1, 3);
    QFile saved(out);
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    EXPECT_EQ(saved.readAll(), QByteArray("\x00\xff\x10 bytes", 9));
}

TEST_F(RecordEditorPostgresTest, ATableInAnotherSchemaIsWrittenThere) {
    show(QStringLiteral("SELECT \"No\", note FROM \"Sales Dept\".\"Order\" ORDER BY 1"));
    edit(1, 1, QStringLiteral("it's changed"));
    EXPECT_TRUE(editor().accept());
    EXPECT_TRUE(scripted().prompts().empty()) << scripted().last().text.toStdString();
    EXPECT_EQ(scalar(QStringLiteral("SELECT note FROM \"Sales Dept\".\"Order\" WHERE \"No\" = 2")),
              QStringLiteral("it's changed"));
    // The neighbouring row proves that the update was narrowed by its key.
    EXPECT_EQ(scalar(QStringLiteral("SELECT note FROM \"Sales Dept\".\"Order\" WHERE \"No\" = 1")),
              QStringLiteral("first"));
}

TEST_F(RecordEditorPostgresTest, ARowChangedByAnotherConnectionIsNotOverwritten) {
    show(QStringLiteral("SELECT id, name FROM items ORDER BY id"));
    // This must run after show, so that the grid still holds 'apple' while the database already
    // has 'theirs'.
    check.execute(QStringLiteral("UPDATE items SET name = 'theirs' WHERE id = 1"));
    editor().editStarted(0);
    edit(0, 1, QStringLiteral("mine"));
    // The answer is queued before accept, which opens the message box while it runs.
    scripted().answerMessage(1);
    EXPECT_FALSE(editor().accept());
    ASSERT_EQ(scripted().prompts(ScriptedPrompter::Kind::Message).size(), 1u);
    // The row with id 1 still exists, so no match means that the update also compares the name
    // read earlier, not the key alone.
    EXPECT_TRUE(scripted().last().text.contains(QStringLiteral("0 rows matched")))
        << scripted().last().text.toStdString();
    EXPECT_TRUE(editor().editOffered());  // still pending
    EXPECT_EQ(scalar(QStringLiteral("SELECT name FROM items WHERE id = 1")),
              QStringLiteral("theirs"));
    EXPECT_TRUE(editor().reject());
    // Reject returns to the value that was read, not to the other connection's, as it does not
    // query again.
    EXPECT_EQ(shown->cell(0, 1), QStringLiteral("apple"));
}

TEST_F(RecordEditorPostgresTest, NewRecordsAndDeletes) {
    show(QStringLiteral("SELECT id, name FROM items ORDER BY id"));
    ASSERT_TRUE(shown->model.isNewRecordRow(2));
    edit(2, 1, QStringLiteral("fig"));
    EXPECT_TRUE(editor().accept());
    // The id is given by the server, and the grid must show that same id in the accepted row.
    EXPECT_EQ(scalar(QStringLiteral("SELECT id FROM items WHERE name = 'fig'")), shown->cell(2, 0));
    editor().deleteRows({0});
    // Row 0 was 'apple', so the two names left are in id order.
    EXPECT_EQ(scalar(QStringLiteral("SELECT string_agg(name, ',' ORDER BY id) FROM items")),
              QStringLiteral("pear,fig"));
}
