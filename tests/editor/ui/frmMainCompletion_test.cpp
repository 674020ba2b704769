// Completion in the real SQL window, over the table and field names of the
// Chinook sample database read the way the schema is.
#include "AccessibleEvents.h"
#include "ScriptedPrompter.h"
#include "SqliteFiles.h"
#include "TestSupport.h"
#include "WidgetDriver.h"
#include "db/Connection.h"
#include "db/Recordset.h"
#include "editor/CompletionModel.h"
#include "editor/CompletionWords.h"
#include "editor/ui/CompletionList.h"
#include "editor/ui/frmMain.h"
#include "schema/Vocabularies.h"

#include <gtest/gtest.h>
#include <QAccessible>
#include <QApplication>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTest>
#include <QTextCursor>

#include <memory>

namespace {

// The first column of a query's rows as strings, in row order. The recordset is freed on return,
// before the caller closes the connection.
QStringList column(db::Connection& cn, const QString& sql) {
    QStringList values;
    const std::unique_ptr<db::Recordset> rs = cn.execute(sql);
    for (qint64 r = 0; r < rs->recordCount(); ++r)
        values.append(rs->value(r, 0).toString());
    return values;
}

// The Chinook copy's tables and fields, with one table of non-ASCII names added.
void loadChinook(InMemoryCompletionWords& words) {
    // Works on a copy, since a table is added to it below.
    const QString path = copyTestData(QStringLiteral("chinook/Chinook_Sqlite.sqlite"));
    db::Connection cn;
    cn.setConnectionString(sqliteString(path, SqliteOpen::Existing));
    cn.open();
    // Created before the names are read, so it is found by the same queries as the sample's own
    // tables.
    cn.execute(QStringLiteral("CREATE TABLE \"Maße\" (\"Größe\" INTEGER, \"Straße\" TEXT)"));
    // Leaves out the tables SQLite keeps for itself, whose names start with sqlite_.
    const QStringList tables =
        column(cn, QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table' AND "
                                  "name NOT LIKE 'sqlite_%' ORDER BY rowid"));
    // A field name shared by several tables goes in once per table; offering it once is left to
    // completion.
    QStringList fields;
    for (const QString& table : tables) {
        // The table name stands inside a quoted SQL string, so a quote in it is doubled: O'Neil
        // becomes 'O''Neil'. The replacing is done on a copy because replace changes the string it
        // is called on.
        fields += column(cn, QStringLiteral("SELECT name FROM pragma_table_info('") +
                                 QString(table).replace(QLatin1Char('\''), QStringLiteral("''")) +
                                 QStringLiteral("')"));
    }
    words.setList(QStringLiteral("_Tables"), QStringLiteral("1"), tables);
    words.setList(QStringLiteral("_Fields"), QStringLiteral("1"), fields);
    cn.close();
}

// A shown, active SQL window over the Chinook words, with the caret in its editor. The window and
// the words live for one test; the pointer to the words is program-wide, so SetUp sets it and
// TearDown takes it back.
class frmMainCompletionTest : public ::testing::Test {
protected:
    void SetUp() override {
        loadChinook(words);
        // Only the address is handed over, so the words must outlive their use as the source. A
        // test can change them later and the window sees it.
        SetCompletionWords(&words);
        w = std::make_unique<frmMain>();
        w->resize(700, 500);
        w->show();
        w->activateWindow();
        // A widget has the focus only in an active window, and activation comes through the event
        // loop, so the test waits for it before relying on hasFocus.
        ASSERT_TRUE(waitUntil([&] { return w->isActiveWindow(); }));
        edit = w->txtQuery();
        edit->setFocus();
    }
    void TearDown() override {
        // The window goes first, while the words it completes from still exist; then the source is
        // taken back before the fixture frees them.
        w.reset();
        SetCompletionWords(nullptr);
        EXPECT_TRUE(scripted().drained());
    }

    // Types into the editor. Keys meant for an open list are sent to lstOptions with typeText, as
    // the list has the focus then.
    void type(const QString& text) {
        edit->setFocus();
        typeText(edit, text);
    }

    // Reads the model, not the drawn rows, so it gives the whole list in order, even the part that
    // is scrolled out of view.
    QStringList entries() {
        QStringList list;
        CompletionModel* model = w->lstOptions()->completionModel();
        for (int r = 0; r < model->rowCount(); ++r)
            list.append(model->entry(r));
        return list;
    }

