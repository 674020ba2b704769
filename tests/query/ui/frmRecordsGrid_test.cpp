// The grid's own commands in the Database window: sorting by a column, the
// quick filter, Find, and copying cells as tab-separated text.
#include "query/ui/frmRecords.h"

#include "ItemsTable.h"
#include "ScriptedPrompter.h"
#include "TestProgress.h"
#include "TestSupport.h"
#include "WindowControls.h"
#include "query/ui/dlgAsync.h"
#include "records/RecordsetModel.h"

#include <gtest/gtest.h>
#include <QApplication>
#include <QClipboard>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLineEdit>
#include <QLocale>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTableView>
#include <QTest>
#include <QTimer>

namespace {

// Each test gets its own window, connected and already showing three records in id order, so rows
// 0, 1 and 2 hold ids 1, 2 and 3 until a test sorts or filters. Row numbers in the helpers count
// rows as shown, so after a sort or a filter the same number can mean another record.
class FrmRecordsGridTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The default locale is process-wide and is taken up by QLocale objects made later, so it
        // is set before the window exists; TearDown puts the C locale back for the tests that
        // follow.
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
        // items: 1 apple 1.5, 2 O'Brien 2.25, 3 pear NULL
        w = new frmRecords(TestProgress);
        // A fatal failure here skips the test body but not TearDown, which still deletes the
        // window.
        ASSERT_TRUE(w->Connect(itemsDatabase(testFolder() + QStringLiteral("/grid.db")), QString(),
                               QString(), QStringLiteral("Grid"), false));
        w->resize(900, 600);
        w->show();
        // Keys are sent to the application's focus widget, and there is one only while a window is
        // active.
        w->activateWindow();
        ASSERT_TRUE(w->DoQueryTags(QStringLiteral("SELECT id, name, price FROM items ORDER BY id"),
                                   false, -1));
        grid()->setFocus();
    }
    void TearDown() override {
        // The window was built on TestProgress, so it goes before that is unloaded. If the window
        // has already been destroyed, the QPointer is null and the delete does nothing.
        delete w.data();
        UnloadTestProgress();
        QLocale::setDefault(QLocale::c());
    }

    QTableView* grid() const { return Control<QTableView>(w, "DataGrid"); }
    QLineEdit* filterBox() const { return Control<QLineEdit>(w, "txtFilter"); }
    // Reads column 0 from top to bottom as shown, so it gives ids only while the query's first
    // column is id.
    QStringList ids() const {
        QStringList out;
        for (int row = 0; row < w->model()->rowCount(); ++row)
            out << w->model()->index(row, 0).data().toString();
        return out;
    }
    // The status line without its time.
    QString status() const { return w->status().text.section(QStringLiteral("  "), 1); }
    // Making a cell current through the view also selects it, so this changes the selection as
    // well.
    void goTo(int row, int col) { grid()->setCurrentIndex(w->model()->index(row, col)); }
    // A key to the focused widget, as the user types it.
    void press(int key, Qt::KeyboardModifiers mods = Qt::NoModifier) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key(key), mods);
        // Lets queued events run, so that the expectations after a key see its effects.
        QApplication::processEvents();
    }
    // The corners are inclusive and the box replaces the earlier selection. The current cell stays
    // where it was, because only the selection is changed.
    void selectBox(int top, int left, int bottom, int right) {
        grid()->selectionModel()->select(
            QItemSelection(w->model()->index(top, left), w->model()->index(bottom, right)),
            QItemSelectionModel::ClearAndSelect);
    }
    // Looks an action up by object name in the window's menus, and gives null when none of them
    // has it.
    QAction* item(const char* name) const {
        for (QMenu* menu : w->childMenus())
            if (auto* a = menu->findChild<QAction*>(QString::fromLatin1(name)))
                return a;
        return nullptr;
    }

    QPointer<frmRecords> w;
};

}  // namespace

TEST_F(FrmRecordsGridTest, TheRecordsMenuHasEachCommandWithItsKey) {
    struct Item {
        const char* name;
        const char* text;
        const char* key;
    };
    const Item items[] = {
        {"mnuSortAscending", "Sort &Ascending", "Ctrl+Shift+A"},
        {"mnuSortDescending", "Sort &Descending", "Ctrl+Shift+D"},
        {"mnuSortOriginal", "&Original Order", "Ctrl+Shift+U"},
        {"mnuFilter", "&Filter...", "Ctrl+Shift+F"},
        {"mnuFind", "F&ind...", "Ctrl+F"},
        {"mnuFindNext", "Find &Next", "Ctrl+G"},
        {"mnuFindPrevious", "Find &Previous", "Ctrl+Shift+G"},
        {"mnuCopy", "&Copy", "Ctrl+C"},
        {"mnuCopyWithNames", "Copy &with Column Names", "Ctrl+Shift+C"},
    };
    for (const Item& i : items) {
        QAction* a = item(i.name);
        ASSERT_NE(a, nullptr) << i.name;
        EXPECT_EQ(a->text(), QString::fromLatin1(i.text));
        // toString gives the portable form by default, so the expected keys read the same on each
        // platform.
        EXPECT_EQ(a->shortcut().toString(), QString::fromLatin1(i.key)) << i.name;
    }
}

