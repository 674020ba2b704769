// The Text window as a screen reader reads it: its view offers the text
// interface over the shown text, answered from the view's lines however large
// the text, and tells the caret, the selection and a new text as they change.
#include "AccessibleEvents.h"
#include "TestSupport.h"
#include "WidgetDriver.h"
#include "editor/ui/TextWindowView.h"
#include "editor/ui/frmText.h"

#include <gtest/gtest.h>
#include <QAccessible>
#include <QPlainTextEdit>

#include <memory>

namespace {

const QString kCsvFilter = QStringLiteral("CSV Files (*.csv)|*.csv");

// The view is a child of the returned window and dies with it, so keep the pointer for as long as
// the view or its accessible interface is used.
std::unique_ptr<frmText> openUtf8(const QByteArray& text, bool wordWrap = false) {
    auto w = std::make_unique<frmText>();
    w->prepareUtf8(8701, text, kCsvFilter, 9600, 6300, wordWrap);
    w->show();
    return w;
}

TextWindowView* view(QWidget* w) {
    return child<TextWindowView>(w, "txtTextView");
}

// Null when the widget has no accessible interface, or has one that offers no text.
QAccessibleTextInterface* textOf(QWidget* w) {
    QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(w);
    return iface ? iface->textInterface() : nullptr;
}

// Where each line of a decoded text starts.
QList<int> lineStarts(const QString& text) {
    // A text without line feeds still has its one line at 0. A final line feed adds a start equal
    // to the size of the text.
    QList<int> starts{0};
    for (int i = 0; i < text.size(); ++i)
        if (text[i] == QLatin1Char('\n'))
            starts << i + 1;
    return starts;
}

// A piece of text with its offsets, end exclusive. The offsets stay -1 if the interface leaves
// them unset.
struct Unit {
    QString text;
    int start = -1;
    int end = -1;
};

Unit at(QAccessibleTextInterface* t, int offset, QAccessible::TextBoundaryType type) {
    Unit u;
    u.text = t->textAtOffset(offset, type, &u.start, &u.end);
    return u;
}

// Bytes and offsets differ here on purpose: 43 bytes decode to 39 UTF-16 units, as an accented
// letter is two bytes but one unit and the emoji four bytes but two units. The lines start at 0,
// 9, 23 and 35, and the last has no line end.
const QByteArray kSample =
    "id,name\r\n1,caf\xc3\xa9 cr\xc3\xa8me\r\n2,\xf0\x9f\x98\x80 smile\r\nlast";

}  // namespace

TEST(TextWindowAccessible, TheViewIsAReadOnlyTextOfTheShownText) {
    auto w = openUtf8(kSample);
    QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(view(w.get()));
    ASSERT_NE(iface, nullptr);
    // The role is that of an editable text; the read-only state beside it says that it can't be
    // changed.
    EXPECT_EQ(iface->role(), QAccessible::EditableText);
    EXPECT_EQ(iface->text(QAccessible::Name), QStringLiteral("Text"));
    EXPECT_TRUE(iface->state().readOnly);
    EXPECT_TRUE(iface->state().multiLine);
    QAccessibleTextInterface* t = iface->textInterface();
    ASSERT_NE(t, nullptr);
    const QString shown = QString::fromUtf8(kSample);
    EXPECT_EQ(t->characterCount(), shown.size());
    EXPECT_EQ(t->text(0, t->characterCount()), shown);
    // The range crosses a line end: offsets 3 to 11 hold "name", its carriage return and line
    // feed, and "1,c".
    EXPECT_EQ(t->text(3, 12), shown.mid(3, 9));
}

