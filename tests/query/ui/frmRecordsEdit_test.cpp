// Editing records in the Database window on a copy of Northwind (SQLite):
// after each action a separate connection reads the database and compares.
#include "query/ui/frmRecords.h"

#include "ReadOnlyRecords.h"
#include "ScriptedPrompter.h"
#include "SqliteFiles.h"
#include "TestFiles.h"
#include "TestProgress.h"
#include "TestSupport.h"
#include "WindowControls.h"
#include "app/AppGlobals.h"
#include "app/ui/Help.h"
#include "app/ui/HelpViewer.h"
#include "connections/OdbcEnumeration.h"
#include "db/Connection.h"
#include "db/Recordset.h"
#include "query/ui/dlgAsync.h"
#include "records/RecordsetModel.h"
#include "records/ui/frmBlobView.h"

#include <gtest/gtest.h>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPointer>
#include <QScrollBar>
#include <QTableView>
#include <QTest>
#include <QToolButton>

namespace {

// Drives a records window by simulated keys, clicks and menu actions on a fresh copy of Northwind,
// and compares the grid with what the second connection, check, reads from the same file. A test
// runs a query, moves with goTo, types through the focused widget, and then accepts or rejects the
// pending change. Prompts are answered by a script, so an answer has to be queued before the
// action that opens the prompt. Since keys follow the focus, the window must be shown and active
// and the grid focused before typing starts.
class FrmRecordsEditTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Each test gets its own copy, so the rows it changes or deletes do not reach the next
        // test.
        file = copyTestData(QStringLiteral("northwind/northwind.db"));
        cnStr = sqliteString(file, SqliteOpen::Existing);
        w = new frmRecords(TestProgress);
        ASSERT_TRUE(w->Connect(cnStr, QString(), QString(), QStringLiteral("Northwind"), false));
        // The helpers send keys to QApplication::focusWidget(), which is null while no window of
        // the application is active.
        w->show();
        w->activateWindow();
        // Ctrl+L is a toggle: this first press turns editing on, and tests that need read-only
        // records press it once more.
        ASSERT_TRUE(w->HandleShortcut(Qt::Key_L, Qt::ControlModifier, false));  // editable
        check.setConnectionString(cnStr);
        check.open();
    }
    void TearDown() override {
        check.close();
        delete w.data();
        UnloadTestProgress();
    }

    bool run(const QString& sql) { return w->DoQueryTags(sql, false, -1); }
    // One value read by the separate connection.
    QVariant scalar(const QString& sql) {
        auto rs = check.execute(sql);
        // No row gives an invalid QVariant, so a caller can tell a missing record from a value by
        // isValid().
        return rs->eof() ? QVariant() : rs->currentValue(0);
    }
    RecordsetModel* model() const { return w->model(); }
    QTableView* grid() const { return Control<QTableView>(w, "DataGrid"); }
    void goTo(int row, int col) {
        // The focus comes first, because the key that follows goes to the focused widget and not
        // to the current cell.
        grid()->setFocus();
        grid()->setCurrentIndex(model()->index(row, col));
    }
    // Types text into the current cell as a user does, then Enter.
    void type(const QString& text) {
        typeOnly(text);
        // Return goes to the cell's editor if typing opened one, which commits the text, and
        // otherwise to the grid.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QApplication::processEvents();
    }
    // Each key goes to the focused widget: the first opens the cell's editor.
    void typeOnly(const QString& text) {
        // toLatin1() yields 0 for a character outside Latin-1, so the text typed here has to stay
        // within that set. The focus is looked up again for each character, since the first one
        // may move it from the grid to a new editor.
        for (QChar c : text) {
            QTest::keyClick(QApplication::focusWidget(), c.toLatin1());
            QApplication::processEvents();
        }
    }
    void key(int k, Qt::KeyboardModifiers mods = Qt::NoModifier) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key(k), mods);
        QApplication::processEvents();
    }
    // Reads the model's display text, so a NULL and an empty string look the same here; IsNullRole
    // tells them apart.
    QString cell(int row, int col) const {
        return model()->data(model()->index(row, col)).toString();
    }
    int cellEditorCount() const {
        int n = 0;
        // Qt deletes a closed editor later, from the event loop, so a hidden one can still be a
        // child of the grid. Counting the visible ones gives the editors that are really open.
        for (QLineEdit* e : grid()->findChildren<QLineEdit*>())
            n += e->isVisible() ? 1 : 0;
        return n;
    }
    // True when neither button is hidden, so a false result means that at least one of them is.
    // isHidden() reads the button's own state and does not depend on the window being on screen.
    bool editButtonsShown() const {
        return !Control<QToolButton>(w, "cmdAccept")->isHidden() &&
               !Control<QToolButton>(w, "cmdReject")->isHidden();
    }

    QString file, cnStr;
    QPointer<frmRecords> w;
    db::Connection check;
};

}  // namespace

