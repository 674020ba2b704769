#pragma once

#include "db/SqlDialect.h"

#include <QString>

struct SchemaField;
struct SchemaTable;

// The pieces of SQL the browser's menus insert into the SQL window, built
// from a table node and its checked fields. Every name is quoted with the
// connection's dialect where it needs it, a schema-qualified table name part
// by part; texts end in CR LF where a statement ends.

enum class TableSnippet {
    TableName,   // T
    FieldNames,  // the checked fields, ", " between them
    Select,      // SELECT fields-or-* FROM T
    CountGroup,  // SELECT fields, COUNT(*) AS n FROM T, GROUP BY fields
    Insert,      // INSERT INTO T(fields) VALUES()
    Update,      // UPDATE T SET f = , g =
    Delete,      // DELETE FROM T WHERE f =  AND g =
    Where,       // WHERE f =  AND g =   (no line end)
};

enum class FieldSnippet {
    Name,    // the field's name
    MinMax,  // SELECT MIN(F) AS a, MAX(F) AS b FROM T
};

// The table's name as SQL writes it: schema.name outside the default schema.
QString SqlTableName(const db::SqlDialect& dialect, const SchemaTable& table);
// The checked fields of table in field order, each quoted and followed by
// suffix, with separator between them; empty when none is checked.
QString CheckedFieldList(const db::SqlDialect& dialect, const SchemaTable& table,
                         const QString& suffix, const QString& separator);

QString TableSnippetText(TableSnippet kind, const db::SqlDialect& dialect,
                         const SchemaTable& table);
QString FieldSnippetText(FieldSnippet kind, const db::SqlDialect& dialect, const SchemaTable& table,
                         const SchemaField& field);
// The tag of the field's plain name in form 0 to 3 (<%=F%>, <*=F*>, {%=F%},
// {*=F*}).
QString FieldTagText(const SchemaField& field, int form);