    bool listShown() { return w->lstOptions()->isVisible(); }

    InMemoryCompletionWords words;
    std::unique_ptr<frmMain> w;
    QPlainTextEdit* edit = nullptr;
};

TEST_F(frmMainCompletionTest, CtrlTOffersTheTablesStartingWithTheTypedText) {
    type(QStringLiteral("SELECT * FROM inv"));
    // The typed word is the "inv" before the caret. It matches whatever the case, and as two
    // tables start with it the list opens.
    pressKey(edit, Qt::Key_T, Qt::ControlModifier);
    ASSERT_TRUE(listShown());
    EXPECT_EQ(entries(), (QStringList{QStringLiteral("Invoice"), QStringLiteral("InvoiceLine")}));
    EXPECT_EQ(w->lstOptions()->selectedEntry(), QStringLiteral("Invoice"));
    EXPECT_TRUE(w->lstOptions()->hasFocus());
    EXPECT_EQ(edit->toPlainText(), QStringLiteral("SELECT * FROM inv")) << "the key types nothing";

    // The list has the focus but passes the letters on to the editor, and moves its selection to
    // the first entry that starts with the longer word.
    typeText(w->lstOptions(), QStringLiteral("oicel"));
    EXPECT_EQ(edit->toPlainText(), QStringLiteral("SELECT * FROM invoicel"));
    EXPECT_EQ(w->lstOptions()->selectedEntry(), QStringLiteral("InvoiceLine"));
    pressKey(w->lstOptions(), Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
    EXPECT_FALSE(listShown());
    EXPECT_TRUE(edit->hasFocus()) << "the focus goes back to the editor";
    // The entry replaces the typed word whole, so "invoicel" becomes "InvoiceLine" with the case
    // of the name.
    EXPECT_EQ(edit->toPlainText(), QStringLiteral("SELECT * FROM InvoiceLine"));
    EXPECT_EQ(edit->textCursor().position(), edit->toPlainText().size());
    EXPECT_TRUE(w->IsModified());
}

TEST_F(frmMainCompletionTest, CtrlFOffersTheFieldsOfEveryTableOnce) {
    // The word to complete starts behind the dot, so the alias in front of it is neither matched
    // nor replaced.
    type(QStringLiteral("SELECT i.inv"));
    pressKey(edit, Qt::Key_F, Qt::ControlModifier);
    ASSERT_TRUE(listShown());
    // InvoiceId is a field of Invoice and of InvoiceLine: listed once.
    EXPECT_EQ(entries(), (QStringList{QStringLiteral("InvoiceDate"), QStringLiteral("InvoiceId"),
                                      QStringLiteral("InvoiceLineId")}));
    pressKey(w->lstOptions(), Qt::Key_Down);
    // A character that can't be part of a name takes the selected entry and is then typed behind
    // it.
    pressKey(w->lstOptions(), 0, Qt::NoModifier, QStringLiteral(","));
    EXPECT_EQ(edit->toPlainText(), QStringLiteral("SELECT i.InvoiceId,"));
}

TEST_F(frmMainCompletionTest, ShiftOffersAcronymsByCapitals) {
    type(QStringLiteral("ii"));
    pressKey(edit, Qt::Key_F, Qt::ControlModifier | Qt::ShiftModifier);
    // With a single match there is nothing to choose, so it is put in at once.
    EXPECT_FALSE(listShown()) << "InvoiceId is the one field whose acronym starts with II";
    EXPECT_EQ(edit->toPlainText(), QStringLiteral("InvoiceId"));

    type(QStringLiteral(" i"));
    pressKey(edit, Qt::Key_F, Qt::ControlModifier | Qt::ShiftModifier);
    ASSERT_TRUE(listShown());
    const QStringList offered = entries();
    // The acronym is made of the capitals of the name, InvoiceLineId giving ILI, and stands in
    // front of the name in the entry.
    for (const char* e : {"ID: InvoiceDate", "II: InvoiceId", "ILI: InvoiceLineId"})
        EXPECT_TRUE(offered.contains(QString::fromLatin1(e))) << e;
    for (const QString& e : offered)
        EXPECT_TRUE(e.startsWith(QLatin1Char('I'))) << e.toStdString();
    typeText(w->lstOptions(), QStringLiteral("i"));
    EXPECT_EQ(w->lstOptions()->selectedEntry(), QStringLiteral("II: InvoiceId"));
    EXPECT_EQ(edit->toPlainText(), QStringLiteral("InvoiceId ii"));
    // A double-click takes the entry under the pointer.
    CompletionList* list = w->lstOptions();
    // The row found in the earlier entries still holds, as typing moves the selection and leaves
    // the entries in place.
    const int row = int(offered.indexOf(QStringLiteral("ILI: InvoiceLineId")));
    // A row has to be in view before its rectangle can be clicked.
    list->scrollTo(list->completionModel()->index(row, 0));
    const QRect rect = list->visualRect(list->completionModel()->index(row, 0));
    // Item views take the mouse on their viewport, and visualRect is in its coordinates.
    QTest::mouseDClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, rect.center());
    EXPECT_FALSE(listShown());
    // Only the name goes into the text, without the "ILI: " in front of it.
    EXPECT_EQ(edit->toPlainText(), QStringLiteral("InvoiceId InvoiceLineId"));
}

