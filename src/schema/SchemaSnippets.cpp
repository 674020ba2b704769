/*
 * Builds SQL and tag text from the schema tree's nodes without changing them. TableSnippetText
 * prepares the table name and three forms of the checked field list, then joins the pieces the
 * chosen kind needs. FieldSnippetText works on the one field it is given, whether or not that is
 * checked. Names in SQL pass through the dialect's quoting, while FieldTagText hands the plain
 * name to TagText.
 */
#include "schema/SchemaSnippets.h"

#include "schema/SchemaNodes.h"
#include "tags/TagText.h"

namespace {

const QString kCrLf = QStringLiteral("\r\n");

}  // namespace

QString SqlTableName(const db::SqlDialect& dialect, const SchemaTable& table) {
    const QString bare = dialect.quoteName(table.name);
    // The text shows the schema only outside the default one: so does the SQL.
    if (table.schema.isEmpty() || table.text == table.name)
        return bare;
    // The two parts are quoted separately so that the dot stays outside the quotes; quoting
    // schema.name as one string would turn it into a single name.
    return dialect.quoteName(table.schema) + QLatin1Char('.') + bare;
}

QString CheckedFieldList(const db::SqlDialect& dialect, const SchemaTable& table,
                         const QString& suffix, const QString& separator) {
    QString list;
    for (const SchemaField& f : table.fields) {
        if (!f.checked)
            continue;
        // The separator goes in front of every field but the first, so none trails. With a and c
        // checked out of a, b, c, suffix " = " and separator " AND " give "a =  AND c = " where no
        // quotes are needed.
        if (!list.isEmpty())
            list += separator;
        list += dialect.quoteName(f.name) + suffix;
    }
    return list;
}

QString TableSnippetText(TableSnippet kind, const db::SqlDialect& dialect,
                         const SchemaTable& table) {
    const QString t = SqlTableName(dialect, table);
    const QString fields = CheckedFieldList(dialect, table, QString(), QStringLiteral(", "));
    const QString assignments =
        CheckedFieldList(dialect, table, QStringLiteral(" = "), QStringLiteral(", "));
    const QString conditions =
        CheckedFieldList(dialect, table, QStringLiteral(" = "), QStringLiteral(" AND "));
    switch (kind) {
        case TableSnippet::TableName:
            return t;
        case TableSnippet::FieldNames:
            return fields;
        case TableSnippet::Select:
            return QStringLiteral("SELECT ") + (fields.isEmpty() ? QStringLiteral("*") : fields) +
                   QStringLiteral(" FROM ") + t + kCrLf;
        case TableSnippet::CountGroup: {
            // With a and b checked this gives "SELECT a, b, COUNT(*) AS n FROM T" and then "GROUP
            // BY a, b". With none checked, both the leading list and the GROUP BY line drop out,
            // leaving a count of the whole table.
            QString text = QStringLiteral("SELECT ") +
                           (fields.isEmpty() ? QString() : fields + QStringLiteral(", ")) +
                           QStringLiteral("COUNT(*) AS n FROM ") + t + kCrLf;
            if (!fields.isEmpty())
                text += QStringLiteral("GROUP BY ") + fields + kCrLf;
            return text;
        }
        case TableSnippet::Insert: {
            // The parentheses go in only around a list that has names; with none checked the text
            // is "INSERT INTO T VALUES()".
            const QString columns =
                fields.isEmpty() ? QString() : QLatin1Char('(') + fields + QLatin1Char(')') + kCrLf;
            return QStringLiteral("INSERT INTO ") + t + columns + QStringLiteral(" VALUES()") +
                   kCrLf;
        }
        case TableSnippet::Update:
            return QStringLiteral("UPDATE ") + t + QStringLiteral(" SET ") + assignments + kCrLf;
        case TableSnippet::Delete:
            return QStringLiteral("DELETE FROM ") + t + QStringLiteral(" WHERE ") + conditions +
                   kCrLf;
        case TableSnippet::Where:
            return QStringLiteral("WHERE ") + conditions;
    }
    // Reached only by a value that is none of the enumerators, which is possible because the menus
    // pass the kind through an int.
    return {};
}

QString FieldSnippetText(FieldSnippet kind, const db::SqlDialect& dialect, const SchemaTable& table,
                         const SchemaField& field) {
    const QString f = dialect.quoteName(field.name);
    switch (kind) {
        case FieldSnippet::Name:
            return f;
        case FieldSnippet::MinMax:
            return QStringLiteral("SELECT MIN(") + f + QStringLiteral(") AS a, MAX(") + f +
                   QStringLiteral(") AS b FROM ") + SqlTableName(dialect, table) + kCrLf;
    }
    return {};
}

QString FieldTagText(const SchemaField& field, int form) {
    return TagText(field.name, form, QLatin1Char('='));
}
