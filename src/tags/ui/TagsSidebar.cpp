/*
 * Joins the sidebar's widgets to a TagsPanel that holds the state: what the user does goes to the
 * panel, and refresh() then copies the panel's tags, selection and combo text back into the
 * widgets. While that copy runs mRefreshing is set, so the signals it sets off are not taken for
 * the user's own. Keys, double clicks and context menus come in through eventFilter(), which
 * watches the list, its viewport, the combo and the combo's line edit. The two menu items hand the
 * selected tag's text to the SQL window.
 */
#include "tags/ui/TagsSidebar.h"

#include "app/Twips.h"
#include "app/ui/FrameHost.h"
#include "app/ui/Help.h"

#include <QAction>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QStyledItemDelegate>
#include <QToolButton>
#include <QTreeWidget>

namespace {

// Ends an edit of a tag's name through the panel's rename, which may refuse
// it: then the item keeps its old name.
class TagNameDelegate : public QStyledItemDelegate {
public:
    TagNameDelegate(std::function<bool(int, const QString&)> rename, QObject* parent)
        : QStyledItemDelegate(parent), mRename(std::move(rename)) {}

    // For column 0 the model is not written here: the rename callback ends in refresh(), which
    // sets the item's text from the panel, so the refused name is gone again without a look at the
    // result.
    void setModelData(QWidget* editor, QAbstractItemModel* model,
                      const QModelIndex& index) const override {
        auto* line = qobject_cast<QLineEdit*>(editor);
        if (!line || index.column() != 0) {
            QStyledItemDelegate::setModelData(editor, model, index);
            return;
        }
        mRename(index.row(), line->text());
    }

private:
    std::function<bool(int, const QString&)> mRename;
};

// The menu's place for the context-menu key: 75 twips in from the list's
// top-left corner.
constexpr int kKeyMenuOffsetTwips = 75;

// The help topic of the tags sidebar (F1).
constexpr int kTagsHelp = 8815;

}  // namespace

TagsSidebar::TagsSidebar(const Controls& controls, TagStore& store, SqlWindowInserter toSqlWindow,
                         QObject* parent)
    : QObject(parent), mControls(controls), mPanel(store), mToSqlWindow(std::move(toSqlWindow)) {
    QTreeWidget* list = mControls.list;
    // With no triggers of its own the view opens a name editor only through editItem(), so F2 and
    // the double click keep the meanings eventFilter() gives them.
    list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    list->setSelectionMode(QAbstractItemView::SingleSelection);
    // The view does not take ownership of a delegate; its parent, the list, deletes it.
    list->setItemDelegateForColumn(0, new TagNameDelegate(
                                          [this](int row, const QString& text) {
                                              const bool accepted = mPanel.Rename(row, text);
                                              refresh();
                                              return accepted;
                                          },
                                          list));
    list->installEventFilter(this);
    // Mouse and context-menu events arrive at the viewport, keys at the list itself, so both are
    // watched.
    mListViewport = list->viewport();
    mListViewport->installEventFilter(this);
    // A click on the tag that is already current changes no current item, so this signal is needed
    // beside the next one.
    connect(list, &QTreeWidget::itemClicked, this,
            [this](QTreeWidgetItem* item) { listItemClicked(item); });
    // A tag reached with the keys is chosen as a clicked one is: the combo
    // shows the tag Enter then edits. The list's own moves are not.
    connect(list, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem* item) {
        if (!mRefreshing && item)
            listItemClicked(item);
    });

    QComboBox* combo = mControls.valueCombo;
    // The combo's entries come from the panel alone; without this, Enter could add the typed text
    // to them.
    combo->setInsertPolicy(QComboBox::NoInsert);
    combo->installEventFilter(this);
    watchComboLine();
    connect(combo, &QComboBox::editTextChanged, this, [this](const QString& text) {
        // clear() in refresh() empties the editor and signals it. Passed on, that empty text would
        // reach the panel before refresh() has read comboText().
        if (!mRefreshing)
            mPanel.setComboText(text);
    });

    connect(mControls.addButton, &QToolButton::clicked, this, &TagsSidebar::AddTag);
    connect(mControls.removeButton, &QToolButton::clicked, this, &TagsSidebar::RemoveTag);

    // The menu is optional: without one both actions stay null and ShowTagMenu() does nothing.
    if (QMenu* menu = mControls.tagsMenu) {
        mnuTagsValue = menu->addAction(QStringLiteral("<%?Value%>"));
        mnuTagsValue->setObjectName(QStringLiteral("mnuTagsValue"));
        mnuTagsString = menu->addAction(QStringLiteral("<*?String*>"));
        mnuTagsString->setObjectName(QStringLiteral("mnuTagsString"));
        connect(mnuTagsValue, &QAction::triggered, this, [this] { insertTag(0); });
        connect(mnuTagsString, &QAction::triggered, this, [this] { insertTag(1); });
    }
    refresh();
}

