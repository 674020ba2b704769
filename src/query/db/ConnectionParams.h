#pragma once

#include <QList>
#include <QPair>
#include <QString>

namespace db {

// A connection string split into its key=value pairs, the way the program
// reads connection strings everywhere: pairs separated by ";", the key before
// the first "=", keys trimmed and compared without letter case, values kept
// as written, no quoting, the first occurrence of a key wins.
class ConnectionParams {
public:
    ConnectionParams() = default;
    explicit ConnectionParams(const QString& connectionString);

    // The value of the first key of the list that is present (exactly as
    // written), else an empty string.
    QString value(const QString& key) const;
    QString value(const QStringList& keys) const;
    bool contains(const QString& key) const;
    // The pairs in the order of the string, keys as written (trimmed).
    const QList<QPair<QString, QString>>& pairs() const { return mPairs; }
    // The string without the pairs of the given keys (for instance without
    // Provider before handing the rest to an ODBC driver).
    QString toString(const QStringList& without = {}) const;

private:
    QList<QPair<QString, QString>> mPairs;
};

}  // namespace db
