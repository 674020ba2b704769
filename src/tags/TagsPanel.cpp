#include "tags/TagsPanel.h"

#include "app/AppError.h"
#include "app/MessageBoxes.h"
#include "app/Prompter.h"
#include "app/TextUtils.h"
#include "tags/TagText.h"

#include <algorithm>

int TagsPanel::rowOfKey(const QString& key) const {
    for (int row = 0; row < mItems.size(); ++row) {
        if (mItems[row].key == key)
            return row;
    }
    return -1;
}

void TagsPanel::select(int row) {
    mSelected = row >= 0 && row < mItems.size() ? row : -1;
}

bool TagsPanel::isValidName(const QString& name) {
    if (name.isEmpty())
        return false;
    return std::all_of(name.begin(), name.end(), [](QChar c) { return IsNameChar(QString(c)); });
}

int TagsPanel::AddTag() {
    try {
        QString name = QStringLiteral("NewTag");
        for (int n = 2; mStore.contains(name); ++n)
            name = QStringLiteral("NewTag") + QString::number(n);
        mStore.add(name);
        mItems.append({TagStore::keyOf(name), name, QString(), QString()});
        const int row = int(mItems.size()) - 1;
        ItemClick(row);
        return row;
    } catch (const AppError& e) {
        WarningBox(e.description(), MsgStyle::Exclamation);
        return -1;
    }
}

bool TagsPanel::Rename(int row, const QString& text) {
    if (row < 0 || row >= mItems.size())
        return false;
    if (!isValidName(text)) {
        WarningBox(QStringLiteral("Please give a valid name."), MsgStyle::Exclamation);
        return false;
    }
    Item& item = mItems[row];
    const QString oldKey = item.key;
    const QString newKey = TagStore::keyOf(text);
    if (newKey != oldKey) {
        try {
            mStore.rename(oldKey, text);
        } catch (const AppError& e) {
            WarningBox(e.description(), MsgStyle::Exclamation);
            return false;
        }
        item.key = newKey;
        // The combo follows its own tag only: another tag it shows keeps it.
        if (mComboVisible && mComboKey == oldKey)
            mComboKey = newKey;
    }
    item.toolTip = text;
    item.text = text;
    return true;
}

void TagsPanel::RemoveSelected() {
    if (mSelected < 0)
        return;
    const Item item = mItems[mSelected];
    if (mStore.values(item.key).size() >= 2 &&
        QuestionBox(QStringLiteral("Remove tag '") + item.text + QStringLiteral("'?"),
                    MsgStyle::OkCancel | MsgStyle::Question) != MsgResult::Ok)
        return;
    // What was typed and not committed goes with the combo.
    HideValueCombo(false);
    mStore.remove(item.key);
    mItems.removeAt(mSelected);
    select(std::min(mSelected, int(mItems.size()) - 1));
}

void TagsPanel::ItemClick(int row) {
    select(row);
    if (mSelected < 0)
        return;
    if (mComboVisible && mComboKey == mItems[mSelected].key)
        return;
    HideValueCombo(true);
    ShowValueCombo();
}

void TagsPanel::ShowValueCombo() {
    if (mSelected < 0)
        return;
    mComboKey = mItems[mSelected].key;
    FillValueCombo();
    mComboVisible = true;
}

void TagsPanel::HideValueCombo(bool commit) {
    if (!mComboVisible)
        return;
    if (commit)
        CommitTagValue();
    mComboVisible = false;
}

void TagsPanel::FillValueCombo() {
    const QStringList values = mStore.values(mComboKey);
    mComboValues = QStringList(values.rbegin(), values.rend());
    mComboText = values.isEmpty() ? QString() : values.last();
    ++mComboFills;
}

void TagsPanel::CommitTagValue() {
    if (mComboText.isEmpty() || !mStore.contains(mComboKey))
        return;
    mStore.giveValue(mComboKey, mComboText);
    const int row = rowOfKey(mComboKey);
    if (row >= 0)
        mItems[row].value = mComboText;
}

void TagsPanel::CommitAndRefresh() {
    if (!mComboVisible)
        return;
    CommitTagValue();
    FillValueCombo();
}

void TagsPanel::ConfirmTagValueSync(const QString& name) {
    if (!mComboVisible || mComboKey != TagStore::keyOf(name))
        return;
    const int row = rowOfKey(mComboKey);
    if (row >= 0 && mItems[row].value != mComboText)
        CommitAndRefresh();
}

QString TagsPanel::TagMenuText(int form) const {
    if (mSelected < 0)
        return QString();
    return TagText(mItems[mSelected].text, form, u'?');
}
