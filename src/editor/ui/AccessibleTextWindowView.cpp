/*
 * Answers a screen reader's questions about two widgets: a large-text view, presented as read-only
 * text, and the window around it, whose hidden children are left out. Readers speak in character
 * offsets, so the view's object turns offsets into line positions through the view and its
 * character index, and turns results back. The queries for the text before, at and after an offset
 * share unitAt(), which finds the range of a character, word or line. Qt reaches both classes
 * through one factory.
 */
#include "editor/ui/AccessibleTextWindowView.h"

#include "editor/ui/TextWindowView.h"

#include <QAccessibleWidget>
#include <QScrollBar>
#include <QTextBoundaryFinder>

#include <algorithm>
#include <climits>

namespace {

using Pos = TextWindowView::Pos;

// The view counts in 64 bits but the accessibility interface takes int, so larger offsets stop at
// INT_MAX instead of wrapping to negative ones.
int toInt(qint64 v) {
    return static_cast<int>(std::clamp<qint64>(v, 0, INT_MAX));
}

// The view as a read-only, multi-line text. Every answer reads the lines it
// needs; only a question for the whole text decodes the whole text.
class AccessibleTextWindowView : public QAccessibleWidget, public QAccessibleTextInterface {
public:
    explicit AccessibleTextWindowView(TextWindowView* view)
        : QAccessibleWidget(view, QAccessible::EditableText) {}

    // Qt finds the text interface through this cast; without it the view would be announced as a
    // plain widget with no readable text.
    void* interface_cast(QAccessible::InterfaceType t) override {
        if (t == QAccessible::TextInterface)
            return static_cast<QAccessibleTextInterface*>(this);
        return QAccessibleWidget::interface_cast(t);
    }

    QAccessible::State state() const override {
        QAccessible::State s = QAccessibleWidget::state();
        s.readOnly = true;
        s.multiLine = true;
        s.selectableText = true;
        return s;
    }

    // The text interface

    void selection(int index, int* start, int* end) const override {
        *start = *end = 0;
        // There is at most one selection, index 0. The anchor may lie after the caret when the
        // user selects backwards, hence the min and max below.
        if (index != 0 || selectionCount() == 0)
            return;
        *start = toInt(view()->charOffset(std::min(view()->anchor(), view()->caret())));
        *end = toInt(view()->charOffset(std::max(view()->anchor(), view()->caret())));
    }
    int selectionCount() const override { return view()->anchor() != view()->caret() ? 1 : 0; }
    void addSelection(int start, int end) override { setSelection(0, start, end); }
    void removeSelection(int index) override {
        // Anchor and caret in the same place mean no selection, so the caret stays where it is.
        if (index == 0)
            view()->select(view()->caret(), view()->caret());
    }
    void setSelection(int index, int start, int end) override {
        if (index == 0)
            view()->select(view()->posOfChar(start), view()->posOfChar(end));
    }

    int cursorPosition() const override { return toInt(view()->charOffset(view()->caret())); }
    void setCursorPosition(int position) override {
        const Pos p = view()->posOfChar(position);
        view()->select(p, p);
    }

    QString text(int start, int end) const override { return view()->textOfChars(start, end); }
    int characterCount() const override { return toInt(view()->charCount()); }

    QString textAtOffset(int offset, QAccessible::TextBoundaryType type, int* start,
                         int* end) const override {
        const auto [a, b] = unitAt(offset, type);
        return answer(a, b, start, end);
    }
    QString textBeforeOffset(int offset, QAccessible::TextBoundaryType type, int* start,
                             int* end) const override {
        // The previous unit is the one holding the character just before this unit's start. With
        // "ab\ncd" and offset 4, the line is [3, 5), so offset 2 is looked up and gives [0, 3),
        // "ab\n".
        const qint64 at = unitAt(offset, type).first;
        if (at <= 0 || type == QAccessible::NoBoundary)
            return answer(0, 0, start, end);
        const auto [a, b] = unitAt(at - 1, type);
        return answer(a, b, start, end);
    }
    QString textAfterOffset(int offset, QAccessible::TextBoundaryType type, int* start,
                            int* end) const override {
        // The end of a unit is exclusive, so it is also the first offset of the next one. At the
        // end of the text the answer is an empty range there.
        const qint64 at = unitAt(offset, type).second;
        if (at >= view()->charCount() || type == QAccessible::NoBoundary)
            return answer(view()->charCount(), view()->charCount(), start, end);
        const auto [a, b] = unitAt(at, type);
        return answer(a, b, start, end);
    }

    QRect characterRect(int offset) const override {
        const QRect r = view()->charRect(view()->posOfChar(offset));
        return QRect(view()->viewport()->mapToGlobal(r.topLeft()), r.size());
    }
    int offsetAtPoint(const QPoint& point) const override {
        const QPoint p = view()->viewport()->mapFromGlobal(point);
        // Points outside the visible text get -1 rather than the nearest character.
        if (!view()->viewport()->rect().contains(p))
            return -1;
        return toInt(view()->charOffset(view()->posAt(p)));
    }
    void scrollToSubstring(int start, int end) override {
        // The end is shown first and the start last, so that the start stays in view when both do
        // not fit.
        view()->ensureVisible(view()->posOfChar(end));
        view()->ensureVisible(view()->posOfChar(start));
    }
    QString attributes(int offset, int* start, int* end) const override {
        // One font and colour throughout.
        Q_UNUSED(offset);
        *start = 0;
        *end = characterCount();
        return QString();
    }

private:
    TextWindowView* view() const { return static_cast<TextWindowView*>(widget()); }

