/*
 * Treats a connection string as pieces between semicolons, each split at its first equals sign.
 * Parsing yields upper-cased keys for lookup, while stripping and masking work on the raw pieces,
 * so whatever they leave alone keeps its spelling, spacing and order. Quotes get no special
 * treatment.
 */
#include "connections/ConnectionString.h"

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

// The key of one piece: the text before its first "=", or the whole piece.
QString pieceKey(const QString& piece) {
    const qsizetype eq = piece.indexOf(QLatin1Char('='));
    return eq < 0 ? piece : piece.left(eq);
}

}  // namespace

CnStrPairs ParseCnStr(const QString& cnStr) {
    CnStrPairs pairs;
    if (cnStr.isEmpty())
        return pairs;
    const QStringList pieces = cnStr.split(QLatin1Char(';'));
    for (const QString& piece : pieces) {
        const qsizetype eq = piece.indexOf(QLatin1Char('='));
        const QString key = trimSpaces(pieceKey(piece));
        if (key.isEmpty())
            continue;
        // Only the key is trimmed; the value keeps its spaces and any further equals signs. " Data
        // Source =a=b" gives DATA SOURCE with "a=b", and a piece without an equals sign gets an
        // empty value.
        pairs.add(key.toUpper(), eq < 0 ? QString() : piece.mid(eq + 1));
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

bool IsCnStrPasswordKey(const QString& key) {
    const QString upper = trimSpaces(key).toUpper();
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
        // A bare "PWD" has no value to hide and stays as it is, whereas stripping removes it.
        const qsizetype eq = piece.indexOf(QLatin1Char('='));
        if (eq >= 0 && IsCnStrPasswordKey(piece.left(eq)))
            piece = piece.left(eq + 1) + mask;
    }
    return pieces.join(QLatin1Char(';'));
}
