/*
 * Quotes first, so that the parentheses stay outside the string literal.
 */
#include "tags/WrapTagValue.h"

#include "app/TextUtils.h"

void WrapTagValue(QString& text, bool parenthesise, bool quote) {
    if (quote)
        text = QuoteSQLString(text);
    if (parenthesise)
        text = QLatin1Char('(') + text + QLatin1Char(')');
}
