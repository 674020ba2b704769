#pragma once

#include <QHash>
#include <QList>
#include <QPair>
#include <QString>

// A parsed connection string: its pairs in the order they were written, keys
// upper-cased. Lookups compare keys exactly, so callers upper-case first.
class CnStrPairs {
public:
    using Pair = QPair<QString, QString>;

    // Adds the pair unless the key is present: the first occurrence wins.
    void add(const QString& key, const QString& value) {
        if (contains(key))
            return;
        mIndex.insert(key, mPairs.size());
        mPairs.append({key, value});
    }
    void reserve(qsizetype count) {
        mPairs.reserve(count);
        mIndex.reserve(count);
    }
    bool contains(const QString& key) const { return indexOf(key) >= 0; }
    // The value under key, or an empty text when absent.
    QString value(const QString& key) const {
        const qsizetype i = indexOf(key);
        return i < 0 ? QString() : mPairs[i].second;
    }
    qsizetype size() const { return mPairs.size(); }
    bool isEmpty() const { return mPairs.isEmpty(); }
    const QList<Pair>& pairs() const { return mPairs; }

private:
    qsizetype indexOf(const QString& key) const { return mIndex.value(key, -1); }

    QList<Pair> mPairs;
    QHash<QString, qsizetype> mIndex;  // key -> its pair, so reading stays linear
};