TEST_F(frmMainCompletionTest, AltOffersAcronymsByUnderscoresAndSpaces) {
    words.setList(QStringLiteral("_Custom"), QStringLiteral("_Global"),
                  {QStringLiteral("order_detail_id"), QStringLiteral("Order Details"),
                   QStringLiteral("other_date")});
    type(QStringLiteral("od"));
    // The key picks the words and the modifiers the way of matching: the period stands for the
    // custom words, and Alt for acronyms of the parts between underscores and spaces.
    pressKey(edit, Qt::Key_Period, Qt::ControlModifier | Qt::AltModifier);
    ASSERT_TRUE(listShown());
    // Entries are ordered by acronym, then by name: both OD entries come before ODI, and "Order
    // Details" before "other_date" whatever the case.
    EXPECT_EQ(entries(),
              (QStringList{QStringLiteral("OD: Order Details"), QStringLiteral("OD: other_date"),
                           QStringLiteral("ODI: order_detail_id")}));
    typeText(w->lstOptions(), QStringLiteral("i"));
    EXPECT_EQ(w->lstOptions()->selectedEntry(), QStringLiteral("ODI: order_detail_id"));
    // Space takes the entry but isn't typed itself, unlike the comma in the fields test: the text
    // ends with the name.
    pressKey(w->lstOptions(), Qt::Key_Space, Qt::NoModifier, QStringLiteral(" "));
    EXPECT_EQ(edit->toPlainText(), QStringLiteral("order_detail_id"));
}

