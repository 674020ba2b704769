/*
 * Quotes names and strings for SQL text and cuts strings at delimiters. QuoteName adds quotes only
 * where the characters of the name call for them, and doubles the closing mark inside so that it
 * can't end the name early. The cutting functions change their argument in place.
 */
#include "app/TextUtils.h"

namespace {

bool isAsciiLetter(QChar c) {
    return (c >= QLatin1Char('A') && c <= QLatin1Char('Z')) ||
           (c >= QLatin1Char('a') && c <= QLatin1Char('z'));
}

bool isAsciiDigit(QChar c) {
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}

bool needsQuotes(const QString& name, QuoteStyle style) {
    if (name.isEmpty())
        return false;
    if (isAsciiDigit(name.front()))
        return true;
    for (const QChar c : name) {
        if (!isAsciiLetter(c) && !isAsciiDigit(c) && c != QLatin1Char('_'))
            return true;
        // PostgreSQL folds unquoted names to lower case, so "Orders" must be quoted to keep its
        // capital.
        if (style == QuoteStyle::DoubleQuotes && c >= QLatin1Char('A') && c <= QLatin1Char('Z'))
            return true;
    }
    return false;
}

}  // namespace

QString QuoteName(const QString& name, QuoteStyle style) {
    if (!needsQuotes(name, style))
        return name;
    QChar open, close;
    switch (style) {
        case QuoteStyle::DoubleQuotes:
            open = close = QLatin1Char('"');
            break;
        case QuoteStyle::Backticks:
            open = close = QLatin1Char('`');
            break;
        case QuoteStyle::Brackets:
        default:
            open = QLatin1Char('[');
            close = QLatin1Char(']');
            break;
    }
    QString inner = name;
    // Only the closing mark is doubled: in brackets "a]b" becomes "[a]]b]", while "a[b" becomes
    // "[a[b]".
    inner.replace(close, QString(2, close));
    return open + inner + close;
}

QString QuoteSQLString(const QString& text) {
    QString inner = text;
    // "it's" becomes 'it''s'; an empty text gives two quotes, an empty SQL string.
    inner.replace(QLatin1Char('\''), QStringLiteral("''"));
    return QLatin1Char('\'') + inner + QLatin1Char('\'');
}

bool IsNameChar(const QString& text) {
    // An empty text or one longer than a single character is no name character.
    if (text.size() != 1)
        return false;
    const QChar c = text.front();
    return isAsciiLetter(c) || isAsciiDigit(c) || c == QLatin1Char('_') || c == QLatin1Char('#') ||
           c == QLatin1Char('@') || c == QLatin1Char('$');
}

void CutAt(QString& text, const QString& delimiter) {
    // Cuts at the first match and drops the delimiter too: "a.b.c" at "." leaves "a". Without a
    // match the text stays whole.
    const qsizetype p = text.indexOf(delimiter, 0, Qt::CaseSensitive);
    if (p >= 0)
        text.truncate(p);
}

void KeepAfterLast(QString& text, const QString& delimiter) {
    // The search starts from the end, so "a.b.c" at "." leaves "c"; a text ending in the delimiter
    // becomes empty.
    const qsizetype p = text.lastIndexOf(delimiter, -1, Qt::CaseSensitive);
    if (p >= 0)
        text = text.mid(p + delimiter.size());
}
