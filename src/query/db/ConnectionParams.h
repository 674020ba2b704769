#pragma once

#include <QList>
#include <QPair>
#include <QString>

namespace db {

// A connection string split into its key=value pairs: the one reading of a
// connection string in the program (the dialogs' ParseCnStr builds on it).
// Pairs are separated by ";" and nothing is quoted: braces and quotes are
// ordinary characters. The key is the text before a piece's first "=" (the
// whole piece when it has none), with the spaces around it removed; the value
// is the rest, exactly as written. Keys are compared upper-cased, pieces with
// an empty key are skipped and the first occurrence of a key wins.
class ConnectionParams {
public:
    ConnectionParams() = default;
    explicit ConnectionParams(const QString& connectionString);

    // The form a piece's key is kept and compared in: the spaces around it
    // removed, upper-cased.
    static QString normalKey(const QString& key);

    // Lookups upper-case the key asked for. The value of the first key of the
    // list that is present (exactly as written), else an empty string. A key
    // present with an empty value ends the search.
    QString value(const QString& key) const;
    QString value(const QStringList& keys) const;
    bool contains(const QString& key) const;
    // The pairs in the order of the string, keys as written (spaces around
    // removed).
    const QList<QPair<QString, QString>>& pairs() const { return mPairs; }
    // The string without the pairs of the given keys (for instance without
    // Provider before handing the rest to an ODBC driver).
    QString toString(const QStringList& without = {}) const;

private:
    qsizetype indexOf(const QString& key) const;

    QList<QPair<QString, QString>> mPairs;
    QList<QString> mKeys;  // normalKey of each pair's key, in the same order
};

}  // namespace db
