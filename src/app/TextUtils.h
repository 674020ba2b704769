#pragma once

#include "app/QuoteStyle.h"

#include <QString>

// Makes a table or field name safe for SQL text: a name with a space, a leading
// digit or any character other than an ASCII letter, digit or "_" is quoted in
// the given style, with the closing quote character doubled inside. Keywords get
// no quotes. With double quotes a name holding an upper-case letter is quoted
// too, because such an engine folds unquoted names to lower case.
QString QuoteName(const QString& name, QuoteStyle style = QuoteStyle::Brackets);

// The text as an SQL string literal: in single quotes, each "'" doubled.
QString QuoteSQLString(const QString& text);

// True when text is exactly one character of [A-Za-z0-9_#@$].
bool IsNameChar(const QString& text);

// Cuts text at the first occurrence of delimiter (case-sensitive); unchanged
// when the delimiter does not occur.
void CutAt(QString& text, const QString& delimiter);

// Keeps what follows the last occurrence of delimiter; unchanged when the
// delimiter does not occur.
void KeepAfterLast(QString& text, const QString& delimiter);
