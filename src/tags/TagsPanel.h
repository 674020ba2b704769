#pragma once

#include "tags/TagStore.h"

#include <QList>
#include <QString>
#include <QStringList>

// The tags sidebar without its widgets: the list of tags in the order they
// were added, the selected one, and the value combo, which is bound to one
// tag while it is shown. It is the only writer of the tag store. Messages go
// through the message boxes; the window shows this state and hands it the
// user's actions.
class TagsPanel {
public:
    struct Item {
        QString key;      // the name in upper case, as in the store
        QString text;     // the name as typed
        QString value;    // the value last committed through the combo
        QString toolTip;  // the name as typed, set by a rename
    };

    explicit TagsPanel(TagStore& store) : mStore(store) {}

    const QList<Item>& items() const { return mItems; }
    int rowOfKey(const QString& key) const;
    int selected() const { return mSelected; }
    void select(int row);

    // A name is valid when it is not empty and made of ASCII letters,
    // digits, "_", "#", "@" and "$" only; it may start with a digit.
    static bool isValidName(const QString& name);

    // Adds "NewTag" (or "NewTag2", "NewTag3" ... when taken), selects it and
    // shows the combo for it; the row, or -1 after an error (shown).
    int AddTag();
    // The edit of a tag's name ends with text: true accepts it. An invalid
    // or taken name is refused with its message and the old name stays.
    bool Rename(int row, const QString& text);
    // Removes the selected tag, asking first when it remembers two or more
    // values. The combo goes with what was typed into it, whichever tag it
    // showed.
    void RemoveSelected();
    // A tag clicked or reached with the keys: the combo shows that tag,
    // committing what was typed for the tag it showed before.
    void ItemClick(int row);

    // The value combo.
    bool comboVisible() const { return mComboVisible; }
    const QString& comboKey() const { return mComboKey; }
    // The bound tag's values, most recent first, as last filled in.
    const QStringList& comboValues() const { return mComboValues; }
    const QString& comboText() const { return mComboText; }
    void setComboText(const QString& text) { mComboText = text; }
    // Counts the fills, so that a window refills its combo only when asked.
    int comboFills() const { return mComboFills; }

    void ShowValueCombo();
    void HideValueCombo(bool commit);
    void FillValueCombo();
    void CommitTagValue();
    void CommitAndRefresh();
    // Before the substitution reads a tag: a value typed into the combo for
    // it and not yet committed becomes its current value.
    void ConfirmTagValueSync(const QString& name);

    // The tag text that the "Tags" menu item of form k inserts for the
    // selected tag; empty when none is selected.
    QString TagMenuText(int form) const;

private:
    TagStore& mStore;
    QList<Item> mItems;
    int mSelected = -1;
    bool mComboVisible = false;
    QString mComboKey;
    QStringList mComboValues;
    QString mComboText;
    int mComboFills = 0;
};
