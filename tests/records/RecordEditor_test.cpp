// Editing the records of a grid model without a window, on a copy of
// Northwind (SQLite): Accept, Reject, the row written when left, deletes, the
// new-record row, NULL and binary values saved to and loaded from files.
// After each action a separate connection reads the database and compares.
#include "records/RecordEditor.h"

#include "EditableRecords.h"
#include "ScriptedPrompter.h"
#include "TestFiles.h"
#include "TestSupport.h"
#include "app/TextUtils.h"
#include "db/Connection.h"
#include "db/Recordset.h"
#include "records/RecordsetModel.h"

#include <gtest/gtest.h>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSignalSpy>

#include <memory>

namespace {

// Keeps two connections to one database file: cn carries the records being edited, and check reads
// or prepares data beside it. A value seen through check has therefore really been written, not
// just changed in the model. Each test calls show first, since the accessors dereference shown.
class RecordEditorTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Writing to a copy leaves the original test data as it was for other tests.
        const QString cnStr = QStringLiteral("Provider=SQLite;Data Source=") +
                              copyTestData(QStringLiteral("northwind/northwind.db"));
        cn.setConnectionString(cnStr);
        cn.open();
        check.setConnectionString(cnStr);
        check.open();
    }
    void TearDown() override {
        // The records were opened on cn, so they go before it is closed.
        shown.reset();
        check.close();
        cn.close();
    }

    EditableRecords& show(const QString& sql, bool editable = true) {
        // Assigning alone would build the new records first and destroy the old ones afterwards.
        // The reset makes sure the old ones are gone before the next query opens. References taken
        // from editor() or model() end here too.
        shown.reset();
        shown = std::make_unique<EditableRecords>(cn, sql, editable);
        return *shown;
    }
    RecordEditor& editor() { return shown->editor; }
    RecordsetModel& model() { return shown->model; }
    QString cell(int row, int col) const { return shown->cell(row, col); }
    // One value read by the separate connection.
    QVariant scalar(const QString& sql) {
        auto rs = check.execute(sql);
        // No row gives an invalid QVariant, which a test can tell from a found value with
        // isValid().
        return rs->eof() ? QVariant() : rs->currentValue(0);
    }
    // The last message box, with its style's icon.
    const ScriptedPrompter::Prompt& lastMessage() const { return scripted().last(); }

    db::Connection cn, check;
    std::unique_ptr<EditableRecords> shown;
};

}  // namespace

TEST_F(RecordEditorTest, AcceptWritesExactlyThePendingRowAndWithdrawsTheOffer) {
    show(QStringLiteral(
        "SELECT CategoryID, CategoryName, Description FROM Categories ORDER BY CategoryID"));
    // The spy is connected before the first edit, so that it records the whole sequence of offers.
    QSignalSpy offers(&editor(), &RecordEditor::offerChanged);
    editor().editStarted(1);
    EXPECT_TRUE(editor().editOffered());
    ASSERT_TRUE(shown->type(1, 1, QStringLiteral("Drinks")));
    // The end of a cell edit returns the row that is now pending, or -1 if there is none.
    EXPECT_EQ(editor().editEnded(), 1);
    EXPECT_TRUE(editor().editOffered());
    EXPECT_EQ(cell(1, 1), QStringLiteral("Drinks"));
    // Nothing is written before Accept.
    EXPECT_EQ(scalar(QStringLiteral("SELECT CategoryName FROM Categories WHERE CategoryID = 2")),
              QVariant(QStringLiteral("Condiments")));
    EXPECT_TRUE(editor().accept());
    EXPECT_FALSE(editor().editOffered());
    EXPECT_EQ(model().pendingRow(), -1);
    EXPECT_EQ(scalar(QStringLiteral("SELECT CategoryName FROM Categories WHERE CategoryID = 2")),
              QVariant(QStringLiteral("Drinks")));
    // A count of one shows that the update reached the second category and no other.
    EXPECT_EQ(
        scalar(QStringLiteral("SELECT count(*) FROM Categories WHERE CategoryName = 'Drinks'"))
            .toInt(),
        1);
    EXPECT_TRUE(scripted().prompts().empty());
    // Every decision is reported, so the buttons always end as it says.
    ASSERT_EQ(offers.size(), 3);
    // The three reports come from editStarted, editEnded and accept, in that order. Typing in the
    // cell adds none of its own.
    EXPECT_EQ(offers.at(0).at(0).toBool(), true);
    EXPECT_EQ(offers.at(1).at(0).toBool(), true);
    EXPECT_EQ(offers.at(2).at(0).toBool(), false);
}