TEST_F(FrmRecordsEditTest, TypingThenCtrlSWritesExactlyThatRow) {
    ASSERT_TRUE(run(QStringLiteral(
        "SELECT CategoryID, CategoryName, Description FROM Categories ORDER BY CategoryID")));
    EXPECT_TRUE(Control<QLabel>(w, "lblWarning")->isHidden());
    // Rows count from 0 and the query sorts by CategoryID, so row 1 is the category with ID 2 that
    // the SQL below reads.
    goTo(1, 1);
    type(QStringLiteral("Drinks"));
    EXPECT_TRUE(editButtonsShown());
    EXPECT_EQ(cell(1, 1), QStringLiteral("Drinks"));
    // Nothing is written before Accept.
    EXPECT_EQ(scalar(QStringLiteral("SELECT CategoryName FROM Categories WHERE CategoryID = 2")),
              QVariant(QStringLiteral("Condiments")));
    // Selecting the cell and noting the scroll position before Ctrl+S gives the checks at the end
    // a state to compare with.
    grid()->selectionModel()->select(model()->index(1, 1), QItemSelectionModel::Select);
    const int scroll = grid()->verticalScrollBar()->value();
    key(Qt::Key_S, Qt::ControlModifier);
    EXPECT_FALSE(editButtonsShown());
    EXPECT_EQ(scalar(QStringLiteral("SELECT CategoryName FROM Categories WHERE CategoryID = 2")),
              QVariant(QStringLiteral("Drinks")));
    // Category 2 already reads Drinks, so a count of 1 shows that no other row received the name.
    EXPECT_EQ(scalar(QStringLiteral("SELECT count(*) FROM Categories WHERE CategoryName = "
                                    "'Drinks'"))
                  .toInt(),
              1);
    // Accept keeps the current cell, the selection and the scroll position.
    EXPECT_EQ(grid()->currentIndex(), model()->index(1, 1));
    EXPECT_TRUE(grid()->selectionModel()->isSelected(model()->index(1, 1)));
    EXPECT_EQ(grid()->verticalScrollBar()->value(), scroll);
}

TEST_F(FrmRecordsEditTest, CtrlRRestoresTheValue) {
    ASSERT_TRUE(
        run(QStringLiteral("SELECT ProductID, ProductName, UnitPrice FROM Products "
                           "ORDER BY ProductID")));
    goTo(0, 2);
    // The text is taken from the grid before typing, so it serves as the expected value both for
    // the cell and for the database after Ctrl+R.
    const QString before = cell(0, 2);
    type(QStringLiteral("99.5"));
    EXPECT_EQ(cell(0, 2), QStringLiteral("99.5"));
    EXPECT_TRUE(editButtonsShown());
    key(Qt::Key_R, Qt::ControlModifier);
    EXPECT_FALSE(editButtonsShown());
    EXPECT_EQ(cell(0, 2), before);
    EXPECT_EQ(
        scalar(QStringLiteral("SELECT UnitPrice FROM Products WHERE ProductID = 1")).toString(),
        before);
}

TEST_F(FrmRecordsEditTest, NumbersAndDatesTakeTheOneFormAndRefuseOthers) {
    ASSERT_TRUE(
        run(QStringLiteral("SELECT EmployeeID, LastName, BirthDate FROM Employees "
                           "ORDER BY EmployeeID")));
    goTo(0, 2);
    type(QStringLiteral("1950-02-03"));
    key(Qt::Key_S, Qt::ControlModifier);
    // left(10) compares the date alone: 1950-02-03 has ten characters, and a time stored after it
    // would be cut off.
    EXPECT_EQ(scalar(QStringLiteral("SELECT BirthDate FROM Employees WHERE EmployeeID = 1"))
                  .toString()
                  .left(10),
              QStringLiteral("1950-02-03"));
    // A regional form is refused with a message; the cell keeps its value.
    const QString shown = cell(0, 2);
    // The answer is queued before typing because the Return at the end of type() is what brings up
    // the message.
    scripted().answerMessage(1);
    goTo(0, 2);
    type(QStringLiteral("03.02.1950"));
    ASSERT_EQ(scripted().prompts(ScriptedPrompter::Kind::Message).size(), 1u);
    EXPECT_TRUE(scripted().last().text.contains(QStringLiteral("03.02.1950")));
    // The mask keeps bits 4 to 7 of the style, so the low four bits do not matter: 48 passes, and
    // so would 49, as 49 & 0xF0 is 48.
    EXPECT_EQ(scripted().last().style & 0xF0, 48);
    EXPECT_EQ(cell(0, 2), shown);
    EXPECT_FALSE(editButtonsShown());
}

