#include "connections/ConnectionString.h"

#include "query/db/ConnectionParams.h"

namespace {

// The key of one piece: the text before its first "=", or the whole piece.
QString pieceKey(const QString& piece) {
    const qsizetype eq = piece.indexOf(QLatin1Char('='));
    return eq < 0 ? piece : piece.left(eq);
}

}  // namespace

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
    const QString upper = db::ConnectionParams::normalKey(key);
    return upper == QLatin1String("PWD") || upper == QLatin1String("PASSWORD");
}

QString StripCnStrPasswords(const QString& cnStr) {
    if (cnStr.isEmpty())
        return cnStr;
    QStringList kept;
    const QStringList pieces = cnStr.split(QLatin1Char(';'));
    for (const QString& piece : pieces)
        if (!IsCnStrPasswordKey(pieceKey(piece)))
            kept.append(piece);
    return kept.join(QLatin1Char(';'));
}

QString MaskCnStrPasswords(const QString& cnStr, const QString& mask) {
    if (cnStr.isEmpty())
        return cnStr;
    QStringList pieces = cnStr.split(QLatin1Char(';'));
    for (QString& piece : pieces) {
        const qsizetype eq = piece.indexOf(QLatin1Char('='));
        if (eq >= 0 && IsCnStrPasswordKey(piece.left(eq)))
            piece = piece.left(eq + 1) + mask;
    }
    return pieces.join(QLatin1Char(';'));
}
