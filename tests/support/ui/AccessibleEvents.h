#pragma once

// What the program tells a screen reader, caught as the AT-SPI bridge would
// get it: while an AccessibleEvents lives, a reader listens and every event
// is written down, in order, as a short line.
#include "app/ui/ScreenReader.h"

#include <QAccessible>
#include <QStringList>

class AccessibleEvents {
public:
    AccessibleEvents() {
        lines().clear();
        SetScreenReaderWitness([](QAccessibleEvent& e) { record(&e); });
    }
    ~AccessibleEvents() { SetScreenReaderWitness(nullptr); }
    AccessibleEvents(const AccessibleEvents&) = delete;
    AccessibleEvents& operator=(const AccessibleEvents&) = delete;

    // The events so far: "caret 12", "selection 3 8", "text", "focus Invoice",
    // "select Invoice"; forgotten once read.
    QStringList take() {
        QStringList l = lines();
        lines().clear();
        return l;
    }

private:
    static QStringList& lines() {
        static QStringList l;
        return l;
    }
    static QString childName(QAccessibleEvent* e) {
        QAccessibleInterface* i = e->accessibleInterface();
        return i ? i->text(QAccessible::Name) : QString();
    }
    static void record(QAccessibleEvent* e) {
        switch (e->type()) {
            case QAccessible::TextCaretMoved:
                lines() << QStringLiteral("caret %1")
                               .arg(static_cast<QAccessibleTextCursorEvent*>(e)->cursorPosition());
                break;
            case QAccessible::TextSelectionChanged: {
                auto* s = static_cast<QAccessibleTextSelectionEvent*>(e);
                lines() << QStringLiteral("selection %1 %2")
                               .arg(s->selectionStart())
                               .arg(s->selectionEnd());
                break;
            }
            case QAccessible::TextUpdated:
            case QAccessible::VisibleDataChanged:
                lines() << QStringLiteral("text");
                break;
            case QAccessible::Focus:
                lines() << QStringLiteral("focus ") + childName(e);
                break;
            case QAccessible::Selection:
                lines() << QStringLiteral("select ") + childName(e);
                break;
            default:
                break;
        }
    }
};
