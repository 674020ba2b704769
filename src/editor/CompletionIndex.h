#pragma once

#include "editor/CompletionWords.h"

#include <QHash>
#include <QString>

#include <memory>
#include <vector>

// How a word matches what was typed: its beginning (abbreviation) or its
// acronym by capitals (Shift), by the characters after "_" and space (Alt),
// or by both rules at once.
enum class CompletionMode { Abbreviation, Capitals, Underscores, Both };

CompletionMode CompletionModeFor(bool shift, bool alt);
inline bool IsAcronymMode(CompletionMode mode) {
    return mode != CompletionMode::Abbreviation;
}

// The acronym of a word: its first character in capitals, then with
// byCapitals every upper-case letter, and with byUnderscores every character
// following "_" or a space, in capitals. Digits and other characters count
// only as the first character or after "_" or a space.
QString Acronym(const QString& word, bool byCapitals, bool byUnderscores);

// The words of one list name in one mode, each with its key (the acronym in
// the acronym modes, the word in capitals otherwise), without duplicates and
// sorted by key code by code, then by word. Prefix matching and the list's
// narrowing both compare keys code by code, so the matches of a typed text are
// one run of entries and the narrowing lands where the sort put the text.
class CompletionIndex {
public:
    struct Range {
        qsizetype first = 0;
        qsizetype count = 0;
    };

    CompletionIndex(const QList<QStringList>& lists, CompletionMode mode);

    CompletionMode mode() const { return mMode; }
    qsizetype size() const { return qsizetype(mEntries.size()); }
    const QString& key(qsizetype i) const { return mEntries[size_t(i)].key; }
    const QString& word(qsizetype i) const { return mEntries[size_t(i)].word; }
    // The text of the list's entry: the word, or "ACRONYM: word" in the
    // acronym modes.
    QString entry(qsizetype i) const;

    // The entries whose key starts with wanted (in capitals already).
    Range matching(const QString& wanted) const;
    // Within range, the first entry whose key, cut to the length of wanted, is
    // as long as wanted and not less than it: its row in the range, or -1.
    qsizetype narrowed(Range range, const QString& wanted) const;

private:
    struct Entry {
        QString key;
        QString word;
    };
    CompletionMode mMode;
    std::vector<Entry> mEntries;
};

// One index per list name and mode, built on first use and again after the
// source reports a new revision of that list name; a shown list keeps the
// index it was built from.
class CompletionIndexes {
public:
    std::shared_ptr<const CompletionIndex> index(const CompletionWords& words,
                                                 const QString& listName, CompletionMode mode);
    // How many indexes were built so far (for the tests of the rebuild rule).
    int builds() const { return mBuilds; }

private:
    struct Slot {
        const CompletionWords* source = nullptr;
        quint64 revision = 0;
        std::shared_ptr<const CompletionIndex> index;
    };
    QHash<QString, Slot> mSlots;
    int mBuilds = 0;
};
