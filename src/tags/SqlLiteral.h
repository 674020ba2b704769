#pragma once

#include "db/SqlDialect.h"

#include <QString>
#include <QVariant>

// A field value as SQL text for a tag, in the database's dialect and the same
// in every locale: NULL for a null value (never quoted); bytes as the
// engine's binary literal, which is a literal already and so never quoted.
// Otherwise the value as it is (Booleans and the special numbers as the
// engine writes them: TRUE/FALSE on PostgreSQL, 1/0 elsewhere; numbers with
// a point; dates YYYY-MM-DD, times HH:MM:SS, date-times YYYY-MM-DD
// HH:MM:SS, milliseconds only when there are some; a text as it is), or
// with quote its ordinary text (Booleans 1 and 0) as the engine's string
// literal. Raises AppError for a value the engine cannot be given.
QString SqlLiteral(const QVariant& value, bool quote, const db::SqlDialect& dialect = {});