    QString answer(qint64 a, qint64 b, int* start, int* end) const {
        *start = toInt(a);
        *end = toInt(b);
        return view()->textOfChars(a, b);
    }

    // The unit of the given kind holding offset, as [start, end). A line (a
    // sentence and a paragraph too) takes its line end with it; a word is as
    // QTextBoundaryFinder finds it within its line.
    std::pair<qint64, qint64> unitAt(qint64 offset, QAccessible::TextBoundaryType type) const {
        const TextWindowCharIndex& index = view()->charIndex();
        const qint64 total = index.total();
        if (type == QAccessible::NoBoundary)
            return {0, total};
        offset = std::clamp<qint64>(offset, 0, total);
        const qint64 line = index.lineAt(offset);
        const qint64 lineStart = index.lineStart(line);
        const qint64 lineEnd = lineStart + index.lineLength(line);
        // The last line has no following line, so its unit ends at the end of the text.
        const qint64 next = line + 1 < index.lineCount() ? index.lineStart(line + 1) : total;
        switch (type) {
            case QAccessible::CharBoundary: {
                if (offset >= total)
                    return {total, total};
                if (offset >= lineEnd)  // CR LF counts as one
                    return {lineEnd, next};
                const QString s = view()->lineText(line);
                const qint64 i = offset - lineStart;
                // A character outside the basic plane takes two UTF-16 units, and both are
                // returned together so that the pair is not split.
                const bool pair = s[i].isHighSurrogate() && i + 1 < s.size();
                return {offset, offset + (pair ? 2 : 1)};
            }
            case QAccessible::WordBoundary: {
                // On the line end, the unit is the line end itself; the finder sees just the
                // line's text, which does not hold it.
                if (offset >= lineEnd)
                    return {lineEnd, next};
                const QString s = view()->lineText(line);
                QTextBoundaryFinder finder(QTextBoundaryFinder::Word, s);
                // The finder counts from the start of the line. For "foo bar" starting at offset
                // 10, offset 15 is position 5; the boundaries around it are 4 and 7, so the word
                // is [14, 17).
                finder.setPosition(static_cast<int>(offset - lineStart));
                qint64 from =
                    finder.isAtBoundary() ? finder.position() : finder.toPreviousBoundary();
                // toPreviousBoundary() moved the finder, so it is set back before looking forward.
                finder.setPosition(static_cast<int>(offset - lineStart));
                qint64 to = finder.toNextBoundary();
                // The finder returns -1 when it has no boundary in that direction; the line's own
                // start and end are used then.
                if (from < 0)
                    from = 0;
                if (to < 0)
                    to = s.size();
                return {lineStart + from, lineStart + to};
            }
            default:
                return {lineStart, next};
        }
    }
};

// The Text window shows either its text box or its view: the one hidden is
// not part of what a reader finds.
class AccessibleTextWindow : public QAccessibleWidget {
public:
    explicit AccessibleTextWindow(QWidget* window)
        : QAccessibleWidget(window, QAccessible::Dialog) {}

    int childCount() const override { return int(shownChildren().size()); }
    QAccessibleInterface* child(int index) const override {
        // The list is built anew on each call, so an index follows whichever children are shown at
        // that moment.
        const QWidgetList shown = shownChildren();
        return index >= 0 && index < shown.size()
                   ? QAccessible::queryAccessibleInterface(shown[index])
                   : nullptr;
    }
    int indexOfChild(const QAccessibleInterface* child) const override {
        // An object that is not a widget, or not a shown child, is not in the list and gives -1.
        return child ? int(shownChildren().indexOf(qobject_cast<QWidget*>(child->object()))) : -1;
    }

private:
    QWidgetList shownChildren() const {
        QWidgetList shown;
        for (QObject* o : widget()->children()) {
            auto* w = qobject_cast<QWidget*>(o);
            // Child widgets that are windows of their own are skipped. isVisibleTo() asks whether
            // a child would show if the window did, so the answer does not depend on the window
            // itself being on screen.
            if (w && !w->isWindow() && w->isVisibleTo(widget()))
                shown << w;
        }
        return shown;
    }
};

// Keys other than these two give null, which leaves the object to Qt's other factories.
QAccessibleInterface* textWindowFactory(const QString& key, QObject* object) {
    if (key == QLatin1String("TextWindowView"))
        return new AccessibleTextWindowView(static_cast<TextWindowView*>(object));
    if (key == QLatin1String("frmText"))
        return new AccessibleTextWindow(static_cast<QWidget*>(object));
    return nullptr;
}

}  // namespace

void InstallTextWindowAccessibility() {
    // Both the view and the window can call this; the static makes sure that the factory is
    // installed once.
    static const bool installed = [] {
        QAccessible::installFactory(textWindowFactory);
        return true;
    }();
    Q_UNUSED(installed);
}
