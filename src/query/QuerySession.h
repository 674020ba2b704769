#pragma once

#include "db/DbError.h"
#include "query/History.h"
#include "query/StatusMessage.h"
#include "records/RecordsTagSource.h"
#include "tags/TagKind.h"

#include <QObject>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <optional>

class DatabaseSchema;
class ProgressRunner;
class QTimer;

namespace db {
class Connection;
class Recordset;
class SqlDialect;
struct RecordData;
}  // namespace db

// How the last statement of a session ended.
struct QueryOutcome {
    bool completed = false;       // ran to its end
    bool interrupted = false;     // the user cancelled it
    bool failed = false;          // the database raised an error
    qint64 recordsAffected = -2;  // -2 when the database reported no count
    qint64 elapsedMs = 0;
    int errorCount = 0;           // reported errors the statement left in the connection's list
    bool connectionLost = false;  // the driver said the connection to the server is gone
    qint64 recordCount = -1;      // records shown, -1 when the statement returned none
    QString errorText;            // the description of the error that failed it
};

// One open connection and what runs on it, without any window: the
// Connection, the shown records, the history and the uniqueness of the
// records, and the pipeline of a statement (tag substitution over the shown
// records, the optional preview, the run, the outcome and the history
// entry). Every statement runs here, one way: the session starts the run
// and builds its outcome; a run is either awaited behind the progress runner
// (Execute, a re-run from the history) or shown in the status alone while
// the user goes on working (the run on every connection at once). The
// Database window shows what it reports through its signals and forwards
// its commands.
class QuerySession : public QObject {
    Q_OBJECT
public:
    // runner gives the progress runner of each run (the program's one dialog).
    explicit QuerySession(std::function<ProgressRunner&()> runner, QObject* parent = nullptr);
    ~QuerySession() override;

    db::Connection* connection() const { return mCn.get(); }
    // The records shown, or none.
    db::Recordset* records() const { return mRs.get(); }
    const History& history() const { return mHistory; }
    const StatusState& status() const { return mStatus; }
    const QueryOutcome& lastOutcome() const { return mOutcome; }
    // What the tag substitution reads; the window sets the grid's state on
    // it when aboutToSubstitute is emitted.
    RecordsTagSource& tagSource() { return *mTagSource; }
    // Before a tag's value is read: commits a value typed for it and not yet
    // confirmed (the frame gives its tags sidebar's).
    void setTagValueConfirm(std::function<void(const QString& key)> confirm) {
        mConfirmTagValue = std::move(confirm);
    }

    // The next statement opens its records read-only (true) or editable.
    bool readOnly() const { return mReadOnly; }
    void setReadOnly(bool readOnly) { mReadOnly = readOnly; }
    // The driver runs statements asynchronously (cancellable): its
    // DriverFeature::AsyncExecution, known once connected.
    bool asyncCapable() const { return mAsyncCapable; }
    // The shown records can be told apart (or are read-only): no warning.
    bool uniqueRows() const { return mUnique; }
    // The shown records may be edited: opened editable from a source that
    // takes writes, and not from a view without a key.
    bool editable() const { return mEditable; }
    // Why the connection's records stay read-only whatever the lock; empty
    // when they can be edited. Known once the connection is open.
    const QString& sourceReadOnlyReason() const { return mSourceReadOnly; }

    // Connecting: the user and password are kept in memory for re-connecting.
    void setCredentials(const QString& user, const QString& password);
    const QString& user() const { return mUser; }
    // Opens the connection through the runner; false when cancelled. Raises
    // the connection's error. Reads whether the driver runs asynchronously.
    bool OpenConnection();
    // What OpenConnection reads once the connection is open, for a connection
    // opened elsewhere (Connect Group opens many at once).
    void ConnectionOpened();
    // The connection's default database first, then the other catalogs
    // (each once, whatever their case); empty when it names no database.
    // Read with the open when set below, else now.
    QStringList catalogNames();
    // Each open reads the catalog list on the connection's worker too, for
    // the catalogNames() that follows it.
    void setCatalogsWithOpen(bool on);
    // Switches the connection to a catalog, by its bracketed name first (as
    // SQL Server wants it) and then as it is, and reports "Using '...'.".
    // Raises the error of the second attempt.
    void UseCatalog(const QString& name);
    // Drops the shown records (before a re-connect or when the window closes).
    void dropRecords();
    // Closes the connection, ignoring errors.
    void close();