TEST_F(FrmRecordsEditTest, NewRecordRowAddsARecordWithItsGeneratedKey) {
    ASSERT_TRUE(run(QStringLiteral("SELECT CategoryID, CategoryName FROM Categories")));
    const int count = int(w->model()->recordset()->recordCount());
    // The model has one row more than the recordset. With 8 records, rows 0 to 7 hold them and row
    // 8 is the new-record row, which is why count itself serves as its index.
    ASSERT_EQ(model()->rowCount(), count + 1);
    ASSERT_TRUE(model()->isNewRecordRow(count));
    EXPECT_EQ(model()->headerData(count, Qt::Vertical).toString(), QStringLiteral("*"));
    goTo(count, 1);
    // typeOnly leaves the editor open, so the buttons can be checked before Return turns the text
    // into a pending record.
    typeOnly(QStringLiteral("Snacks"));
    // Typing in the new-record row shows no Accept and Reject yet.
    EXPECT_FALSE(editButtonsShown());
    key(Qt::Key_Return);
    EXPECT_TRUE(editButtonsShown());  // the new record is pending
    key(Qt::Key_S, Qt::ControlModifier);
    EXPECT_FALSE(editButtonsShown());
    const QVariant id =
        scalar(QStringLiteral("SELECT CategoryID FROM Categories WHERE CategoryName = 'Snacks'"));
    ASSERT_TRUE(id.isValid());
    // The query is not run again: the row that was typed into has to show the key the database
    // generated on saving.
    EXPECT_EQ(cell(count, 0), id.toString());
    EXPECT_EQ(cell(count, 1), QStringLiteral("Snacks"));
    // Once saved, the typed row is an ordinary record, and a fresh new-record row has to follow it
    // at count + 1.
    EXPECT_TRUE(model()->isNewRecordRow(count + 1));
}

TEST_F(FrmRecordsEditTest, DeleteRemovesTheSelectedRecords) {
    // The rows are inserted before the query runs, and sorting by name puts a, b and c at rows 0,
    // 1 and 2.
    check.execute(QStringLiteral("INSERT INTO Shippers(CompanyName) VALUES ('a'), ('b'), ('c')"));
    ASSERT_TRUE(
        run(QStringLiteral("SELECT ShipperID, CompanyName FROM Shippers WHERE "
                           "CompanyName IN ('a', 'b', 'c') ORDER BY CompanyName")));
    ASSERT_EQ(w->model()->recordset()->recordCount(), 3);
    goTo(0, 1);
    // Select without Clear adds to the selection, so rows 0 and 2 end up selected with row 1
    // between them left out. This checks that a selection with a gap does not take the row inside
    // it.
    grid()->selectionModel()->select(model()->index(0, 0),
                                     QItemSelectionModel::Select | QItemSelectionModel::Rows);
    grid()->selectionModel()->select(model()->index(2, 0),
                                     QItemSelectionModel::Select | QItemSelectionModel::Rows);
    // Unlike typed changes, the deletion needs no Accept: the separate connection sees it right
    // after the key.
    key(Qt::Key_Delete);
    EXPECT_EQ(w->model()->recordset()->recordCount(), 1);
    EXPECT_EQ(cell(0, 1), QStringLiteral("b"));
    // group_concat joins the remaining names into one string, so a row left over by mistake would
    // show up as a,b or the like.
    EXPECT_EQ(scalar(QStringLiteral("SELECT group_concat(CompanyName) FROM Shippers WHERE "
                                    "CompanyName IN ('a', 'b', 'c')")),
              QVariant(QStringLiteral("b")));
}