TEST(TextWindowAccessible, AnswersByLineWordAndCharacter) {
    auto w = openUtf8(kSample);
    QAccessibleTextInterface* t = textOf(view(w.get()));
    ASSERT_NE(t, nullptr);
    const QString shown = QString::fromUtf8(kSample);
    const QList<int> starts = lineStarts(shown);
    // Each line with its line end, asked from anywhere in it.
    for (int n = 0; n < starts.size(); ++n) {
        SCOPED_TRACE(n);
        const int end = n + 1 < starts.size() ? starts[n + 1] : int(shown.size());
        // Asked one character into the line, so the start has to be found by going back. The last
        // line has no next start and ends at the size of the text.
        const Unit line = at(t, starts[n] + 1, QAccessible::LineBoundary);
        EXPECT_EQ(line.text, shown.mid(starts[n], end - starts[n]));
        EXPECT_EQ(line.start, starts[n]);
        EXPECT_EQ(line.end, end);
    }
    int s = 0, e = 0;
    // Offset 23 is the first of its line. The line before it is the whole of 9 to 23, not a piece
    // cut at the offset.
    EXPECT_EQ(t->textBeforeOffset(starts[2], QAccessible::LineBoundary, &s, &e),
              shown.mid(starts[1], starts[2] - starts[1]));
    EXPECT_EQ(t->textAfterOffset(starts[2], QAccessible::LineBoundary, &s, &e),
              shown.mid(starts[3]));
    // A word, and the word after it.
    const int cafe = int(shown.indexOf(QStringLiteral("caf")));
    // Asked from the f, inside the word: the accented letter belongs to the word and doesn't end
    // it.
    EXPECT_EQ(at(t, cafe + 2, QAccessible::WordBoundary).text, QStringLiteral("caf\u00e9"));
    // What follows a word is the gap, so the space is a piece of its own.
    EXPECT_EQ(t->textAfterOffset(cafe + 2, QAccessible::WordBoundary, &s, &e), QStringLiteral(" "));
    // A character outside the basic plane is one character of two units.
    const int smile = int(shown.indexOf(QString::fromUtf8("\xf0\x9f\x98\x80")));
    const Unit face = at(t, smile, QAccessible::CharBoundary);
    EXPECT_EQ(face.text, QString::fromUtf8("\xf0\x9f\x98\x80"));
    EXPECT_EQ(face.end - face.start, 2);
    // Just past both units of the emoji comes the space, so no offset is lost between the two.
    EXPECT_EQ(at(t, smile + 2, QAccessible::CharBoundary).text, QStringLiteral(" "));
}

TEST(TextWindowAccessible, TheCaretAndTheSelectionAreTheViews) {
    auto w = openUtf8(kSample);
    TextWindowView* v = view(w.get());
    QAccessibleTextInterface* t = textOf(v);
    ASSERT_NE(t, nullptr);
    const QList<int> starts = lineStarts(QString::fromUtf8(kSample));
    v->setFocus();
    EXPECT_EQ(t->cursorPosition(), 0);
    pressKey(v, Qt::Key_Down);
    pressKey(v, Qt::Key_Down);
    pressKey(v, Qt::Key_Right);
    // Two lines down and one character right: 23 + 1 = 24.
    EXPECT_EQ(t->cursorPosition(), starts[2] + 1);
    EXPECT_EQ(t->selectionCount(), 0);
    pressKey(v, Qt::Key_Right, Qt::ShiftModifier);
    ASSERT_EQ(t->selectionCount(), 1);
    int s = 0, e = 0;
    t->selection(0, &s, &e);
    EXPECT_EQ(s, starts[2] + 1);
    EXPECT_EQ(e, starts[2] + 2);
    // A reader moves the caret and selects too.
    t->setCursorPosition(starts[1] + 3);
    EXPECT_EQ(v->caret(), (TextWindowView::Pos{1, 3}));
    t->setSelection(0, starts[1], starts[1] + 6);
    // Six units from the line's start: "1," and the four letters of the word, the accented one
    // counting once.
    EXPECT_EQ(v->selectedText(), QStringLiteral("1,caf\u00e9"));
}

TEST(TextWindowAccessible, TellsTheCaretTheSelectionAndANewText) {
    auto w = openUtf8(kSample);
    TextWindowView* v = view(w.get());
    const QList<int> starts = lineStarts(QString::fromUtf8(kSample));
    v->setFocus();
    AccessibleEvents events;
    // Told once a reader has read the text.
    ASSERT_EQ(textOf(v)->characterCount(), QString::fromUtf8(kSample).size());
    pressKey(v, Qt::Key_Down);
    EXPECT_EQ(events.take(), QStringList{QStringLiteral("caret %1").arg(starts[1])});
    pressKey(v, Qt::Key_Right, Qt::ShiftModifier);
    // One key gives two events, the selection first and then the caret: "selection 9 10", "caret
    // 10".
    EXPECT_EQ(events.take(),
              (QStringList{QStringLiteral("selection %1 %2").arg(starts[1]).arg(starts[1] + 1),
                           QStringLiteral("caret %1").arg(starts[1] + 1)}));
    v->setText("another text");
    // A new text puts the caret back at 0. The selection made above goes without an event of its
    // own.
    EXPECT_EQ(events.take(), (QStringList{QStringLiteral("text"), QStringLiteral("caret 0")}));
}

