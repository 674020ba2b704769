#pragma once

#include "editor/CompletionWords.h"

#include <QHash>
#include <QList>

class Vocabularies;

// Completion's words from the program's vocabulary: "_Tables", "_Fields" and
// "_Custom" with their lists in collection order.
//
// The vocabulary's writers change its lists in place and say nothing, so the
// revision is found by looking: this source keeps a shared copy of every list
// it handed out, and any write to a list then detaches it from that copy and
// gives it new data. A list under a new key, a list gone, a new data pointer
// or size all mean a new revision; looking costs one step per list, not per
// word.
class VocabularyCompletionWords : public CompletionWords {
public:
    explicit VocabularyCompletionWords(Vocabularies& vocabularies) : mVocabularies(vocabularies) {}

    QList<QStringList> wordLists(const QString& listName) const override;
    quint64 revision(const QString& listName) const override;

private:
    struct Seen {
        QStringList keys;
        QList<QStringList> lists;  // shared with the vocabulary's until it writes
        quint64 revision = 0;
    };
    Vocabularies& mVocabularies;
    mutable QHash<QString, Seen> mSeen;
    mutable quint64 mRevision = 0;
};
