// The ODBC driver's schema lists: catalogs, tables and columns through the
// catalog functions (SQLTables, SQLColumns).
#include "db/ColumnStore.h"
#include "db/OdbcDriver.h"
#include "db/OdbcStatement.h"
#include "db/OdbcTypes.h"
#include "db/SchemaRowsets.h"

#include <sql.h>
#include <sqlext.h>
#include <QHash>

namespace db {

namespace {

// The pointer refers to the string's own buffer, so it holds only while that string lives
// unchanged. The const is cast away because the ODBC functions declare their input text as
// non-const.
SQLWCHAR* wide(const QString& s) {
    return reinterpret_cast<SQLWCHAR*>(const_cast<ushort*>(s.utf16()));
}

// To a catalog function a null pointer means no restriction, whereas an empty string asks for
// objects that have no catalog or schema. Hence an empty restriction must go out as null.
SQLWCHAR* wideOrNull(const QString& s) {
    return s.isEmpty() ? nullptr : wide(s);
}

// Goes with wideOrNull(): zero beside the null pointer, otherwise SQL_NTS, which lets the driver
// count up to the terminator that utf16() guarantees.
SQLSMALLINT lengthOrZero(const QString& s) {
    return s.isEmpty() ? 0 : SQLSMALLINT(SQL_NTS);
}

// An empty string that is not null is stored as empty text, so callers that want NULL for it must
// say so through the flag. The length passed on is in UTF-8 bytes, not characters: "é" counts as
// 2.
void appendText(ColumnStore& store, int col, const QString& v, bool null = false) {
    if (null || v.isNull()) {
        store.appendNull(col);
        return;
    }
    const QByteArray u = v.toUtf8();
    store.appendText(col, u.constData(), u.size());
}

void appendNumber(ColumnStore& store, int col, qint64 v, bool null) {
    if (null)
        store.appendNull(col);
    else
        store.appendInt64(col, v);
}

// The table type a list shows: ODBC's names, with "BASE TABLE" (information
// schema style, some drivers) as "TABLE".
QString normalType(const QString& type) {
    // Applied both to the types asked for and to those the driver returns, so that " base table "
    // and "TABLE" compare equal.
    const QString t = type.trimmed().toUpper();
    return t == QLatin1String("BASE TABLE") ? QStringLiteral("TABLE") : t;
}

// A type restriction may list several types: "TABLE" or "'TABLE','VIEW'".
QStringList typeList(const QString& restriction) {
    // An empty restriction gives an empty list, which the caller takes as every type being wanted.
    QStringList out;
    for (QString t : restriction.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        // Trimmed before the quotes are looked at, or the space in "'TABLE', 'VIEW'" would hide
        // the second opening quote.
        t = t.trimmed();
        // The size test matters because a lone quote both starts and ends with a quote.
        if (t.size() >= 2 && t.startsWith(QLatin1Char('\'')) && t.endsWith(QLatin1Char('\'')))
            t = t.mid(1, t.size() - 2);
        if (!t.isEmpty())
            out << normalType(t);
    }
    return out;
}

}  // namespace

// Lists the catalogs the driver names, without duplicates and in its order, with the current
// database added at the end if it is absent. A failed listing is not an error: the result then
// holds just the current database, or nothing when that is empty too.
QStringList OdbcSession::catalogs() {
    QStringList out;
    {
        // The inner block ends this statement's life before defaultDatabase() is called.
        OdbcStatement st(*this);
        const QString all = QStringLiteral(SQL_ALL_CATALOGS);
        const QString none;
        // The all-catalogs pattern together with empty, non-null schema, table and type strings is
        // the special form of SQLTables that lists catalogs alone. Null pointers here would turn
        // it into an ordinary table search.
        const SQLRETURN rc = SQLTablesW(st.handle(), wide(all), SQL_NTS, wide(none), 0, wide(none),
                                        0, wide(none), 0);
        if (st.check(rc, true)) {
            while (SQL_SUCCEEDED(SQLFetch(st.handle()))) {
                const QString name = st.text(1);
                if (!name.isEmpty() && !out.contains(name))
                    out << name;
            }
        }
    }
    // Drivers without catalogs still have the one they are connected to.
    const QString current = defaultDatabase();
    if (!current.isEmpty() && !out.contains(current))
        out << current;
    return out;
}

// Fills the sink with one of three lists; a kind other than Catalogs or Tables takes the column
// path. The restrictions are catalog, schema and table by position, and the fourth is a type list
// for tables but a column name for columns. When the sink's rowFetched() returns false, the method
// returns at once without an error and the rows stored so far remain.
void OdbcSession::openSchema(SchemaKind kind, const QStringList& restrictions, ResultSink& sink) {
    mWarnings = 0;
    ResultShape shape;
    shape.fields = schemaFields(kind);
    // value() returns an empty string past the end of the list, so a caller may pass fewer
    // restrictions than the kind has.
    auto restriction = [&](int i) { return restrictions.value(i).trimmed(); };
    auto matches = [&](int i, const QString& v) {
        // Without catalogs the one catalog is the database itself.
        const QString r = i == 0 && !mHasCatalogs ? QString() : restriction(i);
        return r.isEmpty() || r.compare(v, Qt::CaseInsensitive) == 0;
    };

    if (kind == SchemaKind::Catalogs) {
        const QStringList names = catalogs();
        ColumnStore& store = sink.beginRows(shape);
        for (const QString& c : names) {
            if (!matches(0, c))
                continue;
            appendText(store, schema::kCatalogName, c);
            store.appendNull(schema::kCatalogDescription);
            store.finishRow();
            if (!sink.rowFetched())
                return;
        }
        return;
    }

    OdbcStatement st(*this);
    SQLHSTMT h = st.handle();
    // Unrestricted lists show the current database, as its schema is what the
    // program loads (MariaDB would list every database on the server).
    QString catalog = mHasCatalogs ? restriction(0) : QString();
    // The default goes only to the driver. matches() still sees the original empty restriction, so
    // rows are not dropped here for carrying another catalog name.
    if (catalog.isEmpty() && mHasCatalogs)
        catalog = defaultDatabase();
    const QString schemaName = restriction(1), table = restriction(2);
    if (kind == SchemaKind::Tables) {
        const QString types = restriction(3);
        // Schema and table names are search patterns to the driver: "my_table" can also bring back
        // "myxtable". The comparison in matches() is literal and drops such rows, and for the same
        // reason a restriction with "%" does not work as a wildcard.
        st.check(SQLTablesW(h, wideOrNull(catalog), lengthOrZero(catalog), wideOrNull(schemaName),
                            lengthOrZero(schemaName), wideOrNull(table), lengthOrZero(table),
                            wideOrNull(types), lengthOrZero(types)));
        // Some drivers (MDBTools) ignore the restrictions: filter here too.
        const QStringList wanted = typeList(types);
        ColumnStore& store = sink.beginRows(shape);
        SQLRETURN rc;
        while (SQL_SUCCEEDED(rc = SQLFetch(h))) {
            bool catNull = false, schemaNull = false, remarksNull = false;
            // Columns are fetched in ascending order, as not every driver lets SQLGetData go back
            // to an earlier one. Keep the order when adding a column.
            const QString cat = st.text(1, &catNull);
            const QString sch = st.text(2, &schemaNull);
            const QString name = st.text(3);
            const QString type = normalType(st.text(4));
            const QString remarks = st.text(5, &remarksNull);
            if (!matches(0, cat) || !matches(1, sch) || !matches(2, name) ||
                (!wanted.isEmpty() && !wanted.contains(type)))
                continue;
            appendText(store, schema::kTableCatalog, cat, catNull);
            appendText(store, schema::kTableSchema, sch, schemaNull);
            appendText(store, schema::kTableName, name);
            appendText(store, schema::kTableType, type);
            appendText(store, schema::kTableDescription, remarks, remarksNull || remarks.isEmpty());
            store.finishRow();
            if (!sink.rowFetched())
                return;
        }
        // The loop ends on the end of the rows as well as on an error, and only rc tells them
        // apart. A fetch that fails after the user cancelled is expected, so it raises nothing.
        if (rc != SQL_NO_DATA && !sink.cancelRequested())
            failOn(SQL_HANDLE_STMT, h, QStringLiteral("Reading the table list failed."));
        return;
    }

    const QString column = restriction(3);
    st.check(SQLColumnsW(h, wideOrNull(catalog), lengthOrZero(catalog), wideOrNull(schemaName),
                         lengthOrZero(schemaName), wideOrNull(table), lengthOrZero(table),
                         wideOrNull(column), lengthOrZero(column)));
    ColumnStore& store = sink.beginRows(shape);
    QHash<QString, qint64> positions;  // for drivers that give no ordinal position
    // The later columns are found by name: drivers differ in what they put
    // where (PostgreSQL's has a column of its own before the position).
    SQLSMALLINT resultColumns = 0;
    // If this call fails the count stays 0, no later column is looked up, and the defaults come
    // out NULL with positions counted from the rows.
    SQLNumResultCols(h, &resultColumns);
    SQLUSMALLINT defaultColumn = 0, positionColumn = 0;
    for (SQLUSMALLINT i = 1; i <= SQLUSMALLINT(resultColumns); ++i) {
        SQLWCHAR name[128];
        SQLSMALLINT len = 0, type = 0, digits = 0, nullable = 0;
        SQLULEN size = 0;
        if (!SQL_SUCCEEDED(
                SQLDescribeColW(h, i, name, 128, &len, &type, &size, &digits, &nullable)))
            continue;
        // The driver reports the full length of the name even if it had to cut it, so the length
        // is held to the 127 characters that fit before the terminator.
        const QString n =
            QString::fromUtf16(reinterpret_cast<const char16_t*>(name), qBound(0, int(len), 127));
        // Only columns after 11 qualify, because the row loop has already read column 11 by the
        // time it gets to these.
        if (n.compare(QLatin1String("COLUMN_DEF"), Qt::CaseInsensitive) == 0 && i > 11)
            defaultColumn = i;
        else if (n.compare(QLatin1String("ORDINAL_POSITION"), Qt::CaseInsensitive) == 0 && i > 11)
            positionColumn = i;
    }
    // Without a match by name, the places ODBC gives these columns are used: 13 for the default
    // and 17 for the position, provided the result is that wide.
    if (defaultColumn == 0 && resultColumns >= 13)
        defaultColumn = 13;
    if (positionColumn == 0 && resultColumns >= 17)
        positionColumn = 17;
    // With the default in column 14 and the position in 12, for example, the position is given up
    // and counted instead.
    if (positionColumn != 0 && positionColumn < defaultColumn)
        positionColumn = 0;  // read in column order only
    SQLRETURN rc;
    while (SQL_SUCCEEDED(rc = SQLFetch(h))) {
        // Read in column order, as ODBC requires of SQLGetData.
        bool catNull = false, schemaNull = false, sizeNull = false, digitsNull = false,
             defaultNull = true, positionNull = true, nullableNull = false;
        const QString cat = st.text(1, &catNull);
        const QString sch = st.text(2, &schemaNull);
        const QString tableName = st.text(3);
        const QString columnName = st.text(4);
        const qint64 sqlType = st.integer(5);
        const QString typeName = st.text(6);
        const qint64 size = st.integer(7, 0, &sizeNull);
        const qint64 digits = st.integer(9, 0, &digitsNull);
        const qint64 nullable = st.integer(11, SQL_NULLABLE_UNKNOWN, &nullableNull);
        QString defaultValue;
        qint64 position = 0;
        if (defaultColumn != 0)
            defaultValue = st.text(defaultColumn, &defaultNull);
        if (positionColumn != 0)
            position = st.integer(positionColumn, 0, &positionNull);
        if (!matches(0, cat) || !matches(1, sch) || !matches(2, tableName) ||
            !matches(3, columnName))
            continue;
        // The separator keeps different tables apart: without it, schema "ab" with table "c" and
        // schema "a" with table "bc" would share one counter.
        const QString tableKey = cat + QLatin1Char('\x1f') + sch + QLatin1Char('\x1f') + tableName;
        qint64& counted = positions[tableKey];
        ++counted;
        // The list comes in column order, so the count within the table is
        // the position; it stands in where a driver gives none or one past it
        // (PostgreSQL's numbers the whole unrestricted list).
        if (positionNull || position <= 0 || position > counted)
            position = counted;
        // The SQL type code does not tell signed from unsigned, so the sign is taken from the type
        // name, as in "int unsigned".
        const int type = odbcTypeMapping(int(sqlType), typeName.contains(QLatin1String("unsigned"),
                                                                         Qt::CaseInsensitive))
                             .type;
        appendText(store, schema::kColumnTableCatalog, cat, catNull);
        appendText(store, schema::kColumnTableSchema, sch, schemaNull);
        appendText(store, schema::kColumnTableName, tableName);
        appendText(store, schema::kColumnName, columnName);
        store.appendInt64(schema::kOrdinalPosition, position);
        appendText(store, schema::kColumnDefault, defaultValue, defaultNull);
        // Only a definite SQL_NO_NULLS makes a column not nullable; an unknown or missing answer
        // counts as nullable.
        store.appendBool(schema::kIsNullable, nullableNull || nullable != SQL_NO_NULLS);
        store.appendInt64(schema::kDataType, type);
        // The driver's one size column feeds two fields: a varchar(50) gets a maximum length of 50
        // and a NULL precision, a decimal(10,2) a NULL length, precision 10 and scale 2.
        const bool sized = (isTextType(type) || isBinaryType(type)) && !sizeNull && size > 0;
        appendNumber(store, schema::kCharacterMaximumLength, size, !sized);
        // For dates and times the reported size is a count of display characters, which would be
        // misleading as a precision.
        const bool numeric = !isTextType(type) && !isBinaryType(type) && !sizeNull && size > 0 &&
                             type != adDBDate && type != adDBTime && type != adDBTimeStamp &&
                             type != adBoolean && type != adGUID;
        appendNumber(store, schema::kNumericPrecision, size, !numeric);
        appendNumber(store, schema::kNumericScale, digits,
                     !numeric || !isDecimalType(type) || digitsNull);
        store.finishRow();
        if (!sink.rowFetched())
            return;
    }
    if (rc != SQL_NO_DATA && !sink.cancelRequested())
        failOn(SQL_HANDLE_STMT, h, QStringLiteral("Reading the column list failed."));
}

// Looks up the base tables behind the fields one by one and stops at the first that the driver
// lists as a view. If none is, shape.view stays as it was. Rows already known to be unique need no
// lookup.
void OdbcSession::markView(ResultShape& shape) {
    if (shape.uniqueRows)
        return;
    // Each base table once; the name is a search pattern to the driver
    // ("_" matches any character) and some ignore the type: both are checked
    // on the rows that come back.
    QStringList asked;
    for (const FieldInfo& f : shape.fields) {
        if (f.baseTable.isEmpty())
            continue;
        // Several fields usually come from one table, so the catalog, schema and table together
        // serve as the key that limits each to a single SQLTables call.
        const QString id =
            f.baseCatalog + QLatin1Char('\t') + f.baseSchema + QLatin1Char('\t') + f.baseTable;
        if (asked.contains(id))
            continue;
        asked << id;
        const QString catalog =
            f.baseCatalog.isEmpty() && mHasCatalogs ? defaultDatabase() : f.baseCatalog;
        const QString types = QStringLiteral("VIEW");
        OdbcStatement st(*this);
        const SQLRETURN rc = SQLTablesW(st.handle(), wideOrNull(catalog), lengthOrZero(catalog),
                                        wideOrNull(f.baseSchema), lengthOrZero(f.baseSchema),
                                        wide(f.baseTable), SQL_NTS, wide(types), SQL_NTS);
        if (!st.check(rc, true))
            continue;  // a driver without table lists: taken for a table
        while (SQL_SUCCEEDED(SQLFetch(st.handle()))) {
            // The name must match exactly, including case, unlike the restrictions in
            // openSchema().
            if (st.text(3) == f.baseTable && normalType(st.text(4)) == types) {
                shape.view = f.baseTable;
                return;
            }
        }
    }
}

}  // namespace db
