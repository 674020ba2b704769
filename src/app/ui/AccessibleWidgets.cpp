/*
 * Supplies the accessibility interfaces of drop-downs, plain-text boxes and the message dialog
 * through a factory that Qt calls with a class name and an object. The interfaces hold no copy of
 * a widget's content but read the widget at each call. In the plain-text interface an offset is a
 * position in the document: it is clamped, turned into a text cursor, and widened to a character,
 * word or line by boundaries() and unit(). The factory has to be installed before a widget's
 * interface is first asked for, because Qt keeps the interface it has made for an object.
 */
#include "app/ui/AccessibleWidgets.h"

#include <QAbstractItemView>
#include <QAccessibleWidget>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextDocument>

namespace {

// A drop-down named for what it is (or, unnamed, after its current choice, as
// Qt names it), its current choice as its value.
class AccessibleNamedComboBox : public QAccessibleWidget {
public:
    explicit AccessibleNamedComboBox(QComboBox* combo)
        : QAccessibleWidget(combo, QAccessible::ComboBox) {}

    QString text(QAccessible::Text t) const override {
        if (t == QAccessible::Value)
            return combo()->isEditable() ? combo()->lineEdit()->text() : combo()->currentText();
        const QString s = QAccessibleWidget::text(t);
        // The name is asked for at each call, so one set after this interface was made still
        // counts; the current choice stands in only while the name is empty.
        return t == QAccessible::Name && s.isEmpty() ? combo()->currentText() : s;
    }
    QAccessible::State state() const override {
        QAccessible::State s = QAccessibleWidget::state();
        s.expandable = true;
        s.expanded = combo()->view()->isVisible();
        // Kept as the opposite of expanded, so that exactly one of the two is set.
        s.collapsed = !s.expanded;
        s.hasPopup = true;
        s.editable = combo()->isEditable();
        return s;
    }

    // Its children: the list of choices, and the text box of one that can be typed in.
    QList<QWidget*> parts() const {
        // Built anew at each call, because the text box comes and goes with the editable setting.
        // The list of choices is at index 0 and the text box, if there is one, at index 1;
        // childCount, child and indexOfChild agree because they share this order.
        QList<QWidget*> p{combo()->view()};
        if (combo()->isEditable() && combo()->lineEdit())
            p << combo()->lineEdit();
        return p;
    }
    int childCount() const override { return int(parts().size()); }
    QAccessibleInterface* child(int index) const override {
        const QList<QWidget*> p = parts();
        return index >= 0 && index < p.size() ? QAccessible::queryAccessibleInterface(p[index])
                                              : nullptr;
    }
    int indexOfChild(const QAccessibleInterface* child) const override {
        // An object that is not a widget casts to null, which is not among the parts, so it gives
        // -1 just as a foreign widget does.
        return child ? int(parts().indexOf(qobject_cast<QWidget*>(child->object()))) : -1;
    }

