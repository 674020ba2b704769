#pragma once

#include <QString>

// Quotes the text as an SQL string literal if quote, then encloses it in
// parentheses if parenthesise.
void WrapTagValue(QString& text, bool parenthesise, bool quote);