TEST_F(FrmRecordsGridTest, SortKeysOrderByTheCurrentColumnAndKeepTheRecordCurrent) {
    goTo(0, 1);  // apple
    press(Qt::Key_D, Qt::ControlModifier | Qt::ShiftModifier);
    // Letter case is ignored in the order: by character code "O" comes before "a", and descending
    // would then give 3, 1, 2.
    EXPECT_EQ(ids(), (QStringList{"3", "2", "1"}));  // pear, O'Brien, apple
    // Apple moved from row 0 to row 2, and the current cell went with it, still in column 1.
    EXPECT_EQ(grid()->currentIndex(), w->model()->index(2, 1));
    EXPECT_TRUE(grid()->horizontalHeader()->isSortIndicatorShown());
    EXPECT_EQ(grid()->horizontalHeader()->sortIndicatorSection(), 1);
    goTo(0, 2);  // price: NULL first
    press(Qt::Key_A, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(ids(), (QStringList{"3", "1", "2"}));
    // Goes back to the order of the query, not to the sort before this one, which was 3, 2, 1.
    press(Qt::Key_U, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(ids(), (QStringList{"1", "2", "3"}));
    EXPECT_FALSE(grid()->horizontalHeader()->isSortIndicatorShown());
    EXPECT_EQ(grid()->currentIndex().row(), 2);  // pear stays current
}

TEST_F(FrmRecordsGridTest, TheHeadersMenuSortsByItsColumnAndAClickStillSelectsIt) {
    QHeaderView* header = grid()->horizontalHeader();
    const QPoint at(header->sectionViewportPosition(1) + 5, header->height() / 2);
    // Queued before the menu is asked for: the menu holds up the emit below until it closes, so
    // only a timer running in the menu's own event loop can reach it.
    QTimer::singleShot(0, [] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        ASSERT_NE(menu, nullptr);
        EXPECT_EQ(menu->objectName(), QStringLiteral("menuColumn"));
        menu->actions().at(1)->trigger();  // Sort Descending
        // Triggering an action from code doesn't close its menu, and the emit would not return
        // while it stays open.
        menu->close();
    });
    emit header->customContextMenuRequested(at);
    EXPECT_EQ(ids(), (QStringList{"3", "2", "1"}));
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, at);
    EXPECT_TRUE(grid()->selectionModel()->isColumnSelected(1));
}

TEST_F(FrmRecordsGridTest, SelectedRecordTagsFollowTheShownOrder) {
    goTo(0, 0);
    press(Qt::Key_D, Qt::ControlModifier | Qt::ShiftModifier);
    grid()->selectionModel()->select(w->model()->index(0, 0),
                                     QItemSelectionModel::Select | QItemSelectionModel::Rows);
    // Select without a clear adds to the selection, so rows 0 and 1 are now both selected, ids 3
    // and 2.
    grid()->selectionModel()->select(w->model()->index(1, 0),
                                     QItemSelectionModel::Select | QItemSelectionModel::Rows);
    // The answer has to be ready before the call, which shows its text and waits for a reply.
    // Declining makes DoQueryTags return false, and the expanded text is then read from the
    // recorded prompt.
    scripted().answerShowText(false);
    EXPECT_FALSE(w->DoQueryTags(QStringLiteral("SELECT {%=id%}"), true, -1));
    const auto shown = scripted().prompts(ScriptedPrompter::Kind::ShowText);
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].text, QStringLiteral("SELECT (3, 2)"));
}

TEST_F(FrmRecordsGridTest, TheFilterBoxFiltersAsItIsTypedAndEscClearsIt) {
    EXPECT_TRUE(filterBox()->isHidden());
    press(Qt::Key_F, Qt::ControlModifier | Qt::ShiftModifier);
    ASSERT_FALSE(filterBox()->isHidden());
    EXPECT_EQ(QApplication::focusWidget(), filterBox());
    press(Qt::Key_P, Qt::ShiftModifier);  // "P", letter case ignored
    EXPECT_EQ(ids(), (QStringList{"1", "3"}));
    EXPECT_EQ(status(), QStringLiteral("2 of 3 records"));
    // The box now holds "Pe", which is in "pear" but not in "apple".
    press(Qt::Key_E);
    EXPECT_EQ(ids(), (QStringList{"3"}));
    EXPECT_EQ(status(), QStringLiteral("1 of 3 records"));
    press(Qt::Key_Backspace);
    EXPECT_EQ(ids(), (QStringList{"1", "3"}));
    press(Qt::Key_Escape);
    EXPECT_TRUE(filterBox()->isHidden());
    EXPECT_EQ(ids(), (QStringList{"1", "2", "3"}));
    EXPECT_EQ(status(), QStringLiteral("3 record(s)."));
    EXPECT_EQ(QApplication::focusWidget(), grid());
}

