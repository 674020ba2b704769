#pragma once

#include "db/FieldInfo.h"
#include "db/SqlDialect.h"

#include <QList>
#include <QString>

// The table an INSERT conversion writes into, spelled for the dialect. Each
// gives an empty text when it cannot tell.

// The base table (with its schema) every field in [first, last] reports.
QString ConvertTableFromFields(const QList<db::FieldInfo>& fields, int first, int last,
                               const db::SqlDialect& dialect);

// The dotted, possibly quoted name after the first FROM of the statement that
// is not inside parentheses, a string, a quoted name or a comment. A part
// written bare stays as written (the engine reads it as the user wrote it); a
// quoted part is quoted again as the dialect needs.
QString ConvertTableFromSql(const QString& sql, const db::SqlDialect& dialect);

// A name the user typed: a dotted name as in SQL, or else one name as it is.
QString ConvertTableFromInput(const QString& text, const db::SqlDialect& dialect);