    QStringList actionNames() const override {
        return {showMenuAction(), pressAction(), setFocusAction()};
    }
    void doAction(const QString& action) override {
        // Both actions toggle the list, going by whether it is visible now; setting the focus is
        // left to the base class.
        if (action == showMenuAction() || action == pressAction()) {
            if (combo()->view()->isVisible())
                combo()->hidePopup();
            else
                combo()->showPopup();
        } else {
            QAccessibleWidget::doAction(action);
        }
    }
    QStringList keyBindingsForAction(const QString&) const override { return {}; }

private:
    QComboBox* combo() const { return static_cast<QComboBox*>(widget()); }
};

// A plain-text box, read and edited through its document; a character's
// rectangle is the box's own cursor rectangle at it.
class AccessiblePlainTextEdit : public QAccessibleWidget,
                                public QAccessibleTextInterface,
                                public QAccessibleEditableTextInterface {
public:
    explicit AccessiblePlainTextEdit(QPlainTextEdit* edit)
        : QAccessibleWidget(edit, QAccessible::EditableText) {}

    // The casts matter: each base interface lies at its own address within the object, and the
    // caller turns the void pointer straight into the interface it asked for. Returning plain this
    // would hand it the wrong one.
    void* interface_cast(QAccessible::InterfaceType t) override {
        if (t == QAccessible::TextInterface)
            return static_cast<QAccessibleTextInterface*>(this);
        if (t == QAccessible::EditableTextInterface)
            return static_cast<QAccessibleEditableTextInterface*>(this);
        return QAccessibleWidget::interface_cast(t);
    }

    QString text(QAccessible::Text t) const override {
        if (t == QAccessible::Value)
            return edit()->toPlainText();
        return QAccessibleWidget::text(t);
    }
    void setText(QAccessible::Text t, const QString& text) override {
        // setPlainText replaces the whole document and resets its undo history, unlike
        // replaceText, which edits through a cursor.
        if (t == QAccessible::Value && !edit()->isReadOnly())
            edit()->setPlainText(text);
        else
            QAccessibleWidget::setText(t, text);
    }
    QAccessible::State state() const override {
        QAccessible::State s = QAccessibleWidget::state();
        s.readOnly = edit()->isReadOnly();
        s.editable = !s.readOnly;
        s.multiLine = true;
        s.selectableText = true;
        return s;
    }

    // The text interface

    void selection(int index, int* start, int* end) const override {
        *start = *end = 0;
        const QTextCursor c = edit()->textCursor();
        if (index == 0 && c.hasSelection()) {
            *start = c.selectionStart();
            *end = c.selectionEnd();
        }
    }
    int selectionCount() const override { return edit()->textCursor().hasSelection() ? 1 : 0; }
    void addSelection(int start, int end) override { setSelection(0, start, end); }
    void removeSelection(int index) override {
        if (index != 0)
            return;
        // textCursor() returns a copy, so a change takes effect only when setTextCursor hands it
        // back; setSelection and setCursorPosition depend on the same step.
        QTextCursor c = edit()->textCursor();
        c.clearSelection();
        edit()->setTextCursor(c);
    }
    // There is one selection at most, so an index other than 0 is ignored and addSelection
    // replaces what was selected. The start becomes the anchor and the end the cursor, so an end
    // before the start selects backwards.
    void setSelection(int index, int start, int end) override {
        if (index != 0)
            return;
        QTextCursor c = edit()->textCursor();
        c.setPosition(clamp(start));
        c.setPosition(clamp(end), QTextCursor::KeepAnchor);
        edit()->setTextCursor(c);
    }
    int cursorPosition() const override { return edit()->textCursor().position(); }
    void setCursorPosition(int position) override {
        QTextCursor c = edit()->textCursor();
        c.setPosition(clamp(position));
        edit()->setTextCursor(c);
    }

    QString text(int start, int end) const override {
        QTextCursor c(edit()->document());
        c.setPosition(clamp(start));
        c.setPosition(clamp(end), QTextCursor::KeepAnchor);
        return plain(c.selectedText());
    }
    // The last cursor position equals the number of characters, a line break counting as one:
    // "abc", a break and "de" give 6. The document's own characterCount() would also count the
    // final paragraph separator.
    int characterCount() const override {
        QTextCursor c(edit()->document());
        c.movePosition(QTextCursor::End);
        return c.position();
    }

    QString textAtOffset(int offset, QAccessible::TextBoundaryType type, int* start,
                         int* end) const override {
        *start = *end = -1;
        // No character or word begins at the end of the text, but the cursor there still stands on
        // a line, so a line may be asked for. A negative offset is not refused here; clamp takes
        // it to 0.
        if (offset >= characterCount() && type != QAccessible::LineBoundary)
            return QString();
        return unit(clamp(offset), type, start, end);
    }
    QString textBeforeOffset(int offset, QAccessible::TextBoundaryType type, int* start,
                             int* end) const override {
        *start = *end = -1;
        if (offset < 1 || offset > characterCount())
            return QString();
        const auto here = boundaries(offset, type);
        if (here.first < 1)
            return QString();
        // The character just before this unit belongs to the one wanted. By characters, offset 3
        // has the bounds 3 and 4, so the unit is looked up at 2. An offset at the very end is
        // allowed, and gives the last character.
        return unit(here.first - 1, type, start, end);
    }
    QString textAfterOffset(int offset, QAccessible::TextBoundaryType type, int* start,
                            int* end) const override {
        *start = *end = -1;
        if (offset < 0 || offset >= characterCount())
            return QString();
        const auto here = boundaries(offset, type);
        if (here.second >= characterCount())
            return QString();
        // The end of a unit is exclusive, so it is already an offset in what follows.
        return unit(here.second, type, start, end);
    }

    QRect characterRect(int offset) const override {
        QTextCursor c(edit()->document());
        c.setPosition(clamp(offset));
        const QRect at = edit()->cursorRect(c);
        // A cursor rectangle tells where a character starts but not how wide it is, so the width
        // is the distance to the next position: 40 to 48 gives 8. The average width stands in at
        // the end of the text and where the next position is on another line or not further right.
        int width = edit()->fontMetrics().averageCharWidth();
        if (offset < characterCount()) {
            QTextCursor next(c);
            next.movePosition(QTextCursor::NextCharacter);
            const QRect after = edit()->cursorRect(next);
            if (after.top() == at.top() && after.left() > at.left())
                width = after.left() - at.left();
        }
        const QRect r(at.left(), at.top(), width, at.height());
        return QRect(edit()->viewport()->mapToGlobal(r.topLeft()), r.size());
    }
    int offsetAtPoint(const QPoint& point) const override {
        const QPoint p = edit()->viewport()->mapFromGlobal(point);
        // cursorForPosition would give the nearest position even for a point outside, so such a
        // point is turned away first.
        if (!edit()->viewport()->rect().contains(p))
            return -1;
        return edit()->cursorForPosition(p).position();
    }
    void scrollToSubstring(int start, int) override {
        QTextCursor c(edit()->document());
        c.setPosition(clamp(start));
        // Scrolls only when the position is not fully in view. The vertical scroll bar of a
        // plain-text box counts lines, not pixels, so a line number is the right value for it.
        if (!edit()->viewport()->rect().contains(edit()->cursorRect(c)))
            edit()->verticalScrollBar()->setValue(c.block().firstLineNumber());
    }
    QString attributes(int, int* start, int* end) const override {
        // One font and colour throughout.
        *start = 0;
        *end = characterCount();
        return QString();
    }

    // The editable text interface

    void deleteText(int start, int end) override { replaceText(start, end, QString()); }
    void insertText(int offset, const QString& text) override { replaceText(offset, offset, text); }
    // Inserting replaces an empty range and deleting puts in an empty text, so the read-only check
    // here covers all three edits. insertText removes the cursor's selection before it inserts.
    void replaceText(int start, int end, const QString& text) override {
        if (edit()->isReadOnly())
            return;
        QTextCursor c(edit()->document());
        c.setPosition(clamp(start));
        c.setPosition(clamp(end), QTextCursor::KeepAnchor);
        c.insertText(text);
    }

private:
    QPlainTextEdit* edit() const { return static_cast<QPlainTextEdit*>(widget()); }

    // QTextCursor refuses a position outside the document and stays where it was, so offsets are
    // brought into range first: in a text of 5 characters, 9 becomes 5 and -2 becomes 0. The upper
    // bound is included, as the cursor may stand after the last character.
    int clamp(int offset) const { return std::clamp(offset, 0, characterCount()); }

    // A cursor's selected text marks line ends with Unicode separators. Each is exchanged for one
    // newline, so lengths and offsets stay the same.
    static QString plain(QString s) {
        s.replace(QChar::ParagraphSeparator, QLatin1Char('\n'));
        s.replace(QChar::LineSeparator, QLatin1Char('\n'));
        return s;
    }

    QPair<int, int> boundaries(int offset, QAccessible::TextBoundaryType type) const {
        QTextCursor c(edit()->document());
        c.setPosition(clamp(offset));
        return QAccessible::qAccessibleTextBoundaryHelper(c, type);
    }
    // Fills start and end for the three offset queries, which set both to -1 beforehand; a query
    // that returns early therefore reports -1.
    QString unit(int offset, QAccessible::TextBoundaryType type, int* start, int* end) const {
        const auto b = boundaries(offset, type);
        *start = b.first;
        *end = b.second;
        return text(b.first, b.second);
    }
};

// Qt tries the object's own class name first and then those of its base classes, so a class
// derived from QComboBox gets its interface here too. A null result leaves the object to Qt's
// other factories.
QAccessibleInterface* widgetsFactory(const QString& key, QObject* object) {
    // Every drop-down: its interface is made at its first event, often before
    // it is named.
    if (key == QLatin1String("QComboBox"))
        return new AccessibleNamedComboBox(static_cast<QComboBox*>(object));
    if (key == QLatin1String("QPlainTextEdit"))
        return new AccessiblePlainTextEdit(static_cast<QPlainTextEdit*>(object));
    // The key is the name in the class's meta-object, so renaming that class or moving it into a
    // namespace would lose the alert role without an error.
    if (key == QLatin1String("MessageDialog"))
        return new QAccessibleWidget(static_cast<QWidget*>(object), QAccessible::AlertMessage);
    return nullptr;
}

}  // namespace

void InstallAccessibleWidgets() {
    // A static local is initialised once, so repeated calls do not install the factory again.
    static const bool installed = [] {
        QAccessible::installFactory(widgetsFactory);
        return true;
    }();
    Q_UNUSED(installed);
}
