#include "tags/TagStore.h"

#include "app/AppError.h"

#include <memory>

namespace {

std::unique_ptr<TagStore>& storeSlot() {
    static std::unique_ptr<TagStore> store;
    return store;
}

[[noreturn]] void raiseUndefined(const QString& name) {
    RaiseAppError(QStringLiteral("Undefined tag: '") + name + QLatin1Char('\''));
}

[[noreturn]] void raiseTaken(const QString& name) {
    RaiseAppError(QStringLiteral("A tag named '") + name + QStringLiteral("' already exists."));
}

}  // namespace

const TagStore::Entry* TagStore::find(const QString& name) const {
    const auto it = mEntries.constFind(keyOf(name));
    // Points into the hash, so it must not be kept across a call that adds, renames or removes
    // tags.
    return it == mEntries.constEnd() ? nullptr : &it.value();
}

bool TagStore::hasValue(const QString& name) const {
    const Entry* entry = find(name);
    return entry && entry->has_value();
}

QString TagStore::currentValue(const QString& name) const {
    const Entry* entry = find(name);
    return entry && entry->has_value() && !(*entry)->isEmpty() ? (*entry)->last() : QString();
}

QStringList TagStore::values(const QString& name) const {
    const Entry* entry = find(name);
    return entry && entry->has_value() ? **entry : QStringList();
}

void TagStore::add(const QString& name) {
    const QString key = keyOf(name);
    if (mEntries.contains(key))
        raiseTaken(name);
    mEntries.insert(key, Entry());
    mKeys.append(key);
}

void TagStore::rename(const QString& oldName, const QString& newName) {
    const QString oldKey = keyOf(oldName);
    const QString newKey = keyOf(newName);
    const auto it = mEntries.find(oldKey);
    if (it == mEntries.end())
        raiseUndefined(oldName);
    if (oldKey == newKey)
        return;
    if (mEntries.contains(newKey))
        raiseTaken(newName);
    // The values are moved out before erase, which ends the iterator's life.
    Entry entry = std::move(it.value());
    mEntries.erase(it);
    mEntries.insert(newKey, std::move(entry));
    // The new key takes the old one's place: A, B, C with B renamed to D gives A, D, C.
    mKeys[mKeys.indexOf(oldKey)] = newKey;
}

void TagStore::remove(const QString& name) {
    const QString key = keyOf(name);
    if (mEntries.remove(key) == 0)
        raiseUndefined(name);
    mKeys.removeOne(key);
}

void TagStore::giveValue(const QString& name, const QString& text) {
    Entry& entry = entryOrRaise(name);
    if (text.isEmpty())
        return;
    if (!entry.has_value()) {
        entry = QStringList{text};
        return;
    }
    QStringList& list = *entry;
    // Giving "a" to a tag that holds a, b leaves b, a: no text is stored twice and the last is
    // current.
    const qsizetype found = list.indexOf(text);
    if (found >= 0)
        list.removeAt(found);
    list.append(text);
}

void TagStore::clear() {
    mEntries.clear();
    mKeys.clear();
}

TagStore::Entry& TagStore::entryOrRaise(const QString& name) {
    const auto it = mEntries.find(keyOf(name));
    if (it == mEntries.end())
        raiseUndefined(name);
    return it.value();
}

void CreateTagStore() {
    // Emptied in place when it exists: the tags sidebar keeps a reference.
    if (storeSlot())
        storeSlot()->clear();
    else
        storeSlot() = std::make_unique<TagStore>();
}

TagStore& tagStore() {
    // Main creates the store at start-up; creating it on first use as well
    // keeps code that runs earlier (a test) from reaching a missing store.
    if (!storeSlot())
        CreateTagStore();
    return *storeSlot();
}