TEST_F(RecordEditorTest, RejectRestoresTheValueAndWritesNothing) {
    show(QStringLiteral("SELECT ProductID, ProductName, UnitPrice FROM Products ORDER BY 1"));
    // The text is taken from the grid before the edit, so the test depends on no particular price.
    // It is later compared with both the restored cell and the stored value.
    const QString before = cell(0, 2);
    editor().editStarted(0);
    ASSERT_TRUE(shown->type(0, 2, QStringLiteral("99.5")));
    EXPECT_EQ(cell(0, 2), QStringLiteral("99.5"));
    EXPECT_TRUE(editor().reject());
    EXPECT_FALSE(editor().editOffered());
    EXPECT_EQ(cell(0, 2), before);
    EXPECT_EQ(
        scalar(QStringLiteral("SELECT UnitPrice FROM Products WHERE ProductID = 1")).toString(),
        before);
    // Accept and Reject with nothing pending do nothing and withdraw the offer.
    EXPECT_TRUE(editor().accept());
    // Both calls return true with nothing pending: having no work to do counts as success, and no
    // message appears.
    EXPECT_TRUE(editor().reject());
    EXPECT_FALSE(editor().editOffered());
    EXPECT_TRUE(scripted().prompts().empty());
}

TEST_F(RecordEditorTest, TheNewRecordRowIsOfferedOnceAValueIsInIt) {
    show(QStringLiteral("SELECT CategoryID, CategoryName FROM Categories"));
    // Rows count from 0, so the number of records is also the index of the new-record row below
    // them. With 8 records they fill rows 0 to 7 and the new-record row is 8.
    const int count = int(shown->rs->recordCount());
    ASSERT_TRUE(model().isNewRecordRow(count));
    // Typing in the new-record row offers nothing yet.
    editor().editStarted(count);
    // An existing row differs here: editStarted offers Accept at once for it, as the first test
    // shows.
    EXPECT_FALSE(editor().editOffered());
    ASSERT_TRUE(shown->type(count, 1, QStringLiteral("Snacks")));
    EXPECT_EQ(editor().editEnded(), count);  // the new record is pending
    EXPECT_TRUE(editor().editOffered());
    EXPECT_TRUE(editor().accept());
    EXPECT_FALSE(editor().editOffered());
    const QVariant id =
        scalar(QStringLiteral("SELECT CategoryID FROM Categories WHERE CategoryName = 'Snacks'"));
    ASSERT_TRUE(id.isValid());
    // The query leaves CategoryID to the database. After Accept the key it chose must appear in
    // the row, or later edits of that record could not find it.
    EXPECT_EQ(cell(count, 0), id.toString());
    EXPECT_EQ(cell(count, 1), QStringLiteral("Snacks"));
    // The accepted record has taken the old new-record row, so an empty one follows it.
    EXPECT_TRUE(model().isNewRecordRow(count + 1));
    // An edit that ends with nothing pending withdraws the offer.
    editor().editStarted(0);
    // Nothing was typed between the two calls, so no row is pending and the result is -1.
    EXPECT_EQ(editor().editEnded(), -1);
    EXPECT_FALSE(editor().editOffered());
}

TEST_F(RecordEditorTest, LeavingARowWritesItsPendingEdit) {
    show(QStringLiteral("SELECT ShipperID, CompanyName FROM Shippers ORDER BY 1"));
    editor().editStarted(0);
    ASSERT_TRUE(shown->type(0, 1, QStringLiteral("Fast Freight")));
    // Another cell of the same row writes nothing.
    EXPECT_EQ(editor().leaveRow(0), -1);
    EXPECT_TRUE(editor().editOffered());
    // The argument of leaveRow is the row being entered. Going to row 0 while row 0 is pending is
    // no departure, so the edit waits.
    EXPECT_EQ(model().pendingRow(), 0);
    // Here -1 means that the grid may move on: the write succeeded. A failed write returns the row
    // to go back to instead, as the test with the twin rows shows.
    EXPECT_EQ(editor().leaveRow(1), -1);
    EXPECT_FALSE(editor().editOffered());
    EXPECT_EQ(model().pendingRow(), -1);
    EXPECT_EQ(scalar(QStringLiteral("SELECT CompanyName FROM Shippers WHERE ShipperID = 1")),
              QVariant(QStringLiteral("Fast Freight")));
    // Nothing pending: leaving writes nothing.
    EXPECT_EQ(editor().leaveRow(2), -1);
    EXPECT_TRUE(scripted().prompts().empty());
}

