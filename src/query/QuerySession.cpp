#include "query/QuerySession.h"

#include "app/AppError.h"
#include "app/MessageBoxes.h"
#include "app/ProgressRunner.h"
#include "app/Prompter.h"
#include "db/ConnectOperation.h"
#include "db/Connection.h"
#include "db/Recordset.h"
#include "db/ReleaseRecords.h"
#include "db/StatementOperation.h"
#include "editor/SqlStatements.h"
#include "query/ConnectionErrors.h"
#include "query/FetchWaits.h"
#include "query/FirstRecordsWait.h"
#include "query/PacedCalls.h"
#include "query/SchemaProgressRun.h"
#include "records/ReadOnlySource.h"
#include "schema/DatabaseSchema.h"
#include "schema/SchemaModel.h"
#include "tags/TagSubstitution.h"

#include <QDateTime>
#include <QEventLoop>
#include <QTimer>

namespace {

// A tag opens with "<" or "{" followed by its mark "%" or "*". Text without
// any such pair has no tags, and its substitution needs no progress run.
bool MayHaveTags(const QString& sql) {
    for (const char* opening : {"<%", "<*", "{%", "{*"})
        if (sql.contains(QLatin1String(opening)))
            return true;
    return false;
}

}  // namespace

// One statement the session runs, and how it is shown: awaited behind the
// progress runner (the records may be shown as they arrive, and those shown
// before are freed meanwhile), or in the status alone.
struct QuerySession::Run {
    QString executed;
    QString tagged;
    int position = -1;  // the history entry re-run, -1 for a new statement
    TagKind kinds = 0;
    bool awaited = true;
    // A later statement of a script: the records shown stay until it returns
    // records of its own.
    bool keepShown = false;
    QString prefix;  // of its outcome in the script's status, empty for a lone statement
    std::unique_ptr<db::StatementOperation> operation;
    qint64 startedAt = 0;  // on mClock
    bool arrived = false;  // the window was given the records as they arrived
    // The records shown before, freed once the new ones have had their first
    // screen painted, at the second report of the fetch's progress (or when
    // the statement has ended): freeing hundreds of megabytes takes the
    // process's memory map for tens of milliseconds, and the new statement's
    // first rows and first paint would wait for it.
    std::shared_ptr<db::RecordData> previous;
    int progressReports = 0;
};

QuerySession::QuerySession(std::function<ProgressRunner&()> runner, QObject* parent)
    : QObject(parent),
      mRunner(std::move(runner)),
      mClock([] { return QDateTime::currentMSecsSinceEpoch(); }),
      mCn(std::make_unique<db::Connection>()),
      mTagSource(std::make_unique<RecordsTagSource>()) {
    // The connection's own calls made for the user (the write-back of the
    // grid's edits, a switch of catalog) wait behind the progress dialog too.
    mCn->setCallWaiter([this](AwaitedOperation& operation) { mRunner().Await(operation); });
}

QuerySession::~QuerySession() {
    mStarted.reset();  // its run is cancelled, not waited for
    mRs.reset();       // silently: whoever showed the records is going too
    RemoveSchema();
    close();
}

void QuerySession::setCredentials(const QString& user, const QString& password) {
    mUser = user;
    mPassword = password;
}

bool QuerySession::OpenConnection() {
    if (!db::OpenAwaited(mRunner(), *mCn, mUser, mPassword))
        return false;
    ConnectionOpened();
    return true;
}

void QuerySession::ConnectionOpened() {
    mAsyncCapable = mCn->hasFeature(db::DriverFeature::AsyncExecution);
    mSourceReadOnly = ReadOnlySourceReason(*mCn);
}

void QuerySession::setCatalogsWithOpen(bool on) {
    mCn->setCatalogsOnOpen(on);
}

QStringList QuerySession::catalogNames() {
    // Read on the worker with the open when it could be; else now.
    std::optional<db::Connection::OpenedCatalogs> opened = mCn->takeOpenedCatalogs();
    const QString current = opened ? opened->current : mCn->defaultDatabase();
    if (current.isEmpty())
        return {};
    QStringList names{current};
    std::unique_ptr<db::Recordset> catalogs =
        opened ? std::move(opened->catalogs) : mCn->openSchemaAwaited(db::SchemaKind::Catalogs);
    const int column = catalogs->fields().indexOf(QStringLiteral("CATALOG_NAME"));
    if (catalogs->recordCount() > 0) {
        for (catalogs->moveFirst(); !catalogs->eof(); catalogs->moveNext()) {
            const QString name = catalogs->currentValue(column).toString();
            if (name.toUpper() != current.toUpper())
                names.append(name);
        }
    }
    catalogs->close();
    return names;
}