TEST_F(FrmRecordsGridTest, FilteredOutRecordsAreNotInTheRecordTags) {
    item("mnuFilter")->trigger();
    QTest::keyClicks(filterBox(), QStringLiteral("a"));  // apple, pear
    EXPECT_EQ(ids(), (QStringList{"1", "3"}));
    grid()->setFocus();
    // Rows 0 and 1 are neighbours only as shown: O'Brien lies between them in the query's order,
    // and a range taken there would give (1, 2, 3). Cells of the id column are enough to choose
    // their records.
    selectBox(0, 0, 1, 0);
    scripted().answerShowText(false);
    EXPECT_FALSE(w->DoQueryTags(QStringLiteral("SELECT {%=id%}"), true, -1));
    const auto shown = scripted().prompts(ScriptedPrompter::Kind::ShowText);
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].text, QStringLiteral("SELECT (1, 3)"));
    // Another query shows all its records, without the box.
    ASSERT_TRUE(w->DoQueryTags(QStringLiteral("SELECT id FROM items ORDER BY id"), false, -1));
    EXPECT_TRUE(filterBox()->isHidden());
    EXPECT_EQ(ids(), (QStringList{"1", "2", "3"}));
}

TEST_F(FrmRecordsGridTest, FindMakesEachMatchCurrentGoingRound) {
    goTo(0, 0);
    scripted().answerText(QStringLiteral("E"));
    press(Qt::Key_F, Qt::ControlModifier);
    // Find asks for its text once; the Ctrl+G presses below search for the same text again.
    ASSERT_EQ(scripted().prompts(ScriptedPrompter::Kind::GetText).size(), 1u);
    // The search starts after the current cell and ignores letter case: "1" in column 0 has no
    // "e", so the next cell, "apple", is the first match.
    EXPECT_EQ(grid()->currentIndex(), w->model()->index(0, 1));  // apple
    press(Qt::Key_G, Qt::ControlModifier);
    EXPECT_EQ(grid()->currentIndex(), w->model()->index(1, 1));  // O'Brien
    press(Qt::Key_G, Qt::ControlModifier);
    EXPECT_EQ(grid()->currentIndex(), w->model()->index(2, 1));  // pear
    press(Qt::Key_G, Qt::ControlModifier);
    EXPECT_EQ(grid()->currentIndex(), w->model()->index(0, 1));  // round to apple
    press(Qt::Key_G, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(grid()->currentIndex(), w->model()->index(2, 1));  // back to pear
    // A text nowhere in the records says so and leaves the current cell.
    scripted().answerText(QStringLiteral("kiwi"));
    scripted().answerMessage(1);
    item("mnuFind")->trigger();
    const auto messages = scripted().prompts(ScriptedPrompter::Kind::Message);
    // One message in the whole test, so going round past the last record was silent.
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].text, QStringLiteral("\"kiwi\" was not found."));
    EXPECT_EQ(grid()->currentIndex(), w->model()->index(2, 1));
}

TEST_F(FrmRecordsGridTest, CopyPutsCellsOnTheClipboardAsTabSeparatedLines) {
    QClipboard* clipboard = QGuiApplication::clipboard();
    // One cell copies its text.
    goTo(1, 1);
    selectBox(1, 1, 1, 1);
    press(Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(clipboard->text(), QStringLiteral("O'Brien"));
    selectBox(1, 1, 2, 2);
    press(Qt::Key_C, Qt::ControlModifier);
    // With more than one cell each line ends in a newline, the last one too, and pear's NULL price
    // is an empty field after the tab.
    EXPECT_EQ(clipboard->text(), QStringLiteral("O'Brien\t2.25\npear\t\n"));
    press(Qt::Key_C, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(clipboard->text(), QStringLiteral("name\tprice\nO'Brien\t2.25\npear\t\n"));
    selectBox(0, 0, 0, 0);
    item("mnuCopyWithNames")->trigger();
    // With names even a single cell is written as lines, unlike the plain copy of one cell, which
    // has no newline.
    EXPECT_EQ(clipboard->text(), QStringLiteral("id\n1\n"));
}

TEST_F(FrmRecordsGridTest, ConversionsTakeTheFilteredRecordsInTheShownOrder) {
    item("mnuFilter")->trigger();
    QTest::keyClicks(filterBox(), QStringLiteral("a"));  // apple, pear
    grid()->setFocus();
    goTo(0, 0);
    // Sorts by id, the column goTo made current, within the filtered records.
    press(Qt::Key_D, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(ids(), (QStringList{"3", "1"}));
    scripted().answerShowText(false);
    item("mnuCvtSetSQL")->trigger();
    const auto shown = scripted().prompts(ScriptedPrompter::Kind::ShowText);
    ASSERT_EQ(shown.size(), 1u);
    // Both shown records are converted although goTo chose a single cell, and O'Brien, filtered
    // out, is not among them.
    EXPECT_EQ(shown[0].text, QStringLiteral("(3, 1)"));
}
