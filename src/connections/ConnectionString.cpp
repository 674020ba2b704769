#include "connections/ConnectionString.h"

#include "db/ConnectionParams.h"

#include <map>

// The data layer's pieces, read by its rule (keys without the white space
// around them, compared upper-cased; empty keys skipped; the first of a key
// wins), so that the dialogs and the drivers never disagree about a key.
CnStrPairs ParseCnStr(const QString& cnStr) {
    const QList<db::ConnectionParams::Piece> pieces = db::ConnectionParams::split(cnStr);
    CnStrPairs pairs;
    pairs.reserve(pieces.size());
    for (const db::ConnectionParams::Piece& piece : pieces) {
        if (!piece.key.isEmpty())
            pairs.add(db::ConnectionParams::normalKey(piece.key), piece.value.toString());
    }
    return pairs;
}

QString GetCnStrValue(const CnStrPairs& pairs, const QStringList& keys) {
    for (const QString& key : keys) {
        const QString upper = key.toUpper();
        // The first key present wins even when its value is empty, so the order of keys sets the
        // priority.
        if (pairs.contains(upper))
            return pairs.value(upper);
    }
    return {};
}

void AppendCnStrPair(QString& cnStr, const QString& key, const QString& value) {
    if (value.isEmpty())
        return;
    if (!cnStr.isEmpty())
        cnStr += QLatin1Char(';');
    cnStr += key + QLatin1Char('=') + value;
}

bool IsCnStrPasswordKey(QStringView key) {
    return db::ConnectionParams::isSecretKey(key);
}

// Both read the pieces exactly as the drivers do (braced values included), so
// a secret the driver would take is never left behind, in whole or in part.
QString StripCnStrPasswords(const QString& cnStr) {
    QString kept;
    kept.reserve(cnStr.size());
    bool first = true;
    for (const db::ConnectionParams::Piece& piece : db::ConnectionParams::split(cnStr)) {
        if (IsCnStrPasswordKey(piece.key))
            continue;
        if (!first)
            kept += QLatin1Char(';');
        kept += piece.text;
        first = false;
    }
    return kept;
}

QString CnStrSecretPieces(const QString& cnStr) {
    QStringList kept;
    for (const db::ConnectionParams::Piece& piece : db::ConnectionParams::split(cnStr))
        if (IsCnStrPasswordKey(piece.key))
            kept << piece.text.toString();
    return kept.join(QLatin1Char(';'));
}

QString AddCnStrSecretPieces(const QString& cnStr, const QString& secrets) {
    const CnStrPairs present = ParseCnStr(cnStr);
    QString out = cnStr;
    for (const db::ConnectionParams::Piece& piece : db::ConnectionParams::split(secrets)) {
        if (piece.key.isEmpty() || present.contains(db::ConnectionParams::normalKey(piece.key)))
            continue;
        if (!out.isEmpty())
            out += QLatin1Char(';');
        out += piece.text;
    }
    return out;
}

bool SameConnection(const QString& a, const QString& b) {
    const auto named = [](const QString& cnStr) {
        std::map<QString, QString> pairs;
        const CnStrPairs parsed = ParseCnStr(cnStr);
        for (const CnStrPairs::Pair& pair : parsed.pairs())
            if (!IsCnStrPasswordKey(pair.first))
                pairs.emplace(pair.first, pair.second.trimmed());
        return pairs;
    };
    return named(a) == named(b);
}

QString MaskCnStrPasswords(const QString& cnStr, const QString& mask) {
    QString out;
    bool first = true;
    for (const db::ConnectionParams::Piece& piece : db::ConnectionParams::split(cnStr)) {
        if (!first)
            out += QLatin1Char(';');
        first = false;
        if (piece.hasValue && IsCnStrPasswordKey(piece.key)) {
            out += piece.text.first(piece.text.size() - piece.value.size());
            out += mask;
        } else {
            out += piece.text;
        }
    }
    return out;
}
