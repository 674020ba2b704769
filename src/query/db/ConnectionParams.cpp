/*
 * Splits a connection string once, in the constructor, into an ordered list that lookups scan from
 * the front and toString() joins again.
 */
#include "query/db/ConnectionParams.h"

namespace db {

ConnectionParams::ConnectionParams(const QString& connectionString) {
    const QStringList pieces = connectionString.split(QLatin1Char(';'));
    for (const QString& piece : pieces) {
        const qsizetype eq = piece.indexOf(QLatin1Char('='));
        const QString key = (eq < 0 ? piece : piece.left(eq)).trimmed();
        // Skips the empty piece after a trailing ";" and later duplicates: "A=1;a=2" keeps just A
        // with "1".
        if (key.isEmpty() || contains(key))
            continue;
        // Cuts at the first "=", so "K=a=b" gives "a=b"; a piece without "=" becomes a key with an
        // empty value.
        mPairs.append({key, eq < 0 ? QString() : piece.mid(eq + 1)});
    }
}

QString ConnectionParams::value(const QString& key) const {
    for (const auto& p : mPairs) {
        if (p.first.compare(key, Qt::CaseInsensitive) == 0)
            return p.second;
    }
    return {};
}

QString ConnectionParams::value(const QStringList& keys) const {
    for (const QString& k : keys) {
        // Tests presence, not content: a key present with an empty value ends the search.
        if (contains(k))
            return value(k);
    }
    return {};
}

bool ConnectionParams::contains(const QString& key) const {
    for (const auto& p : mPairs) {
        if (p.first.compare(key, Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

QString ConnectionParams::toString(const QStringList& without) const {
    QStringList out;
    for (const auto& p : mPairs) {
        if (without.contains(p.first, Qt::CaseInsensitive))
            continue;
        // A key that was written without "=" comes back as "key=".
        out.append(p.first + QLatin1Char('=') + p.second);
    }
    return out.join(QLatin1Char(';'));
}

}  // namespace db
