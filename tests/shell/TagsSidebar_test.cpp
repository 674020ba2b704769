// The tags sidebar in a real frame: its list, value combo, buttons, keys and
// "Tags" menu, and a tag's value reaching the SQL a Database window runs.
#include "tags/ui/TagsSidebar.h"
#include "HelpPages.h"
#include "ScriptedPrompter.h"
#include "SqliteFiles.h"
#include "TestSupport.h"
#include "app/Prompter.h"
#include "db/Connection.h"
#include "db/Recordset.h"
#include "editor/ui/frmMain.h"
#include "query/ui/dlgAsync.h"
#include "query/ui/frmRecords.h"
#include "shell/Sidebar.h"
#include "shell/frmMDI.h"
#include "tags/TagStore.h"

#include <gtest/gtest.h>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QTest>
#include <QToolButton>
#include <QTreeWidget>

#include <memory>

namespace {

using Kind = ScriptedPrompter::Kind;

// Sends the press and the release straight to the widget, so both handlers have run when this
// returns. The events skip Qt's shortcut handling, so a menu shortcut is not triggered this way.
// The release goes to the same pointer, so w must outlive the handling of the press.
void key(QWidget* w, int k, const QString& text = QString()) {
    QKeyEvent press(QEvent::KeyPress, k, Qt::NoModifier, text);
    QApplication::sendEvent(w, &press);
    QKeyEvent release(QEvent::KeyRelease, k, Qt::NoModifier, text);
    QApplication::sendEvent(w, &release);
}

// Gives each test a shown, active and loaded frame. The raw pointers belong to the frame and
// dangle once it is reset. The tag store is shared by the whole process, so it is emptied on both
// sides of a test to keep tags from leaking into the next one.
class TagsSidebarTest : public ::testing::Test {
protected:
    void SetUp() override {
        tagStore().clear();
        frame = std::make_unique<frmMDI>();
        frame->show();
        // Called by hand after show(). The SQL window is fetched further down, so that it comes
        // from a loaded frame.
        frame->Form_Load();
        frame->activateWindow();
        // Focus checks hold only in an active window, and activation may take some turns of the
        // event loop. A failure here skips the test body but still runs TearDown, which therefore
        // relies on nothing but the frame.
        ASSERT_TRUE(waitUntil([&] { return frame->isActiveWindow(); }));
        sql = qobject_cast<frmMain*>(frame->sqlWindow());
        list = frame->box->lsvTags;
        combo = frame->box->cboTagValue;
    }
    void TearDown() override {
        // A test that stops at a failed ASSERT does not reach its own delete, so leftover Database
        // windows go here, while the frame still exists.
        for (frmRecords* w : frame->databaseWindows())
            delete w;
        frame.reset();
        tagStore().clear();
        EXPECT_TRUE(scripted().drained());
    }

    // The line editor of the tag name being edited, if any.
    QLineEdit* nameEditor() const {
        // The combo's editor is a QLineEdit too, so the type alone does not tell a name editor
        // apart; it must also sit inside the list. With the focus anywhere else the result is
        // null.
        auto* edit = qobject_cast<QLineEdit*>(QApplication::focusWidget());
        return edit && list->isAncestorOf(edit) ? edit : nullptr;
    }

    // Types name into the open name editor and confirms it with Enter.
    void typeName(const QString& name) {
        // The ASSERT leaves only this helper: a caller carries on with the name unchanged, and its
        // own checks then fail as well.
        QLineEdit* edit = nameEditor();
        ASSERT_NE(edit, nullptr);
        edit->selectAll();
        edit->insert(name);
        key(edit, Qt::Key_Return, QStringLiteral("\r"));
        // Qt's item delegate queues the commit that Enter starts, so that the editor can handle
        // the key first. Without this turn of the event loop the caller would still read the old
        // name.
        QApplication::processEvents();
    }

    // Yields null for a row that does not exist.
    QTreeWidgetItem* item(int row) const { return list->topLevelItem(row); }

    // Scrolls first, because a row outside the visible part has a rectangle the viewport cannot be
    // clicked at. The click goes to the viewport, which is the widget that receives an item view's
    // mouse events.
    void click(int row) {
        list->scrollToItem(item(row));
        const QRect r = list->visualItemRect(item(row));
        QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, r.center());
    }

