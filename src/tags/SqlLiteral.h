#pragma once

#include <QString>
#include <QVariant>

// A field value as SQL text, the same in every locale: NULL for a null value
// (never quoted); 1 and 0 for Booleans; numbers with a point and no group
// separators, doubles in the shortest form that reads back to the same value;
// dates YYYY-MM-DD, times HH:MM:SS, date-times YYYY-MM-DD HH:MM:SS (with
// milliseconds only when there are some); bytes as a hex literal X'...',
// which is a literal already and so never quoted; any other value as its
// text. With quote, the text (not NULL, not bytes) becomes a string literal.
QString SqlLiteral(const QVariant& value, bool quote);
