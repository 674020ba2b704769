/*
 * Turns keys, mouse clicks and model changes into signals and selection changes. The input
 * handlers take the keys and buttons they know and leave the rest to QTreeView; the keyboard and
 * mouse routes to a node menu both end in menuRequested. rowsAboutToBeRemoved and rowsInserted
 * work as a pair through mRebuiltKey, which carries the selection over the removal and return of a
 * database node.
 */
#include "schema/ui/SchemaBrowser.h"

#include "schema/SchemaModel.h"
#include "schema/ui/BrowserIcons.h"

#include "app/Twips.h"
#include "app/ui/Help.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QStyledItemDelegate>

namespace {

// The help topic of the browser (F1).
constexpr int kBrowserHelp = 8816;

// Gives every node the picture of its kind; the model itself knows no
// pictures.
class NodeDelegate : public QStyledItemDelegate {
public:
    explicit NodeDelegate(QObject* parent) : QStyledItemDelegate(parent) {
        for (SchemaNodeKind kind :
             {SchemaNodeKind::Database, SchemaNodeKind::Table, SchemaNodeKind::Field})
            mIcons[int(kind)] = BrowserNodeIcon(kind);
    }

protected:
    // The base class fills the option first, so the icon set here replaces the one it took from
    // the model. The kind's integer value indexes mIcons, so the three kinds must keep the values
    // 0 to 2; another value leaves the row as the base class made it.
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override {
        QStyledItemDelegate::initStyleOption(option, index);
        const int kind = index.data(SchemaModel::KindRole).toInt();
        if (kind >= 0 && kind < 3) {
            option->icon = mIcons[kind];
            option->features |= QStyleOptionViewItem::HasDecoration;
            option->decorationSize =
                option->decorationSize.isValid() ? option->decorationSize : QSize(16, 16);
        }
    }

private:
    QIcon mIcons[3];
};

}  // namespace

SchemaBrowser::SchemaBrowser(QWidget* parent, SchemaModel* model)
    : QTreeView(parent), mSchema(model ? model : &schemaModel()) {
    setObjectName(QStringLiteral("trvBrowser"));
    setAccessibleName(QStringLiteral("Schema browser"));
    setHeaderHidden(true);
    // Every row has the same height: a tree of a few hundred thousand
    // fields lays out without measuring each.
    setUniformRowHeights(true);
    setItemDelegate(new NodeDelegate(this));
    // A double click inserts the node's name and leaves it as it was.
    setExpandsOnDoubleClick(false);
    // The frame shows the node menus; no other context menu.
    setContextMenuPolicy(Qt::PreventContextMenu);
    setModel(mSchema);
    // With this as the context object, the connection ends with the browser, even when the model
    // lives on.
    connect(mSchema, &SchemaModel::expandRequested, this,
            [this](const QModelIndex& index, bool expanded) { setExpanded(index, expanded); });
}

// The key is read before the base class runs, while the rows still exist and the current index has
// not been moved off them. With a field of database row 2 selected, removing rows 2 to 2 climbs
// from field to table to row 2 and keeps that row's key. Another top-level removal forgets the
// earlier key.
void SchemaBrowser::rowsAboutToBeRemoved(const QModelIndex& parent, int first, int last) {
    if (!parent.isValid()) {
        mRebuiltKey.clear();
        QModelIndex top = currentIndex();
        while (top.parent().isValid())
            top = top.parent();
        if (top.isValid() && top.row() >= first && top.row() <= last)
            mRebuiltKey = mSchema->keyOf(top);
    }
    QTreeView::rowsAboutToBeRemoved(parent, first, last);
}

// The base class takes in the new rows before one of them is made current. If other rows arrive
// first, the key stays for a later insertion. The database node itself becomes current, even if
// one of its tables or fields was selected before.
void SchemaBrowser::rowsInserted(const QModelIndex& parent, int first, int last) {
    QTreeView::rowsInserted(parent, first, last);
    if (parent.isValid() || mRebuiltKey.isEmpty())
        return;
    const QModelIndex node = mSchema->databaseIndex(mRebuiltKey);
    if (node.isValid() && node.row() >= first && node.row() <= last) {
        mRebuiltKey.clear();
        setCurrentIndex(node);
    }
}

void SchemaBrowser::requestKeyMenu() {
    const QModelIndex node = currentIndex();
    if (node.isValid()) {
        const int corner = TwipsToPixels(60);
        emit menuRequested(node, QPoint(corner, corner));
    }
}

void SchemaBrowser::keyPressEvent(QKeyEvent* event) {
    // Keys from the numeric pad carry KeypadModifier, which would make the exact comparisons below
    // fail.
    const Qt::KeyboardModifiers modifiers = event->modifiers() & ~Qt::KeypadModifier;
    if (event->key() == Qt::Key_F7 && modifiers == Qt::NoModifier) {
        emit sqlWindowRequested();
        return;
    }
    if (event->key() == Qt::Key_F1 && modifiers == Qt::NoModifier) {
        HelpTopic(kBrowserHelp);
        return;
    }
    // Shift+F10 is the context-menu key of keyboards without one.
    if (event->key() == Qt::Key_F10 && modifiers == Qt::ShiftModifier) {
        requestKeyMenu();
        return;
    }
    // Modifiers are not checked here, and the key is consumed even when no node is current.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        const QModelIndex node = currentIndex();
        if (node.isValid()) {
            setExpanded(node, !isExpanded(node));
            emit insertNameRequested(node);
        }
        return;
    }
    QTreeView::keyPressEvent(event);
}

void SchemaBrowser::keyReleaseEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Menu) {
        requestKeyMenu();
        return;
    }
    QTreeView::keyReleaseEvent(event);
}

void SchemaBrowser::mousePressEvent(QMouseEvent* event) {
    mPressedAt = event->position().toPoint();
    QTreeView::mousePressEvent(event);
}

// The position is in viewport coordinates, as indexAt expects; mapTo converts it to the tree's own
// for the signal.
void SchemaBrowser::mouseReleaseEvent(QMouseEvent* event) {
    QTreeView::mouseReleaseEvent(event);
    if (event->button() != Qt::RightButton)
        return;
    const QPoint at = event->position().toPoint();
    const QModelIndex node = indexAt(at);
    if (!node.isValid())
        return;
    // The menu's commands read the selected node: select the one they are for.
    setCurrentIndex(node);
    emit menuRequested(node, viewport()->mapTo(this, at));
}

void SchemaBrowser::mouseDoubleClickEvent(QMouseEvent* event) {
    QTreeView::mouseDoubleClickEvent(event);
    if (event->button() != Qt::LeftButton)
        return;
    // The pressed node must also be the current one: pressing an unselected node's expand arrow
    // does not select it, so a double click there inserts nothing.
    const QModelIndex node = indexAt(mPressedAt);
    if (node.isValid() && node == currentIndex())
        emit insertNameRequested(node);
}
