/*
 * Turns a tag's value into SQL text in place, literal first, parentheses outside.
 */
#include "tags/WrapTagValue.h"

void WrapTagValue(QString& text, bool parenthesise, bool quote, const db::SqlDialect& dialect) {
    if (quote)
        text = dialect.stringLiteral(text);
    if (parenthesise)
        text = QLatin1Char('(') + text + QLatin1Char(')');
}
