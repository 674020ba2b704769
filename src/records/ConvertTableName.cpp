/*
 * Works out a table name in the dialect's spelling from the fields' base table, from the text of a
 * statement or from typed input. The last two share readDottedName, which quotes quoted parts anew
 * and keeps bare parts as they stand. The readers advance the caller's position, so the caller can
 * see where the name stopped. An empty result means no name was found, which lets a caller try the
 * next source.
 */
#include "records/ConvertTableName.h"

#include <QStringList>

namespace {

// Letters and digits of any script count, and the first character has no stricter rule than the
// others.
bool isBareNameChar(QChar c) {
    return c.isLetterOrNumber() || c == QLatin1Char('_') || c == QLatin1Char('$') ||
           c == QLatin1Char('#') || c == QLatin1Char('@');
}

QChar closingQuote(QChar open) {
    if (open == QLatin1Char('['))
        return QLatin1Char(']');
    return open;  // " and `
}

bool isOpeningQuote(QChar c) {
    return c == QLatin1Char('"') || c == QLatin1Char('[') || c == QLatin1Char('`');
}

// Reads a quoted name from s[i] (an opening quote); the closing quote doubled
// stands for itself. Moves i past it; false when it does not end.
bool readQuoted(const QString& s, qsizetype& i, QString& name) {
    const QChar close = closingQuote(s[i]);
    name.clear();
    for (++i; i < s.size(); ++i) {
        if (s[i] == close) {
            // A doubled closing quote is one character of the name: [a]]b] reads as a]b.
            if (i + 1 < s.size() && s[i + 1] == close) {
                name += close;
                ++i;
                continue;
            }
            ++i;
            return true;
        }
        name += s[i];
    }
    // The text ran out before the closing quote; name then holds a fragment that the caller must
    // discard.
    return false;
}

// Reads a dotted name at s[i]; each part spelled for the dialect.
bool readDottedName(const QString& s, qsizetype& i, const db::SqlDialect& dialect, QString& out) {
    QStringList parts;
    while (true) {
        // Also reached after a trailing dot, so "dbo." fails instead of passing as "dbo".
        if (i >= s.size())
            return false;
        if (isOpeningQuote(s[i])) {
            QString name;
            if (!readQuoted(s, i, name) || name.isEmpty())
                return false;
            parts << dialect.quoteName(name);
        } else {
            const qsizetype start = i;
            while (i < s.size() && isBareNameChar(s[i]))
                ++i;
            if (i == start)
                return false;
            parts << s.mid(start, i - start);
        }
        // Only a dot directly after the part continues the name. In "FROM orders o" the space ends
        // it, and the alias is left unread.
        if (i < s.size() && s[i] == QLatin1Char('.')) {
            ++i;
            continue;
        }
        break;
    }
    // Set only on success; a failed read leaves the caller's text untouched.
    out = parts.join(QLatin1Char('.'));
    return true;
}

// Matches FROM in any case, but only as a word of its own: the start, a space or ")" before it, a
// space or the end after it. "(1)FROM t" matches, "from_date" does not.
bool isFromAt(const QString& s, qsizetype i) {
    if (i + 4 > s.size() || s.mid(i, 4).compare(QLatin1String("FROM"), Qt::CaseInsensitive) != 0)
        return false;
    if (i > 0 && !s[i - 1].isSpace() && s[i - 1] != QLatin1Char(')'))
        return false;
    return i + 4 == s.size() || s[i + 4].isSpace();
}

}  // namespace

QString ConvertTableFromFields(const QList<db::FieldInfo>& fields, int first, int last,
                               const db::SqlDialect& dialect) {
    // Rejects an unset (negative), reversed or overlong range before any field is read; this also
    // covers an empty field list.
    if (first < 0 || last >= fields.size() || first > last)
        return {};
    const db::FieldInfo& f0 = fields[first];
    if (f0.baseTable.isEmpty())
        return {};
    // One field from another table, as in a join, makes the target ambiguous. The catalog takes
    // part in the comparison but is not written into the name.
    for (int i = first + 1; i <= last; ++i) {
        if (fields[i].baseTable != f0.baseTable || fields[i].baseSchema != f0.baseSchema ||
            fields[i].baseCatalog != f0.baseCatalog)
            return {};
    }
    QStringList parts;
    if (!f0.baseSchema.isEmpty())
        parts << dialect.quoteName(f0.baseSchema);
    parts << dialect.quoteName(f0.baseTable);
    return parts.join(QLatin1Char('.'));
}

// Scans from left to right, and every branch moves i forward, so the loop ends. Counting
// parentheses skips subqueries: "SELECT (SELECT a FROM b) FROM c" gives c.
QString ConvertTableFromSql(const QString& s, const db::SqlDialect& dialect) {
    int depth = 0;
    for (qsizetype i = 0; i < s.size();) {
        const QChar c = s[i];
        if (c == QLatin1Char('\'') || isOpeningQuote(c)) {
            // A string or a quoted name: nothing inside it counts.
            const QChar close = c == QLatin1Char('\'') ? c : closingQuote(c);
            for (++i; i < s.size(); ++i) {
                if (s[i] == close) {
                    if (i + 1 < s.size() && s[i + 1] == close) {
                        ++i;
                        continue;
                    }
                    break;
                }
            }
            // Steps over the closing quote. If the quote never closed, i passes the end and the
            // loop stops.
            ++i;
        } else if (c == QLatin1Char('-') && i + 1 < s.size() && s[i + 1] == QLatin1Char('-')) {
            while (i < s.size() && s[i] != QLatin1Char('\n'))
                ++i;
        } else if (c == QLatin1Char('/') && i + 1 < s.size() && s[i + 1] == QLatin1Char('*')) {
            const qsizetype end = s.indexOf(QLatin1String("*/"), i + 2);
            i = end < 0 ? s.size() : end + 2;
        } else if (c == QLatin1Char('(')) {
            ++depth;
            ++i;
        } else if (c == QLatin1Char(')')) {
            --depth;
            ++i;
        } else if (depth == 0 && isFromAt(s, i)) {
            i += 4;
            while (i < s.size() && s[i].isSpace())
                ++i;
            QString name;
            // The first outer FROM decides: when a subquery in parentheses follows it, the result
            // is empty and no later FROM is tried.
            if (!readDottedName(s, i, dialect, name))
                return {};
            return name;
        } else {
            ++i;
        }
    }
    return {};
}

QString ConvertTableFromInput(const QString& text, const db::SqlDialect& dialect) {
    const QString t = text.trimmed();
    if (t.isEmpty())
        return {};
    qsizetype i = 0;
    QString name;
    // The dotted reading counts only if it uses up the whole input. "my table" stops after "my",
    // so the full text is quoted as one name.
    if (readDottedName(t, i, dialect, name) && i == t.size())
        return name;
    return dialect.quoteName(t);
}
