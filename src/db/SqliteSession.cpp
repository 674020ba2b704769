/*
 * Opens an SQLite database, runs SQL on it and hands rows, schema lists and errors on in the
 * program's own types. open() sets mDb, on which the statements run, and close() clears it;
 * mHandleLock guards those two changes and the interrupt in cancel(). execute() prepares and steps
 * the statements of a text one after another; for the first that has columns, describe() builds
 * the shape and fetchRows() passes the values to the sink. Single statements with bound values go
 * through executeWithParams(), which may stand between beginTransaction() and commit() or
 * rollback(). Failures reported by SQLite end in failWith().
 */
#include "db/SqliteSession.h"

#include "db/SchemaRowsets.h"
#include "db/SqliteTypes.h"
#include "db/ValueKind.h"

#include <sqlite3.h>
#include <QDate>
#include <QDateTime>
#include <QFileInfo>
#include <QMutexLocker>
#include <QSet>
#include <QTime>
#include <charconv>

namespace db {

namespace {

// What the fetch loop does with each column's values.
enum class Conv : quint8 { Plain, Bool, Decimal, Date, Time, DateTime };

// Owns a prepared statement and finalizes it when the scope ends, also when an error leaves the
// scope early. A null pointer is fine, since sqlite3_finalize ignores it.
struct Stmt {
    sqlite3_stmt* p = nullptr;
    ~Stmt() { sqlite3_finalize(p); }
};

// Makes an identifier for SQL text, where a name cannot be bound as a parameter. Quotes inside are
// doubled: main gives "main", and a"b gives "a""b".
QByteArray quoted(const QString& name) {
    QString n = name;
    return '"' + n.replace(QLatin1Char('"'), QLatin1String("\"\"")).toUtf8() + '"';
}

// An SQL NULL gives a null QString, which openSchema() tells apart from an empty text. The text is
// asked for before its byte count, because sqlite3_column_text may convert the value and so change
// its length.
QString textColumn(sqlite3_stmt* s, int i) {
    const auto* t = reinterpret_cast<const char*>(sqlite3_column_text(s, i));
    return t ? QString::fromUtf8(t, sqlite3_column_bytes(s, i)) : QString();
}

// Tells whether a statement's first word is one of the four that write rows, in any letter case.
// execute() counts changes only for these, so that a CREATE TABLE does not report a row count.
bool isDmlKeyword(const char* sql) {
    while (*sql == ' ' || *sql == '\t' || *sql == '\r' || *sql == '\n' || *sql == '(')
        ++sql;
    for (const char* kw : {"INSERT", "UPDATE", "DELETE", "REPLACE"}) {
        if (sqlite3_strnicmp(sql, kw, static_cast<int>(strlen(kw))) == 0)
            return true;
    }
    return false;
}

// Without a precision, to_chars writes the shortest digits that read back to the same double, with
// a point in every locale: 0.1 gives "0.1", not its long binary expansion. The longest such form
// has 24 characters, so the buffer cannot run out.
void appendDecimalDouble(ColumnStore& store, int col, double v) {
    char buf[40];
    const auto r = std::to_chars(buf, buf + sizeof buf, v);
    store.appendDecimal(col, buf, r.ptr - buf);
}

// The longest 64-bit integer, -9223372036854775808, has 20 characters and fits the buffer.
void appendDecimalInt(ColumnStore& store, int col, sqlite3_int64 v) {
    char buf[24];
    const auto r = std::to_chars(buf, buf + sizeof buf, v);
    store.appendDecimal(col, buf, r.ptr - buf);
}

}  // namespace

SqliteSession::~SqliteSession() {
    close();
}

// SQLite keeps only the message of the connection's latest call, so this must run before another
// call on mDb replaces it. Without a connection the general text for the code has to do.
void SqliteSession::failWith(int rc) {
    failWith(rc,
             mDb ? QString::fromUtf8(sqlite3_errmsg(mDb)) : QString::fromUtf8(sqlite3_errstr(rc)));
}

// Callers go straight on after this without a return, so fail() must not come back to them. The
// raw SQLite code travels in nativeError beside the program's own number.
void SqliteSession::failWith(int rc, const QString& message) {
    DbError e;
    e.number = errorNumberFor(rc);
    e.description = message;
    e.source = providerName().isEmpty() ? QStringLiteral("SQLite") : providerName();
    e.nativeError = rc;
    fail(e);
}

// Leaves the session either connected, with "main" as default database, or without a handle and
// with an error raised. The path comes from Data Source, Database or DBQ, and Mode decides between
// reading, writing and creating.
void SqliteSession::open(const ConnectionParams& params, const QString&, const QString&) {
    // A session may be opened again, so an earlier handle is released before its path is replaced.
    close();
    const QString source = providerName().isEmpty() ? QStringLiteral("SQLite") : providerName();
    mPath = params
                .value(QStringList{QStringLiteral("Data Source"), QStringLiteral("Database"),
                                   QStringLiteral("DBQ")})
                .trimmed();
    const QString mode = params.value(QStringLiteral("Mode")).trimmed();
    if (mPath.isEmpty())
        raiseDbError(source, QStringLiteral("The connection string names no database file "
                                            "(Data Source)."));
    const bool create = mode.compare(QLatin1String("ReadWriteCreate"), Qt::CaseInsensitive) == 0;
    // "Read", or the number of read-only access (1).
    mReadOnly =
        mode.compare(QLatin1String("Read"), Qt::CaseInsensitive) == 0 || mode == QLatin1String("1");
    const bool memory = mPath == QLatin1String(":memory:");
    // Checked here so that a missing file, or a directory, is reported with its path. A file to be
    // created need not exist yet, and :memory: never names one.
    if (!create && !memory && !QFileInfo(mPath).isFile())
        raiseDbError(source, QStringLiteral("The database file '%1' does not exist.").arg(mPath));

    // NOMUTEX drops SQLite's own lock on the connection, so two threads must not run statements on
    // it at once. sqlite3_interrupt is the call that may come from another thread.
    int flags = SQLITE_OPEN_NOMUTEX;
    flags |= mReadOnly ? SQLITE_OPEN_READONLY
                       : (SQLITE_OPEN_READWRITE | (create ? SQLITE_OPEN_CREATE : 0));
    sqlite3* db = nullptr;
    const int rc = sqlite3_open_v2(mPath.toUtf8().constData(), &db, flags, nullptr);
    if (rc != SQLITE_OK) {
        // A failed open usually still returns a handle, which holds the message and has to be
        // closed; it is null only when memory ran out. The message is copied first because closing
        // frees it, and mDb has not been set yet.
        const QString msg =
            db ? QString::fromUtf8(sqlite3_errmsg(db)) : QString::fromUtf8(sqlite3_errstr(rc));
        sqlite3_close_v2(db);
        failWith(rc, QStringLiteral("%1 (%2)").arg(msg, mPath));
    }
    {
        QMutexLocker lock(&mHandleLock);
        mDb = db;
    }
    // Later calls return the detailed codes, for instance 2067 for a broken UNIQUE constraint
    // rather than the plain 19 for constraints of every kind. Code that compares a result with a
    // plain error code has to allow for this.
    sqlite3_extended_result_codes(mDb, 1);
    // A statement that meets another connection's lock tries for up to a second before it fails as
    // busy.
    sqlite3_busy_timeout(mDb, 1000);
    mReads.install(mDb);
    // Reading the schema proves the file is a database.
    Stmt s;
    // sqlite3_open_v2 does not read the file's contents, so a file of another kind is noticed only
    // by this query. A count gives one row even for an empty database, hence any result other than
    // SQLITE_ROW is a failure.
    int prc = sqlite3_prepare_v2(mDb, "SELECT count(*) FROM sqlite_schema", -1, &s.p, nullptr);
    if (prc == SQLITE_OK)
        prc = sqlite3_step(s.p);
    if (prc != SQLITE_ROW) {
        const int code = prc;
        const QString msg = QString::fromUtf8(sqlite3_errmsg(mDb));
        // Finalized by hand so that the statement is gone before its connection closes; the null
        // then keeps ~Stmt from finalizing it a second time. Code and message were saved above
        // because close() clears mDb.
        sqlite3_finalize(s.p);
        s.p = nullptr;
        close();
        failWith(code, QStringLiteral("%1 (%2)").arg(msg, mPath));
    }
    mDefaultDatabase = QStringLiteral("main");
}

// May be called repeatedly, as open() and the destructor do. The lock keeps cancel() from using a
// handle that is being freed. Other methods read mDb without the lock, so they must not run at the
// same time as this one.
void SqliteSession::close() {
    QMutexLocker lock(&mHandleLock);
    if (mDb) {
        sqlite3_close_v2(mDb);
        mDb = nullptr;
    }
}

bool SqliteSession::hasFeature(DriverFeature feature) const {
    // sqlite3_interrupt ends a running statement.
    return feature == DriverFeature::AsyncExecution;
}

// Meant to work while another thread is inside execute(): the running sqlite3_step then returns
// with an interrupt code. Since execute() does not hold the lock while it steps, this does not
// wait for the statement to end.
void SqliteSession::cancel() {
    QMutexLocker lock(&mHandleLock);
    if (mDb)
        sqlite3_interrupt(mDb);
}

// Builds the column list from the statement and, for columns read straight from a table, from that
// table's metadata. It then decides whether each result row can be told apart by its primary key.
// For a query with rows the first must be stepped already, because columns without a declared type
// take theirs from its values.
ResultShape SqliteSession::describe(sqlite3_stmt* stmt) {
    ResultShape shape;
    const int n = sqlite3_column_count(stmt);
    QString table, database;
    bool oneTable = true;
    for (int i = 0; i < n; ++i) {
        FieldInfo f;
        f.name = QString::fromUtf8(sqlite3_column_name(stmt, i));
        const char* decl = sqlite3_column_decltype(stmt, i);
        const SqliteDeclared d = sqliteDeclaredType(QByteArray(decl ? decl : ""));
        f.type = d.type;
        f.definedSize = d.size;
        f.precision = d.precision;
        f.scale = d.scale;
        if (f.type == adEmpty) {
            // An expression or a column without a declared type: its first value decides.
            switch (sqlite3_column_type(stmt, i)) {
                case SQLITE_INTEGER:
                    f.type = adBigInt;
                    break;
                case SQLITE_FLOAT:
                    f.type = adDouble;
                    break;
                case SQLITE_BLOB:
                    f.type = adLongVarBinary;
                    break;
                default:
                    f.type = adVarWChar;
                    break;
            }
        }
        const char* db = sqlite3_column_database_name(stmt, i);
        const char* tb = sqlite3_column_table_name(stmt, i);
        const char* col = sqlite3_column_origin_name(stmt, i);
        // The three names are null for an expression such as a+1. Such a column has no base
        // column, and its presence also rules out the single-table test below.
        if (db && tb && col) {
            f.baseCatalog = QString::fromUtf8(db);
            f.baseTable = QString::fromUtf8(tb);
            f.baseColumn = QString::fromUtf8(col);
            int notNull = 0, pk = 0, autoinc = 0;
            const char* type = nullptr;
            const char* coll = nullptr;
            if (sqlite3_table_column_metadata(mDb, db, tb, col, &type, &coll, &notNull, &pk,
                                              &autoinc) == SQLITE_OK) {
                f.nullable = !notNull;
                f.key = pk != 0;
                // SQLite reports autoinc only for the word AUTOINCREMENT. A primary key declared
                // INTEGER is the rowid itself and is filled in without that word, so the type's
                // name is tested too; INT does not have this effect.
                f.autoIncrement =
                    autoinc != 0 || (pk && type && sqlite3_stricmp(type, "INTEGER") == 0);
            }
            // The first table column sets the table and database; a later one from elsewhere makes
            // the result a mixture, as in a join.
            if (table.isEmpty() && database.isEmpty()) {
                table = f.baseTable;
                database = f.baseCatalog;
            } else if (table != f.baseTable || database != f.baseCatalog) {
                oneTable = false;
            }
        } else {
            oneTable = false;
        }
        shape.fields.append(f);
    }
    if (oneTable && !table.isEmpty()) {
        // Unique when every primary-key column of the table is in the result.
        Stmt info;
        const QByteArray sql = "SELECT name, pk FROM pragma_table_info(?1, ?2) WHERE pk > 0";
        if (sqlite3_prepare_v2(mDb, sql.constData(), -1, &info.p, nullptr) == SQLITE_OK) {
            const QByteArray t = table.toUtf8(), d = database.toUtf8();
            sqlite3_bind_text(info.p, 1, t.constData(), static_cast<int>(t.size()),
                              SQLITE_TRANSIENT);
            sqlite3_bind_text(info.p, 2, d.constData(), static_cast<int>(d.size()),
                              SQLITE_TRANSIENT);
            int keys = 0;
            bool all = true;
            while (sqlite3_step(info.p) == SQLITE_ROW) {
                ++keys;
                const QString keyName = textColumn(info.p, 0);
                bool found = false;
                for (const FieldInfo& f : shape.fields)
                    found = found || f.baseColumn.compare(keyName, Qt::CaseInsensitive) == 0;
                all = all && found;
            }
            // With the key (a, b), a result showing a and c is not unique, because b is missing
            // and two rows may share the same a. A table without a declared key gives keys = 0 and
            // is not unique either.
            shape.uniqueRows = keys > 0 && all;
        }
    }
    if (!shape.uniqueRows)
        shape.view = mReads.viewOf(mDb, shape.fields);
    return shape;
}

// Works out one conversion for each column before the loop, then stores each value by the type
// SQLite holds it in. The two can differ, since SQLite lets a column hold values of other types
// than the declared one.
void SqliteSession::fetchRows(sqlite3_stmt* stmt, ResultSink& sink) {
    // The first row is stepped already (describe() looked at its values).
    const ResultShape shape = describe(stmt);
    ColumnStore& store = sink.beginRows(shape);
    const int n = static_cast<int>(shape.fields.size());
    std::vector<Conv> conv(static_cast<size_t>(n), Conv::Plain);
    for (int i = 0; i < n; ++i) {
        switch (shape.fields[i].type) {
            case adBoolean:
                conv[i] = Conv::Bool;
                break;
            case adNumeric:
            case adDecimal:
            case adCurrency:
                conv[i] = Conv::Decimal;
                break;
            case adDBDate:
                conv[i] = Conv::Date;
                break;
            case adDBTime:
                conv[i] = Conv::Time;
                break;
            case adDBTimeStamp:
                conv[i] = Conv::DateTime;
                break;
            default:
                break;
        }
    }
    int rc = SQLITE_ROW;
    while (rc == SQLITE_ROW) {
        for (int i = 0; i < n; ++i) {
            switch (sqlite3_column_type(stmt, i)) {
                case SQLITE_INTEGER: {
                    const sqlite3_int64 v = sqlite3_column_int64(stmt, i);
                    // Any number but 0 counts as true in a Boolean column, so a stored 2 reads as
                    // true. In a decimal column the integer goes in as digits; in a date column it
                    // stays a plain number.
                    if (conv[i] == Conv::Bool)
                        store.appendBool(i, v != 0);
                    else if (conv[i] == Conv::Decimal)
                        appendDecimalInt(store, i, v);
                    else
                        store.appendInt64(i, v);
                    break;
                }
                case SQLITE_FLOAT: {
                    const double v = sqlite3_column_double(stmt, i);
                    if (conv[i] == Conv::Decimal)
                        appendDecimalDouble(store, i, v);
                    else
                        store.appendDouble(i, v);
                    break;
                }
                case SQLITE_TEXT: {
                    const auto* t = reinterpret_cast<const char*>(sqlite3_column_text(stmt, i));
                    const int len = sqlite3_column_bytes(stmt, i);
                    qint64 v;
                    // A text becomes a date or time only when the column is declared so and the
                    // text parses. Otherwise it is kept as it stands, so a word in a date column
                    // is still shown rather than lost.
                    if (conv[i] == Conv::DateTime && parseIsoDateTime(t, len, &v))
                        store.appendDateTime(i, v);
                    else if (conv[i] == Conv::Date && parseIsoDate(t, len, &v))
                        store.appendDate(i, v);
                    else if (conv[i] == Conv::Time && parseIsoTime(t, len, &v))
                        store.appendTime(i, v);
                    else
                        store.appendText(i, t, len);
                    break;
                }
                case SQLITE_BLOB: {
                    const auto* b = static_cast<const char*>(sqlite3_column_blob(stmt, i));
                    store.appendBytes(i, b, sqlite3_column_bytes(stmt, i));
                    break;
                }
                default:
                    store.appendNull(i);
                    break;
            }
        }
        store.finishRow();
        // The sink can end the fetch after any row. The row just finished stays in the store, and
        // the caller's Stmt releases the unfinished statement.
        if (!sink.rowFetched())
            return;
        rc = sqlite3_step(stmt);
    }
    if (rc != SQLITE_DONE) {
        // An interrupt makes sqlite3_step fail, but when the sink asked for it this is no error.
        // execute() makes the same test afterwards and marks the result as cancelled.
        if (sink.cancelRequested())
            return;  // cancelled: keep the rows so far
        failWith(rc);
    }
}

// Runs the statements in order and stops at the first error; this method opens no transaction
// around them, so earlier statements keep their effect. One result set at most reaches the sink,
// while the changes of all counted writes are added up.
ExecuteResult SqliteSession::execute(const QString& sql, ResultSink& sink) {
    ExecuteResult result;
    const QByteArray text = sql.toUtf8();
    const char* tail = text.constData();
    const char* end = text.constData() + text.size();
    bool anyDml = false;
    qint64 changes = 0;
    while (tail < end) {
        // Here the cancel falls between two statements with no fetch under way, so it is raised as
        // an error instead of giving a partial result.
        if (sink.cancelRequested())
            failWith(SQLITE_INTERRUPT, QStringLiteral("interrupted"));
        Stmt s;
        const char* next = nullptr;
        // mReads runs only while the statement is prepared. It is stopped before the result is
        // tested, so a statement that fails to compile does not leave it running.
        mReads.start();
        int rc = sqlite3_prepare_v2(mDb, tail, static_cast<int>(end - tail), &s.p, &next);
        mReads.stop();
        if (rc != SQLITE_OK)
            failWith(rc);
        // SQLite compiles one statement and points next just behind it. The pointer lies inside
        // text, which therefore has to live until the loop ends.
        tail = next;
        if (!s.p)
            continue;  // blanks or a comment
        const bool dml = isDmlKeyword(sqlite3_sql(s.p));
        // Read before the first step, which may already write rows. This running total also
        // includes rows changed by triggers and foreign key actions, so the difference covers them
        // too.
        const qint64 before = sqlite3_total_changes64(mDb);
        rc = sqlite3_step(s.p);
        // A query that finds nothing goes straight to SQLITE_DONE but still has columns. The
        // column count separates it from a statement such as CREATE TABLE, so its empty result can
        // be shown with headings.
        if (rc == SQLITE_ROW || (rc == SQLITE_DONE && sqlite3_column_count(s.p) > 0)) {
            if (!result.hasRows) {
                // The first statement with columns gives the records (also
                // INSERT ... RETURNING); later ones run without showing theirs.
                result.hasRows = true;
                if (rc == SQLITE_ROW) {
                    fetchRows(s.p, sink);
                    if (sink.cancelRequested()) {
                        result.cancelled = true;
                        break;
                    }
                } else {
                    sink.beginRows(describe(s.p));
                }
                if (dml) {
                    anyDml = true;
                    changes += sqlite3_total_changes64(mDb) - before;
                }
                continue;
            }
            // A later query's rows are dropped, but it is stepped to its end so that it runs
            // completely and its errors come out.
            while (rc == SQLITE_ROW)
                rc = sqlite3_step(s.p);
        }
        if (rc != SQLITE_DONE)
            failWith(rc);
        if (dml) {
            anyDml = true;
            changes += sqlite3_total_changes64(mDb) - before;
        }
    }
    // An INSERT of 3 rows followed by an UPDATE of 2 gives 5, and an UPDATE that finds no row
    // gives 0. The value -1 says that no such write was counted.
    result.recordsAffected = anyDml ? changes : -1;
    return result;
}

QStringList SqliteSession::databases() {
    QStringList names;
    Stmt s;
    if (sqlite3_prepare_v2(mDb, "PRAGMA database_list", -1, &s.p, nullptr) != SQLITE_OK)
        failWith(sqlite3_errcode(mDb));
    while (sqlite3_step(s.p) == SQLITE_ROW) {
        const QString name = textColumn(s.p, 1);
        if (name != QLatin1String("temp"))
            names << name;
    }
    return names;
}

// Answers catalog, table and column lists by reading each database's schema table; a kind that is
// neither Catalogs nor Tables is answered with columns. The catalogs are read before beginRows(),
// so a failure there leaves the sink untouched.
void SqliteSession::openSchema(SchemaKind kind, const QStringList& restrictions, ResultSink& sink) {
    ResultShape shape;
    shape.fields = schemaFields(kind);
    const QStringList catalogs = databases();
    // Restrictions go by position: 0 is the catalog, 2 the table and 3 the table type or the
    // column. value() gives an empty text beyond the end of the list, and an empty restriction
    // lets everything pass, so a short list is allowed.
    auto restriction = [&](int i) { return restrictions.value(i).trimmed(); };
    auto matches = [&](int i, const QString& v) {
        const QString r = restriction(i);
        return r.isEmpty() || r.compare(v, Qt::CaseInsensitive) == 0;
    };
    ColumnStore& store = sink.beginRows(shape);
    auto appendText = [&store](int col, const QString& v) {
        if (v.isNull()) {
            store.appendNull(col);
        } else {
            const QByteArray u = v.toUtf8();
            store.appendText(col, u.constData(), u.size());
        }
    };
    if (kind == SchemaKind::Catalogs) {
        for (const QString& c : catalogs) {
            if (!matches(0, c))
                continue;
            appendText(schema::kCatalogName, c);
            store.appendNull(schema::kCatalogDescription);
            store.finishRow();
            sink.rowFetched();
        }
        return;
    }
    for (const QString& c : catalogs) {
        if (!matches(0, c))
            continue;
        // The schema name stands in front of sqlite_schema as an identifier and cannot be bound
        // there, hence the quoting.
        const QByteArray q = quoted(c);
        if (kind == SchemaKind::Tables) {
            // pragma_table_list (SQLite 3.37) marks the shadow tables of
            // virtual tables (FTS and the like); older libraries lack it.
            QSet<QString> shadow;
            {
                Stmt l;
                if (sqlite3_prepare_v2(
                        mDb,
                        "SELECT name FROM pragma_table_list WHERE schema = ?1 AND type = 'shadow'",
                        -1, &l.p, nullptr) == SQLITE_OK) {
                    const QByteArray cu = c.toUtf8();
                    sqlite3_bind_text(l.p, 1, cu.constData(), static_cast<int>(cu.size()),
                                      SQLITE_TRANSIENT);
                    while (sqlite3_step(l.p) == SQLITE_ROW)
                        shadow.insert(textColumn(l.p, 0));
                }
            }
            Stmt s;
            const QByteArray sql = "SELECT name, type FROM " + q +
                                   ".sqlite_schema WHERE type IN ('table', 'view') ORDER BY name";
            if (sqlite3_prepare_v2(mDb, sql.constData(), -1, &s.p, nullptr) != SQLITE_OK)
                failWith(sqlite3_errcode(mDb));
            while (sqlite3_step(s.p) == SQLITE_ROW) {
                const QString name = textColumn(s.p, 0);
                // SQLite reserves names that start with sqlite_ for itself. When the shadow query
                // could not be prepared the set is empty, and this prefix alone decides.
                const bool system =
                    name.startsWith(QLatin1String("sqlite_"), Qt::CaseInsensitive) ||
                    shadow.contains(name);
                const QString type = system ? QStringLiteral("SYSTEM TABLE")
                                     : textColumn(s.p, 1) == QLatin1String("view")
                                         ? QStringLiteral("VIEW")
                                         : QStringLiteral("TABLE");
                // Compared with the type worked out above, not SQLite's own word: a restriction to
                // TABLE leaves out the system tables.
                if (!matches(2, name) || !matches(3, type))
                    continue;
                appendText(schema::kTableCatalog, c);
                store.appendNull(schema::kTableSchema);
                appendText(schema::kTableName, name);
                appendText(schema::kTableType, type);
                store.appendNull(schema::kTableDescription);
                store.finishRow();
                sink.rowFetched();
            }
        } else {
            Stmt s;
            const QByteArray sql =
                "SELECT m.name, p.cid, p.name, p.type, p.\"notnull\", p.dflt_value FROM " + q +
                ".sqlite_schema AS m JOIN pragma_table_info(m.name, ?1) AS p "
                "WHERE m.type IN ('table', 'view') ORDER BY m.name, p.cid";
            if (sqlite3_prepare_v2(mDb, sql.constData(), -1, &s.p, nullptr) != SQLITE_OK)
                failWith(sqlite3_errcode(mDb));
            const QByteArray cu = c.toUtf8();
            sqlite3_bind_text(s.p, 1, cu.constData(), static_cast<int>(cu.size()),
                              SQLITE_TRANSIENT);
            int rc;
            while ((rc = sqlite3_step(s.p)) == SQLITE_ROW) {
                const QString table = textColumn(s.p, 0);
                const QString column = textColumn(s.p, 2);
                if (!matches(2, table) || !matches(3, column))
                    continue;
                const auto* decl = reinterpret_cast<const char*>(sqlite3_column_text(s.p, 3));
                SqliteDeclared d = sqliteDeclaredType(QByteArray(decl ? decl : ""));
                // Unlike describe(), there is no value here to take a type from, so a column
                // without a declared type is reported as a variant.
                if (d.type == adEmpty)
                    d.type = adVariant;
                appendText(schema::kColumnTableCatalog, c);
                store.appendNull(schema::kColumnTableSchema);
                appendText(schema::kColumnTableName, table);
                appendText(schema::kColumnName, column);
                // SQLite numbers columns from 0 and the schema list from 1: cid 0 becomes position
                // 1.
                store.appendInt64(schema::kOrdinalPosition, sqlite3_column_int64(s.p, 1) + 1);
                if (sqlite3_column_type(s.p, 5) == SQLITE_NULL)
                    store.appendNull(schema::kColumnDefault);
                else
                    appendText(schema::kColumnDefault, textColumn(s.p, 5));
                store.appendBool(schema::kIsNullable, sqlite3_column_int(s.p, 4) == 0);
                store.appendInt64(schema::kDataType, d.type);
                // A size or precision of 0 means that the declaration gave none, which the list
                // shows as NULL. The scale has a meaning only beside a precision and follows it.
                if (d.size > 0)
                    store.appendInt64(schema::kCharacterMaximumLength, d.size);
                else
                    store.appendNull(schema::kCharacterMaximumLength);
                if (d.precision > 0) {
                    store.appendInt64(schema::kNumericPrecision, d.precision);
                    store.appendInt64(schema::kNumericScale, d.scale);
                } else {
                    store.appendNull(schema::kNumericPrecision);
                    store.appendNull(schema::kNumericScale);
                }
                store.finishRow();
                sink.rowFetched();
            }
            if (rc != SQLITE_DONE)
                failWith(rc);
        }
    }
}

// The match ignores letter case, but the database's own spelling is kept: MAIN stores main. An
// unknown name raises an error and leaves the old default in place.
void SqliteSession::setDefaultDatabase(const QString& name) {
    for (const QString& c : databases()) {
        if (c.compare(name, Qt::CaseInsensitive) == 0) {
            mDefaultDatabase = c;
            return;
        }
    }
    raiseDbError(providerName(),
                 QStringLiteral("'%1' is not a database of this connection.").arg(name));
}

SqlDialect SqliteSession::dialect() const {
    // The library's keyword list is fixed when it is built: read once.
    static const SqlDialect dialect = [] {
        QStringList words;
        for (int i = 0; i < sqlite3_keyword_count(); ++i) {
            // SQLite's keyword text is not zero-terminated, so the length it returns must be used.
            const char* name = nullptr;
            int size = 0;
            if (sqlite3_keyword_name(i, &name, &size) == SQLITE_OK)
                words << QString::fromLatin1(name, size);
        }
        return SqlDialect::sqlite().withKeywords(SqlKeywords(words));
    }();
    return dialect;
}

Properties SqliteSession::properties() {
    Properties p;
    p.set(QString::fromLatin1(kThreadingModelProperty), kFreeThreaded);
    p.set(QStringLiteral("Provider Name"), QStringLiteral("SQLite"));
    p.set(QStringLiteral("DBMS Name"), QStringLiteral("SQLite"));
    p.set(QStringLiteral("DBMS Version"), QString::fromLatin1(sqlite3_libversion()));
    p.set(QStringLiteral("Data Source Name"), mPath);
    p.set(QStringLiteral("Read-Only Data Source"), mReadOnly);
    p.set(QStringLiteral("Identifier Quote Character"), QStringLiteral("["));
    return p;
}

// Prepares the first statement in the text, binds the values in order and runs it to the end.
// Parameters that get no value stay NULL, while a value without a parameter makes the bind fail
// and raises an error.
qint64 SqliteSession::executeWithParams(const QString& sql, const QVariantList& params) {
    Stmt s;
    const QByteArray text = sql.toUtf8();
    int rc =
        sqlite3_prepare_v2(mDb, text.constData(), static_cast<int>(text.size()), &s.p, nullptr);
    if (rc != SQLITE_OK)
        failWith(rc);
    for (int i = 0; i < params.size(); ++i) {
        const QVariant& v = params[i];
        // SQLite counts parameters from 1, the list from 0.
        const int n = i + 1;
        switch (valueKind(v)) {
            case ValueKind::Null:
                rc = sqlite3_bind_null(s.p, n);
                break;
            case ValueKind::Bool:
                rc = sqlite3_bind_int(s.p, n, v.toBool() ? 1 : 0);
                break;
            case ValueKind::Integer:
                rc = sqlite3_bind_int64(s.p, n, v.toLongLong());
                break;
            case ValueKind::Double:
                rc = sqlite3_bind_double(s.p, n, v.toDouble());
                break;
            // An empty array still gives a non-null pointer, so it is stored as a blob of length
            // 0; a null pointer would store NULL.
            case ValueKind::Bytes: {
                // Bound where the value holds them (a loaded file is not
                // copied): params outlive the statement, finalized on return.
                const auto* b = static_cast<const QByteArray*>(v.constData());
                rc = sqlite3_bind_blob64(s.p, n, b->constData(),
                                         static_cast<sqlite3_uint64>(b->size()), SQLITE_STATIC);
                break;
            }
            default: {
                // Texts, decimals, and dates in the ISO form SQLite's date functions read,
                // whose years run from 1 to 9999: another would be stored as ''.
                const ValueKind kind = valueKind(v);
                if (kind == ValueKind::Date || kind == ValueKind::DateTime) {
                    const int year =
                        (kind == ValueKind::Date ? v.toDate() : v.toDateTime().date()).year();
                    // The message turns a negative year into BC: -44 reads "44 BC", while 10000 is
                    // shown as it is. The check comes before the step, so nothing has been written
                    // when it fails.
                    if (year < 1 || year > 9999)
                        raiseDbError(
                            providerName(),
                            QStringLiteral("SQLite's dates run from the year 1 to 9999: "
                                           "a date of the year %1 cannot be written.")
                                .arg(year < 0 ? QString::number(-year) + QLatin1String(" BC")
                                              : QString::number(year)));
                }
                // These bytes are gone at the end of this block, before the statement runs, so
                // SQLite is told to make its own copy.
                const QByteArray u = isoText(v).toUtf8();
                rc = sqlite3_bind_text64(s.p, n, u.constData(),
                                         static_cast<sqlite3_uint64>(u.size()), SQLITE_TRANSIENT,
                                         SQLITE_UTF8);
                break;
            }
        }
        if (rc != SQLITE_OK)
            failWith(rc);
    }
    // A query answers with the number of rows it returned.
    qint64 rows = 0;
    while ((rc = sqlite3_step(s.p)) == SQLITE_ROW)
        ++rows;
    if (rc != SQLITE_DONE)
        failWith(rc);
    // A statement with columns, including one with RETURNING, answers with its rows. For the
    // others sqlite3_changes64 counts the rows the statement changed directly, without those its
    // triggers changed.
    return sqlite3_column_count(s.p) > 0 ? rows : sqlite3_changes64(mDb);
}

// sqlite3_exec runs every statement in the text and stops at the first that fails, which lets
// rollback() pass two at once. Its message copy is freed unused, as failWith() reads the text from
// the connection.
void SqliteSession::runSimple(const char* sql) {
    char* err = nullptr;
    const int rc = sqlite3_exec(mDb, sql, nullptr, nullptr, &err);
    sqlite3_free(err);
    if (rc != SQLITE_OK)
        failWith(rc);
}

// Savepoints work inside and outside a transaction the user began himself.
void SqliteSession::beginTransaction() {
    // With no transaction open, this savepoint starts one; inside the user's own it only marks a
    // point to return to.
    runSimple("SAVEPOINT dorvex_write");
}

void SqliteSession::commit() {
    // Releasing the outermost savepoint commits. Inside the user's transaction the changes only
    // join it and still depend on how that one ends.
    runSimple("RELEASE dorvex_write");
}

void SqliteSession::rollback() {
    // ROLLBACK TO undoes the changes but leaves the savepoint standing, and with it the
    // transaction it may have started. The RELEASE removes it.
    runSimple("ROLLBACK TO dorvex_write; RELEASE dorvex_write");
}

// Gives the rowid of this connection's latest successful INSERT into a rowid table, or 0 when
// there was none. It has to be read before another INSERT replaces it.
QVariant SqliteSession::lastInsertId() {
    return QVariant(static_cast<qlonglong>(sqlite3_last_insert_rowid(mDb)));
}

}  // namespace db

// The module's entry point (DriverModule.h): the program opens this module on
// its first SQLite connection and calls it for every session.
extern "C" Q_DECL_EXPORT db::DriverSession* DorvexCreateSqliteSession() {
    // The session is handed over as a plain pointer, so the caller has to delete it; the
    // destructor then closes the database.
    return new db::SqliteSession();
}