    // Types into the combo's editor without Enter.
    void typeValue(const QString& text) {
        // The combo has an editor only once a tag is bound to it, so a tag must be added before
        // this is called. Leaving out Enter keeps the text pending, which lets a test show what
        // else commits it.
        combo->lineEdit()->selectAll();
        combo->lineEdit()->insert(text);
    }

    // Adds the tags First and Second, clicks First and types text for it
    // without Enter.
    void typeForTheFirstOfTwoTags(const QString& text) {
        for (const char* name : {"First", "Second"}) {
            frame->box->cmdAddTag->click();
            typeName(QString::fromLatin1(name));
        }
        // Adding Second left the combo bound to it, so this click is what makes the text belong to
        // First.
        click(0);
        typeValue(text);
    }

    QStringList comboItems() const {
        QStringList items;
        for (int i = 0; i < combo->count(); ++i)
            items.append(combo->itemText(i));
        return items;
    }

    std::unique_ptr<frmMDI> frame;
    frmMain* sql = nullptr;
    QTreeWidget* list = nullptr;
    QComboBox* combo = nullptr;
};

// Follows a new tag through its default name, its rename and a second add. The first rename has to
// release the default name, or the second tag could not get it again.
TEST_F(TagsSidebarTest, AddStartsRenamingANewTagShownInTheCombo) {
    EXPECT_EQ(list->topLevelItemCount(), 0);
    EXPECT_FALSE(combo->isVisible());
    frame->box->cmdAddTag->click();
    ASSERT_EQ(list->topLevelItemCount(), 1);
    EXPECT_EQ(item(0)->text(0), QStringLiteral("NewTag"));
    EXPECT_EQ(item(0)->text(1), QString());
    EXPECT_TRUE(combo->isVisible());
    // Shown, it is editable: the frame made it without its editor.
    EXPECT_TRUE(combo->isEditable());
    ASSERT_NE(combo->lineEdit(), nullptr);
    EXPECT_TRUE(combo->currentText().isEmpty());
    typeName(QStringLiteral("Region"));
    EXPECT_EQ(item(0)->text(0), QStringLiteral("Region"));
    EXPECT_EQ(item(0)->toolTip(0), QStringLiteral("Region"));
    // The store finds Region under another case, and the rename below has replaced the old entry
    // instead of adding a second one beside it.
    EXPECT_TRUE(tagStore().contains(QStringLiteral("REGION")));
    EXPECT_FALSE(tagStore().contains(QStringLiteral("NewTag")));

    // Ins adds the next one; its default name is free again.
    list->setFocus();
    key(list, Qt::Key_Insert);
    ASSERT_EQ(list->topLevelItemCount(), 2);
    EXPECT_EQ(item(1)->text(0), QStringLiteral("NewTag"));
    ASSERT_NE(nameEditor(), nullptr);
    // Escape ends the editing but does not undo the add: the row stays with its default name.
    key(nameEditor(), Qt::Key_Escape);
    EXPECT_EQ(item(1)->text(0), QStringLiteral("NewTag")) << "Esc keeps the name";
}

// Runs three renames on row 1 while row 0 holds Region: one with a hyphen, one that is taken, and
// one that only changes the tag's own case. A refused rename leaves the row as it was and still
// selected, so F2 can start the next try.
TEST_F(TagsSidebarTest, RenameRefusesBadAndTakenNamesWithTheirMessages) {
    frame->box->cmdAddTag->click();
    typeName(QStringLiteral("Region"));
    frame->box->cmdAddTag->click();
    typeName(QStringLiteral("my-tag"));
    EXPECT_EQ(scripted().last().text, QStringLiteral("Please give a valid name."));
    EXPECT_EQ(item(1)->text(0), QStringLiteral("NewTag"));
    scripted().clear();

    list->setFocus();
    key(list, Qt::Key_F2);
    // Differs from row 0 in case only and still counts as taken.
    typeName(QStringLiteral("REGION"));
    ASSERT_EQ(scripted().prompts().size(), 1u);
    // Compares the low byte of the style alone, so other style bits may be set.
    EXPECT_EQ(scripted().last().style & 0xFF, MsgStyle::Exclamation);
    EXPECT_EQ(item(1)->text(0), QStringLiteral("NewTag"));
    scripted().clear();

    key(list, Qt::Key_F2);
    // The name matches an existing tag, but that tag is the one being renamed, so no message may
    // appear. The shown text takes the new case, while the key under UserRole is upper case.
    typeName(QStringLiteral("newtag"));
    EXPECT_TRUE(scripted().prompts().empty());
    EXPECT_EQ(item(1)->text(0), QStringLiteral("newtag"));
    EXPECT_EQ(item(1)->data(0, Qt::UserRole).toString(), QStringLiteral("NEWTAG"));
}

