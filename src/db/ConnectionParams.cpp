#include "db/ConnectionParams.h"

#include <QSet>
#include <QStringList>
#include <algorithm>
#include <iterator>

namespace db {

namespace {

// The index just past the closing brace of a braced value whose "{" is at
// open, or -1 when the brace is never closed.
qsizetype closingBrace(QStringView text, qsizetype open) {
    const qsizetype n = text.size();
    for (qsizetype i = open + 1; i < n; ++i) {
        if (text[i] != QLatin1Char('}'))
            continue;
        if (i + 1 < n && text[i + 1] == QLatin1Char('}')) {
            ++i;  // "}}" is a "}" of the value
            continue;
        }
        return i + 1;
    }
    return -1;
}

qsizetype skipBlanks(QStringView text, qsizetype from, qsizetype end) {
    while (from < end && text[from].isSpace())
        ++from;
    return from;
}

}  // namespace

QList<ConnectionParams::Piece> ConnectionParams::split(const QString& connectionString) {
    QList<Piece> pieces;
    const QStringView s = connectionString;
    const qsizetype n = s.size();
    if (n == 0)
        return pieces;
    pieces.reserve(s.count(QLatin1Char(';')) + 1);  // a ";" in braces makes it a little more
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
            if (first < n && s[first] == QLatin1Char('{')) {
                const qsizetype closed = closingBrace(s, first);
                if (closed > 0)
                    from = closed;
            }
            end = s.indexOf(QLatin1Char(';'), from);
            if (end < 0)
                end = n;
            piece.key = s.sliced(begin, eq - begin).trimmed();
            piece.value = s.sliced(eq + 1, end - eq - 1);
        } else {
            piece.key = s.sliced(begin, end - begin).trimmed();
        }
        piece.text = s.sliced(begin, end - begin);
        pieces.append(piece);
        if (end >= n)
            break;
        begin = end + 1;
    }
    return pieces;
}

ConnectionParams::ConnectionParams(const QString& connectionString) {
    const QList<Piece> pieces = split(connectionString);
    mPairs.reserve(pieces.size());
    mIndex.reserve(pieces.size());
    for (const Piece& piece : pieces) {
        if (piece.key.isEmpty())
            continue;
        QString normal = normalKey(piece.key);
        if (mIndex.contains(normal))
            continue;
        mIndex.insert(std::move(normal), mPairs.size());
        mPairs.append({piece.key.toString(), piece.value.toString()});
    }
}

QString ConnectionParams::normalKey(QStringView key) {
    return key.trimmed().toString().toUpper();
}

bool ConnectionParams::isSecretKey(QStringView key) {
    static constexpr QLatin1String kSecret[] = {
        QLatin1String("PASSWORD"),
        QLatin1String("PWD"),
        // libpq: the pass phrase of the client's TLS key
        QLatin1String("SSLPASSWORD"),
        // MySQL's ODBC driver: the factors of a multi-factor login
        QLatin1String("PWD1"),
        QLatin1String("PWD2"),
        QLatin1String("PWD3"),
        QLatin1String("PASSWORD1"),
        QLatin1String("PASSWORD2"),
        QLatin1String("PASSWORD3"),
        // MariaDB's ODBC driver: the pass phrase of the client's TLS key
        QLatin1String("TLSKEYPWD"),
        QLatin1String("SSLKEYPWD"),
        // Microsoft's SQL Server driver: the key store's secret
        QLatin1String("KEYSTORESECRET"),
        // The SSH tunnel's answers to ssh (SshTunnelSpec)
        QLatin1String("SSH PASSWORD"),
        QLatin1String("SSH PASSPHRASE"),
        // Jet and ACE: the database's own password
        QLatin1String("JET OLEDB:DATABASE PASSWORD"),
        QLatin1String("JET OLEDB:NEW DATABASE PASSWORD"),
    };
    // Compared in place: every piece of every string written to a file is
    // asked about, and upper-casing a copy of each key costs more than this.
    const QStringView k = key.trimmed();
    return std::any_of(std::begin(kSecret), std::end(kSecret), [k](QLatin1String secret) {
        return k.size() == secret.size() && k.compare(secret, Qt::CaseInsensitive) == 0;
    });
}

bool ConnectionParams::isBraced(const QString& value) {
    const qsizetype n = value.size();
    const qsizetype first = skipBlanks(value, 0, n);
    if (first >= n || value[first] != QLatin1Char('{'))
        return false;
    const qsizetype closed = closingBrace(value, first);
    return closed > 0 && skipBlanks(value, closed, n) == n;
}

qsizetype ConnectionParams::indexOf(const QString& key) const {
    return mIndex.value(key.toUpper(), -1);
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
    QSet<QString> skipped;
    for (const QString& k : without)
        skipped.insert(k.toUpper());
    QStringList out;
    for (const auto& [key, value] : mPairs) {
        if (skipped.contains(key.toUpper()))
            continue;
        out.append(key + QLatin1Char('=') + value);
    }
    return out.join(QLatin1Char(';'));
}

bool IsOnValue(const QString& value) {
    const QString v = value.trimmed();
    for (const char* on : {"1", "yes", "true", "on"})
        if (v.compare(QLatin1String(on), Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

}  // namespace db