void QuerySession::UseCatalog(const QString& name) {
    bool switched = false;
    try {
        mCn->setDefaultDatabase(QLatin1Char('[') + name + QLatin1Char(']'));
        switched = true;
    } catch (const AppError&) {
    }
    if (!switched)
        mCn->setDefaultDatabase(name);
    SetStatus(QStringLiteral("Using '") + mCn->defaultDatabase() + QStringLiteral("'."),
              StatusColour::Black, false, false, false);
}

std::shared_ptr<db::RecordData> QuerySession::detachRecords() {
    emit resultsDetached();
    std::shared_ptr<db::RecordData> records = mRs ? mRs->recordData() : nullptr;
    mRs.reset();
    return records;
}

void QuerySession::dropRecords() {
    // A large result is freed off this thread.
    db::releaseRecords(detachRecords());
}

void QuerySession::close() {
    try {
        if (mCn->state() != db::Connection::adStateClosed)
            mCn->close();
    } catch (...) {
    }
}

void QuerySession::ShowSchema(int id, const QString& title, bool loadSchema) {
    mSchema = std::make_unique<DatabaseSchema>(schemaModel(), id, *mCn);
    SchemaLoadOutcome o;
    {
        SchemaProgressRun run(mRunner());
        o = mSchema->connect(title, loadSchema, run.progress());
    }
    if (o.status == SchemaLoadOutcome::Failed && !o.message.isEmpty())
        WarningBox(o.message, MsgStyle::Critical);
}

bool QuerySession::ReloadSchema() {
    if (!mSchema)
        return false;
    SchemaLoadOutcome o;
    {
        SchemaProgressRun run(mRunner());
        o = mSchema->loadFromDatabase(run.progress());
    }
    if (o.status != SchemaLoadOutcome::Failed)
        return true;
    if (!o.message.isEmpty())
        WarningBox(o.message, MsgStyle::Critical);
    return false;
}

void QuerySession::RemoveSchema() {
    if (mSchema)
        mSchema->remove();
    mSchema.reset();
}

bool QuerySession::DoQueryTags(const QString& sql, bool preview, int position) {
    QString executed;
    TagKind kinds = 0;
    TagValueSets valueSets;
    // Only a text with tags shows the progress dialog while it is substituted.
    const bool run = MayHaveTags(sql);
    try {
        emit aboutToSubstitute();
        TagContext context;
        context.records = mTagSource.get();
        context.dialect = mCn->dialect();
        context.confirmTagValue = mConfirmTagValue;
        context.valueSets = &valueSets;
        if (run) {
            mRunner().InitProcess(QStringLiteral("Preprocessing SQL..."));
            context.yield = [this] { return mRunner().Yield(); };
        }
        executed = SubstituteTags(sql, kinds, context);
        if (run)
            mRunner().Unload();
    } catch (const AppError& e) {
        if (run)
            mRunner().Unload();
        WarningBox(e.description(), MsgStyle::Exclamation);
        return false;
    }
    return ExecuteStatement(executed, preview, sql, position, kinds, ValueSetNote(valueSets));
}

bool QuerySession::ExecuteStatement(QString& executed, bool preview, const QString& tagged,
                                    int position, TagKind kinds, const QString& previewNote) {
    // The caption says what the value sets took: the text is the SQL that runs.
    if (preview &&
        !prompter().showNotedText(8405, executed, QStringLiteral("SQL Files (*.sql)|*.sql"), 9600,
                                  2400, true, false, previewNote))
        return false;
    // While a run started by StartStatement goes on, the connection refuses
    // the text whole, as it refuses one statement.
    std::optional<ScriptStatus> script = running() ? std::nullopt : scriptOf(executed);
    if (!script) {
        Run run;
        run.executed = executed;
        run.tagged = tagged;
        run.position = position;
        run.kinds = kinds;
        startRun(run);
        awaitRun(run);
        return finishRun(run);
    }
    // Each statement in turn, up to the first that fails or is cancelled.
    // Each one is its own statement of the history.
    mScript = std::move(script);
    mScript->startedAt = mClock();
    bool completed = true;
    while (completed && mScript->next < mScript->statements.size()) {
        const qsizetype i = mScript->next++;
        Run run;
        run.executed = mScript->statements[i];
        run.tagged = run.executed;
        run.keepShown = i > 0;
        run.prefix = mScript->prefixes[i];
        startRun(run);
        awaitRun(run);
        completed = finishRun(run);
    }
    emit elapsedShown(mClock() - mScript->startedAt);
    mScript.reset();
    return completed;
}

