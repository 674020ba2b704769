#include "query/db/ConnectionParams.h"

#include <QStringList>

namespace db {

namespace {

// Leading and trailing spaces only: tabs and other blanks belong to the key.
QString trimSpaces(const QString& text) {
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && text[begin] == QLatin1Char(' '))
        ++begin;
    while (end > begin && text[end - 1] == QLatin1Char(' '))
        --end;
    return text.mid(begin, end - begin);
}

}  // namespace

ConnectionParams::ConnectionParams(const QString& connectionString) {
    if (connectionString.isEmpty())
        return;
    const QStringList pieces = connectionString.split(QLatin1Char(';'));
    for (const QString& piece : pieces) {
        const qsizetype eq = piece.indexOf(QLatin1Char('='));
        const QString key = trimSpaces(eq < 0 ? piece : piece.left(eq));
        if (key.isEmpty())
            continue;
        const QString normal = normalKey(key);
        if (mKeys.contains(normal))
            continue;
        mKeys.append(normal);
        mPairs.append({key, eq < 0 ? QString() : piece.mid(eq + 1)});
    }
}

QString ConnectionParams::normalKey(const QString& key) {
    return trimSpaces(key).toUpper();
}

qsizetype ConnectionParams::indexOf(const QString& key) const {
    return mKeys.indexOf(key.toUpper());
}

QString ConnectionParams::value(const QString& key) const {
    const qsizetype i = indexOf(key);
    return i < 0 ? QString() : mPairs[i].second;
}

QString ConnectionParams::value(const QStringList& keys) const {
    for (const QString& k : keys) {
        const qsizetype i = indexOf(k);
        if (i >= 0)
            return mPairs[i].second;
    }
    return {};
}

bool ConnectionParams::contains(const QString& key) const {
    return indexOf(key) >= 0;
}

QString ConnectionParams::toString(const QStringList& without) const {
    QStringList skipped;
    for (const QString& k : without)
        skipped.append(k.toUpper());
    QStringList out;
    for (qsizetype i = 0; i < mPairs.size(); ++i) {
        if (skipped.contains(mKeys[i]))
            continue;
        out.append(mPairs[i].first + QLatin1Char('=') + mPairs[i].second);
    }
    return out.join(QLatin1Char(';'));
}

}  // namespace db
