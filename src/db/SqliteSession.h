#pragma once

#include "db/Driver.h"
#include "db/SqliteViewReads.h"

#include <QMutex>

struct sqlite3;
struct sqlite3_stmt;

namespace db {

// The SQLite driver: the sqlite3 C API on a file named by "Data Source".
// "Mode=Read" opens read-only; a missing file is an error unless
// "Mode=ReadWriteCreate" asks for a new database. The handle is used by one
// thread at a time (the connection's lock), so it is opened without SQLite's
// own mutex; sqlite3_interrupt serves cancel from the user-interface thread.
// The default database is "main"; attached databases are the other catalogs.
class SqliteSession : public DriverSession {
public:
    SqliteSession() = default;
    ~SqliteSession() override;

    void open(const ConnectionParams& params, const QString& user,
              const QString& password) override;
    void close() override;
    bool isOpen() const override { return mDb != nullptr; }
    void cancel() override;
    bool hasFeature(DriverFeature feature) const override;

    ExecuteResult execute(const QString& sql, ResultSink& sink) override;
    void openSchema(SchemaKind kind, const QStringList& restrictions, ResultSink& sink) override;

    QString defaultDatabase() override { return mDefaultDatabase; }
    void setDefaultDatabase(const QString& name) override;
    Properties properties() override;
    // SQLite's dialect with the library's own keywords.
    SqlDialect dialect() const override;

    qint64 executeWithParams(const QString& sql, const QVariantList& params) override;
    void beginTransaction() override;
    void commit() override;
    void rollback() override;
    QVariant lastInsertId() override;

private:
    [[noreturn]] void failWith(int rc);
    [[noreturn]] void failWith(int rc, const QString& message);
    void fetchRows(sqlite3_stmt* stmt, ResultSink& sink);
    ResultShape describe(sqlite3_stmt* stmt);
    QStringList databases();
    void runSimple(const char* sql);

    sqlite3* mDb = nullptr;
    QMutex mHandleLock;  // guards mDb against cancel during close
    QString mPath;
    bool mReadOnly = false;
    QString mDefaultDatabase = QStringLiteral("main");
    SqliteViewReads mReads;  // of the statement being run
};

}  // namespace db
