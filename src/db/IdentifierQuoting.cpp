/*
 * Wraps an identifier in the quote characters of the given style, so that it can stand in SQL
 * text.
 */
#include "db/IdentifierQuoting.h"

namespace db {

QString quoteIdentifier(const QString& name, QuoteStyle style) {
    QString n = name;
    switch (style) {
        case QuoteStyle::Brackets:
            // Only the closing bracket ends the name: a]b becomes [a]]b].
            return QLatin1Char('[') + n.replace(QLatin1Char(']'), QLatin1String("]]")) +
                   QLatin1Char(']');
        case QuoteStyle::DoubleQuotes:
            return QLatin1Char('"') + n.replace(QLatin1Char('"'), QLatin1String("\"\"")) +
                   QLatin1Char('"');
        case QuoteStyle::Backticks:
            return QLatin1Char('`') + n.replace(QLatin1Char('`'), QLatin1String("``")) +
                   QLatin1Char('`');
    }
    // A style without a case above leaves the name unquoted.
    return n;
}

}  // namespace db
