#pragma once

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

// Where completion reads its words: for a list name ("_Tables", "_Fields",
// "_Custom") the word lists it holds, in collection order. The revision of a
// list name changes whenever one of its lists changes, which tells the
// completion to rebuild what it built from them.
class CompletionWords {
public:
    virtual ~CompletionWords() = default;
    virtual QList<QStringList> wordLists(const QString& listName) const = 0;
    virtual quint64 revision(const QString& listName) const = 0;
};

// Word lists held in memory, keyed by list name and then by list key.
class InMemoryCompletionWords : public CompletionWords {
public:
    // Adds or replaces the list under key; new keys go to the end.
    void setList(const QString& listName, const QString& key, const QStringList& words);
    void removeList(const QString& listName, const QString& key);
    void clear();

    QList<QStringList> wordLists(const QString& listName) const override;
    quint64 revision(const QString& listName) const override;

private:
    struct Lists {
        QStringList keys;
        QHash<QString, QStringList> words;
        quint64 revision = 0;
    };
    QHash<QString, Lists> mLists;
    quint64 mRevision = 0;
};

// The program's word source, which the SQL window's completion reads: the
// program's vocabulary unless another is registered; registering nullptr
// goes back to it.
void SetCompletionWords(CompletionWords* words);
CompletionWords& completionWords();