// Two identical rows of a table without a key: an edit that would change
// both fails and changes nothing, whether accepted or left.
TEST_F(RecordEditorTest, AnEditMatchingTwoRowsFailsStaysPendingAndChangesNothing) {
    // With no key in the table, a row can be found by its values alone, and two rows have the same
    // ones.
    check.execute(QStringLiteral("CREATE TABLE twins(name TEXT, n INTEGER)"));
    check.execute(
        QStringLiteral("INSERT INTO twins VALUES ('same', 1), ('same', 1), ('other', 2)"));
    struct Case {
        const char* sql;
        bool leave;  // by leaving the row, else by Accept
    };
    // Ordering by n puts the twins in rows 0 and 1. The second query loads just those two, and the
    // outcome must be the same. The third case enters row 2, which holds 'other'.
    const Case cases[] = {{"SELECT name, n FROM twins ORDER BY n", false},
                          {"SELECT name, n FROM twins ORDER BY n LIMIT 2", false},
                          {"SELECT name, n FROM twins ORDER BY n", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sql);
        SCOPED_TRACE(c.leave ? "left" : "accepted");
        show(QString::fromLatin1(c.sql));
        editor().editStarted(0);
        ASSERT_TRUE(shown->type(0, 0, QStringLiteral("changed")));
        scripted().answerMessage(1);
        if (c.leave)
            EXPECT_EQ(editor().leaveRow(2), 0);  // the grid goes back to row 0
        else
            EXPECT_FALSE(editor().accept());
        // One box per attempt: the failure is reported once, whether it came from Accept or from
        // leaving the row.
        ASSERT_EQ(scripted().prompts(ScriptedPrompter::Kind::Message).size(), 1u);
        EXPECT_TRUE(lastMessage().text.contains(QStringLiteral("2 rows matched")))
            << lastMessage().text.toStdString();
        EXPECT_EQ(lastMessage().style & 0xF0, 48);
        // The edit stays pending and offered.
        EXPECT_TRUE(editor().editOffered());
        EXPECT_EQ(model().pendingRow(), 0);
        // Neither twin may keep the new name, so a write that matches too many rows must leave no
        // trace in the database.
        EXPECT_EQ(
            scalar(QStringLiteral("SELECT count(*) FROM twins WHERE name = 'changed'")).toInt(), 0);
        EXPECT_TRUE(editor().reject());
        EXPECT_EQ(cell(0, 0), QStringLiteral("same"));
        // Prompts are kept across the loop. Without clearing them, the count of one message would
        // fail in the second round.
        scripted().clear();
    }
}

TEST_F(RecordEditorTest, DeleteRemovesTheRowsButNeverTheNewRecordRow) {
    // Three new shippers are used, so the deletes touch no record that the sample data refers to.
    check.execute(QStringLiteral("INSERT INTO Shippers(CompanyName) VALUES ('a'), ('b'), ('c')"));
    const QString sql = QStringLiteral(
        "SELECT ShipperID, CompanyName FROM Shippers WHERE CompanyName IN ('a', 'b', 'c') "
        "ORDER BY CompanyName");
    // Read-only records delete nothing.
    show(sql, false);
    editor().deleteRows({0, 1, 2});
    // The call returns without a message and the records stay, so the read-only check comes before
    // any delete.
    EXPECT_EQ(shown->rs->recordCount(), 3);
    show(sql);
    ASSERT_EQ(shown->rs->recordCount(), 3);
    // The indexes are unsorted and mean the rows as they stood at the call. Deleting 'a' moves 'c'
    // from row 2 to row 1, yet 'c' must still be the second one removed, which leaves 'b'.
    editor().deleteRows({0, 3, 2});  // 3 is the new-record row
    EXPECT_EQ(shown->rs->recordCount(), 1);
    EXPECT_EQ(cell(0, 1), QStringLiteral("b"));
    // The new-record row moves up with the deletes, from 3 to 1.
    EXPECT_TRUE(model().isNewRecordRow(1));
    EXPECT_FALSE(editor().editOffered());
    EXPECT_EQ(scalar(QStringLiteral("SELECT group_concat(CompanyName) FROM Shippers WHERE "
                                    "CompanyName IN ('a', 'b', 'c')")),
              QVariant(QStringLiteral("b")));
    EXPECT_TRUE(scripted().prompts().empty());
}

