// What a screen reader is told of the program's message box, of a named
// drop-down and of a plain-text box (app/ui/AccessibleWidgets).
#include "app/ui/AccessibleWidgets.h"
#include "app/Prompter.h"
#include "app/ui/MessageDialog.h"

#include <gtest/gtest.h>
#include <QAbstractItemView>
#include <QAccessible>
#include <QComboBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QTextBlock>

namespace {

// The install runs before each test, so it has to bear being repeated within one process.
class AccessibleWidgets : public ::testing::Test {
protected:
    void SetUp() override { InstallAccessibleWidgets(); }
};

// Qt keeps the returned interface in its own cache, so callers must not delete it or use it after
// the widget is gone.
QAccessibleInterface* of(QObject* o) {
    return QAccessible::queryAccessibleInterface(o);
}

}  // namespace

TEST_F(AccessibleWidgets, AMessageBoxIsAnAlertCarryingItsText) {
    const QString prompt = QStringLiteral("Save the changes to Query1.sql?");
    MessageDialog box(prompt, MsgStyle::YesNoCancel | MsgStyle::Exclamation,
                      QStringLiteral("Dorvex"), {}, 0);
    box.show();
    QAccessibleInterface* iface = of(&box);
    // The title is the name and the prompt the description, so a reader can announce both when the
    // box appears.
    EXPECT_EQ(iface->role(), QAccessible::AlertMessage);
    EXPECT_EQ(iface->text(QAccessible::Name), QStringLiteral("Dorvex"));
    EXPECT_EQ(iface->text(QAccessible::Description), prompt);
    // Found by object name, so renaming the label in the dialog breaks this lookup.
    auto* label = box.findChild<QLabel*>(QStringLiteral("lblPrompt"));
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(of(label)->text(QAccessible::Name), prompt);
    // Without a title, the text names the box.
    MessageDialog untitled(prompt, MsgStyle::OkOnly, QString(), {}, 0);
    EXPECT_EQ(of(&untitled)->text(QAccessible::Name), prompt);
}

TEST_F(AccessibleWidgets, ANamedDropDownSaysItsNameAndItsValue) {
    QComboBox named;
    named.addItems({QStringLiteral("Lite1"), QStringLiteral("Lite2")});
    named.setAccessibleName(QStringLiteral("Reference connection"));
    named.setCurrentIndex(1);
    named.show();
    QAccessibleInterface* iface = of(&named);
    EXPECT_EQ(iface->role(), QAccessible::ComboBox);
    EXPECT_EQ(iface->text(QAccessible::Name), QStringLiteral("Reference connection"));
    EXPECT_EQ(iface->text(QAccessible::Value), QStringLiteral("Lite2"));
    // Fatal, because child(0) is dereferenced next.
    ASSERT_GE(iface->childCount(), 1);
    // The first child is the list that drops down. The cast gives both sides the same pointer type
    // for the comparison.
    EXPECT_EQ(iface->child(0)->object(), static_cast<QObject*>(named.view()));
    EXPECT_EQ(iface->indexOfChild(iface->child(0)), 0);
    // The list has not been opened, so the state is collapsed.
    EXPECT_TRUE(iface->state().collapsed);
    // Unnamed, it goes by its current choice.
    QComboBox unnamed;
    unnamed.addItem(QStringLiteral("Lite1"));
    EXPECT_EQ(of(&unnamed)->text(QAccessible::Name), QStringLiteral("Lite1"));
}

// Qt reports the characters of every line of a plain-text box at the first
// line's height; the box reports them where they are drawn.
TEST_F(AccessibleWidgets, APlainTextBoxReportsCharactersWhereTheyAreDrawn) {
    QPlainTextEdit edit;
    edit.setPlainText(QStringLiteral("SELECT *\nFROM Customers\nWHERE 1 = 1"));
    edit.resize(400, 200);
    edit.show();
    QAccessibleTextInterface* t = of(&edit)->textInterface();
    ASSERT_NE(t, nullptr);
    // Offsets count one separator after each line: "SELECT *" has 8 characters, so the second line
    // starts at 9, and "FROM Customers" has 14, so the third starts at 24.
    const int second = edit.document()->findBlockByNumber(1).position();
    const int third = edit.document()->findBlockByNumber(2).position();
    for (const int offset : {0, 3, second, second + 5, third + 2}) {
        SCOPED_TRACE(offset);
        QTextCursor c(edit.document());
        c.setPosition(offset);
        // cursorRect answers in viewport coordinates and characterRect in screen coordinates,
        // hence mapToGlobal below. Just the corners are compared, since a caret is not as wide as
        // a character.
        const QRect drawn = edit.cursorRect(c);
        const QRect told = t->characterRect(offset);
        EXPECT_EQ(told.topLeft(), edit.viewport()->mapToGlobal(drawn.topLeft()));
        EXPECT_GT(told.width(), 0);
        // The way back: the middle of a character's rectangle must lead to that same character.
        EXPECT_EQ(t->offsetAtPoint(told.center()), offset);
    }
    // Guards against lines reported on top of each other, by asking for a real gap between the
    // first two.
    EXPECT_GT(t->characterRect(second).top(), t->characterRect(0).bottom());
    int s = 0, e = 0;
    // Offset 11 lies inside the second line. The answer is that line without its line break.
    EXPECT_EQ(t->textAtOffset(second + 2, QAccessible::LineBoundary, &s, &e),
              QStringLiteral("FROM Customers"));
    EXPECT_EQ(t->text(0, t->characterCount()), edit.toPlainText());
    EXPECT_EQ(of(&edit)->text(QAccessible::Value), edit.toPlainText());
}

TEST_F(AccessibleWidgets, APlainTextBoxIsEditedThroughItsInterface) {
    QPlainTextEdit edit;
    edit.setPlainText(QStringLiteral("SELECT 1"));
    auto* edits = of(&edit)->editableTextInterface();
    ASSERT_NE(edits, nullptr);
    // The end offset is exclusive: 7 to 8 covers the single character "1".
    edits->replaceText(7, 8, QStringLiteral("2"));
    EXPECT_EQ(edit.toPlainText(), QStringLiteral("SELECT 2"));
    edit.setReadOnly(true);
    EXPECT_TRUE(of(&edit)->state().readOnly);
    // The same interface now has to refuse the change, since the box became read-only after it was
    // obtained.
    edits->insertText(0, QStringLiteral("x"));
    EXPECT_EQ(edit.toPlainText(), QStringLiteral("SELECT 2"));
}