    // Once connected: the window's node in the schema browser ("d" + id,
    // under the window's title), filled from the database when loadSchema
    // (behind the progress runner, saved to the schema file when complete),
    // else from the schema file. A failed database load is shown in a
    // critical box and falls back to the file.
    void ShowSchema(int id, const QString& title, bool loadSchema);
    // Reads the database's schema into the node again; false when it failed
    // (shown) or there is no node.
    bool ReloadSchema();
    // Removes the node and its word lists (the window unloads).
    void RemoveSchema();
    // The node's schema steps while the window is connected, else nullptr.
    DatabaseSchema* schema() const { return mSchema.get(); }

    // Substitutes the tags of sql and runs it; true when the statement ran to
    // its end. position is -1 for a new statement, else the history position
    // being re-run.
    bool DoQueryTags(const QString& sql, bool preview, int position);
    // Runs executed (the preview may change it); see DoQueryTags. previewNote
    // goes into the preview's caption.
    bool ExecuteStatement(QString& executed, bool preview, const QString& tagged, int position,
                          TagKind kinds, const QString& previewNote = {});
    // Running without any dialog, while the user goes on working (the run on
    // every connection at once). SubstituteForRun substitutes the tags of sql
    // as DoQueryTags does, without a progress run, and raises the tag error.
    QString SubstituteForRun(const QString& sql, TagKind& kinds);
    // Starts executed on the connection's worker and returns at once; the
    // status shows the progress and the time meanwhile, and runEnded follows
    // once with lastOutcome() filled (records shown and recorded as a new
    // statement of the history). Raises when the connection cannot start it
    // (closed, or running something else).
    void StartStatement(const QString& executed, const QString& tagged, TagKind kinds);
    // A run started by StartStatement is going on.
    bool running() const { return mStarted != nullptr; }
    // Cancels that run; runEnded still follows.
    void cancelRun();
    // Gives that run up when the server answers not even the cancel: it ends
    // at once, failed with the lost connection, and runEnded follows.
    void abandonRun();

    // The records of an awaited statement arrive and the window shows them
    // while the user goes on working (fetchBegan to fetchEnded): the wait is
    // the window's, not the progress dialog's.
    // Only a session whose window shows that wait (setFetchShownInWindow)
    // moves it there; others wait behind the runner to the end.
    void setFetchShownInWindow(bool shown) { mFetchInWindow = shown; }
    bool fetching() const { return mFetching != nullptr; }
    // Cancels that fetch; the records so far stay, as a cancel in the dialog
    // keeps them.
    void cancelFetch();
    // Gives that fetch up when the server answers not even the cancel: the
    // statement ends at once, failed with the lost connection.
    void abandonFetch();
    // The time since that statement started, on the session's clock.
    qint64 fetchElapsedMs() const;

    // Re-runs the history entry offset from the current one.
    void GoHistory(int offset, bool resubstitute, bool preview);

    // Writes or appends a status message (the window shows it).
    void SetStatus(const QString& text, quint32 colour, bool append, bool expand,
                   bool errorsButton);

    // Reported errors of the connection's list, counted and as text; the
    // text also lists those a script's earlier statements left.
    int countErrors() const;
    QString errorsText() const;
    // The connection's properties, one "name=value" line each.
    QString propertiesText() const;

    // The clock of the elapsed time and the status prefix; tests replace it.
    void setClock(std::function<qint64()> clock) { mClock = std::move(clock); }