std::optional<QuerySession::ScriptStatus> QuerySession::scriptOf(const QString& executed) {
    const std::vector<SqlStatement> statements = SplitStatements(executed);
    if (statements.size() < 2)
        return std::nullopt;
    ScriptStatus script;
    int number = 0;
    for (const SqlStatement& st : statements) {
        script.statements.append(executed.mid(st.start, st.end - st.start));
        script.prefixes.append(
            QStringLiteral("Statement %1 (line %2): ").arg(++number).arg(st.line));
    }
    return script;
}

void QuerySession::startRun(Run& run) {
    run.startedAt = mClock();
    mOutcome = QueryOutcome();
    if (run.awaited && !run.keepShown)
        run.previous = detachRecords();
    // The errors a script's earlier statements left stay listed.
    if (run.keepShown)
        mEarlierErrors += mCn->errors();
    else
        mEarlierErrors.clear();
    mCn->clearErrors();
    auto rs = std::make_unique<db::Recordset>();
    rs->setSource(run.executed);
    rs->setActiveConnection(mCn.get());
    rs->setCursorType(db::Recordset::adOpenStatic);
    rs->setLockType(mReadOnly ? db::Recordset::adLockReadOnly : db::Recordset::adLockOptimistic);
    run.operation = std::make_unique<db::StatementOperation>(std::move(rs), mAsyncCapable);
    db::StatementOperation* operation = run.operation.get();
    if (run.awaited && !run.keepShown) {
        connect(operation, &db::StatementOperation::recordsBegin, this, [this, &run] {
            run.arrived = true;
            emit recordsArriving(run.operation->records());
        });
        connect(operation, &db::StatementOperation::rowsFetched, this, [&run] {
            if (++run.progressReports == 2)
                db::releaseRecords(std::move(run.previous));
        });
    } else if (!run.awaited) {
        connect(operation, &db::StatementOperation::rowsFetched, this, [this](qint64 rows) {
            if (mStartShown)
                SetStatus(QStringLiteral("Fetching records... ") + QString::number(rows),
                          StatusColour::Black, false, false, false);
        });
        // The start and the end are shown each in a turn of the event loop
        // of its own: many runs starting or ending together then do not hold
        // up the user's typing. The calls keep their order, so the start
        // comes first.
        PacedCalls::instance().post(this, [this] { showStartedRun(); });
        connect(operation, &db::StatementOperation::ended, this,
                [this] { PacedCalls::instance().post(this, [this] { finishStartedRun(); }); });
    }
    operation->start();
}

void QuerySession::awaitRun(Run& run) {
    db::StatementOperation& operation = *run.operation;
    // Only a run whose records the window shows as they arrive moves its wait
    // into the window; the later statements of a script keep the dialog.
    if (!mFetchInWindow || !run.awaited || run.keepShown) {
        mRunner().Await(operation);
        return;
    }
    {
        FirstRecordsWait first(operation);
        mRunner().Await(first);
    }
    if (operation.done() || !run.arrived)
        return;
    // The rest of the fetch in a local event loop that takes the user's
    // input: the window shows the rows and the progress meanwhile.
    QEventLoop loop;
    connect(&operation, &AwaitedOperation::ended, &loop, &QEventLoop::quit);
    connect(&operation, &db::StatementOperation::rowsFetched, this, &QuerySession::fetchProgressed);
    mFetching = &run;
    emit fetchBegan();
    {
        const FetchWaits::Scope wait([this] { cancelFetch(); });
        if (!operation.done())
            loop.exec();
    }
    disconnect(&operation, &db::StatementOperation::rowsFetched, this,
               &QuerySession::fetchProgressed);
    mFetching = nullptr;
    emit fetchEnded();
}

void QuerySession::cancelFetch() {
    if (mFetching)
        mFetching->operation->cancel();
}

void QuerySession::abandonFetch() {
    if (mFetching && mFetching->operation->abandonable())
        mFetching->operation->abandon();
}

qint64 QuerySession::fetchElapsedMs() const {
    return mFetching ? mClock() - mFetching->startedAt : 0;
}