TEST_F(RecordEditorTest, BlobsAreSavedLoadedAndSetNull) {
    // The file name travels in a companion field, named after the binary field with _FileName
    // added. Here it is computed from the category's name, which gives Beverages.jpg in row 0 and
    // Condiments.jpg in row 1.
    show(
        QStringLiteral("SELECT CategoryID, Picture, CategoryName || '.jpg' AS Picture_FileName "
                       "FROM Categories ORDER BY CategoryID"));
    ASSERT_TRUE(model().isBinaryColumn(1));
    const QByteArray picture =
        scalar(QStringLiteral("SELECT Picture FROM Categories WHERE CategoryID = 1")).toByteArray();
    ASSERT_FALSE(picture.isEmpty());

    // Save: the dialog starts with the companion field's name, and the value
    // replaces a file of that name whole.
    EXPECT_EQ(editor().blobFileName(0, 1), QStringLiteral("Beverages.jpg"));
    const QString saved = testFolder() + QStringLiteral("/picture.jpg");
    // The target already holds other bytes. If saving did not truncate it, a longer old file would
    // leave a tail of z after the picture and the comparison would fail.
    writeTestFile(saved, QByteArray(50000, 'z'));
    scripted().answerFile(saved);
    editor().saveBlob(0, 1);
    ASSERT_EQ(scripted().prompts(ScriptedPrompter::Kind::SaveFile).size(), 1u);
    EXPECT_EQ(scripted().last().fileName, QStringLiteral("Beverages.jpg"));
    EXPECT_EQ(scripted().last().filter, QStringLiteral("All Files (*.*)|*.*"));
    // The editor's dialog keeps the chosen path after it closes.
    EXPECT_EQ(editor().fileDialog().fileName, saved);
    EXPECT_FALSE(editor().editOffered());
    QFile out(saved);
    ASSERT_TRUE(out.open(QIODevice::ReadOnly));
    EXPECT_EQ(out.readAll(), picture);
    out.close();

    // Load it into the second category: a pending edit until Accept.
    scripted().answerFile(saved);
    editor().loadBlob(1, 1);
    ASSERT_EQ(scripted().prompts(ScriptedPrompter::Kind::OpenFile).size(), 1u);
    EXPECT_EQ(scripted().last().fileName, QStringLiteral("Condiments.jpg"));
    EXPECT_TRUE(editor().editOffered());
    // A binary cell shows its size in brackets, not its bytes: a value of 3 bytes would read [3].
    EXPECT_EQ(cell(1, 1), QStringLiteral("[%1]").arg(picture.size()));
    EXPECT_TRUE(editor().accept());
    EXPECT_EQ(
        scalar(QStringLiteral("SELECT Picture FROM Categories WHERE CategoryID = 2")).toByteArray(),
        picture);

    // A file that does not exist changes nothing.
    scripted().answerFile(testFolder() + QStringLiteral("/missing.jpg"));
    // Two answers are needed here, one for the file dialog and one for the message that follows
    // it.
    scripted().answerMessage(1);
    editor().loadBlob(1, 1);
    EXPECT_EQ(lastMessage().text, QStringLiteral("The file does not exist."));
    EXPECT_EQ(lastMessage().style & 0xF0, 48);
    EXPECT_FALSE(editor().editOffered());
    EXPECT_EQ(model().pendingRow(), -1);

    // An empty file makes the value NULL, as does NULL.
    const QString empty = testFolder() + QStringLiteral("/empty.bin");
    writeTestFile(empty, QByteArray());
    scripted().answerFile(empty);
    editor().loadBlob(1, 1);
    EXPECT_TRUE(editor().editOffered());
    // NULL is shown as empty text, which differs from the bracketed size of a binary value.
    EXPECT_EQ(cell(1, 1), QString());
    EXPECT_TRUE(editor().accept());
    EXPECT_TRUE(
        scalar(QStringLiteral("SELECT Picture IS NULL FROM Categories WHERE CategoryID = 2"))
            .toBool());
    // Row 2 is the third category, which still has its picture, so the NULL read back comes from
    // this call.
    editor().setNull(2, 1);
    EXPECT_TRUE(editor().editOffered());
    EXPECT_TRUE(editor().accept());
    EXPECT_TRUE(
        scalar(QStringLiteral("SELECT Picture IS NULL FROM Categories WHERE CategoryID = 3"))
            .toBool());

    // Saving a NULL value writes an empty file, replacing one.
    scripted().answerFile(saved);
    editor().saveBlob(1, 1);
    // The file held the whole picture until now, so a size of zero proves that it was emptied and
    // not left alone.
    EXPECT_EQ(QFileInfo(saved).size(), 0);

    // A cancelled dialog does nothing.
    scripted().cancelFile();
    editor().saveBlob(0, 1);
    scripted().cancelFile();
    editor().loadBlob(0, 1);
    // Both cancellations were used up, so each call did open its dialog before giving up.
    EXPECT_TRUE(scripted().drained());
    EXPECT_FALSE(editor().editOffered());
    EXPECT_EQ(model().pendingRow(), -1);
}

