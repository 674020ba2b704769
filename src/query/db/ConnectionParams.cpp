/*
 * Reads a connection string into ordered key=value pairs and answers lookups on them. split does
 * the cutting and treats a ";" inside a closed "{...}" as part of the value. The constructor then
 * drops pieces without a key and repeated keys, and notes each pair's position under its
 * upper-cased key. Lookups go through indexOf to that position, and toString writes the pairs out
 * again. Values keep their braces and spaces as written throughout.
 */
#include "query/db/ConnectionParams.h"

#include <QSet>
#include <QStringList>

namespace db {

namespace {

// The index just past the closing brace of a braced value whose "{" is at
// open, or -1 when the brace is never closed.
qsizetype closingBrace(const QString& text, qsizetype open) {
    const qsizetype n = text.size();
    for (qsizetype i = open + 1; i < n; ++i) {
        if (text[i] != QLatin1Char('}'))
            continue;
        // In "{a}}b}" with open at 0, the pair at 2 and 3 is stepped over and the brace at 5
        // closes the value, so the result is 6.
        if (i + 1 < n && text[i + 1] == QLatin1Char('}')) {
            ++i;  // "}}" is a "}" of the value
            continue;
        }
        return i + 1;
    }
    return -1;
}

qsizetype skipBlanks(const QString& text, qsizetype from, qsizetype end) {
    while (from < end && text[from].isSpace())
        ++from;
    return from;
}

}  // namespace

// Joining the text of the pieces with ";" gives the string again. For that reason "A=1;" yields
// two pieces, "A=1" and an empty one, while an empty string yields none.
QList<ConnectionParams::Piece> ConnectionParams::split(const QString& connectionString) {
    QList<Piece> pieces;
    const QString& s = connectionString;
    const qsizetype n = s.size();
    if (n == 0)
        return pieces;
    qsizetype begin = 0;
    while (true) {
        qsizetype end = begin;
        while (end < n && s[end] != QLatin1Char(';') && s[end] != QLatin1Char('='))
            ++end;
        Piece piece;
        if (end < n && s[end] == QLatin1Char('=')) {
            const qsizetype eq = end;
            piece.hasValue = true;
            const qsizetype first = skipBlanks(s, eq + 1, n);
            qsizetype from = eq + 1;
            // Only a brace that opens the value, blanks aside, hides semicolons. In
            // "PWD={a;b};X=1" the closing brace ends at index 9, the search for ";" starts there,
            // and the value is "{a;b}". If the brace is never closed, from stays just after the
            // "=" and the first ";" ends the value.
            if (first < n && s[first] == QLatin1Char('{')) {
                const qsizetype closed = closingBrace(s, first);
                if (closed > 0)
                    from = closed;
            }
            end = s.indexOf(QLatin1Char(';'), from);
            if (end < 0)
                end = n;
            piece.key = s.mid(begin, eq - begin).trimmed();
            piece.value = s.mid(eq + 1, end - eq - 1);
        } else {
            piece.key = s.mid(begin, end - begin).trimmed();
        }
        piece.text = s.mid(begin, end - begin);
        pieces.append(std::move(piece));
        if (end >= n)
            break;
        begin = end + 1;
    }
    return pieces;
}

ConnectionParams::ConnectionParams(const QString& connectionString) {
    for (Piece& piece : split(connectionString)) {
        if (piece.key.isEmpty())
            continue;
        const QString normal = piece.key.toUpper();
        // The first occurrence wins: "Uid=a;UID=b" keeps only a.
        if (mIndex.contains(normal))
            continue;
        // Must come before the append, while the size is still the index the new pair will get.
        mIndex.insert(normal, mPairs.size());
        mPairs.append({std::move(piece.key), std::move(piece.value)});
    }
}

QString ConnectionParams::normalKey(const QString& key) {
    return key.trimmed().toUpper();
}

bool ConnectionParams::isSecretKey(const QString& key) {
    // Entries must be upper-case, because the key is trimmed and upper-cased before it is looked
    // up.
    static const QSet<QString> kSecret = {
        QStringLiteral("PASSWORD"),
        QStringLiteral("PWD"),
        // libpq: the pass phrase of the client's TLS key
        QStringLiteral("SSLPASSWORD"),
        // MySQL's ODBC driver: the factors of a multi-factor login
        QStringLiteral("PWD1"),
        QStringLiteral("PWD2"),
        QStringLiteral("PWD3"),
        QStringLiteral("PASSWORD1"),
        QStringLiteral("PASSWORD2"),
        QStringLiteral("PASSWORD3"),
        // MariaDB's ODBC driver: the pass phrase of the client's TLS key
        QStringLiteral("TLSKEYPWD"),
        QStringLiteral("SSLKEYPWD"),
        // Microsoft's SQL Server driver: the key store's secret
        QStringLiteral("KEYSTORESECRET"),
        // Jet and ACE: the database's own password
        QStringLiteral("JET OLEDB:DATABASE PASSWORD"),
        QStringLiteral("JET OLEDB:NEW DATABASE PASSWORD"),
    };
    return kSecret.contains(normalKey(key));
}

bool ConnectionParams::isBraced(const QString& value) {
    const qsizetype n = value.size();
    const qsizetype first = skipBlanks(value, 0, n);
    if (first >= n || value[first] != QLatin1Char('{'))
        return false;
    const qsizetype closed = closingBrace(value, first);
    // Nothing but blanks may follow the closing brace: "{a;b} " counts as braced, "{a}b" and the
    // unclosed "{a" do not.
    return closed > 0 && skipBlanks(value, closed, n) == n;
}

qsizetype ConnectionParams::indexOf(const QString& key) const {
    // Gives -1 for an absent key. The key asked for is not trimmed, though the stored ones are.
    return mIndex.value(key.toUpper(), -1);
}

QString ConnectionParams::value(const QString& key) const {
    const qsizetype i = indexOf(key);
    return i < 0 ? QString() : mPairs[i].second;
}

QString ConnectionParams::value(const QStringList& keys) const {
    // The order of the list decides, not that of the string: asking for UID, then User, in
    // "User=b;UID=a" gives a.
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
    QSet<QString> skipped;
    for (const QString& k : without)
        skipped.insert(k.toUpper());
    QStringList out;
    for (const auto& [key, value] : mPairs) {
        if (skipped.contains(key.toUpper()))
            continue;
        // A piece that had no "=" gets one here, so "Trusted" is written as "Trusted=".
        out.append(key + QLatin1Char('=') + value);
    }
    return out.join(QLatin1Char(';'));
}

}  // namespace db