bool QuerySession::finishRun(Run& run) {
    const db::StatementOperation& operation = *run.operation;
    db::releaseRecords(std::move(run.previous));
    mRunPrefix = run.prefix;
    mOutcome.elapsedMs = mClock() - run.startedAt;
    emit elapsedShown(mOutcome.elapsedMs);
    if (const db::ErrorPtr error = operation.error()) {
        if (run.arrived)
            emit resultsDetached();  // the records that arrived go with the failed statement
        mOutcome.failed = true;
        mOutcome.errorText = error->description;
        mOutcome.connectionLost = IsConnectionLost(mCn->errors());
        if (mOutcome.connectionLost)
            runStatus(QStringLiteral("The connection to the server was lost (%1). Press "
                                     "Re-connect to connect again.")
                          .arg(mOutcome.errorText),
                      StatusColour::Error, false, true, !mCn->errors().isEmpty());
        else
            runStatus(mOutcome.errorText, StatusColour::Error, false, true,
                      !mCn->errors().isEmpty());
        return false;
    }
    const bool completed = operation.completed();
    mOutcome.completed = completed;
    mOutcome.interrupted = !completed;
    const qint64 affected = operation.result().recordsAffected;
    mOutcome.recordsAffected = affected >= 0 ? affected : -2;
    std::unique_ptr<db::Recordset> rs = run.operation->takeRecords();
    if (rs->state() == db::Recordset::adStateClosed) {
        if (run.arrived)
            emit resultsDetached();
        if (mOutcome.recordsAffected >= 0) {
            runStatus(
                QString::number(mOutcome.recordsAffected) + QStringLiteral(" record(s) affected."),
                StatusColour::Affected, false, false, false);
        } else if (!completed) {
            runStatus(QStringLiteral("Execution cancelled."), StatusColour::DarkRed, false, false,
                      false);
            return false;
        } else {
            runStatus(QStringLiteral("Execution completed."), StatusColour::Completed, false, false,
                      false);
        }
    } else {
        if (run.keepShown)
            db::releaseRecords(detachRecords());
        mRs = std::move(rs);
        mOutcome.recordCount = mRs->recordCount();
        ShowRecordset(mRs.get());
        mHistory.record(run.position, run.tagged, run.executed, quint32(run.kinds),
                        qint32(mOutcome.recordCount));
        emit historyChanged();
    }
    if (!completed) {
        runStatus(QStringLiteral("[Interrupted]"), StatusColour::DarkRed, true, false, false);
        return false;
    }
    mOutcome.errorCount = countErrors();
    if (mOutcome.errorCount != 0)
        runStatus(QLatin1Char('[') + QString::number(mOutcome.errorCount) +
                      QStringLiteral(" error(s) occurred]"),
                  StatusColour::Warnings, true, true, true);
    return true;
}

QString QuerySession::SubstituteForRun(const QString& sql, TagKind& kinds) {
    kinds = 0;
    emit aboutToSubstitute();
    TagContext context;
    context.records = mTagSource.get();
    context.dialect = mCn->dialect();
    context.confirmTagValue = mConfirmTagValue;
    return SubstituteTags(sql, kinds, context);
}

void QuerySession::StartStatement(const QString& executed, const QString& tagged, TagKind kinds) {
    if (running() || mCn->currentRun() != 0)
        RaiseAppError(QStringLiteral("The connection is still running a statement."));
    mCn->requireOpen();
    mCn->requireIdle();
    mScript = scriptOf(executed);
    if (mScript) {
        mScript->startedAt = mClock();
        startNextStatement();
        return;
    }
    mStarted = std::make_unique<Run>();
    mStarted->executed = executed;
    mStarted->tagged = tagged;
    mStarted->kinds = kinds;
    mStarted->awaited = false;
    mStartShown = false;
    startRun(*mStarted);
}

void QuerySession::startNextStatement() {
    const qsizetype i = mScript->next++;
    mStarted = std::make_unique<Run>();
    mStarted->executed = mScript->statements[i];
    mStarted->tagged = mStarted->executed;
    mStarted->awaited = false;
    mStarted->keepShown = i > 0;
    mStarted->prefix = mScript->prefixes[i];
    mStartShown = false;
    startRun(*mStarted);
}

void QuerySession::showStartedRun() {
    if (!mStarted)
        return;
    // A script's later statement keeps the records and the list of outcomes
    // shown until its own outcome joins them.
    if (!mStarted->keepShown) {
        dropRecords();
        SetStatus(mStarted->operation->message(), StatusColour::Black, false, false, false);
    }
    if (!mRunClock) {
        mRunClock = new QTimer(this);
        mRunClock->setInterval(500);
        connect(mRunClock, &QTimer::timeout, this, [this] {
            if (mStarted)
                emit elapsedShown(mClock() - runStartedAt());
        });
    }
    emit elapsedShown(mClock() - runStartedAt());
    mRunClock->start();
    mStartShown = true;
}

