#pragma once

#include "db/ConnectionParams.h"
#include "db/DbError.h"
#include "db/DriverFeature.h"
#include "db/ExecuteResult.h"
#include "db/Properties.h"
#include "db/QuoteStyle.h"
#include "db/ResultSink.h"
#include "db/SchemaKind.h"
#include "db/SqlDialect.h"

#include <QList>
#include <QMutex>
#include <QString>
#include <QStringList>
#include <QVariant>

namespace db {

// One open database session of a driver. A Connection owns exactly one and
// calls it from one thread at a time (its worker thread for asynchronous work,
// the user-interface thread for synchronous calls, never both at once: the
// connection serialises every call except cancel()).
//
// What a driver must do:
//
// Threading. Every member except cancel() is called with the connection's
// session lock held, from whichever thread runs the operation; the driver may
// keep its handle unsynchronised. cancel() comes from the user-interface
// thread at any moment: while nothing runs, during open, execute, fetch or
// close. It must be thread-safe and return at once, using the client
// library's own cancel (sqlite3_interrupt, PQcancel, SQLCancel); guard the
// handle against a concurrent close with your own small mutex. A client
// cancel that talks to the server (PQcancel, MariaDB's SQLCancel) may wait as
// long as the server is silent: send it from a short-lived thread, one at a
// time, and keep what it uses alive until it returns.
//
// Cancel. After cancel() the running call should end within a second. A
// cancel may reach the driver just before its call starts; the connection
// therefore repeats cancel() every 100 ms until the call has ended, so it must
// be cheap and harmless when repeated or when nothing runs. Drivers may also
// poll ResultSink::cancelRequested(). If it
// ends during a fetch, keep the rows appended so far and return normally; if
// it ends during execute, throwing is fine: once a cancel was requested the
// connection treats any failure as the cancel and shows no error. The
// session must stay usable afterwards (the next execute works).
//
// Errors. Report every diagnostic record of an operation (errors, warnings,
// notices, in order) with addDiagnostic(); then, on failure, throw an
// AppError made from the main record (fail() does both). number: use
// errorNumberFor(native code); source: the provider name the connection
// string named (providerName()); keep SQLSTATE and the native code. Errors of
// your own (a missing file) may be raised with raiseDbError(). Warnings of a
// successful call are added with warning = true and not thrown.
//
// Results. execute() runs one SQL text (which may hold several statements;
// the records of the last statement that returns records are the result, as
// a minimum the first). When the statement returns records, call
// sink.beginRows() once with the fields, append every row into the returned
// store (one append per column, then finishRow(), then sink.rowFetched(); stop
// when it returns false) and return with hasRows = true. Otherwise return the
// records affected (-1 if unknown). Fill FieldInfo as far as the client
// library tells: base table and column, key flag, sizes; set
// ResultShape::uniqueRows only when it is known. Values: integers with
// appendInt64, floats appendDouble, booleans appendBool, exact numerics as
// text with appendDecimal, dates appendDate/appendTime/appendDateTime, texts
// in UTF-8 appendText, binary appendBytes, nulls appendNull. Progress is the
// sink's business, not yours.
//
// Schema lists. openSchema() fills the sink with the fields of
// schemaFields(kind) (SchemaRowsets.h), in that order and with those names:
//   Catalogs: CATALOG_NAME, DESCRIPTION
//   Tables:   TABLE_CATALOG, TABLE_SCHEMA, TABLE_NAME, TABLE_TYPE, DESCRIPTION
//   Columns:  TABLE_CATALOG, TABLE_SCHEMA, TABLE_NAME, COLUMN_NAME,
//             ORDINAL_POSITION (1-based), COLUMN_DEFAULT, IS_NULLABLE (bool),
//             DATA_TYPE (DataType number), CHARACTER_MAXIMUM_LENGTH,
//             NUMERIC_PRECISION, NUMERIC_SCALE
// restrictions are positional as in the field list (empty = unrestricted);
// for Tables the fourth is the table type: "TABLE" means base tables only
// (user tables, no views, no system tables), "VIEW" views.
//
// Write-back. The layer builds UPDATE/INSERT/DELETE itself (identifiers
// quoted in dialect(), values as parameters named by placeholder(i)) and
// runs them with executeWithParams() between beginTransaction() and commit()
// or rollback(); executeWithParams() returns the rows changed (for a query,
// the rows it returned: the layer counts a write's rows first). The user may
// have begun a transaction of his own in the SQL window: prefer savepoints
// (SAVEPOINT / RELEASE / ROLLBACK TO, as the SQLite driver does) so that the
// write-back neither fails nor commits his work. Parameters are
// QVariants: invalid or null = NULL, qlonglong/int, double, bool, QString
// (texts and decimals), QByteArray (binary), QDate/QTime/QDateTime (bind in
// the database's type or as ISO text).
//
// Features. hasFeature() answers what the session can do; a driver whose
// cancel() works answers AsyncExecution.
//
// Properties. properties() must hold "Data Source Object Threading Model" =
// kFreeThreaded (shown in the properties list), "Provider Name", "DBMS Name", "DBMS Version" and
// whatever else the driver knows; defaultDatabase()/setDefaultDatabase() read and switch the
// current catalog (throw on an unknown one).
class DriverSession {
public:
    virtual ~DriverSession() = default;

