#pragma once

#include "db/DbError.h"
#include "db/DriverFeature.h"
#include "db/Properties.h"
#include "db/QuoteStyle.h"
#include "db/SchemaKind.h"
#include "db/SqlDialect.h"
#include "db/StatementRun.h"

#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>
#include <atomic>
#include <functional>
#include <map>
#include <memory>
#include <optional>

class AwaitedOperation;
class QThread;
class QTimer;

namespace db {

class DriverSession;
class Recordset;
class ResultSink;
struct ConnectionCore;
struct Outcome;
struct RunEvent;

// One database connection: a driver session plus the worker thread that runs
// its asynchronous open, execute and fetch. Lives on the user-interface
// thread; every signal is delivered there.
//
// Statements run one way: the worker runs the driver call, the records go
// into a store (RecordData) the run hands back, and the answers come back to
// this thread in order (the run's handler first, then the signals). A
// synchronous call waits for those same answers in place; a Recordset is a
// cursor over the records of a run. Answers carry their run's id: state() and
// errors() follow only the newest run, and a recordset drops the answers of
// a run it no longer waits for.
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

    enum CursorLocation { adUseClient = 3 };
    // Records are always client-side; the setter is kept for callers that set it.
    void setCursorLocation(CursorLocation) {}
    CursorLocation cursorLocation() const { return adUseClient; }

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
    // Gives up the running operation when the server does not answer (not
    // even a cancel): the link to the server is closed at once, the run ends
    // failed with a lost connection (SQLSTATE 08006) and the connection must
    // be opened again. No-op while nothing runs.
    void abandon();

    // Starts a statement on the worker and returns its run at once; its
    // answers follow through handler and the signals. Raises an AppError when
    // the connection is closed or still opening.
    RunId startStatement(const QString& sql, RunHandler handler = {});
    // The same run, waited for: returns how it ended (the signals are emitted
    // during the call). A failure is returned, not raised.
    RunResult runStatement(const QString& sql, RunHandler handler = {});
    // Waits until a run started here has ended, delivering every answer that
    // arrives meanwhile (of other runs too), and returns how it ended.
    RunResult waitForRun(RunId run);
    // The newest run while it runs, else 0.
    RunId currentRun() const { return mRunning ? mRunGeneration : 0; }

    // Runs SQL synchronously (internal queries). Returns a recordset, open
    // with every row fetched when the statement returned records, closed
    // otherwise; recordsAffected receives the count (-1 unknown). A failure
    // raises an AppError.
    std::unique_ptr<Recordset> execute(const QString& sql, qint64* recordsAffected = nullptr);
    // The same for a query made for the user (a server's setting), waited
    // for as runOnSession is and without signals.
    std::unique_ptr<Recordset> executeAwaited(const QString& sql);
    // A schema list (fields in Driver.h) as an open, read-only recordset.
    // restrictions are positional; Tables with {"", "", "", "TABLE"} lists
    // base tables only.
    std::unique_ptr<Recordset> openSchema(SchemaKind kind, const QStringList& restrictions = {});
    // The same list read so that the user can stop it: while the worker reads,
    // yield is called every few milliseconds (it may process window events);
    // once it returns false the read is cancelled and nullptr returned (yield
    // is still called until the read has ended; a cancel the server does not
    // answer within seconds abandons the connection).
    std::unique_ptr<Recordset> openSchema(SchemaKind kind, const QStringList& restrictions,
                                          const std::function<bool()>& yield);

    // The current catalog ("main" on SQLite; attached databases are the other
    // catalogs). Setting raises an AppError for an unknown catalog. With a
    // call waiter both are waited for as runOnSession is; reading leaves
    // errors() as it was.
    QString defaultDatabase();
    void setDefaultDatabase(const QString& name);

    // The catalog list read on the worker as part of each open (set before
    // opening), so that the window showing it needs no call of its own:
    // many connections opened at once read theirs in parallel, and a slow
    // server does not hold the interface.
    void setCatalogsOnOpen(bool on) { mCatalogsOnOpen = on; }
    // What the last open read: the current catalog and, unless that is
    // empty, the Catalogs schema list. Taken once; nullopt when it was not
    // read or the read failed (the caller reads it as before). Taking it
    // leaves errors() as a read of the list made now would.
    struct OpenedCatalogs {
        QString current;
        std::unique_ptr<Recordset> catalogs;  // null when current is empty
    };
    std::optional<OpenedCatalogs> takeOpenedCatalogs();

    // The memory a run's records may take before its fetch stops with a
    // notice (the records so far kept); 0, the default: half of the
    // machine's available memory.
    void setFetchMemoryBudget(qint64 bytes);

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
    // What the provider's driver can do, asked of its session when the
    // connection opens (none before the first open).
    bool hasFeature(DriverFeature feature) const { return (mFeatures & featureBit(feature)) != 0; }