// Enters a, b, a. The store keeps the newest value last and holds a repeated value once: a, then a
// b, then b a. The combo lists the same values in reverse, so it ends as a, b.
TEST_F(TagsSidebarTest, EnterCommitsTheComboValueAndKeepsAHistory) {
    frame->box->cmdAddTag->click();
    typeName(QStringLiteral("Region"));
    for (const char* v : {"a", "b", "a"}) {
        combo->setFocus();
        typeValue(QString::fromLatin1(v));
        key(combo->lineEdit(), Qt::Key_Return, QStringLiteral("\r"));
    }
    EXPECT_EQ(comboItems(), (QStringList{QStringLiteral("a"), QStringLiteral("b")}));
    EXPECT_EQ(combo->currentText(), QStringLiteral("a"));
    EXPECT_EQ(combo->lineEdit()->selectedText(), QStringLiteral("a")) << "the text is selected";
    EXPECT_EQ(item(0)->text(1), QStringLiteral("a"));
    EXPECT_EQ(tagStore().values(QStringLiteral("Region")),
              (QStringList{QStringLiteral("b"), QStringLiteral("a")}));
}

// Typed text is pending until the combo leaves its tag. The click on Second must store it for
// First before the combo is bound anew; in the other order "one" would end up with Second or be
// lost.
TEST_F(TagsSidebarTest, ClickingAnotherTagCommitsAndRebindsTheCombo) {
    typeForTheFirstOfTwoTags(QStringLiteral("one"));
    click(1);
    EXPECT_EQ(tagStore().currentValue(QStringLiteral("First")), QStringLiteral("one"));
    EXPECT_EQ(item(0)->text(1), QStringLiteral("one"));
    EXPECT_TRUE(combo->currentText().isEmpty());
    click(0);
    EXPECT_EQ(combo->currentText(), QStringLiteral("one"));

    // Enter and a double-click in the list give the combo the focus.
    list->setFocus();
    key(list, Qt::Key_Return, QStringLiteral("\r"));
    // An editable combo and its line edit share the focus, so either of them may report it.
    EXPECT_TRUE(combo->hasFocus() || combo->lineEdit()->hasFocus());
    const QRect r = list->visualItemRect(item(1));
    QTest::mouseDClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, r.center());
    EXPECT_TRUE(combo->hasFocus() || combo->lineEdit()->hasFocus());
}

// Covers the same commit and rebinding as a click, but started by a change of the current row. The
// combo's key is checked apart from the current item, since the two could disagree.
TEST_F(TagsSidebarTest, ATagReachedWithTheArrowKeysIsTheOneTheComboShows) {
    typeForTheFirstOfTwoTags(QStringLiteral("one"));
    list->setFocus();
    key(list, Qt::Key_Down);
    EXPECT_EQ(list->currentItem(), item(1));
    EXPECT_EQ(frame->tags->panel().comboKey(), QStringLiteral("SECOND"));
    EXPECT_TRUE(combo->currentText().isEmpty());
    // What was typed for the tag left behind is its value, as after a click.
    EXPECT_EQ(tagStore().currentValue(QStringLiteral("First")), QStringLiteral("one"));
    EXPECT_EQ(item(0)->text(1), QStringLiteral("one"));
    // Enter then types the value of the tag the keys reached.
    key(list, Qt::Key_Return, QStringLiteral("\r"));
    typeValue(QStringLiteral("two"));
    key(combo->lineEdit(), Qt::Key_Return, QStringLiteral("\r"));
    EXPECT_EQ(tagStore().currentValue(QStringLiteral("Second")), QStringLiteral("two"));
    EXPECT_EQ(tagStore().currentValue(QStringLiteral("First")), QStringLiteral("one"));
    list->setFocus();
    key(list, Qt::Key_Up);
    EXPECT_EQ(frame->tags->panel().comboKey(), QStringLiteral("FIRST"));
    EXPECT_EQ(combo->currentText(), QStringLiteral("one"));

    // Removing a tag hides the combo; the neighbour it leaves selected is not
    // shown until it is clicked or reached again.
    key(list, Qt::Key_Delete);
    EXPECT_EQ(list->topLevelItemCount(), 1);
    EXPECT_EQ(list->currentItem(), item(0));
    EXPECT_FALSE(combo->isVisible());
}