TEST_F(RecordEditorTest, TheDefaultFileNameKeepsOnlyItsLastComponent) {
    show(
        QStringLiteral("SELECT EmployeeID, Photo, 'C:\\pics\\..\\a.jpg' AS photo_filename "
                       "FROM Employees ORDER BY 1"));
    // The backslash counts as a separator on any platform, so the drive, the folders and the two
    // dots are all dropped.
    EXPECT_EQ(editor().blobFileName(0, 1), QStringLiteral("a.jpg"));
    // Cancelling is enough, because the dialog's preset name is recorded when it opens.
    scripted().cancelFile();
    editor().saveBlob(0, 1);
    EXPECT_EQ(scripted().last().fileName, QStringLiteral("a.jpg"));
    // Without a companion field the dialog starts empty.
    show(QStringLiteral("SELECT EmployeeID, Photo FROM Employees ORDER BY 1"));
    EXPECT_EQ(editor().blobFileName(0, 1), QString());
}

TEST_F(RecordEditorTest, TheFileDialogStartsInTheFolderOfAFullPathThatIsHere) {
    const QString here = testFolder() + QStringLiteral("/pics");
    ASSERT_TRUE(QDir().mkpath(here));
    // The same folder written with backslashes must be recognised too, as a stored path may come
    // from Windows.
    QString backslashed = here;
    backslashed.replace(QLatin1Char('/'), QLatin1Char('\\'));
    const QString aFile = testFolder() + QStringLiteral("/plain.bin");
    writeTestFile(aFile, QByteArray("x"));
    // An empty folder means that the path cannot be used here, and then the preset is the bare
    // file name.
    struct Case {
        QString companion;
        QString folder;    // blobFolder
        QString fileName;  // the dialog's preset
    };
    // A usable path must be absolute and its folder must exist. It is then cleaned:
    // "/../pics/a.jpg" after the folder pics leads back into pics. A path that ends in a slash
    // keeps its folder and has no file name. In the last group of cases the folder is lost but the
    // name a.jpg is kept.
    const Case cases[] = {
        {here + QStringLiteral("/a.jpg"), here, here + QStringLiteral("/a.jpg")},
        {backslashed + QStringLiteral("\\a.jpg"), here, here + QStringLiteral("/a.jpg")},
        {here + QStringLiteral("/../pics/a.jpg"), here, here + QStringLiteral("/a.jpg")},
        {here + QStringLiteral("/"), here, here + QStringLiteral("/")},
        {QStringLiteral("/a.jpg"), QStringLiteral("/"), QStringLiteral("/a.jpg")},
        // No such folder here, a relative one, or a file: the name alone.
        {QStringLiteral("C:\\pics\\a.jpg"), QString(), QStringLiteral("a.jpg")},
        {here + QStringLiteral("/missing/a.jpg"), QString(), QStringLiteral("a.jpg")},
        {QStringLiteral("pics/a.jpg"), QString(), QStringLiteral("a.jpg")},
        {aFile + QStringLiteral("/a.jpg"), QString(), QStringLiteral("a.jpg")},
        {QStringLiteral("a.jpg"), QString(), QStringLiteral("a.jpg")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.companion.toStdString());
        // The path goes into the statement as a literal, so it is quoted. Each case needs a new
        // query, because the companion value is part of it.
        show(QStringLiteral("SELECT EmployeeID, Photo, %1 AS Photo_FileName FROM Employees")
                 .arg(QuoteSQLString(c.companion)));
        EXPECT_EQ(editor().blobFolder(0, 1), c.folder);
        scripted().cancelFile();
        editor().saveBlob(0, 1);
        EXPECT_EQ(scripted().last().fileName, c.fileName);
        scripted().cancelFile();
        editor().loadBlob(0, 1);
        // Loading must start from the same place as saving, so both dialogs are checked for each
        // path.
        EXPECT_EQ(scripted().last().fileName, c.fileName);
    }
}