TEST_F(FrmRecordsEditTest, ReadOnlyRecordsTakeNoTypingButF3AndCtrlA) {
    w->HandleShortcut(Qt::Key_L, Qt::ControlModifier, false);  // read-only again
    ASSERT_TRUE(run(QStringLiteral("SELECT CategoryID, Description FROM Categories")));
    // Read-only records have no new-record row, so the last row is an ordinary record.
    EXPECT_FALSE(model()->isNewRecordRow(model()->rowCount() - 1));
    goTo(0, 1);
    type(QStringLiteral("x"));
    EXPECT_FALSE(editButtonsShown());
    EXPECT_EQ(cellEditorCount(), 0);
    // Ctrl+A selects the cell's whole text, to copy; it takes no typing.
    const QString text = cell(0, 1);
    key(Qt::Key_A, Qt::ControlModifier);
    // The cast gives null if the focus stayed on the grid, so the assertion below stops the test
    // before the pointer is used.
    auto* selecting = qobject_cast<QLineEdit*>(QApplication::focusWidget());
    ASSERT_NE(selecting, nullptr);
    EXPECT_TRUE(grid()->isAncestorOf(selecting));
    EXPECT_TRUE(selecting->isReadOnly());
    EXPECT_EQ(selecting->selectedText(), text);
    typeOnly(QStringLiteral("y"));
    EXPECT_EQ(selecting->text(), text);
    EXPECT_FALSE(editButtonsShown());
    key(Qt::Key_Escape);
    QApplication::processEvents();
    EXPECT_EQ(cellEditorCount(), 0);
    EXPECT_EQ(cell(0, 1), text);
    EXPECT_FALSE(editButtonsShown());
    // Leaving the cell closes it too.
    goTo(1, 1);
    key(Qt::Key_A, Qt::ControlModifier);
    ASSERT_EQ(cellEditorCount(), 1);
    goTo(0, 1);
    QApplication::processEvents();
    EXPECT_EQ(cellEditorCount(), 0);
    // On an editable cell F2 opens the editor and F4 the text dialog; here neither may do so, and
    // the empty prompt list covers F4.
    key(Qt::Key_F2);
    key(Qt::Key_F4);
    EXPECT_TRUE(scripted().prompts().empty());
    // F3 opens the same kind of text prompt as F4, but the recorded prompt must be marked as not
    // editable.
    scripted().answerShowText(true);
    key(Qt::Key_F3);
    ASSERT_EQ(scripted().prompts(ScriptedPrompter::Kind::ShowText).size(), 1u);
    EXPECT_EQ(scripted().last().helpContext, 8602);
    EXPECT_FALSE(scripted().last().editable);
    EXPECT_TRUE(scripted().last().wordWrap);
    EXPECT_EQ(scripted().last().text, cell(0, 1));
    // Save works on read-only records; Load and NULL do not.
    EXPECT_TRUE(Control<QAction>(w, "mnuBLOBSave")->isEnabled());
    EXPECT_FALSE(Control<QAction>(w, "mnuBLOBLoad")->isEnabled());
    EXPECT_FALSE(Control<QAction>(w, "mnuBLOBNull")->isEnabled());
}

TEST_F(FrmRecordsEditTest, BigEditThenRejectRestoresTheOldText) {
    ASSERT_TRUE(run(QStringLiteral("SELECT CategoryID, Description FROM Categories ORDER BY 1")));
    goTo(0, 1);
    const QString before = cell(0, 1);
    // The second argument is the text the dialog hands back. It has a line break, so the test also
    // covers a value of more than one line.
    scripted().answerShowText(true, QStringLiteral("Line one\nline two"));
    key(Qt::Key_F4);
    ASSERT_EQ(scripted().prompts(ScriptedPrompter::Kind::ShowText).size(), 1u);
    EXPECT_EQ(scripted().last().text, before);
    EXPECT_TRUE(scripted().last().editable);
    EXPECT_EQ(scripted().last().helpContext, 8602);
    EXPECT_EQ(cell(0, 1), QStringLiteral("Line one\nline two"));
    EXPECT_TRUE(editButtonsShown());
    key(Qt::Key_R, Qt::ControlModifier);
    EXPECT_EQ(cell(0, 1), before);
    EXPECT_FALSE(editButtonsShown());
    // Ctrl+S with nothing pending is consumed and does nothing.
    EXPECT_TRUE(w->HandleShortcut(Qt::Key_S, Qt::ControlModifier, false));
    EXPECT_EQ(scalar(QStringLiteral("SELECT Description FROM Categories WHERE CategoryID = 1")),
              QVariant(before));
}

TEST_F(FrmRecordsEditTest, CtrlAAndF2EditTheCellAndControlCharactersAreDropped) {
    ASSERT_TRUE(run(QStringLiteral("SELECT ShipperID, CompanyName FROM Shippers ORDER BY 1")));
    goTo(0, 1);
    key(Qt::Key_A, Qt::ControlModifier);
    QLineEdit* editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor->selectedText(), cell(0, 1));
    // Escape closes the editor without changing the cell, and goTo then puts the focus back on the
    // grid so that F2 reaches it.
    key(Qt::Key_Escape);
    goTo(0, 1);
    key(Qt::Key_F2);
    editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
    ASSERT_NE(editor, nullptr);
    // Ctrl+A opens the editor with the whole text selected, while F2 puts the cursor after the
    // last character with nothing selected, so typing appends instead of replacing.
    EXPECT_TRUE(editor->selectedText().isEmpty());
    EXPECT_EQ(editor->cursorPosition(), int(cell(0, 1).size()));
    // Ctrl+B (a control character) types nothing; Ctrl+Z still undoes.
    QKeyEvent ctrlB(QEvent::KeyPress, Qt::Key_B, Qt::ControlModifier, QStringLiteral("\x02"));
    // The event is built by hand so that it carries the control character as its text, and it goes
    // straight to the editor to check that this character is not inserted.
    QApplication::sendEvent(editor, &ctrlB);
    EXPECT_EQ(editor->text(), cell(0, 1));
    QTest::keyClicks(editor, QStringLiteral("!"));
    EXPECT_EQ(editor->text(), cell(0, 1) + QStringLiteral("!"));
    QKeyEvent ctrlZ(QEvent::KeyPress, Qt::Key_Z, Qt::ControlModifier, QStringLiteral("\x1a"));
    QApplication::sendEvent(editor, &ctrlZ);
    // Undo has to take back the exclamation mark alone, which returns the editor to the cell's
    // text.
    EXPECT_EQ(editor->text(), cell(0, 1));
    key(Qt::Key_Escape);
}