    // The provider name as the connection string gave it (error source).
    QString providerName() const { return mProviderName; }
    void setProviderName(const QString& name) { mProviderName = name; }

    // Opens the session. params is the whole connection string; user and
    // password, when not empty, take precedence over the string's own keys.
    // Never log or keep the password beyond the call.
    virtual void open(const ConnectionParams& params, const QString& user,
                      const QString& password) = 0;
    // Closes the session; must be safe to call when not open.
    virtual void close() = 0;
    virtual bool isOpen() const = 0;
    // Thread-safe; see above.
    virtual void cancel() = 0;
    // Whether the session can do what feature names (DriverFeature.h).
    virtual bool hasFeature(DriverFeature feature) const = 0;
    // Gives the session up while a call may hang on a server that stopped
    // answering: closes the link to the server at once (thread-safe, like
    // cancel()), so the hanging call fails soon and the session is lost.
    // Default: cancel().
    virtual void abandon() { cancel(); }

    virtual ExecuteResult execute(const QString& sql, ResultSink& sink) = 0;
    virtual void openSchema(SchemaKind kind, const QStringList& restrictions, ResultSink& sink) = 0;

    virtual QString defaultDatabase() = 0;
    virtual void setDefaultDatabase(const QString& name) = 0;
    virtual Properties properties() = 0;
    // How this database spells names and values; known once open.
    virtual SqlDialect dialect() const = 0;
    QuoteStyle quoteStyle() const { return dialect().quoteStyle(); }

    // Write-back support.
    // The text that stands for parameter number index (1-based) in SQL.
    virtual QString placeholder(int index) const;
    virtual qint64 executeWithParams(const QString& sql, const QVariantList& params) = 0;
    // Default: runs BEGIN, COMMIT and ROLLBACK through executeWithParams.
    virtual void beginTransaction();
    virtual void commit();
    virtual void rollback();
    // The key the database gave the row of the last INSERT (SQLite rowid,
    // PostgreSQL RETURNING/lastval), or an invalid QVariant when unknown. The
    // layer puts it into an added record's auto-increment key field.
    virtual QVariant lastInsertId() { return {}; }

    // The diagnostics gathered since the last call (the connection takes them
    // after every operation).
    QList<DbError> takeDiagnostics();

protected:
    void addDiagnostic(const DbError& error);
    // Adds the error to the diagnostics and throws it as an AppError.
    [[noreturn]] void fail(const DbError& error);

private:
    QString mProviderName;
    QMutex mDiagnosticsLock;
    QList<DbError> mDiagnostics;
};

}  // namespace db