TEST_F(RecordEditorTest, RejectDropsANewRecordTypedIntoTheNewRecordRow) {
    show(QStringLiteral("SELECT CategoryID, CategoryName FROM Categories"));
    const int count = int(shown->rs->recordCount());
    editor().editStarted(count);
    ASSERT_TRUE(shown->type(count, 1, QStringLiteral("Snacks")));
    // The new record is really pending at this point, so the reject below has something to drop.
    EXPECT_EQ(editor().editEnded(), count);
    EXPECT_TRUE(editor().editOffered());
    EXPECT_TRUE(editor().reject());
    EXPECT_FALSE(editor().editOffered());
    EXPECT_EQ(model().pendingRow(), -1);
    EXPECT_EQ(shown->rs->recordCount(), count);
    EXPECT_TRUE(model().isNewRecordRow(count));
    // The dropped record leaves no gap: the rows are again the existing records plus one empty
    // row.
    EXPECT_EQ(model().rowCount(), count + 1);
    EXPECT_EQ(
        scalar(QStringLiteral("SELECT count(*) FROM Categories WHERE CategoryName = 'Snacks'"))
            .toInt(),
        0);
    EXPECT_TRUE(scripted().prompts().empty());
}

TEST_F(RecordEditorTest, ReadOnlyRecordsAreSavedButNeitherLoadedNorSetNull) {
    show(QStringLiteral("SELECT CategoryID, Picture FROM Categories ORDER BY 1"), false);
    editor().loadBlob(0, 1);
    editor().setNull(0, 1);
    // No dialog was opened, so loading is refused before the user is asked for a file.
    EXPECT_TRUE(scripted().prompts().empty());
    EXPECT_FALSE(editor().editOffered());
    EXPECT_NE(cell(0, 1), QString());
    const QString saved = testFolder() + QStringLiteral("/read-only.jpg");
    scripted().answerFile(saved);
    editor().saveBlob(0, 1);
    // SQLite's length() counts bytes for a BLOB, so it can be compared with the size of the file.
    EXPECT_EQ(QFileInfo(saved).size(),
              scalar(QStringLiteral("SELECT length(Picture) FROM Categories WHERE CategoryID = 1"))
                  .toLongLong());
}

TEST_F(RecordEditorTest, ABinaryCellGivesItsFieldAndBytesToTheBigView) {
    show(QStringLiteral("SELECT EmployeeID, Photo FROM Employees ORDER BY 1"));
    // The result is optional: a cell without bytes to show gives no value, as the end of this test
    // checks.
    const auto photo = editor().binaryCell(0, 1);
    ASSERT_TRUE(photo.has_value());
    EXPECT_EQ(photo->field, QStringLiteral("Photo"));
    EXPECT_EQ(
        photo->bytes,
        scalar(QStringLiteral("SELECT Photo FROM Employees WHERE EmployeeID = 1")).toByteArray());
    // NULL and the new-record row have nothing to show.
    editor().setNull(0, 1);
    // The NULL has not been accepted yet. The cell is read from the model with its pending edit,
    // not from the database.
    EXPECT_FALSE(editor().binaryCell(0, 1).has_value());
    // The last row of an editable model is the new-record row, hence rowCount() - 1.
    EXPECT_FALSE(editor().binaryCell(model().rowCount() - 1, 1).has_value());
}