TEST_F(frmMainCompletionTest, NonAsciiNamesComplete) {
    // One field matches, so it goes in without a list. The ö has to count as a letter of the word,
    // or only part of it would be replaced.
    type(QStringLiteral("SELECT grö"));
    pressKey(edit, Qt::Key_F, Qt::ControlModifier);
    EXPECT_FALSE(listShown());
    EXPECT_EQ(edit->toPlainText(), QStringLiteral("SELECT Größe"));

    type(QStringLiteral(", str"));
    pressKey(edit, Qt::Key_F, Qt::ControlModifier);
    EXPECT_EQ(edit->toPlainText(), QStringLiteral("SELECT Größe, Straße"));

    type(QStringLiteral(" FROM m"));
    pressKey(edit, Qt::Key_T, Qt::ControlModifier);
    ASSERT_TRUE(listShown());
    // The names sort by their letters, the a of the added table before the e of MediaType.
    EXPECT_EQ(entries(), (QStringList{QStringLiteral("Maße"), QStringLiteral("MediaType")}));
    typeText(w->lstOptions(), QStringLiteral("e"));
    EXPECT_EQ(w->lstOptions()->selectedEntry(), QStringLiteral("MediaType"));
    // Backspace takes the last letter off the word in the editor and leaves the list open, so "me"
    // goes back to "m" and can then grow to "maß".
    pressKey(w->lstOptions(), Qt::Key_Backspace, Qt::NoModifier, QStringLiteral("\b"));
    typeText(w->lstOptions(), QStringLiteral("aß"));
    EXPECT_TRUE(listShown()) << "a letter of any script narrows";
    EXPECT_EQ(w->lstOptions()->selectedEntry(), QStringLiteral("Maße"));
    pressKey(w->lstOptions(), Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
    EXPECT_EQ(edit->toPlainText(), QStringLiteral("SELECT Größe, Straße FROM Maße"));
}

TEST_F(frmMainCompletionTest, EscBackspaceAndFocusLossKeepTheTypedWord) {
    type(QStringLiteral("inv"));
    pressKey(edit, Qt::Key_T, Qt::ControlModifier);
    ASSERT_TRUE(listShown());
    // The typed "invoix" starts no table name, yet the list stays open and the letters are kept,
    // so one Backspace brings back "invoi".
    typeText(w->lstOptions(), QStringLiteral("oix"));
    pressKey(w->lstOptions(), Qt::Key_Backspace, Qt::NoModifier, QStringLiteral("\b"));
    EXPECT_EQ(edit->toPlainText(), QStringLiteral("invoi"));
    pressKey(w->lstOptions(), Qt::Key_Escape, Qt::NoModifier, QStringLiteral("\x1b"));
    EXPECT_FALSE(listShown());
    EXPECT_TRUE(edit->hasFocus());
    // Escape closes the list without taking an entry: what was typed through the list stays as
    // typed.
    EXPECT_EQ(edit->toPlainText(), QStringLiteral("invoi"));

    pressKey(edit, Qt::Key_T, Qt::ControlModifier);
    ASSERT_TRUE(listShown());
    // Lives on the stack as a child of the window. It is destroyed at the end of the test, before
    // TearDown deletes the window, so it isn't deleted twice.
    QLineEdit other(w.get());
    other.show();
    other.setFocus(Qt::MouseFocusReason);
    // Closing on a loss of focus may need the event loop, so it is waited for.
    EXPECT_TRUE(waitUntil([&] { return !listShown(); }));
    EXPECT_EQ(edit->toPlainText(), QStringLiteral("invoi"));
    typeText(edit, QStringLiteral("c"));
    EXPECT_EQ(edit->toPlainText(), QStringLiteral("invoic")) << "the editor types as usual again";
}

TEST_F(frmMainCompletionTest, ASelectionIsCompletedWhole) {
    type(QStringLiteral("x media y"));
    QTextCursor c = edit->textCursor();
    // Selects the "media" between the spaces, characters 2 to 6, with the caret at its end.
    c.setPosition(2);
    c.setPosition(7, QTextCursor::KeepAnchor);
    edit->setTextCursor(c);
    pressKey(edit, Qt::Key_T, Qt::ControlModifier);
    EXPECT_FALSE(listShown());
    // The selection stands in for the typed word and is replaced; the text on both sides stays.
    EXPECT_EQ(edit->toPlainText(), QStringLiteral("x MediaType y"));
}

TEST_F(frmMainCompletionTest, ListShowsUpToSevenRowsUnderTheCaretInsideTheEditor) {
    CompletionList* list = w->lstOptions();
    type(QStringLiteral("inv"));
    pressKey(edit, Qt::Key_T, Qt::ControlModifier);
    ASSERT_TRUE(listShown());
    // Taken from the list itself, so the heights below hold for any font.
    const int row = list->sizeHintForRow(0);
    EXPECT_EQ(list->height(), 2 * row + 2 * list->frameWidth()) << "two matches, two rows";
    // The caret's rectangle is in the coordinates of the editor's viewport while the list is
    // placed in the window, so it is moved over before the two are compared.
    const QRect caret = edit->cursorRect().translated(edit->viewport()->mapTo(w.get(), QPoint()));
    EXPECT_EQ(list->y(), caret.bottom() + 1) << "under the caret";
    // The list starts five pixels to the right of the caret.
    EXPECT_EQ(list->x(), caret.left() + 5);
    pressKey(list, Qt::Key_Escape, Qt::NoModifier, QStringLiteral("\x1b"));

    // Every field: seven rows and a scroll bar.
    type(QStringLiteral(" "));
    // Behind a space the word is empty, and an empty word matches every field.
    pressKey(edit, Qt::Key_F, Qt::ControlModifier);
    ASSERT_TRUE(listShown());
    EXPECT_GT(entries().size(), 7);
    // Seven rows is the most the list grows to, however many entries there are.
    EXPECT_EQ(list->height(), 7 * row + 2 * list->frameWidth());
    EXPECT_TRUE(list->verticalScrollBar()->isVisible());
    pressKey(list, Qt::Key_Escape, Qt::NoModifier, QStringLiteral("\x1b"));

    // Far right and at the bottom: moved left and up, inside the editor.
    edit->setPlainText(QString(40, QLatin1Char('\n')) + QString(200, QLatin1Char(' ')));
    edit->moveCursor(QTextCursor::End);
    // The list is placed from the caret's rectangle, so the caret has to be scrolled into view
    // first.
    edit->ensureCursorVisible();
    pressKey(edit, Qt::Key_F, Qt::ControlModifier);
    ASSERT_TRUE(listShown());
    const QRect editor = edit->geometry();
    // The list would reach past the editor on both sides here, so it is moved until its right and
    // bottom edges lie on the editor's.
    EXPECT_EQ(list->geometry().right(), editor.right());
    EXPECT_EQ(list->geometry().bottom(), editor.bottom());
}

TEST_F(frmMainCompletionTest, NoMatchShowsNothingAndAWordListChangeIsPickedUp) {
    type(QStringLiteral("zzz"));
    pressKey(edit, Qt::Key_T, Qt::ControlModifier);
    EXPECT_FALSE(listShown());
    EXPECT_EQ(edit->toPlainText(), QStringLiteral("zzz"));
    // Added beside list "1" after a completion has already looked through the tables, so an index
    // kept from then would miss the new name.
    words.setList(QStringLiteral("_Tables"), QStringLiteral("2"), {QStringLiteral("zzzTop")});
    pressKey(edit, Qt::Key_T, Qt::ControlModifier);
    EXPECT_EQ(edit->toPlainText(), QStringLiteral("zzzTop"));
}

TEST_F(frmMainCompletionTest, CustomWordsAloneComplete) {
    InMemoryCompletionWords custom;
    custom.setList(QStringLiteral("_Custom"), QStringLiteral("_Global"),
                   {QStringLiteral("COALESCE"), QStringLiteral("COUNT")});
    // The source is changed with the window already open, which shows that it is looked up when a
    // completion is asked for, not when the window is made.
    SetCompletionWords(&custom);
    type(QStringLiteral("SELECT coa"));
    pressKey(edit, Qt::Key_Period, Qt::ControlModifier);
    EXPECT_EQ(edit->toPlainText(), QStringLiteral("SELECT COALESCE"));
    // This source has no list for the tables, which counts as no match and leaves the word alone.
    pressKey(edit, Qt::Key_T, Qt::ControlModifier);
    EXPECT_EQ(edit->toPlainText(), QStringLiteral("SELECT COALESCE")) << "no tables here";
    // Put back before custom goes out of scope, so that the program isn't left with a pointer to
    // words that no longer exist.
    SetCompletionWords(&words);
}

TEST_F(frmMainCompletionTest, ManyMatchesAreShownThroughTheModel) {
    QStringList many;
    // Padded to six digits, the names differ in their last digits only and sort in the order of
    // their numbers, col_000000 to col_199999.
    for (int i = 0; i < 200000; ++i)
        many.append(QStringLiteral("col_%1").arg(i, 6, 10, QLatin1Char('0')));
    // A second list beside the sample's fields. None of those starts with "col_", so the count
    // below is that of the new names alone.
    words.setList(QStringLiteral("_Fields"), QStringLiteral("2"), many);
    type(QStringLiteral("col_"));
    pressKey(edit, Qt::Key_F, Qt::ControlModifier);
    ASSERT_TRUE(listShown());
    EXPECT_EQ(w->lstOptions()->completionModel()->rowCount(), 200000);
    // Six letters, six moves of the selection among 200000 entries, ending at the one full match.
    typeText(w->lstOptions(), QStringLiteral("123456"));
    EXPECT_EQ(w->lstOptions()->selectedEntry(), QStringLiteral("col_123456"));
    pressKey(w->lstOptions(), Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
    EXPECT_EQ(edit->toPlainText(), QStringLiteral("col_123456"));
}

}  // namespace

namespace {

TEST_F(frmMainCompletionTest, ArrowsPagesHomeAndEndMoveTheSelectionInView) {
    type(QStringLiteral(" "));
    pressKey(edit, Qt::Key_F, Qt::ControlModifier);
    CompletionList* list = w->lstOptions();
    ASSERT_TRUE(listShown());
    EXPECT_FALSE(list->accessibleName().isEmpty());
    const int count = list->completionModel()->rowCount();
    // More than two pages of rows, so that the moves by page below don't run into the ends of the
    // list.
    ASSERT_GT(count, 20);
    auto row = [&] { return int(list->selectedRow()); };
    auto inView = [&] {
        return list->viewport()->rect().contains(list->visualRect(list->currentIndex()));
    };
    pressKey(list, Qt::Key_Down);
    pressKey(list, Qt::Key_Down);
    // The list opens with row 0 selected, so two steps down give row 2.
    EXPECT_EQ(row(), 2);
    pressKey(list, Qt::Key_PageDown);
    // Seven rows are shown and a page moves by six, 2 + 6 = 8, so one row stays in view as a
    // landmark.
    EXPECT_EQ(row(), 8) << "a page is the shown rows less one";
    EXPECT_TRUE(inView());
    pressKey(list, Qt::Key_End);
    EXPECT_EQ(row(), count - 1);
    EXPECT_TRUE(inView());
    pressKey(list, Qt::Key_Down);
    // Down on the last row stays there; the selection doesn't wrap round to the top.
    EXPECT_EQ(row(), count - 1);
    pressKey(list, Qt::Key_PageUp);
    // Six rows up from the last row, count - 1, is count - 7.
    EXPECT_EQ(row(), count - 7);
    EXPECT_TRUE(inView());
    pressKey(list, Qt::Key_Home);
    EXPECT_EQ(row(), 0);
    EXPECT_TRUE(inView());
    // A click selects the row under the pointer; the list stays.
    const QRect third = list->visualRect(list->completionModel()->index(2, 0));
    QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, third.center());
    EXPECT_EQ(row(), 2);
    EXPECT_TRUE(listShown());
    EXPECT_EQ(edit->toPlainText(), QStringLiteral(" ")) << "moving types nothing";
    // Read before Return, while the list is still open with its entries.
    const QString chosen = list->completionModel()->entry(2);
    pressKey(list, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
    EXPECT_EQ(edit->toPlainText(), QStringLiteral(" ") + chosen);
}

}  // namespace

namespace {

TEST_F(frmMainCompletionTest, TheProgramsVocabularyIsReadWhenNoOtherSourceIsSet) {
    // Without a source of its own, completion falls back on the program's vocabularies. They are
    // shared by the whole process, so the test empties them before and after use.
    SetCompletionWords(nullptr);
    vocabularies().reset();
    vocabularies().replaceGlobal({QStringLiteral("COALESCE"), QStringLiteral("COUNT")});
    type(QStringLiteral("SELECT co"));
    pressKey(edit, Qt::Key_Period, Qt::ControlModifier);
    ASSERT_TRUE(listShown());
    EXPECT_EQ(entries(), (QStringList{QStringLiteral("COALESCE"), QStringLiteral("COUNT")}));
    pressKey(w->lstOptions(), Qt::Key_Escape, Qt::NoModifier, QStringLiteral("\x1b"));

    // The schema's lists, filled in place after the first completion.
    vocabularies().tables().add(QStringLiteral("1"));
    // Appended through the pointer to the stored list, with no call that announces a change; the
    // next completion still has to see it.
    vocabularies().tables().find(QStringLiteral("1"))->append(QStringLiteral("Countries"));
    type(QStringLiteral(" FROM cou"));
    pressKey(edit, Qt::Key_T, Qt::ControlModifier);
    // Of the tables only the new one starts with "cou", so it is put in without a list. The custom
    // word COUNT doesn't show up here.
    EXPECT_EQ(edit->toPlainText(), QStringLiteral("SELECT co FROM Countries"));
    vocabularies().global().append(QStringLiteral("CountDistinct"));
    type(QStringLiteral(" count"));
    pressKey(edit, Qt::Key_Period, Qt::ControlModifier);
    ASSERT_TRUE(listShown());
    // The custom words were already read once above, with two entries. The appended one is found,
    // and COALESCE drops out as it doesn't start with "count".
    EXPECT_EQ(entries(), (QStringList{QStringLiteral("COUNT"), QStringLiteral("CountDistinct")}));
    pressKey(w->lstOptions(), Qt::Key_Escape, Qt::NoModifier, QStringLiteral("\x1b"));
    vocabularies().reset();
}

}  // namespace

namespace {

TEST_F(frmMainCompletionTest, TabLeavesTheListWhichCloses) {
    type(QStringLiteral("inv"));
    pressKey(edit, Qt::Key_T, Qt::ControlModifier);
    ASSERT_TRUE(listShown());
    pressKey(w->lstOptions(), Qt::Key_Tab, Qt::NoModifier, QStringLiteral("\t"));
    // Tab moves the focus on, and the list closes as for any loss of focus. No entry is taken and
    // no tab is typed, so the word stays as it was.
    EXPECT_TRUE(waitUntil([&] { return !listShown(); }));
    EXPECT_EQ(edit->toPlainText(), QStringLiteral("inv"));
}

TEST_F(frmMainCompletionTest, ASelectionOverLinesMatchesNothingAndStaysAsItWas) {
    // The second line alone would match Invoice and InvoiceLine. The selection is matched as a
    // whole, line break included, so nothing fits.
    edit->setPlainText(QStringLiteral("a\nInv"));
    edit->selectAll();
    pressKey(edit, Qt::Key_T, Qt::ControlModifier);
    EXPECT_FALSE(listShown());
    EXPECT_EQ(edit->toPlainText(), QStringLiteral("a\nInv"));
    // Still two blocks: the line break wasn't turned into some other character by the attempt.
    EXPECT_EQ(edit->document()->blockCount(), 2);
}

}  // namespace

// A screen reader reads the list as a list of its choices, the current one
// selected, and hears the choice as it moves.
TEST_F(frmMainCompletionTest, AReaderReadsTheChoicesAndFollowsTheCurrentOne) {
    type(QStringLiteral("SELECT * FROM inv"));
    pressKey(edit, Qt::Key_T, Qt::ControlModifier);
    ASSERT_TRUE(listShown());
    QAccessibleInterface* list = QAccessible::queryAccessibleInterface(w->lstOptions());
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->role(), QAccessible::List);
    EXPECT_EQ(list->text(QAccessible::Name), QStringLiteral("Completion list"));
    // Reads the names of the children and checks the tree both ways: a child knows the list as its
    // parent, and the list finds it again at the same index.
    const auto names = [&] {
        QStringList l;
        for (int i = 0; i < list->childCount(); ++i) {
            EXPECT_EQ(list->child(i)->role(), QAccessible::ListItem);
            EXPECT_EQ(list->indexOfChild(list->child(i)), i);
            EXPECT_EQ(list->child(i)->parent(), list);
            l << list->child(i)->text(QAccessible::Name);
        }
        return l;
    };
    // Goes through all the children, so a second row wrongly marked as selected would show up in
    // the result.
    const auto selected = [&] {
        QStringList l;
        for (int i = 0; i < list->childCount(); ++i)
            if (list->child(i)->state().selected)
                l << list->child(i)->text(QAccessible::Name);
        return l;
    };
    EXPECT_EQ(names(), entries());
    EXPECT_EQ(selected(), QStringList{QStringLiteral("Invoice")});
    // The current entry is the list's focus child, which is how a reader finds it without going
    // through the rows.
    ASSERT_NE(list->focusChild(), nullptr);
    EXPECT_EQ(list->focusChild()->text(QAccessible::Name), QStringLiteral("Invoice"));
    EXPECT_TRUE(list->focusChild()->state().focused);

    AccessibleEvents events;
    pressKey(w->lstOptions(), Qt::Key_Down);
    EXPECT_EQ(selected(), QStringList{QStringLiteral("InvoiceLine")});
    // A move is told as two events on the new entry, the focus first and then the selection.
    EXPECT_EQ(events.take(), (QStringList{QStringLiteral("focus InvoiceLine"),
                                          QStringLiteral("select InvoiceLine")}));
    pressKey(w->lstOptions(), Qt::Key_Up);
    EXPECT_EQ(selected(), QStringList{QStringLiteral("Invoice")});
    EXPECT_EQ(events.take(),
              (QStringList{QStringLiteral("focus Invoice"), QStringLiteral("select Invoice")}));
    // Other choices, other children.
    typeText(w->lstOptions(), QStringLiteral("oicel"));
    // After typing, the children are asked for again and still have to match the model row by row.
    EXPECT_EQ(names(), entries());
    EXPECT_EQ(selected(), QStringList{QStringLiteral("InvoiceLine")});
}
