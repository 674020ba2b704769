/*
 * Keeps named word lists in memory, in three collections looked up by a linear search over their
 * keys. Database lists come and go by key, while the "_Global" list is put back by reset() and by
 * global() whenever it is absent. All callers of vocabularies() share one instance.
 */
#include "schema/Vocabularies.h"

#include <algorithm>

const QString Vocabularies::kTables = QStringLiteral("_Tables");
const QString Vocabularies::kFields = QStringLiteral("_Fields");
const QString Vocabularies::kCustom = QStringLiteral("_Custom");
const QString Vocabularies::kGlobal = QStringLiteral("_Global");

std::vector<WordLists::Entry>::const_iterator WordLists::locate(const QString& key) const {
    return std::find_if(mEntries.begin(), mEntries.end(), [&](const Entry& e) {
        return e.key.compare(key, Qt::CaseInsensitive) == 0;
    });
}

WordList* WordLists::find(const QString& key) {
    const auto it = locate(key);
    return it == mEntries.end() ? nullptr : it->words.get();
}

const WordList* WordLists::find(const QString& key) const {
    const auto it = locate(key);
    return it == mEntries.end() ? nullptr : it->words.get();
}

bool WordLists::add(const QString& key) {
    if (locate(key) != mEntries.end())
        return false;
    // Growing the vector may move the entries, but each list stays at its own heap address, so
    // pointers returned by find() remain usable.
    mEntries.push_back({key, std::make_unique<WordList>()});
    return true;
}

bool WordLists::remove(const QString& key) {
    const auto it = locate(key);
    if (it == mEntries.end())
        return false;
    // Erasing the entry also destroys its list, so pointers to that list become invalid; the other
    // lists stay where they are.
    mEntries.erase(it);
    return true;
}

QStringList WordLists::keys() const {
    QStringList out;
    out.reserve(size());
    for (const Entry& e : mEntries)
        out << e.key;
    return out;
}

Vocabularies::Vocabularies() {
    reset();
}

WordLists* Vocabularies::collection(const QString& name) {
    if (name == kTables)
        return &mTables;
    if (name == kFields)
        return &mFields;
    if (name == kCustom)
        return &mCustom;
    return nullptr;
}

WordList& Vocabularies::global() {
    if (WordList* list = mCustom.find(kGlobal))
        return *list;
    mCustom.add(kGlobal);
    return *mCustom.find(kGlobal);
}

void Vocabularies::replaceGlobal(const WordList& words) {
    // The removal must come first, because add() refuses a key that is taken. It destroys the old
    // list, so references from global() end here, and words must not be that list itself.
    mCustom.remove(kGlobal);
    mCustom.add(kGlobal);
    *mCustom.find(kGlobal) = words;
}

void Vocabularies::reset() {
    mTables.clear();
    mFields.clear();
    mCustom.clear();
    mCustom.add(kGlobal);
}

Vocabularies& vocabularies() {
    static Vocabularies v;
    return v;
}
