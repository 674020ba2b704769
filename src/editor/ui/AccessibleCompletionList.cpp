/*
 * Presents the completion list to a screen reader as a list whose children are its rows. Qt calls
 * the factory for a widget's class name and gets the list's accessible object, which makes a child
 * object when a row is first asked for and keeps its id in mChoices. A child stores just its row
 * and reads text, state and position from the live widget. A model reset drops the children, since
 * their rows may then mean other choices.
 */
#include "editor/ui/AccessibleCompletionList.h"

#include "editor/CompletionModel.h"
#include "editor/ui/CompletionList.h"

#include <QAccessibleWidget>
#include <QPointer>
#include <QScrollBar>
#include <QWindow>

#include <map>

namespace {

// One choice of the list, by its row: it reads the list as it is now.
class AccessibleChoice : public QAccessibleInterface {
public:
    AccessibleChoice(CompletionList* list, int row) : mList(list), mRow(row) {}

    int row() const { return mRow; }

    // A reader may hold this object after the widget is gone or the list has become shorter, so
    // both are checked before the row is used.
    bool isValid() const override { return mList && mRow < mList->completionModel()->rowCount(); }
    QObject* object() const override { return nullptr; }
    QWindow* window() const override { return mList ? mList->window()->windowHandle() : nullptr; }
    QAccessibleInterface* parent() const override {
        return QAccessible::queryAccessibleInterface(mList.data());
    }
    QAccessibleInterface* child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    QAccessibleInterface* focusChild() const override { return nullptr; }

    QString text(QAccessible::Text t) const override {
        return t == QAccessible::Name && isValid() ? mList->entry(mRow) : QString();
    }
    void setText(QAccessible::Text, const QString&) override {}
    QAccessible::Role role() const override { return QAccessible::ListItem; }

    QAccessible::State state() const override {
        QAccessible::State s;
        if (!isValid())
            return s;
        s.selectable = true;
        s.focusable = true;
        const bool current = mList->selectedRow() == mRow;
        s.selected = current;
        s.focused = current && mList->hasFocus();
        // A row scrolled out of the viewport is offscreen, while invisible means that the whole
        // list is hidden.
        const QRect r = mList->visualRect(mList->completionModel()->index(mRow, 0));
        s.offscreen = !mList->viewport()->rect().intersects(r);
        s.invisible = !mList->isVisible();
        return s;
    }
    QRect rect() const override {
        if (!isValid())
            return QRect();
        const QRect r = mList->visualRect(mList->completionModel()->index(mRow, 0));
        return QRect(mList->viewport()->mapToGlobal(r.topLeft()), r.size());
    }

private:
    QPointer<CompletionList> mList;
    int mRow;
};

// The list: its children are its choices, made as a reader asks for them and
// let go when the list offers other choices.
class AccessibleCompletionList : public QAccessibleWidget {
public:
    explicit AccessibleCompletionList(CompletionList* list)
        : QAccessibleWidget(list, QAccessible::List) {
        // The lambda captures this object but the connection is tied to the widget, which can
        // outlive it. The handle is kept so that the destructor can disconnect.
        mReset = QObject::connect(list->completionModel(), &QAbstractItemModel::modelReset, list,
                                  [this] { forgetChoices(); });
    }
    ~AccessibleCompletionList() override {
        QObject::disconnect(mReset);
        forgetChoices();
    }

    int childCount() const override { return list()->completionModel()->rowCount(); }
    QAccessibleInterface* child(int index) const override {
        if (index < 0 || index >= childCount())
            return nullptr;
        // A row is registered once and found by its id afterwards, so repeated questions get the
        // same object until the next reset.
        auto it = mChoices.find(index);
        if (it == mChoices.end())
            it = mChoices
                     .emplace(index, QAccessible::registerAccessibleInterface(
                                         new AccessibleChoice(list(), index)))
                     .first;
        return QAccessible::accessibleInterface(it->second);
    }
    int indexOfChild(const QAccessibleInterface* child) const override {
        const auto* choice = dynamic_cast<const AccessibleChoice*>(child);
        // The parent check gives -1 for a choice that belongs to another list.
        return choice && choice->parent() == this ? choice->row() : -1;
    }
    QAccessibleInterface* focusChild() const override {
        const qsizetype row = list()->selectedRow();
        return list()->hasFocus() && row >= 0 ? child(int(row)) : nullptr;
    }
    QAccessibleInterface* childAt(int x, int y) const override {
        // Readers give screen coordinates; indexAt() expects viewport ones.
        const QPoint p = list()->viewport()->mapFromGlobal(QPoint(x, y));
        const QModelIndex index = list()->indexAt(p);
        return index.isValid() ? child(index.row()) : nullptr;
    }

private:
    CompletionList* list() const { return static_cast<CompletionList*>(widget()); }

    void forgetChoices() {
        // Deleting by id removes the object from Qt's cache and frees it, so the ids must be
        // dropped from the map as well.
        for (const auto& [row, id] : mChoices)
            QAccessible::deleteAccessibleInterface(id);
        mChoices.clear();
    }

    mutable std::map<int, QAccessible::Id> mChoices;
    QMetaObject::Connection mReset;
};

// Null tells Qt to go on looking, with another factory or a base class name. The cast relies on
// the key being the object's class name.
QAccessibleInterface* completionListFactory(const QString& key, QObject* object) {
    if (key == QLatin1String("CompletionList"))
        return new AccessibleCompletionList(static_cast<CompletionList*>(object));
    return nullptr;
}

}  // namespace

void InstallCompletionListAccessibility() {
    // The static's initializer runs once, so calling this for every new list still installs one
    // factory.
    static const bool installed = [] {
        QAccessible::installFactory(completionListFactory);
        return true;
    }();
    Q_UNUSED(installed);
}