    // A driver call of the layer's own (the write-back of a record, a switch
    // of catalog), run and waited for like a statement but without signals.
    // Its diagnostics land in errors(); a failure raises an AppError, and so
    // does a call that a cancel or an abandon stopped. With a call waiter,
    // the wait is the waiter's (the progress dialog's, with its Cancel and
    // Abandon); without one, the call is waited for in place. The call owns
    // what it uses: an abandoned call may still run after the wait.
    void runOnSession(std::function<void(DriverSession&)> call);
    // Starts such a call and returns its run; handler has its end. completed
    // is set once the call has returned.
    RunId startOnSession(std::function<void(DriverSession&)> call, RunHandler handler,
                         std::shared_ptr<std::atomic<bool>> completed = nullptr);
    // How the calls made for the user are waited for: the owner's progress
    // runner (runOnSession, openSchemaAwaited). Empty: in place.
    using CallWaiter = std::function<void(AwaitedOperation&)>;
    void setCallWaiter(CallWaiter waiter) { mCallWaiter = std::move(waiter); }
    // A schema list read for the user, waited for like runOnSession.
    std::unique_ptr<Recordset> openSchemaAwaited(SchemaKind kind,
                                                 const QStringList& restrictions = {});
    // The database's marker for the index-th parameter (from 1).
    QString placeholder(int index) const;

    // Raise an AppError unless open, or while the connection is opening.
    void requireOpen() const;
    void requireIdle() const;

signals:
    // status 1 ok, 2 errors occurred (error set), 4 cancelled.
    void connectComplete(const db::ErrorPtr& error, int status);
    // A statement has executed: records follow (recordsAffected -1, the
    // recordset open and fetching), or it returned none (its count), or it
    // failed before any record (status 2).
    void executeComplete(qint64 recordsAffected, const db::ErrorPtr& error, int status,
                         db::RunId run);
    // Rows fetched so far by a run, at most every 100 ms.
    void fetchProgress(db::RunId run, qint64 recordsSoFar);
    // The one completion signal of a statement run: emitted exactly once per
    // run started with startStatement, runStatement or execute, when it has
    // ended (records complete, no records, failed or cancelled). The run's
    // handler has then been called: a recordset that waited for the run is in
    // its final state (open, or closed). A waiter matches result.run with
    // the id startStatement returned (Recordset::runId()). Internal driver
    // calls (schema lists, catalogs, write-back) emit nothing.
    void runFinished(const db::RunResult& result);

private:
    // The driver call of one run, on the worker with the session locked.
    using Job = std::function<void(DriverSession&, ResultSink&, Outcome&)>;
    struct ActiveRun {
        RunHandler handler;
        bool quiet = false;  // no signals (internal calls)
    };

    RunId startRun(Job job, RunHandler handler, bool quiet);
    RunId startSchemaRun(SchemaKind kind, const QStringList& restrictions, RunHandler handler);
    // The read-only recordset over the records of a statement's run.
    std::unique_ptr<Recordset> recordsetOf(const QString& sql, const RunResult& r);
    // The recordset over the list a schema run returned; raises its error.
    std::unique_ptr<Recordset> schemaRecordset(SchemaKind kind, const RunResult& r);
    // Delivers every answer in the mailbox (the worker's wake-up).
    void deliverAnswers();
    // Delivers one answer; returns the run it ended, else 0.
    RunId deliver(RunEvent& event, RunResult& ended);
    void startSession();
    // A new core (no session, no worker yet) in place of the current one.
    void replaceCore();
    // The current core goes to ReapCore, silenced; a new one takes its place.
    void handOffCore();
    // Marks an operation as running on the worker and returns its generation.
    quint64 beginRun(int stateBits);
    // Ends the run of that generation (no-op for a superseded one).
    bool endRun(quint64 generation);
    void applyOpen(const Outcome& o, const Properties& props, const SqlDialect& dialect);
    // The catalog list read with an open, as the worker left it.
    struct CatalogRead;
    static std::shared_ptr<CatalogRead> readCatalogs(ConnectionCore& core);
    static unsigned featureBit(DriverFeature feature) { return 1u << unsigned(feature); }

    QString mConnectionString;
    QString mProviderName;
    unsigned mFeatures = 0;  // featureBit of each feature the driver has
    SqlDialect mDialect;
    Properties mProperties;
    QList<DbError> mErrors;
    int mOpenState = adStateClosed;  // open bit as seen on this thread
    int mRunning = 0;                // bits of what runs on the worker
    quint64 mRunGeneration = 0;      // generation of that run
    std::shared_ptr<ConnectionCore> mCore;
    std::map<RunId, ActiveRun> mRuns;  // started, not yet ended
    CallWaiter mCallWaiter;
    bool mCatalogsOnOpen = false;
    std::shared_ptr<CatalogRead> mOpenedCatalogs;  // of the last open, until taken
    // Repeats a cancel until the run ends: a cancel that reaches the driver
    // just before its call starts would otherwise be lost.
    QTimer* mCancelRepeat = nullptr;
};

}  // namespace db
