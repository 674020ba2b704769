#pragma once

#include "query/db/DbError.h"
#include "query/db/Properties.h"
#include "query/db/QuoteStyle.h"
#include "query/db/SchemaKind.h"
#include "query/db/SqlDialect.h"

#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>
#include <memory>

class QThread;
class QTimer;

namespace db {

class DriverSession;
class Recordset;
struct ConnectionCore;
struct Outcome;

// One database connection: a driver session plus the worker thread that runs
// its asynchronous open, execute and fetch. Lives on the user-interface
// thread; every signal is delivered there. Results and progress carry the
// generation of the request they answer: a late answer to a cancelled or
// superseded request is dropped.
//
// Errors of an operation (errors, warnings and notices) are kept in errors()
// until the next operation starts or clearErrors(). Failures of synchronous
// calls are raised as AppError (number, description and source of the main
// database error); asynchronous ones arrive in the completion signals.
class Connection : public QObject {
    Q_OBJECT
public:
    // Bit set: 0 closed, 1 open, 2 connecting, 4 executing, 8 fetching.
    enum State {
        adStateClosed = 0,
        adStateOpen = 1,
        adStateConnecting = 2,
        adStateExecuting = 4,
        adStateFetching = 8,
    };
    // Completion status of the signals.
    enum Status { adStatusOK = 1, adStatusErrorsOccurred = 2, adStatusCancel = 4 };

    explicit Connection(QObject* parent = nullptr);
    // Cancels what runs, waits for the worker and closes the session.
    ~Connection() override;

    // Records are always client-side (3); the setter is kept for callers that set it.
    void setCursorLocation(int) {}
    int cursorLocation() const { return 3; }

    void setConnectionString(const QString& cn) { mConnectionString = cn; }
    QString connectionString() const { return mConnectionString; }

    // Starts connecting on the worker and returns at once; connectComplete
    // follows. An unusable connection string (no such provider) raises at once.
    void openAsync(const QString& user = {}, const QString& password = {});
    // Connects and returns when done; connectComplete is still emitted.
    void open(const QString& user = {}, const QString& password = {});
    void close();
    // Open bit plus what runs (2 connecting, 4 executing, 8 fetching).
    int state() const;
    // Cancels the running connect, execute or fetch; callable at any moment.
    // The connection stays usable.
    void cancel();

    // Runs SQL synchronously (internal queries). Returns a recordset, open
    // with every row fetched when the statement returned records, closed
    // otherwise; recordsAffected receives the count (-1 unknown).
    std::unique_ptr<Recordset> execute(const QString& sql, qint64* recordsAffected = nullptr);
    // A schema list (fields in Driver.h) as an open, read-only recordset.
    // restrictions are positional; Tables with {"", "", "", "TABLE"} lists
    // base tables only.
    std::unique_ptr<Recordset> openSchema(SchemaKind kind, const QStringList& restrictions = {});

    // The current catalog ("main" on SQLite; attached databases are the other
    // catalogs). Setting raises an AppError for an unknown catalog.
    QString defaultDatabase();
    void setDefaultDatabase(const QString& name);

    const QList<DbError>& errors() const { return mErrors; }
    void clearErrors() { mErrors.clear(); }
    // Provider properties, read when the connection opened.
    const Properties& properties() const { return mProperties; }
    // How this database spells names and values, reported by the driver when
    // the connection opened (SQLite's before).
    const SqlDialect& dialect() const { return mDialect; }
    // How this database quotes identifiers (known once open; brackets before).
    QuoteStyle quoteStyle() const { return mDialect.quoteStyle(); }
    // The provider the connection string names (source of its errors).
    QString providerName() const { return mProviderName; }

    // The session, for the layer's own classes (recordsets, write-back).
    ConnectionCore& core() { return *mCore; }

signals:
    // status 1 ok, 2 errors occurred (error set), 4 cancelled.
    void connectComplete(const db::ErrorPtr& error, int status);
    // recordset: the recordset whose statement ran; it is open (fetching)
    // when records follow, closed for a statement without records.
    void executeComplete(qint64 recordsAffected, const db::ErrorPtr& error, int status,
                         db::Recordset* recordset);

private:
    friend class Recordset;
    friend class RowWriter;

    void requireOpen() const;
    void requireIdle() const;
    void startSession();
    // Marks an operation as running on the worker and returns its generation.
    quint64 beginRun(int stateBits);
    // Ends the run of that generation (no-op for a superseded one).
    bool endRun(quint64 generation);
    void applyOpen(const Outcome& o, const Properties& props, const SqlDialect& dialect);

    QString mConnectionString;
    QString mProviderName;
    SqlDialect mDialect;
    Properties mProperties;
    QList<DbError> mErrors;
    int mOpenState = adStateClosed;  // open bit as seen on this thread
    int mRunning = 0;                // bits of what runs on the worker
    quint64 mRunGeneration = 0;      // generation of that run
    std::shared_ptr<ConnectionCore> mCore;
    // Repeats a cancel until the run ends: a cancel that reaches the driver
    // just before its call starts would otherwise be lost.
    QTimer* mCancelRepeat = nullptr;
};

}  // namespace db
