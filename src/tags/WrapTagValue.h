#pragma once

#include "db/SqlDialect.h"

#include <QString>

// Quotes the text as a string literal of the dialect if quote, then encloses
// it in parentheses if parenthesise.
void WrapTagValue(QString& text, bool parenthesise, bool quote, const db::SqlDialect& dialect = {});