// The BLOB menu works on the grid's current cell and shows Accept and Reject
// for what it changes (what saving and loading do to files and values is
// RecordEditor's, tested without the window).
TEST_F(FrmRecordsEditTest, BlobMenuSavesLoadsAndSetsNullTheCurrentCell) {
    // The Picture_FileName column supplies the file name the dialogs propose for Picture. For the
    // row named Beverages it gives Beverages.jpg.
    ASSERT_TRUE(
        run(QStringLiteral("SELECT CategoryID, Picture, CategoryName || '.jpg' AS Picture_FileName "
                           "FROM Categories ORDER BY CategoryID")));
    ASSERT_TRUE(model()->isBinaryColumn(1));
    const int size =
        scalar(QStringLiteral("SELECT length(Picture) FROM Categories WHERE CategoryID = 1"))
            .toInt();
    // A binary cell shows its length in bytes between brackets, so a value of 1200 bytes reads
    // [1200].
    EXPECT_EQ(cell(0, 1), QStringLiteral("[%1]").arg(size));
    EXPECT_FALSE(model()->flags(model()->index(0, 1)) & Qt::ItemIsEditable);
    goTo(0, 1);
    // Typing, F2 and F4 do nothing on a binary cell.
    type(QStringLiteral("x"));
    key(Qt::Key_F2);
    key(Qt::Key_F4);
    EXPECT_FALSE(editButtonsShown());
    EXPECT_TRUE(scripted().prompts().empty());

    // Save: the dialog starts with the current record's companion name.
    const QString saved = testFolder() + QStringLiteral("/picture.jpg");
    scripted().answerFile(saved);
    Control<QAction>(w, "mnuBLOBSave")->trigger();
    ASSERT_EQ(scripted().prompts(ScriptedPrompter::Kind::SaveFile).size(), 1u);
    EXPECT_EQ(scripted().last().fileName, QStringLiteral("Beverages.jpg"));
    // A file as long as the value in the database shows that the bytes were written whole, not as
    // text or cut short.
    EXPECT_EQ(QFileInfo(saved).size(), size);
    EXPECT_FALSE(editButtonsShown());

    // Load the picture into the second category, then Accept.
    goTo(1, 1);
    // The file saved from row 0 is loaded into row 1, so both the cell and the database must then
    // show the size of the first picture.
    scripted().answerFile(saved);
    Control<QAction>(w, "mnuBLOBLoad")->trigger();
    EXPECT_EQ(scripted().last().fileName, QStringLiteral("Condiments.jpg"));
    EXPECT_TRUE(editButtonsShown());
    EXPECT_EQ(cell(1, 1), QStringLiteral("[%1]").arg(size));
    Control<QToolButton>(w, "cmdAccept")->click();
    EXPECT_FALSE(editButtonsShown());
    EXPECT_EQ(scalar(QStringLiteral("SELECT length(Picture) FROM Categories WHERE CategoryID = 2"))
                  .toInt(),
              size);

    // A file that does not exist shows no buttons.
    scripted().answerFile(testFolder() + QStringLiteral("/missing.jpg"));
    // Two answers are queued in the order they are used: the file dialog takes the path, then the
    // message about the missing file takes 1.
    scripted().answerMessage(1);
    Control<QAction>(w, "mnuBLOBLoad")->trigger();
    EXPECT_EQ(scripted().last().text, QStringLiteral("The file does not exist."));
    EXPECT_FALSE(editButtonsShown());

    // NULL shows them; Ctrl+S writes it.
    goTo(2, 1);
    Control<QAction>(w, "mnuBLOBNull")->trigger();
    EXPECT_TRUE(editButtonsShown());
    EXPECT_EQ(cell(2, 1), QString());
    key(Qt::Key_S, Qt::ControlModifier);
    EXPECT_FALSE(editButtonsShown());
    // The test is made in SQL because the cell's empty text alone would not tell a NULL from an
    // empty string.
    EXPECT_TRUE(
        scalar(QStringLiteral("SELECT Picture IS NULL FROM Categories WHERE CategoryID = 3"))
            .toBool());
    // No queued answer may be left over, which shows that each expected prompt really appeared.
    EXPECT_TRUE(scripted().drained());
}