// Two remembered values are enough to bring up the question. Cancel leaves the tag alone, and the
// same removal started from the button goes through on OK.
TEST_F(TagsSidebarTest, DelRemovesAskingWhenTwoValuesAreRemembered) {
    frame->box->cmdAddTag->click();
    typeName(QStringLiteral("Region"));
    for (const char* v : {"a", "b"}) {
        typeValue(QString::fromLatin1(v));
        key(combo->lineEdit(), Qt::Key_Return, QStringLiteral("\r"));
    }
    list->setFocus();
    // The answer has to be queued before the key, because the prompt is raised and answered while
    // the key is being handled.
    scripted().answerMessage(MsgResult::Cancel);
    key(list, Qt::Key_Delete);
    EXPECT_EQ(scripted().last().text, QStringLiteral("Remove tag 'Region'?"));
    EXPECT_EQ(list->topLevelItemCount(), 1);
    scripted().answerMessage(MsgResult::Ok);
    frame->box->cmdRemoveTag->click();
    EXPECT_EQ(list->topLevelItemCount(), 0);
    EXPECT_FALSE(combo->isVisible());
    EXPECT_TRUE(tagStore().isEmpty());
}

TEST_F(TagsSidebarTest, F7GivesTheFocusToTheSqlWindow) {
    frame->box->cmdAddTag->click();
    typeName(QStringLiteral("Region"));
    list->setFocus();
    key(list, Qt::Key_F7);
    EXPECT_TRUE(waitUntil([&] { return sql->txtQuery()->hasFocus(); }));
}

// The menu captions show sample names, while triggering an item inserts the selected tag's name.
// The second insertion lands after the first, so the two appear side by side in the query.
TEST_F(TagsSidebarTest, TagsMenuInsertsPromptingTagsForTheSelectedTag) {
    ASSERT_NE(frame->tags->mnuTagsValue, nullptr);
    EXPECT_EQ(frame->menuPopupTags->actions().size(), 2);
    EXPECT_EQ(frame->tags->mnuTagsValue->text(), QStringLiteral("<%?Value%>"));
    EXPECT_EQ(frame->tags->mnuTagsString->text(), QStringLiteral("<*?String*>"));
    frame->box->cmdAddTag->click();
    typeName(QStringLiteral("Region"));

    // The context-menu key: near the list's top-left corner.
    list->setFocus();
    QContextMenuEvent keyMenu(QContextMenuEvent::Keyboard, QPoint(0, 0),
                              list->mapToGlobal(QPoint(0, 0)));
    QApplication::sendEvent(list, &keyMenu);
    QMenu* menu = frame->menuPopupTags;
    ASSERT_TRUE(waitUntil([&] { return menu->isVisible(); }));
    // Allows one pixel of difference in total, x and y together. The event carried position 0,0,
    // but the menu is expected 5 pixels in from the corner.
    EXPECT_LE((menu->pos() - list->mapToGlobal(QPoint(5, 5))).manhattanLength(), 1);
    menu->hide();

    frame->tags->mnuTagsValue->trigger();
    frame->tags->mnuTagsString->trigger();
    EXPECT_EQ(sql->txtQuery()->toPlainText(), QStringLiteral("<%?Region%><*?Region*>"));

    // A right click below the last tag shows nothing.
    const QPoint empty(10, list->viewport()->height() - 3);
    QContextMenuEvent mouseMenu(QContextMenuEvent::Mouse, empty,
                                list->viewport()->mapToGlobal(empty));
    QApplication::sendEvent(list->viewport(), &mouseMenu);
    QApplication::processEvents();
    EXPECT_FALSE(menu->isVisible());
}

