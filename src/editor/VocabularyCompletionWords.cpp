/*
 * Hands out a vocabulary collection's lists together with a number that rises whenever they are
 * found changed. Both calls go through revision(), which compares the collection with the copy
 * kept in mSeen.
 */
#include "editor/VocabularyCompletionWords.h"

#include "schema/Vocabularies.h"

namespace {

// The lists under a collection's keys, in key order.
QList<QStringList> currentLists(WordLists& collection, const QStringList& keys) {
    QList<QStringList> lists;
    lists.reserve(keys.size());
    for (const QString& key : keys) {
        const WordList* list = collection.find(key);
        lists.append(list ? *list : QStringList());
    }
    return lists;
}

// Comparing pointers is enough because the kept copy holds its buffer alive, so a changed list
// cannot reuse the same address.
bool sameData(const QStringList& a, const QStringList& b) {
    return a.size() == b.size() && a.constData() == b.constData();
}

}  // namespace

QList<QStringList> VocabularyCompletionWords::wordLists(const QString& listName) const {
    // Called for its effect: it brings mSeen up to date before the lists are read.
    revision(listName);
    return mSeen.value(listName).lists;
}

quint64 VocabularyCompletionWords::revision(const QString& listName) const {
    WordLists* collection = mVocabularies.collection(listName);
    Seen& seen = mSeen[listName];
    if (!collection) {
        if (!seen.keys.isEmpty() || seen.revision == 0) {
            seen = Seen{{}, {}, ++mRevision};
        }
        return seen.revision;
    }
    const QStringList keys = collection->keys();
    bool same = seen.revision != 0 && keys == seen.keys;
    // The keys are known to be equal here, so index i fits seen.lists too.
    for (qsizetype i = 0; same && i < keys.size(); ++i) {
        const WordList* list = collection->find(keys[i]);
        same = list && sameData(*list, seen.lists[i]);
    }
    if (!same)
        seen = Seen{keys, currentLists(*collection, keys), ++mRevision};
    return seen.revision;
}