// Gives -1 for no item, which the panel's methods then receive as the row.
int TagsSidebar::rowOf(QTreeWidgetItem* item) const {
    return item ? mControls.list->indexOfTopLevelItem(item) : -1;
}

// Must not run inside itself: the inner call would clear mRefreshing while the outer one is still
// changing widgets. The checks of mRefreshing in the signal handlers prevent that.
void TagsSidebar::refresh() {
    mRefreshing = true;
    QTreeWidget* list = mControls.list;
    const QList<TagsPanel::Item>& items = mPanel.items();
    // Rows are added and dropped at the end only, and the loop below rewrites those that stay.
    // Going from five tags to three deletes the last two items, whichever tags were removed. A
    // taken item belongs to the caller, hence the delete.
    while (list->topLevelItemCount() > items.size())
        delete list->takeTopLevelItem(list->topLevelItemCount() - 1);
    while (list->topLevelItemCount() < items.size()) {
        auto* item = new QTreeWidgetItem(list);
        // Items are not editable by default, and editItem() would then open no editor.
        item->setFlags(item->flags() | Qt::ItemIsEditable);
    }
    for (int row = 0; row < items.size(); ++row) {
        QTreeWidgetItem* item = list->topLevelItem(row);
        item->setText(0, items[row].text);
        item->setText(1, items[row].value);
        item->setToolTip(0, items[row].toolTip);
        item->setData(0, Qt::UserRole, items[row].key);
    }
    // A row outside the list gives null here, and setting null as the current item clears it.
    QTreeWidgetItem* selected = list->topLevelItem(mPanel.selected());
    if (selected != list->currentItem())
        list->setCurrentItem(selected);

    QComboBox* combo = mControls.valueCombo;
    if (mPanel.comboVisible() && !combo->isEditable()) {
        combo->setEditable(true);
        watchComboLine();
        mShownFills = -1;  // the text goes into the editor it has now
    }
    // The combo is refilled only when the panel's fill number has changed. Other refreshes leave
    // it alone, so they neither replace its text nor move the cursor in it.
    if (mPanel.comboFills() != mShownFills) {
        mShownFills = mPanel.comboFills();
        combo->clear();
        combo->addItems(mPanel.comboValues());
        // Comes last: the first entry added to an empty combo becomes current and puts its own
        // text into the editor.
        combo->setEditText(mPanel.comboText());
    }
    // Asks whether the combo would show once its parent does. isVisible() would be false as long
    // as the window itself is hidden, whatever was set here.
    if (combo->isVisibleTo(combo->parentWidget()) != mPanel.comboVisible()) {
        // Hidden while focused, the combo hands the focus to the list.
        if (!mPanel.comboVisible() && combo->hasFocus())
            list->setFocus(Qt::OtherFocusReason);
        combo->setVisible(mPanel.comboVisible());
    }
    mRefreshing = false;
}

// Runs again whenever the combo has got a new line edit. Installing the filter twice on one object
// does not make it run twice.
void TagsSidebar::watchComboLine() {
    mComboLine = mControls.valueCombo->lineEdit();
    if (mComboLine)
        mComboLine->installEventFilter(this);
}

void TagsSidebar::listItemClicked(QTreeWidgetItem* item) {
    mPanel.ItemClick(rowOf(item));
    refresh();
}

void TagsSidebar::AddTag() {
    const int row = mPanel.AddTag();
    // The new tag needs its item before that can be edited, and RenameSelected() edits the list's
    // current item, which refresh() has just set from the panel's selection.
    refresh();
    if (row < 0)
        return;
    mControls.list->setFocus(Qt::OtherFocusReason);
    RenameSelected();
}

void TagsSidebar::RemoveTag() {
    // The panel removes its own selection, so that is first set to the item the list shows as
    // current.
    mPanel.select(rowOf(mControls.list->currentItem()));
    mPanel.RemoveSelected();
    refresh();
}

void TagsSidebar::RenameSelected() {
    QTreeWidgetItem* item = mControls.list->currentItem();
    if (item)
        mControls.list->editItem(item, 0);
}

void TagsSidebar::comboEnter() {
    mPanel.setComboText(mControls.valueCombo->currentText());
    mPanel.CommitAndRefresh();
    refresh();
    // With the whole text selected, the next typing replaces the value just committed.
    if (QLineEdit* line = mControls.valueCombo->lineEdit())
        line->selectAll();
}

void TagsSidebar::ConfirmTagValueSync(const QString& name) {
    mPanel.ConfirmTagValueSync(name);
    refresh();
}

