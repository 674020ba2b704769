/*
 * Keeps completion words in memory and decides which source the program reads them from. A hash
 * holds the words, while a separate key list keeps the order in which keys were first added. Each
 * change stamps its list name from one counter shared by all names, so no two changes get the same
 * revision.
 */
#include "editor/CompletionWords.h"

#include "editor/VocabularyCompletionWords.h"
#include "schema/Vocabularies.h"

void InMemoryCompletionWords::setList(const QString& listName, const QString& key,
                                      const QStringList& words) {
    Lists& lists = mLists[listName];
    if (!lists.words.contains(key))
        lists.keys.append(key);
    // Replacing the words of a known key leaves its place in the order alone.
    lists.words.insert(key, words);
    lists.revision = ++mRevision;
}

void InMemoryCompletionWords::removeList(const QString& listName, const QString& key) {
    const auto it = mLists.find(listName);
    // Removing an absent key changes no revision, so nothing is rebuilt for it.
    if (it == mLists.end() || !it->words.remove(key))
        return;
    it->keys.removeOne(key);
    it->revision = ++mRevision;
}

void InMemoryCompletionWords::clear() {
    // Revisions only grow, so an index built before the clear is never taken
    // for current.
    for (Lists& lists : mLists) {
        lists.keys.clear();
        lists.words.clear();
        lists.revision = ++mRevision;
    }
}

QList<QStringList> InMemoryCompletionWords::wordLists(const QString& listName) const {
    QList<QStringList> result;
    const auto it = mLists.constFind(listName);
    if (it == mLists.constEnd())
        return result;
    for (const QString& key : it->keys)
        result.append(it->words.value(key));
    return result;
}

quint64 InMemoryCompletionWords::revision(const QString& listName) const {
    const auto it = mLists.constFind(listName);
    // The first change is stamped 1, so 0 marks a name that was never set.
    return it == mLists.constEnd() ? 0 : it->revision;
}

namespace {

CompletionWords*& registeredWords() {
    static CompletionWords* words = nullptr;
    return words;
}

}  // namespace

void SetCompletionWords(CompletionWords* words) {
    // Only the pointer is kept: the object must outlive its registration.
    registeredWords() = words;
}

CompletionWords& completionWords() {
    static VocabularyCompletionWords vocabulary(vocabularies());
    return registeredWords() ? *registeredWords() : vocabulary;
}
