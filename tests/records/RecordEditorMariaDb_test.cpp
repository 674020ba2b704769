// Editing records without a window on a private MariaDB server through
// ODBC: after each action a separate connection reads the database and
// compares.
#include "records/RecordEditor.h"

#include "EditableRecords.h"
#include "EditingDatabases.h"
#include "MariaDbTestServer.h"
#include "ScriptedPrompter.h"
#include "TestFiles.h"
#include "TestSupport.h"
#include "db/Connection.h"
#include "db/Recordset.h"
#include "records/RecordsetModel.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

// Each test edits a database of its own on the shared MariaDB server. The edits go through the
// editor, and scalar() then reads what the database really holds.
class RecordEditorMariaDbTest : public EditedRecordsTest {
protected:
    void SetUp() override {
        DORVEX_SHARED_MARIADB(server);
        const EditingDatabase database =
            NewMariaDbEditingDatabase(*server, QStringLiteral("editor"));
        // An empty name means that the database could not be created, and no connection is opened
        // then.
        ASSERT_FALSE(database.name.isEmpty());
        openConnections(database.connectionString);
    }
};

}  // namespace

TEST_F(RecordEditorMariaDbTest, TextNumberAndDateAreWrittenBack) {
    show(QStringLiteral("SELECT id, name, price, born FROM items ORDER BY id"));
    // Rows and columns count from zero: row 1 is the record with id 2, and the columns follow the
    // SELECT. The text holds a quote and a backslash, both of which MariaDB may treat specially
    // inside a literal.
    edit(1, 1, QStringLiteral("O'Brien \\ pear"));
    edit(1, 2, QStringLiteral("2.25"));
    edit(1, 3, QStringLiteral("2020-01-31"));
    EXPECT_TRUE(editor().accept());
    // A successful write asks and reports nothing; any prompt here would be an error message, so
    // its text is printed.
    EXPECT_TRUE(scripted().prompts().empty()) << scripted().last().text.toStdString();
    EXPECT_EQ(scalar(QStringLiteral("SELECT name FROM items WHERE id = 2")),
              QStringLiteral("O'Brien \\ pear"));
    EXPECT_EQ(scalar(QStringLiteral("SELECT price FROM items WHERE id = 2")),
              QStringLiteral("2.25"));
    EXPECT_EQ(scalar(QStringLiteral("SELECT CAST(born AS CHAR) FROM items WHERE id = 2")),
              QStringLiteral("2020-01-31"));
    // The record next to the edited one must be untouched.
    EXPECT_EQ(scalar(QStringLiteral("SELECT name FROM items WHERE id = 1")),
              QStringLiteral("apple"));
}

TEST_F(RecordEditorMariaDbTest, NewRecordGetsItsKeyAndDeleteRemovesIt) {
    show(QStringLiteral("SELECT id, name FROM items ORDER BY id"));
    // The table starts with two records, in rows 0 and 1, so row 2 is the one for a new record.
    edit(2, 1, QStringLiteral("fig"));
    EXPECT_TRUE(editor().accept());
    const QString id = scalar(QStringLiteral("SELECT id FROM items WHERE name = 'fig'"));
    // The id was not typed in: the server gave it, and the grid must show it after the write.
    EXPECT_EQ(shown->cell(2, 0), id);
    editor().deleteRows({2});
    EXPECT_EQ(scalar(QStringLiteral("SELECT count(*) FROM items")), QStringLiteral("2"));
}

TEST_F(RecordEditorMariaDbTest, AFileAboveMaxAllowedPacketIsRefusedBeforeItIsRead) {
    show(QStringLiteral("SELECT id, data FROM items ORDER BY id"));
    const qint64 packet = scalar(QStringLiteral("SELECT @@max_allowed_packet")).toLongLong();
    ASSERT_GT(packet, 0);
    const QString big = testFolder() + QStringLiteral("/big.bin");
    // One byte more than the server's limit, the smallest file that has to be refused.
    writeTestFile(big, QByteArray(packet + 1, 'b'));
    // Two answers are queued, the file for the file dialog and a button for the message that
    // refuses it.
    scripted().answerFile(big);
    scripted().answerMessage(1);
    editor().loadBlob(0, 1);
    EXPECT_TRUE(scripted().last().text.contains(QStringLiteral("max_allowed_packet")))
        << scripted().last().text.toStdString();
    EXPECT_EQ(scripted().last().style & 0xF0, 16);
    // The refusal leaves no edit behind, so the same cell can be loaded again below.
    EXPECT_FALSE(editor().editOffered());
    EXPECT_EQ(shown->model.pendingRow(), -1);
    // A small one is loaded and written.
    const QString small = testFolder() + QStringLiteral("/small.bin");
    // The length is given because the content starts with a zero byte, which would otherwise end
    // the text at once.
    writeTestFile(small, QByteArray("\x00\x01\x02", 3));
    scripted().answerFile(small);
    editor().loadBlob(0, 1);
    ASSERT_TRUE(editor().editOffered());
    EXPECT_TRUE(editor().accept());
    EXPECT_EQ(scalar(QStringLiteral("SELECT HEX(data) FROM items WHERE id = 1")),
              QStringLiteral("000102"));
}
