#pragma once

#include "db/Driver.h"
#include "db/OdbcReadPlan.h"

#include <QMutex>
#include <QStringList>
#include <QWaitCondition>

namespace db {

class ColumnStore;
struct FieldInfo;

// The ODBC driver: unixODBC's driver manager reached through SQLDriverConnect,
// with a DSN or DSN-less (see OdbcConnectionString for the provider mapping).
// Statements run with SQLExecDirect; rows are read into the column store
// from bound column buffers where the driver allows it (OdbcFetcher). cancel() uses SQLCancel,
// which ODBC allows from another thread while the statement runs. Every diagnostic record goes into
// the connection's error list with its SQLSTATE and native error. Handles are the driver manager's
// (void pointers there); sql.h stays in the .cpp files.
class OdbcSession : public DriverSession {
public:
    OdbcSession() = default;
    ~OdbcSession() override;

    void open(const ConnectionParams& params, const QString& user,
              const QString& password) override;
    void close() override;
    bool isOpen() const override { return mDbc != nullptr; }
    void cancel() override;
    bool hasFeature(DriverFeature feature) const override;

    ExecuteResult execute(const QString& sql, ResultSink& sink) override;
    void openSchema(SchemaKind kind, const QStringList& restrictions, ResultSink& sink) override;

    QString defaultDatabase() override;
    void setDefaultDatabase(const QString& name) override;
    Properties properties() override { return mProperties; }
    SqlDialect dialect() const override { return mDialect; }

    qint64 executeWithParams(const QString& sql, const QVariantList& params) override;
    void beginTransaction() override;
    void commit() override;
    void rollback() override;
    QVariant lastInsertId() override;

    // How the rows of the last statement's result were read (bound columns,
    // block size), for diagnostics and tests.
    const OdbcReadPlan& lastReadPlan() const { return mLastReadPlan; }

    // The drivers the driver manager lists (odbcinst.ini), in its order.
    static QStringList installedDrivers();
    // The data sources it lists, user (odbc.ini, $ODBCINI) and system, in its order.
    static QStringList dataSources();

private:
    friend class OdbcStatement;
    friend class OdbcFetcher;

    // Reads the diagnostics of a handle after a call; warnings are kept as
    // such, errors thrown (the first record is the main one). quiet: record
    // nothing, only report whether the call succeeded.
    bool check(short rc, short handleType, void* handle, bool quiet = false);
    [[noreturn]] void failOn(short handleType, void* handle, const QString& fallback);
    QList<DbError> diagnostics(short handleType, void* handle);

    // Reads what the driver tells of itself and its engine once connected;
    // params: the connection string, which tells an Access file whose driver
    // names no engine.
    void readProperties(const ConnectionParams& params);
    void readGetDataAbilities(const QString& driverName);
    // MariaDB/MySQL: whether the session is encrypted, its protocol and cipher.
    void readTlsProperties();
    void markKeys(ResultShape& shape);
    // Names the view the fields come from (SQLTables of type VIEW) when
    // their rows have no key.
    void markView(ResultShape& shape);
    void endTransaction(bool commit);
    QString infoText(unsigned short infoType);
    // MariaDB and MySQL: whether the session's sql_mode lets a backslash escape.
    bool backslashEscapes();
    // MariaDB/MySQL: the server sends results in UTF-8 (character_set_results).
    bool utf8Connection();
    // The words a bare name cannot be on this connection (OdbcKeywords.cpp).
    SqlKeywords readKeywords();
    SqlKeywords mariaDbKeywords();
    // The first column of a query's rows; empty when it fails.
    QStringList queryWords(const QString& sql);
    QStringList catalogs();

    void* mEnv = nullptr;
    void* mDbc = nullptr;
    // Lets go of the running statement, waiting while a cancel still uses
    // its handle (the statement is freed next).
    void releaseRunning();

    void* mRunning = nullptr;  // statement inside SQLExecDirect (cancel target)
    QMutex mHandleLock;        // guards mRunning, mDbc and mCancelling against cancel
    // A cancel thread is in SQLCancel on mRunning's handle: one at a time,
    // for a driver's cancel may wait on a server that answers nothing.
    bool mCancelling = false;
    QWaitCondition mCancelEnded;
    Properties mProperties;
    SqlDialect mDialect = SqlDialect::other(QuoteStyle::DoubleQuotes);
    bool mWideData = true;      // texts as UTF-16 (else UTF-8 through the narrow calls)
    bool mTextAsBytes = false;  // texts read as their UTF-8 bytes (MariaDB: NULs kept)
    bool mInTransaction = false;
    bool mHasCatalogs = true;       // the driver names catalogs (SQL_CATALOG_NAME)
    int mWarnings = 0;              // warnings kept in the current operation (capped)
    OdbcGetDataAbilities mGetData;  // what SQLGetData allows beside bound columns
    OdbcReadPlan mLastReadPlan;
};

}  // namespace db