void QuerySession::cancelRun() {
    if (mStarted)
        mStarted->operation->cancel();
}

void QuerySession::abandonRun() {
    if (mStarted && mStarted->operation->abandonable())
        mStarted->operation->abandon();
}

void QuerySession::finishStartedRun() {
    if (!mStarted)
        return;
    const std::unique_ptr<Run> run = std::move(mStarted);
    if (mRunClock)
        mRunClock->stop();
    const bool completed = finishRun(*run);
    if (mScript) {
        if (completed && mScript->next < mScript->statements.size()) {
            startNextStatement();
            return;
        }
        emit elapsedShown(mClock() - mScript->startedAt);
        mScript.reset();
    }
    emit runEnded();
}

qint64 QuerySession::runStartedAt() const {
    return mScript ? mScript->startedAt : mStarted->startedAt;
}

void QuerySession::ShowRecordset(db::Recordset* rs) {
    runStatus(QString::number(rs->recordCount()) + QStringLiteral(" record(s)."),
              StatusColour::Records, false, false, false);
    // A source that takes no writes, or records from a view without a key,
    // stay read-only, and the status says why.
    const QString readOnlyReason =
        mReadOnly ? QString()
                  : (!mSourceReadOnly.isEmpty() ? mSourceReadOnly : ReadOnlyViewReason(*rs));
    mEditable = !mReadOnly && readOnlyReason.isEmpty();
    if (!readOnlyReason.isEmpty())
        runStatus(readOnlyReason, StatusColour::Black, true, false, false);
    mUnique = !mEditable || rs->uniqueRows();
    emit recordsShown(rs);
}

void QuerySession::GoHistory(int offset, bool resubstitute, bool preview) {
    const int position = mHistory.position() + offset;
    const HistoryEntry entry = mHistory.at(position);
    if (resubstitute) {
        DoQueryTags(entry.taggedSql, preview, position);
    } else {
        QString executed = entry.executedSql;
        ExecuteStatement(executed, preview, entry.taggedSql, position, 0);
    }
}

void QuerySession::runStatus(const QString& text, quint32 colour, bool append, bool expand,
                             bool errorsButton) {
    if (!mScript || mRunPrefix.isEmpty()) {
        SetStatus(text, colour, append, expand, errorsButton);
        return;
    }
    // A script lists each statement's outcome on a line of its own, under the
    // colour of the last one; the list of errors is offered once any
    // statement left one.
    mScript->errorsButton |= errorsButton;
    if (append && !mScript->lines.isEmpty()) {
        mScript->lines.last() += QLatin1Char(' ') + text;
        mScript->colour |= colour;
    } else {
        mScript->lines.append(mRunPrefix + text);
        mScript->colour = colour;
    }
    SetStatus(mScript->lines.join(QStringLiteral("\r\n")), mScript->colour, false, true,
              mScript->errorsButton);
}

void QuerySession::SetStatus(const QString& text, quint32 colour, bool append, bool expand,
                             bool errorsButton) {
    mStatus = ComposeStatus(mStatus, text, colour, append, QTime::currentTime());
    emit statusChanged(expand, errorsButton);
}

int QuerySession::countErrors() const {
    return ReportedErrorCount(mCn->errors());
}

QString QuerySession::errorsText() const {
    return ReportedErrorsText(mEarlierErrors + mCn->errors());
}

QString QuerySession::propertiesText() const {
    QString text;
    for (const db::Property& p : mCn->properties())
        text += p.name + QLatin1Char('=') + p.value.toString() + QStringLiteral("\r\n");
    return text;
}

void QuerySession::setConnectionString(const QString& cnStr) {
    mCn->setConnectionString(cnStr);
}

QString QuerySession::defaultDatabase() {
    return mCn->defaultDatabase();
}

bool QuerySession::connectionOpen() const {
    return mCn->state() & db::Connection::adStateOpen;
}

bool QuerySession::hasConnectionErrors() const {
    return !mEarlierErrors.isEmpty() || !mCn->errors().isEmpty();
}

void QuerySession::clearConnectionErrors() {
    mEarlierErrors.clear();
    mCn->clearErrors();
}

const db::RecordData* QuerySession::recordData() const {
    return mRs ? mRs->recordData().get() : nullptr;
}

const db::SqlDialect& QuerySession::dialect() const {
    return mCn->dialect();
}