TEST_F(FrmRecordsEditTest, F3OnAPictureShowsIt) {
    w->HandleShortcut(Qt::Key_L, Qt::ControlModifier, false);  // works read-only too
    ASSERT_TRUE(run(QStringLiteral("SELECT EmployeeID, Photo FROM Employees ORDER BY 1")));
    goTo(0, 1);
    key(Qt::Key_F3);
    ASSERT_NE(w->blobView(), nullptr);
    // The kind is checked before the pixmap, which must hold an image and not just an empty label.
    EXPECT_EQ(w->blobView()->shownKind(), BlobContent::Picture);
    ASSERT_NE(w->blobView()->picture, nullptr);
    EXPECT_FALSE(w->blobView()->picture->pixmap().isNull());
    w->blobView()->close();
}

TEST_F(FrmRecordsEditTest, TheContextMenuKeyOpensTheBlobMenuOnBinaryCells) {
    ASSERT_TRUE(run(QStringLiteral("SELECT CategoryID, Picture FROM Categories ORDER BY 1")));
    goTo(0, 0);
    // Column 0 holds a number, so the menu key must leave the BLOB menu closed there; column 1 is
    // binary.
    QTest::keyRelease(grid(), Qt::Key_Menu);
    EXPECT_FALSE(Control<QMenu>(w, "menuBLOB")->isVisible());
    goTo(0, 1);
    QTest::keyRelease(grid(), Qt::Key_Menu);
    EXPECT_TRUE(Control<QMenu>(w, "menuBLOB")->isVisible());
    // An open popup would take the input that follows, so it is hidden before the test ends.
    Control<QMenu>(w, "menuBLOB")->hide();
}

// Two identical rows of a table without a key: the warning shows and an edit
// that would change both fails and changes nothing.
TEST_F(FrmRecordsEditTest, AnEditMatchingTwoRowsFailsAndChangesNothing) {
    // The table declares no key, so a row can be found again just by its values, and the two rows
    // ('same', 1) cannot be told apart.
    check.execute(QStringLiteral("CREATE TABLE twins(name TEXT, n INTEGER)"));
    check.execute(
        QStringLiteral("INSERT INTO twins VALUES ('same', 1), ('same', 1), ('other', 2)"));
    struct Case {
        const char* sql;
    };
    // Sorting by n puts the two equal rows first, so row 0 is one of them in both cases. The
    // second query returns nothing but that pair.
    const Case keyless[] = {{"SELECT name, n FROM twins ORDER BY n"},
                            {"SELECT name, n FROM twins ORDER BY n LIMIT 2"}};
    for (const Case& c : keyless) {
        SCOPED_TRACE(c.sql);
        ASSERT_TRUE(run(QString::fromLatin1(c.sql)));
        EXPECT_FALSE(Control<QLabel>(w, "lblWarning")->isHidden());
        goTo(0, 0);
        type(QStringLiteral("changed"));
        scripted().answerMessage(1);
        Control<QToolButton>(w, "cmdAccept")->click();
        ASSERT_FALSE(scripted().prompts(ScriptedPrompter::Kind::Message).empty());
        EXPECT_TRUE(scripted().last().text.contains(QStringLiteral("2 rows matched")))
            << scripted().last().text.toStdString();
        // The edit stays pending and shown as such.
        EXPECT_TRUE(editButtonsShown());
        EXPECT_EQ(
            scalar(QStringLiteral("SELECT count(*) FROM twins WHERE name = 'changed'")).toInt(), 0);
        // The failed edit is still pending, so it is rejected before the next query, and clear()
        // drops the recorded message so that the next pass sees its own.
        Control<QToolButton>(w, "cmdReject")->click();
        scripted().clear();
    }
    // A join warns too (a view without a key stays read-only instead: below).
    ASSERT_TRUE(
        run(QStringLiteral("SELECT c.CategoryName, p.ProductName FROM Categories c JOIN "
                           "Products p ON p.CategoryID = c.CategoryID")));
    EXPECT_FALSE(Control<QLabel>(w, "lblWarning")->isHidden());
}