    // What the windows ask of the connection and read of the records, so
    // that they need not reach into the data layer.
    void setConnectionString(const QString& cnStr);
    // The connection's default database; raises as the connection does.
    QString defaultDatabase();
    // The connection is open (a cancelled re-connect may have left it so).
    bool connectionOpen() const;
    // The connection's list holds errors (the window offers to show them).
    bool hasConnectionErrors() const;
    void clearConnectionErrors();
    // The shown records' store, or none.
    const db::RecordData* recordData() const;
    // How the connection's database spells names and values.
    const db::SqlDialect& dialect() const;

signals:
    // Before a substitution reads the records: the window sets the grid's state.
    void aboutToSubstitute();
    // The grid is detached from its records and the results are disabled.
    void resultsDetached();
    // The records of a statement begin to arrive: the grid may show them as
    // they come, read-only and in the fetched order, until recordsShown (or
    // resultsDetached when the statement fails).
    void recordsArriving(db::Recordset* rs);
    // New records to bind to the grid, all fetched; uniqueRows() tells
    // whether to warn.
    void recordsShown(db::Recordset* rs);
    void statusChanged(bool expand, bool errorsButton);
    void elapsedShown(qint64 milliseconds);
    void historyChanged();
    // A run started by StartStatement has ended.
    void runEnded();
    // The wait for an awaited statement's records moves into the window
    // (see fetching()), and later comes back out of it, before the outcome
    // is shown. fetchProgressed tells the rows fetched so far.
    void fetchBegan();
    void fetchProgressed(qint64 rows);
    void fetchEnded();

private:
    struct Run;

    // Detaches the shown records from the window and hands them over.
    std::shared_ptr<db::RecordData> detachRecords();
    void ShowRecordset(db::Recordset* rs);
    // Starts run's statement, awaited or shown in the status.
    void startRun(Run& run);
    // Waits for an awaited run's end: behind the progress runner until its
    // records begin to arrive, then in the window (fetching()).
    void awaitRun(Run& run);
    // The one place a run's outcome is built and its status written; true
    // when the statement ran to its end.
    bool finishRun(Run& run);
    // Writes a run's status; a statement of a script adds its line to the
    // script's list.
    void runStatus(const QString& text, quint32 colour, bool append, bool expand,
                   bool errorsButton);
    void showStartedRun();
    void finishStartedRun();

    std::function<ProgressRunner&()> mRunner;
    std::function<qint64()> mClock;
    std::unique_ptr<db::Connection> mCn;
    std::unique_ptr<db::Recordset> mRs;
    std::unique_ptr<RecordsTagSource> mTagSource;
    std::function<void(const QString& key)> mConfirmTagValue;
    std::unique_ptr<DatabaseSchema> mSchema;
    History mHistory;
    StatusState mStatus;
    QueryOutcome mOutcome;
    QString mUser;
    QString mPassword;  // kept in memory only, for re-connecting
    bool mAsyncCapable = false;
    bool mReadOnly = true;
    bool mUnique = true;
    bool mEditable = false;
    QString mSourceReadOnly;
    std::unique_ptr<Run> mStarted;  // the run StartStatement started, while it runs
    Run* mFetching = nullptr;       // the awaited run whose records arrive, while they do
    bool mFetchInWindow = false;    // the window shows the fetch of an awaited run
    QTimer* mRunClock = nullptr;    // shows its elapsed time while it runs
    bool mStartShown = false;       // the window shows that it runs
    // A text of several statements while it runs, one statement at a time.
    struct ScriptStatus {
        QStringList statements;     // each one's SQL
        QStringList prefixes;       // the number and line its outcome is listed under
        qsizetype next = 0;         // the statement to start next
        qint64 startedAt = 0;       // on mClock
        QStringList lines;          // the outcomes so far
        quint32 colour = 0;         // of the last one
        bool errorsButton = false;  // a statement left reported errors
    };
    // The script of executed, or none when it holds one statement or none
    // (run as it stands).
    static std::optional<ScriptStatus> scriptOf(const QString& executed);
    // Starts the script's next statement on the connection's worker.
    void startNextStatement();
    // When the started run, or its script, began (on mClock).
    qint64 runStartedAt() const;
    std::optional<ScriptStatus> mScript;
    QString mRunPrefix;                 // of the run being finished, in the script's list
    QList<db::DbError> mEarlierErrors;  // left by the earlier statements of the last script
};