TEST(TextWindowAccessible, CharactersAreWhereTheyAreDrawn) {
    // Wrapping goes through another layout, yet these lines are short enough to give the same
    // positions in both.
    for (const bool wrap : {false, true}) {
        SCOPED_TRACE(wrap);
        auto w = openUtf8(kSample, wrap);
        TextWindowView* v = view(w.get());
        QAccessibleTextInterface* t = textOf(v);
        ASSERT_NE(t, nullptr);
        const QList<int> starts = lineStarts(QString::fromUtf8(kSample));
        // Both offsets are at column 2, behind a digit and a comma, so their left edges must meet
        // although one is a letter and the other an emoji.
        const QRect first = t->characterRect(starts[1] + 2);
        const QRect below = t->characterRect(starts[2] + 2);
        EXPECT_GT(first.width(), 0);
        EXPECT_EQ(below.left(), first.left());
        // QRect::bottom is the last row of pixels inside the rectangle, hence the 1 to reach the
        // top of the next line.
        EXPECT_EQ(below.top(), first.bottom() + 1);
        // Character rectangles are in screen coordinates, so they are mapped back before being
        // compared with the viewport.
        EXPECT_TRUE(v->viewport()->rect().contains(v->viewport()->mapFromGlobal(below.center())));
        // The way back from a point gives the offset it came from, here the first of the emoji's
        // two units.
        EXPECT_EQ(t->offsetAtPoint(below.center()), starts[2] + 2);
    }
}

// A large text is asked in parts: the answer decodes the lines it needs, not
// the whole text.
TEST(TextWindowAccessible, ALargeTextIsAnsweredFromItsLines) {
    QByteArray text;
    const QByteArray line = "1234567,some value,another value,\xc3\xa9t\xc3\xa9\r\n";
    text.reserve(50 * 1024 * 1024 + line.size());
    while (text.size() < 50 * 1024 * 1024)
        text += line;
    text += "the end";
    auto w = openUtf8(text);
    TextWindowView* v = view(w.get());
    QAccessibleTextInterface* t = textOf(v);
    ASSERT_NE(t, nullptr);
    const qint64 lines = text.count('\n');
    const int lineChars = int(QString::fromUtf8(line).size());
    // The line is 40 bytes but 38 characters, so 50 MiB make 1310720 lines and 49807360
    // characters, plus the 7 of "the end".
    EXPECT_EQ(t->characterCount(), lines * lineChars + 7);

    // Taken after the character count, so that the work of counting the whole text isn't charged
    // to the questions below.
    const qint64 before = v->decodedBytes();
    // The fifth character into the middle line, so l.start has to come out 5 lower, at a line's
    // start.
    const int middle = int(lines / 2) * lineChars + 5;
    const Unit l = at(t, middle, QAccessible::LineBoundary);
    EXPECT_EQ(l.text, QString::fromUtf8(line));
    EXPECT_EQ(l.start, middle - 5);
    const Unit last = at(t, t->characterCount() - 1, QAccessible::LineBoundary);
    EXPECT_EQ(last.text, QStringLiteral("the end"));
    EXPECT_EQ(at(t, middle, QAccessible::WordBoundary).text, QStringLiteral("1234567"));
    // Two lines and a word, out of 50 MiB, may decode less than four lines' worth, 160 bytes.
    EXPECT_LT(v->decodedBytes() - before, 4 * line.size());

    // Comes after the check of the decoded bytes, since reading everything decodes everything.
    EXPECT_EQ(t->text(0, t->characterCount()), QString::fromUtf8(text));
}

// The window shows its text box or its view; a reader finds the one shown.
TEST(TextWindowAccessible, TheHiddenTextBoxIsNotInTheTree) {
    // Collects the widgets behind the accessible children, and on the way checks that a child's
    // index leads back to the same place.
    const auto children = [](QWidget* w) {
        QList<QObject*> objects;
        QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(w);
        for (int i = 0; i < iface->childCount(); ++i) {
            EXPECT_EQ(iface->indexOfChild(iface->child(i)), i);
            objects << iface->child(i)->object();
        }
        return objects;
    };
    auto w = openUtf8(kSample);
    QObject* box = child<QPlainTextEdit>(w.get(), "txtText");
    EXPECT_TRUE(children(w.get()).contains(view(w.get())));
    EXPECT_FALSE(children(w.get()).contains(box));
    // Plain text prepared in the same window swaps the view for the box. Both pointers stay good,
    // as the controls are hidden and shown, not made anew.
    w->prepare(1234, QStringLiteral("plain"), QString(), 9000, 6000, true, false);
    EXPECT_TRUE(children(w.get()).contains(box));
    EXPECT_FALSE(children(w.get()).contains(view(w.get())));
}