// Records from a view without a key are not offered for an Accept that could
// not name their row: they stay read-only and the status line says why.
TEST_F(FrmRecordsEditTest, AViewWithoutAKeyStaysReadOnlyAndTheStatusSaysWhy) {
    struct Case {
        const char* sql;
        const char* view;
    };
    // The last case reads a view that does contain a key but leaves it out of the SELECT; the same
    // view with ProductID is editable further down.
    const Case views[] = {
        {"SELECT * FROM [Alphabetical list of products]", "Alphabetical list of products"},
        {"SELECT * FROM [Order Subtotals]", "Order Subtotals"},
        {"SELECT ProductName FROM [Current Product List]", "Current Product List"},
    };
    for (const Case& c : views) {
        SCOPED_TRACE(c.sql);
        ASSERT_TRUE(run(QString::fromLatin1(c.sql)));
        ExpectRecordsReadOnly(*w, ViewReadOnlyReason(c.view));
        // Typing opens no editor, and there is no row that adds a record.
        goTo(0, 0);
        typeOnly(QStringLiteral("x"));
        EXPECT_EQ(cellEditorCount(), 0);
        EXPECT_FALSE(editButtonsShown());
        // Equal counts mean the extra new-record row is absent; an editable result would have one
        // row more.
        EXPECT_EQ(model()->rowCount(), int(w->model()->recordset()->recordCount()));
    }
    // A view holding its table's key is written back to that table.
    ASSERT_TRUE(run(QStringLiteral(
        "SELECT ProductID, ProductName FROM [Current Product List] ORDER BY ProductID")));
    EXPECT_TRUE(model()->editable());
    EXPECT_TRUE(Control<QLabel>(w, "lblWarning")->isHidden());
    EXPECT_FALSE(w->status().text.contains(QStringLiteral("Read-only")));
    goTo(0, 1);
    type(QStringLiteral("Chai tea"));
    key(Qt::Key_S, Qt::ControlModifier);
    // GoogleTest evaluates the streamed text just when the check fails, and in that case there is
    // a prompt for last() to return.
    EXPECT_TRUE(scripted().prompts().empty()) << scripted().last().text.toStdString();
    EXPECT_EQ(scalar(QStringLiteral("SELECT ProductName FROM Products WHERE ProductID = 1")),
              QVariant(QStringLiteral("Chai tea")));
    // Results of no table at all, and a table read with a view only in its
    // condition, stay editable with the warning.
    for (const char* sql : {"SELECT 1 AS one",
                            "SELECT ProductName FROM Products WHERE ProductID IN (SELECT "
                            "ProductID FROM [Current Product List])"}) {
        SCOPED_TRACE(sql);
        ASSERT_TRUE(run(QString::fromLatin1(sql)));
        EXPECT_TRUE(model()->editable());
        EXPECT_FALSE(Control<QLabel>(w, "lblWarning")->isHidden());
        EXPECT_FALSE(w->status().text.contains(QStringLiteral("Read-only")));
    }
}

TEST_F(FrmRecordsEditTest, NullShowsGreyedAndNumbersAlignRight) {
    // Region is NULL and blank is an empty string in the same row. Both show no text, so
    // IsNullRole is what separates them.
    ASSERT_TRUE(
        run(QStringLiteral("SELECT SupplierID, Region, '' AS blank FROM Suppliers WHERE "
                           "Region IS NULL LIMIT 1")));
    EXPECT_TRUE(model()->data(model()->index(0, 1), RecordsetModel::IsNullRole).toBool());
    EXPECT_FALSE(model()->data(model()->index(0, 2), RecordsetModel::IsNullRole).toBool());
    EXPECT_EQ(cell(0, 1), QString());  // tags and conversions still read no text
    EXPECT_EQ(model()->data(model()->index(0, 0), Qt::TextAlignmentRole).toInt(),
              int(Qt::AlignRight | Qt::AlignVCenter));
    // An invalid value means the model sets no alignment, which leaves the text column to the
    // view's default.
    EXPECT_FALSE(model()->data(model()->index(0, 1), Qt::TextAlignmentRole).isValid());
}

TEST_F(FrmRecordsEditTest, ColumnWidthsMeasureTheLastRowsToo) {
    check.execute(QStringLiteral("CREATE TABLE ids(id TEXT)"));
    // The recursion starts at 1 and goes on while i < 500, which inserts 500 short rows; the long
    // one that follows is row 501. A width measured from the first rows alone would be too small
    // for it.
    check.execute(
        QStringLiteral("WITH RECURSIVE c(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM c "
                       "WHERE i < 500) INSERT INTO ids SELECT 'x' FROM c"));
    check.execute(QStringLiteral("INSERT INTO ids VALUES ('a-very-long-identifier-at-the-end')"));
    ASSERT_TRUE(run(QStringLiteral("SELECT id FROM ids ORDER BY rowid")));
    const int width = grid()->horizontalHeader()->sectionSize(0);
    // The comparison is not for equality, since a column may add margins around the text.
    EXPECT_GE(width, grid()->fontMetrics().horizontalAdvance(
                         QStringLiteral("a-very-long-identifier-at-the-end")));
}

