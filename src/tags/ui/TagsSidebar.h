#pragma once

#include "editor/SqlWindowLink.h"
#include "tags/TagsPanel.h"

#include <QObject>
#include <QPoint>

class QAction;
class QComboBox;
class QMenu;
class QToolButton;
class QTreeWidget;
class QTreeWidgetItem;

// The tags part of the frame's sidebar: wires the list `lsvTags`, the value
// combo `cboTagValue`, the add and remove buttons and the "Tags" context menu
// to a TagsPanel over the program's tag store, and shows its state.
//
// The combo may come without its editor: it is made editable the first time
// it is shown. Making a combo editable builds its line edit and its list's
// popup, and the frame's start-up need not wait for that while the combo is
// hidden.
class TagsSidebar : public QObject {
    Q_OBJECT
public:
    struct Controls {
        QTreeWidget* list = nullptr;
        QComboBox* valueCombo = nullptr;
        QToolButton* addButton = nullptr;
        QToolButton* removeButton = nullptr;
        QMenu* tagsMenu = nullptr;  // filled here with its two items
    };

    // The "Tags" menu's items insert their text with toSqlWindow.
    TagsSidebar(const Controls& controls, TagStore& store, SqlWindowInserter toSqlWindow,
                QObject* parent = nullptr);

    TagsPanel& panel() { return mPanel; }

    // The tag substitution's question before it reads a tag's value.
    void ConfirmTagValueSync(const QString& name);

    void AddTag();
    void RemoveTag();
    // Starts editing the selected tag's name.
    void RenameSelected();
    // Shows the "Tags" menu for item at pos (the list's coordinates); no item,
    // no menu.
    void ShowTagMenu(QTreeWidgetItem* item, const QPoint& pos);

    QAction* mnuTagsValue = nullptr;
    QAction* mnuTagsString = nullptr;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // F1 in the list or the combo opens the sidebar's help page; the
    // context-menu key and Shift+F10 in the list show the selected tag's menu.
    bool menuOrHelpKey(QObject* watched, QEvent* event);
    // The selected tag's menu near the list's top-left corner.
    void showKeyMenu();
    void listItemClicked(QTreeWidgetItem* item);
    void comboEnter();
    // Watches the combo's line edit, when it has one, for Enter.
    void watchComboLine();
    void insertTag(int form);
    // Brings the widgets in line with the panel.
    void refresh();
    int rowOf(QTreeWidgetItem* item) const;

    Controls mControls;
    // The list's viewport and the combo's line edit as they were when
    // watched: the filter compares events' targets with them without asking
    // the list or the combo, which may be half destroyed (their children are
    // deleted, and send their last events, after them).
    QObject* mListViewport = nullptr;
    QObject* mComboLine = nullptr;
    TagsPanel mPanel;
    SqlWindowInserter mToSqlWindow;
    int mShownFills = -1;
    bool mRefreshing = false;
};