// The "Tags" menu is reachable from the keyboard: the context-menu key (on
// key-up) and Shift+F10 open it for the selected tag, near the list's corner.
TEST_F(TagsSidebarTest, TheMenuKeyAndShiftF10OpenTheSelectedTagsMenu) {
    frame->box->cmdAddTag->click();
    typeName(QStringLiteral("Region"));
    frame->box->cmdAddTag->click();
    typeName(QStringLiteral("Year"));
    QMenu* menu = frame->menuPopupTags;
    // Each key is tried on both rows, so a menu that stuck to one tag would insert the wrong name
    // in half of the cases.
    const struct {
        int row;
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        const char* inserted;
    } cases[] = {
        {0, Qt::Key_Menu, Qt::NoModifier, "<%?Region%>"},
        {1, Qt::Key_Menu, Qt::NoModifier, "<%?Year%>"},
        {0, Qt::Key_F10, Qt::ShiftModifier, "<%?Region%>"},
        {1, Qt::Key_F10, Qt::ShiftModifier, "<%?Year%>"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.inserted) + " key " + std::to_string(c.key));
        click(c.row);
        list->setFocus();
        ASSERT_TRUE(waitUntil([&] { return list->hasFocus(); }));
        QTest::keyClick(list, c.key, c.modifiers);
        // Checked without waiting: the menu must already be open when the key click returns, and
        // opening it must not block.
        ASSERT_TRUE(menu->isVisible());
        EXPECT_LE((menu->pos() - list->mapToGlobal(QPoint(5, 5))).manhattanLength(), 1);
        // The platform's context-menu event for the same key finds it open.
        QContextMenuEvent again(QContextMenuEvent::Keyboard, QPoint(0, 0),
                                list->mapToGlobal(QPoint(0, 0)));
        QApplication::sendEvent(list, &again);
        EXPECT_TRUE(menu->isVisible());
        menu->hide();
        // Emptied so that the comparison below sees this round's insertion alone.
        sql->txtQuery()->clear();
        frame->tags->mnuTagsValue->trigger();
        EXPECT_EQ(sql->txtQuery()->toPlainText(), QLatin1String(c.inserted));
    }
    // F10 alone, or the context-menu key going down, opens nothing.
    list->setFocus();
    QTest::keyClick(list, Qt::Key_F10);
    // Press and release are sent apart to show which of them opens the menu. A keyClick would pass
    // whichever one it was.
    QTest::keyPress(list, Qt::Key_Menu);
    EXPECT_FALSE(menu->isVisible());
    QTest::keyRelease(list, Qt::Key_Menu);
    EXPECT_TRUE(menu->isVisible());
    menu->hide();
}

TEST_F(TagsSidebarTest, F1InTheListOrTheComboOpensTheSidebarsHelpPage) {
    InstallHelpPages();
    frame->box->cmdAddTag->click();
    typeName(QStringLiteral("Region"));
    ASSERT_TRUE(combo->isVisible());
    ExpectF1OpensPage(list, QStringLiteral("tags.html"));
    ExpectF1OpensPage(combo, QStringLiteral("tags.html"));
    // The help key must not have renamed or replaced the tag on its way.
    EXPECT_EQ(item(0)->text(0), QStringLiteral("Region"));
}

