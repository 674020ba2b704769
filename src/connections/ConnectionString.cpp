#include "connections/ConnectionString.h"

#include "query/db/ConnectionParams.h"

// The data layer's reading, so that the dialogs and the drivers never disagree
// about a key.
CnStrPairs ParseCnStr(const QString& cnStr) {
    CnStrPairs pairs;
    const db::ConnectionParams params(cnStr);
    for (const auto& [key, value] : params.pairs())
        pairs.add(db::ConnectionParams::normalKey(key), value);
    return pairs;
}

QString GetCnStrValue(const CnStrPairs& pairs, const QStringList& keys) {
    for (const QString& key : keys) {
        const QString upper = key.toUpper();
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

bool IsCnStrPasswordKey(const QString& key) {
    return db::ConnectionParams::isSecretKey(key);
}

// Both read the pieces exactly as the drivers do (braced values included), so
// a secret the driver would take is never left behind, in whole or in part.
QString StripCnStrPasswords(const QString& cnStr) {
    QStringList kept;
    for (const db::ConnectionParams::Piece& piece : db::ConnectionParams::split(cnStr))
        if (!IsCnStrPasswordKey(piece.key))
            kept.append(piece.text);
    return kept.join(QLatin1Char(';'));
}

QString MaskCnStrPasswords(const QString& cnStr, const QString& mask) {
    QStringList out;
    for (const db::ConnectionParams::Piece& piece : db::ConnectionParams::split(cnStr)) {
        if (piece.hasValue && IsCnStrPasswordKey(piece.key))
            out.append(piece.text.left(piece.text.size() - piece.value.size()) + mask);
        else
            out.append(piece.text);
    }
    return out.join(QLatin1Char(';'));
}