TEST_F(FrmRecordsEditTest, F1OpensTheWindowsHelpTopicAndF7IsConsumed) {
    const QString target = globals().helpFile;
    ASSERT_TRUE(QDir().mkpath(target));
    const QDir source(QStringLiteral(DORVEX_SOURCE_DIR "/help/pages"));
    // QFile::copy does not overwrite, so a page that is already in the target folder would fail
    // the assertion.
    for (const QString& f : source.entryList(QDir::Files))
        ASSERT_TRUE(QFile::copy(source.filePath(f), target + QLatin1Char('/') + f));
    ASSERT_TRUE(run(QStringLiteral("SELECT CategoryID FROM Categories")));
    goTo(0, 0);
    key(Qt::Key_F1);
    ASSERT_NE(CurrentHelpViewer(), nullptr);
    EXPECT_EQ(CurrentHelpViewer()->currentPage(), QStringLiteral("database-window.html"));
    CloseHelp();
    // Without a frame there is no sidebar to show; the key is still the grid's.
    EXPECT_TRUE(w->GridKey(Qt::Key_F7, Qt::NoModifier, false));
    // With Shift held the same key is not taken by the grid.
    EXPECT_FALSE(w->GridKey(Qt::Key_F7, Qt::ShiftModifier, false));
}

TEST_F(FrmRecordsEditTest, TheCellButtonOfABinaryCellOpensTheBlobMenu) {
    ASSERT_TRUE(run(QStringLiteral("SELECT CategoryID, Picture FROM Categories ORDER BY 1")));
    QApplication::processEvents();
    // visualRect is in viewport coordinates, which is why the clicks go to the viewport and not to
    // the grid. Pending events are processed first so that the cell has its final place.
    const QRect cell = grid()->visualRect(model()->index(1, 1));
    ASSERT_FALSE(cell.isEmpty());
    // The point lies 4 pixels in from the right edge at half the height. For a cell from x 100 to
    // 199 that is 20 high, it is x 195, 10 below the top.
    const QPoint button = cell.topRight() + QPoint(-4, cell.height() / 2);
    QTest::mouseClick(grid()->viewport(), Qt::LeftButton, Qt::NoModifier, button);
    EXPECT_TRUE(Control<QMenu>(w, "menuBLOB")->isVisible());
    EXPECT_EQ(grid()->currentIndex(), model()->index(1, 1));
    Control<QMenu>(w, "menuBLOB")->hide();
    // Elsewhere in the cell a click only selects it.
    QTest::mouseClick(grid()->viewport(), Qt::LeftButton, Qt::NoModifier,
                      cell.topLeft() + QPoint(4, cell.height() / 2));
    EXPECT_FALSE(Control<QMenu>(w, "menuBLOB")->isVisible());
}

TEST_F(FrmRecordsEditTest, AnAccessFileStaysReadOnlyAndTheStatusSaysWhy) {
    if (!OdbcEnumeration::list().drivers.contains(QStringLiteral("MDBTools")))
        GTEST_SKIP() << "the MDBTools ODBC driver is not installed";
    // A second window with its own connection; TearDown deletes just w, so the test deletes this
    // one itself.
    auto* access = new frmRecords(TestProgress);
    ASSERT_TRUE(access->Connect(QStringLiteral("Provider=Microsoft.Jet.OLEDB.4.0;Data Source=") +
                                    copyTestData(QStringLiteral("access/testV1997.mdb")),
                                QString(), QString(), QStringLiteral("Access"), false));
    // Editing is switched on here as well, so the read-only state checked below comes from the
    // Access file and not from the toggle.
    access->HandleShortcut(Qt::Key_L, Qt::ControlModifier, false);
    ASSERT_TRUE(access->DoQueryTags(QStringLiteral("SELECT * FROM Table1"), false, -1));
    EXPECT_FALSE(access->model()->editable());
    EXPECT_TRUE(Control<QLabel>(access, "lblWarning")->isHidden());
    EXPECT_FALSE(Control<QAction>(access, "mnuBLOBLoad")->isEnabled());
    EXPECT_TRUE(access->status().text.contains(QStringLiteral("Read-only: Access files")))
        << access->status().text.toStdString();
    delete access;
}

TEST_F(FrmRecordsEditTest, BigEditOnTheNewRecordRowAddsAPendingRecord) {
    ASSERT_TRUE(run(QStringLiteral("SELECT CategoryID, Description FROM Categories")));
    const int count = int(w->model()->recordset()->recordCount());
    // Rows count from 0, so the number of records is also the index of the new-record row.
    goTo(count, 1);
    scripted().answerShowText(true, QStringLiteral("Crisps and nuts"));
    key(Qt::Key_F4);
    EXPECT_TRUE(editButtonsShown());
    // The pending record takes the row that was edited, so the current cell stays where it was.
    EXPECT_EQ(grid()->currentIndex(), model()->index(count, 1));
    key(Qt::Key_S, Qt::ControlModifier);
    EXPECT_EQ(scalar(QStringLiteral("SELECT count(*) FROM Categories WHERE Description = "
                                    "'Crisps and nuts'"))
                  .toInt(),
              1);
}