void TagsSidebar::ShowTagMenu(QTreeWidgetItem* item, const QPoint& pos) {
    if (!item || !mControls.tagsMenu)
        return;
    // popup() returns at once; the chosen action comes later through its triggered signal.
    mControls.tagsMenu->popup(mControls.list->mapToGlobal(pos));
}

void TagsSidebar::showKeyMenu() {
    // The context-menu key may come both as a key and as the platform's
    // context-menu event: the second finds the menu open.
    if (mControls.tagsMenu && mControls.tagsMenu->isVisible())
        return;
    // A twip is 1/1440 inch, so 75 of them make 5 pixels at 96 dpi.
    const int offset = TwipsToPixels(kKeyMenuOffsetTwips);
    ShowTagMenu(mControls.list->currentItem(), QPoint(offset, offset));
}

bool TagsSidebar::menuOrHelpKey(QObject* watched, QEvent* event) {
    QTreeWidget* list = mControls.list;
    // Keys that an open name editor leaves unused go on to the list, its ancestor. The list has no
    // focus then, and they are not handled.
    const bool onList = watched == list && list->hasFocus();
    const bool onCombo = watched == mControls.valueCombo || watched == mComboLine;
    if (!onList && !onCombo)
        return false;
    if (event->type() != QEvent::KeyPress && event->type() != QEvent::KeyRelease)
        return false;
    auto* key = static_cast<QKeyEvent*>(event);
    // Keys of the numeric pad carry a modifier of their own, which must not make them count as
    // modified.
    const Qt::KeyboardModifiers modifiers = key->modifiers() & ~Qt::KeypadModifier;
    const bool press = event->type() == QEvent::KeyPress;
    if (press && key->key() == Qt::Key_F1 && modifiers == Qt::NoModifier) {
        HelpTopic(kTagsHelp);
        return true;
    }
    if (!onList)
        return false;
    // The context-menu key on key-up, whatever the modifiers; Shift+F10, the
    // same key on keyboards without one, on key-down.
    if ((!press && key->key() == Qt::Key_Menu) ||
        (press && key->key() == Qt::Key_F10 && modifiers == Qt::ShiftModifier)) {
        showKeyMenu();
        return true;
    }
    return false;
}

void TagsSidebar::insertTag(int form) {
    // Uses the list's current item as RemoveTag() does; an empty text from the panel inserts
    // nothing.
    mPanel.select(rowOf(mControls.list->currentItem()));
    const QString text = mPanel.TagMenuText(form);
    if (!text.isEmpty() && mToSqlWindow)
        mToSqlWindow(text);
}

bool TagsSidebar::eventFilter(QObject* watched, QEvent* event) {
    QTreeWidget* list = mControls.list;
    QComboBox* combo = mControls.valueCombo;
    if (menuOrHelpKey(watched, event))
        return true;
    if (watched == list && event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        // Keys an open name editor passes on are not the list's.
        if (!list->hasFocus())
            return false;
        const bool plain = (key->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
        if (plain) {
            switch (key->key()) {
                case Qt::Key_F2:
                    RenameSelected();
                    return true;
                case Qt::Key_Insert:
                    AddTag();
                    return true;
                case Qt::Key_Delete:
                    RemoveTag();
                    return true;
                case Qt::Key_F7:
                    if (FrameHost* host = frameHost())
                        host->focusSqlWindow();
                    // The key is used up even when there is no frame host, so the list does not
                    // see it.
                    return true;
                case Qt::Key_Return:
                case Qt::Key_Enter:
                    if (mPanel.comboVisible())
                        combo->setFocus(Qt::OtherFocusReason);
                    // Enter does not reach the list even while the combo is hidden, so the list's
                    // own handling of it does not start.
                    return true;
                default:
                    break;
            }
        }
    }
    if (watched == mListViewport && event->type() == QEvent::MouseButtonDblClick) {
        if (mPanel.comboVisible())
            combo->setFocus(Qt::OtherFocusReason);
        return true;
    }
    if ((watched == list || watched == mListViewport) && event->type() == QEvent::ContextMenu) {
        auto* menu = static_cast<QContextMenuEvent*>(event);
        if (menu->reason() == QContextMenuEvent::Keyboard) {
            showKeyMenu();
        } else {
            // The event may come from the list or from its viewport, so the point is taken from
            // the global position. itemAt() wants viewport coordinates and ShowTagMenu() the
            // list's, which differ by the header and the frame.
            const QPoint inViewport = list->viewport()->mapFromGlobal(menu->globalPos());
            ShowTagMenu(list->itemAt(inViewport), list->viewport()->mapTo(list, inViewport));
        }
        return true;
    }
    // Enter is used up at the line edit and does not travel on to the combo, so one press commits
    // once.
    if (event->type() == QEvent::KeyPress && (watched == combo || watched == mComboLine)) {
        auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            comboEnter();
            return true;
        }
    }
    return QObject::eventFilter(watched, event);
}
