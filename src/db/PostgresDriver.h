#pragma once

#include "db/Driver.h"
#include "db/PostgresClient.h"

namespace db {

// The PostgreSQL driver: libpq to a server named by Host (Server, Data
// Source), Port, Database (Initial Catalog), User ID (UID) and Password
// (PWD). Statements stream their rows in single-row mode, so progress and
// Cancel work while rows arrive; cancel() sends the server a cancel request.
// The catalogs are the server's databases; PostgreSQL cannot switch databases
// within a session, so choosing another one reconnects with the same
// credentials (and keeps the old session when that fails). It builds into a
// module of its own, opened on the first PostgreSQL connection (DriverModule.h).
class PostgresSession : public DriverSession {
public:
    PostgresSession() = default;
    ~PostgresSession() override;

    void open(const ConnectionParams& params, const QString& user,
              const QString& password) override;
    void close() override;
    bool isOpen() const override { return mClient.isOpen(); }
    void cancel() override;
    bool hasFeature(DriverFeature feature) const override;
    void abandon() override;

    ExecuteResult execute(const QString& sql, ResultSink& sink) override;
    void openSchema(SchemaKind kind, const QStringList& restrictions, ResultSink& sink) override;

    QString defaultDatabase() override;
    void setDefaultDatabase(const QString& name) override;
    Properties properties() override;
    SqlDialect dialect() const override { return mDialect; }

    QString placeholder(int index) const override;
    qint64 executeWithParams(const QString& sql, const QVariantList& params) override;
    void beginTransaction() override;
    void commit() override;
    void rollback() override;
    QVariant lastInsertId() override;

private:
    DbError toDbError(const PgMessage& m) const;
    [[noreturn]] void failWith(const PgMessage& m);
    void takeNotices();
    void requireOpen();
    void runSimple(const QByteArray& sql);
    SqlKeywords readKeywords();

    PostgresClient mClient;
    bool mOwnTransaction = false;  // beginTransaction() began a block (else a savepoint)
    SqlDialect mDialect = SqlDialect::postgres();  // with the server's keywords once open
};

}  // namespace db
