#pragma once

#include <QString>
#include <QStringList>

#include <memory>
#include <vector>

// An ordered list of words; duplicates allowed, order is insertion order.
using WordList = QStringList;

// A keyed collection of word lists. Keys are compared without letter case and
// keep the order they were added in. Lists are held by pointer, so a list
// found once stays valid until it is removed.
class WordLists {
public:
    // The list under key, or nullptr.
    WordList* find(const QString& key);
    const WordList* find(const QString& key) const;
    // Adds an empty list under key; false (and nothing added) when the key is taken.
    bool add(const QString& key);
    // Removes the list under key; false when there is none.
    bool remove(const QString& key);
    // The keys in the order they were added.
    QStringList keys() const;
    qsizetype size() const { return qsizetype(mEntries.size()); }
    void clear() { mEntries.clear(); }

private:
    struct Entry {
        QString key;
        std::unique_ptr<WordList> words;
    };
    std::vector<Entry>::const_iterator locate(const QString& key) const;
    std::vector<Entry> mEntries;
};

// The word lists completion draws on: "_Tables" and "_Fields" hold one list
// per open database (keyed by its browser node key, filled by the schema
// loader), "_Custom" holds the user's words under "_Global".
class Vocabularies {
public:
    static const QString kTables;
    static const QString kFields;
    static const QString kCustom;
    static const QString kGlobal;

    Vocabularies();

    // The collection under its name ("_Tables", "_Fields", "_Custom"; compared
    // exactly), or nullptr.
    WordLists* collection(const QString& name);
    WordLists& tables() { return mTables; }
    WordLists& fields() { return mFields; }
    WordLists& custom() { return mCustom; }

    // The "_Global" list of "_Custom" (created again if it was removed).
    WordList& global();
    // Replaces "_Global" by a new list holding words (remove, then add).
    void replaceGlobal(const WordList& words);

    // Back to the start-up state: no database lists, an empty "_Global".
    void reset();

private:
    WordLists mTables;
    WordLists mFields;
    WordLists mCustom;
};

// The program-wide vocabulary.
Vocabularies& vocabularies();