// Takes a value from the combo's editor to the executed SQL. DoSQL has to commit the pending text
// before it replaces the tags, or the first query would have no value for Row and the second would
// run again with 2.
TEST_F(TagsSidebarTest, AValueTypedWithoutEnterIsUsedByTheNextExecute) {
    const QString cn = sqliteString(testFolder() + QStringLiteral("/tags.db"));
    {
        // The inner block closes this connection before the window opens the same database. The
        // ids are assigned by SQLite in insertion order, so 'one' gets 1 and 'two' gets 2.
        db::Connection setup;
        setup.setConnectionString(cn);
        setup.open();
        setup.execute(QStringLiteral("CREATE TABLE t(id INTEGER PRIMARY KEY, v TEXT)"));
        setup.execute(QStringLiteral("INSERT INTO t(v) VALUES ('one'), ('two')"));
    }
    auto* window = frame->NewDatabaseWindow();
    ASSERT_TRUE(window->Connect(cn, QString(), QString(), QStringLiteral("tags"), false));

    frame->box->cmdAddTag->click();
    typeName(QStringLiteral("Row"));
    click(0);
    typeValue(QStringLiteral("2"));  // no Enter

    // Written in lower case while the tag is named Row, so this also relies on the lookup ignoring
    // case.
    sql->txtQuery()->setPlainText(QStringLiteral("SELECT v FROM t WHERE id = <%?row%>"));
    sql->txtQuery()->selectAll();
    frame->DoSQL(false);
    // Read straight after DoSQL, which means the run has finished and been recorded when the call
    // returns.
    ASSERT_EQ(window->history().count(), 1);
    EXPECT_EQ(window->history().current().executedSql,
              QStringLiteral("SELECT v FROM t WHERE id = 2"));
    EXPECT_EQ(tagStore().currentValue(QStringLiteral("Row")), QStringLiteral("2"));
    EXPECT_EQ(item(0)->text(1), QStringLiteral("2"));
    EXPECT_EQ(comboItems(), QStringList{QStringLiteral("2")});

    // A second value: both in the history, the newest first.
    typeValue(QStringLiteral("1"));
    frame->DoSQL(false);
    EXPECT_EQ(window->history().current().executedSql,
              QStringLiteral("SELECT v FROM t WHERE id = 1"));
    EXPECT_EQ(comboItems(), (QStringList{QStringLiteral("1"), QStringLiteral("2")}));
    delete window;
}

}  // namespace

namespace {

// Uses the cell in column 1 to show that the whole row binds the combo, not just the name. The
// right click then aims at the row that is not current.
TEST_F(TagsSidebarTest, AClickInTheValueColumnBindsTheComboAndARightClickShowsTheMenu) {
    frame->box->cmdAddTag->click();
    typeName(QStringLiteral("First"));
    frame->box->cmdAddTag->click();
    typeName(QStringLiteral("Second"));
    const QRect value = list->visualRect(list->model()->index(0, 1));
    ASSERT_TRUE(value.isValid());
    QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, value.center());
    EXPECT_EQ(list->currentItem(), item(0));
    EXPECT_EQ(frame->tags->panel().comboKey(), QStringLiteral("FIRST"));

    const QPoint onSecond = list->visualItemRect(item(1)).center();
    QContextMenuEvent right(QContextMenuEvent::Mouse, onSecond,
                            list->viewport()->mapToGlobal(onSecond));
    QApplication::sendEvent(list->viewport(), &right);
    QMenu* menu = frame->menuPopupTags;
    ASSERT_TRUE(waitUntil([&] { return menu->isVisible(); }));
    // A mouse event opens the menu at the pointer, unlike the keyboard case, which uses the list's
    // corner.
    EXPECT_LE((menu->pos() - list->viewport()->mapToGlobal(onSecond)).manhattanLength(), 1);
    menu->hide();
}

// The name passed in acts as a filter: a name other than the bound tag's leaves the typed text
// pending, and a match commits it in any case. The text must survive the first call for the second
// to store "north".
TEST_F(TagsSidebarTest, TheFramesConfirmTagValueSyncCommitsOnlyTheBoundTag) {
    frame->box->cmdAddTag->click();
    typeName(QStringLiteral("Region"));
    typeValue(QStringLiteral("north"));
    frame->ConfirmTagValueSync(QStringLiteral("Other"));
    EXPECT_FALSE(tagStore().hasValue(QStringLiteral("Region")));
    frame->ConfirmTagValueSync(QStringLiteral("region"));
    EXPECT_EQ(tagStore().currentValue(QStringLiteral("Region")), QStringLiteral("north"));
    EXPECT_EQ(item(0)->text(1), QStringLiteral("north"));
    EXPECT_EQ(comboItems(), QStringList{QStringLiteral("north")});
    EXPECT_EQ(combo->currentText(), QStringLiteral("north"));
}

}  // namespace
