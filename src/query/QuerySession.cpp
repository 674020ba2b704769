#include "query/QuerySession.h"

#include "app/AppError.h"
#include "app/MessageBoxes.h"
#include "app/Prompter.h"
#include "query/ConnectionErrors.h"
#include "query/PacedCalls.h"
#include "query/ProgressRunner.h"
#include "records/ReadOnlySource.h"
#include "query/SchemaProgressRun.h"
#include "db/Connection.h"
#include "db/Properties.h"
#include "db/Recordset.h"
#include "db/ReleaseRecords.h"
#include "schema/DatabaseSchema.h"
#include "schema/SchemaModel.h"
#include "tags/TagSubstitution.h"

#include <QDateTime>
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

QuerySession::QuerySession(std::function<ProgressRunner&()> runner, QObject* parent)
    : QObject(parent),
      mRunner(std::move(runner)),
      mClock([] { return QDateTime::currentMSecsSinceEpoch(); }),
      mCn(std::make_unique<db::Connection>()),
      mTagSource(std::make_unique<RecordsTagSource>()) {}

QuerySession::~QuerySession() {
    mRs.reset();  // silently: whoever showed the records is going too
    RemoveSchema();
    close();
}

void QuerySession::setCredentials(const QString& user, const QString& password) {
    mUser = user;
    mPassword = password;
}

bool QuerySession::OpenConnection() {
    if (!mRunner().DoConnect(mCn.get(), mUser, mPassword))
        return false;
    try {
        mAsyncCapable =
            (mCn->properties().value(QString::fromLatin1(db::kThreadingModelProperty)).toInt() &
             db::kFreeThreaded) != 0;
    } catch (const AppError&) {
        // Without the property the statements run blocking.
    }
    mSourceReadOnly = ReadOnlySourceReason(*mCn);
    return true;
}

QStringList QuerySession::catalogNames() {
    const QString current = mCn->defaultDatabase();
    if (current.isEmpty())
        return {};
    QStringList names{current};
    std::unique_ptr<db::Recordset> catalogs = mCn->openSchema(db::SchemaKind::Catalogs);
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
    // Only a text with tags shows the progress dialog while it is substituted.
    const bool run = MayHaveTags(sql);
    try {
        emit aboutToSubstitute();
        TagContext context;
        context.records = mTagSource.get();
        context.dialect = mCn->dialect();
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
    return ExecuteStatement(executed, preview, sql, position, kinds);
}

bool QuerySession::ExecuteStatement(QString& executed, bool preview, const QString& tagged,
                                    int position, TagKind kinds) {
    if (preview && !prompter().showText(8405, executed, QStringLiteral("SQL Files (*.sql)|*.sql"),
                                        9600, 2400, true, false))
        return false;
    const qint64 start = mClock();
    mOutcome = QueryOutcome();
    const auto showElapsed = [this, start] {
        mOutcome.elapsedMs = mClock() - start;
        emit elapsedShown(mOutcome.elapsedMs);
    };
    bool arrived = false;  // the window was given the records as they arrived
    // The records shown before are freed once the new ones have had their
    // first screen painted, at the second report of the fetch's progress (or
    // when the statement has ended): freeing hundreds of megabytes takes the
    // process's memory map for tens of milliseconds, and the new statement's
    // first rows and first paint would wait for it.
    std::shared_ptr<db::RecordData> previous;
    int progressReports = 0;
    try {
        previous = detachRecords();
        mCn->clearErrors();
        auto rs = std::make_unique<db::Recordset>();
        rs->setSource(executed);
        rs->setActiveConnection(mCn.get());
        rs->setCursorType(db::Recordset::adOpenStatic);
        rs->setLockType(mReadOnly ? db::Recordset::adLockReadOnly
                                  : db::Recordset::adLockOptimistic);
        db::Recordset* arriving = rs.get();
        const QMetaObject::Connection started =
            connect(arriving, &db::Recordset::fetchStarted, this, [this, arriving, &arrived] {
                arrived = true;
                emit recordsArriving(arriving);
            });
        const QMetaObject::Connection progressed =
            connect(arriving, &db::Recordset::fetchProgress, this, [&previous, &progressReports] {
                if (++progressReports == 2)
                    db::releaseRecords(std::move(previous));
            });
        qint64 affected = -2;
        const bool completed = mRunner().DoQuery(rs.get(), affected, mAsyncCapable);
        disconnect(started);
        disconnect(progressed);
        db::releaseRecords(std::move(previous));
        mOutcome.completed = completed;
        mOutcome.interrupted = !completed;
        mOutcome.recordsAffected = affected;
        showElapsed();
        if (rs->state() == db::Recordset::adStateClosed) {
            if (arrived)
                emit resultsDetached();
            if (affected >= 0) {
                SetStatus(QString::number(affected) + QStringLiteral(" record(s) affected."),
                          StatusColour::Affected, false, false, false);
            } else if (!completed) {
                SetStatus(QStringLiteral("Execution cancelled."), StatusColour::DarkRed, false,
                          false, false);
                return false;
            } else {
                SetStatus(QStringLiteral("Execution completed."), StatusColour::Completed, false,
                          false, false);
            }
        } else {
            mRs = std::move(rs);
            ShowRecordset(mRs.get());
            mHistory.record(position, tagged, executed, quint32(kinds), qint32(mRs->recordCount()));
            emit historyChanged();
        }
        if (!completed) {
            SetStatus(QStringLiteral("[Interrupted]"), StatusColour::DarkRed, true, false, false);
            return false;
        }
        mOutcome.errorCount = countErrors();
        if (mOutcome.errorCount != 0)
            SetStatus(QLatin1Char('[') + QString::number(mOutcome.errorCount) +
                          QStringLiteral(" error(s) occurred]"),
                      StatusColour::Warnings, true, true, true);
        return true;
    } catch (const AppError& e) {
        db::releaseRecords(std::move(previous));
        if (arrived)
            emit resultsDetached();  // the records that arrived go with the failed statement
        mOutcome.completed = false;
        mOutcome.failed = true;
        mOutcome.connectionLost = IsConnectionLost(mCn->errors());
        showElapsed();
        if (mOutcome.connectionLost)
            SetStatus(QStringLiteral("The connection to the server was lost (%1). Press "
                                     "Re-connect to connect again.")
                          .arg(e.description()),
                      StatusColour::Error, false, true, !mCn->errors().isEmpty());
        else
            SetStatus(e.description(), StatusColour::Error, false, true, !mCn->errors().isEmpty());
        return false;
    }
}

QString QuerySession::SubstituteForRun(const QString& sql, TagKind& kinds) {
    kinds = 0;
    emit aboutToSubstitute();
    TagContext context;
    context.records = mTagSource.get();
    context.dialect = mCn->dialect();
    return SubstituteTags(sql, kinds, context);
}

void QuerySession::StartStatement(const QString& executed, const QString& tagged, TagKind kinds) {
    if (running() || mCn->currentRun() != 0)
        RaiseAppError(QStringLiteral("The connection is still running a statement."));
    mCn->requireIdle();
    mCn->clearErrors();
    mOutcome = QueryOutcome();
    db::RunHandler handler;
    handler.context = this;
    handler.progress = [this](db::RunId, qint64 rows) {
        if (mStartShown)
            SetStatus(QStringLiteral("Fetching records... ") + QString::number(rows),
                      StatusColour::Black, false, false, false);
    };
    // The start and the end are shown each in a turn of the event loop of
    // its own: many runs starting or ending together then do not hold up the
    // user's typing. The calls keep their order, so the start comes first.
    handler.finished = [this, executed, tagged, kinds](const db::RunResult& result) {
        PacedCalls::instance().post(this, [this, result, executed, tagged, kinds] {
            finishStartedRun(result, executed, tagged, kinds);
        });
    };
    mStartedAt = mClock();
    mStartShown = false;
    mStartedRun = mCn->startStatement(executed, handler);
    PacedCalls::instance().post(this, [this] { showStartedRun(); });
}

void QuerySession::showStartedRun() {
    dropRecords();
    SetStatus(QStringLiteral("Executing..."), StatusColour::Black, false, false, false);
    if (!mRunClock) {
        mRunClock = new QTimer(this);
        mRunClock->setInterval(500);
        connect(mRunClock, &QTimer::timeout, this,
                [this] { emit elapsedShown(mClock() - mStartedAt); });
    }
    emit elapsedShown(mClock() - mStartedAt);
    mRunClock->start();
    mStartShown = true;
}

void QuerySession::cancelRun() {
    if (running())
        mCn->cancel();
}

void QuerySession::finishStartedRun(const db::RunResult& result, const QString& executed,
                                    const QString& tagged, TagKind kinds) {
    if (result.run != mStartedRun)
        return;
    mStartedRun = 0;
    mRunClock->stop();
    mOutcome.elapsedMs = mClock() - mStartedAt;
    emit elapsedShown(mOutcome.elapsedMs);
    if (result.error) {
        mOutcome.failed = true;
        mOutcome.errorText = result.error->toAppError().description();
        mOutcome.connectionLost = IsConnectionLost(mCn->errors());
        if (mOutcome.connectionLost)
            SetStatus(QStringLiteral("The connection to the server was lost (%1). Press "
                                     "Re-connect to connect again.")
                          .arg(mOutcome.errorText),
                      StatusColour::Error, false, true, !mCn->errors().isEmpty());
        else
            SetStatus(mOutcome.errorText, StatusColour::Error, false, true,
                      !mCn->errors().isEmpty());
        emit runEnded();
        return;
    }
    const bool completed = result.status != db::Connection::adStatusCancel;
    mOutcome.completed = completed;
    mOutcome.interrupted = !completed;
    mOutcome.recordsAffected = result.recordsAffected >= 0 ? result.recordsAffected : -2;
    if (!result.records) {
        if (mOutcome.recordsAffected >= 0)
            SetStatus(
                QString::number(mOutcome.recordsAffected) + QStringLiteral(" record(s) affected."),
                StatusColour::Affected, false, false, false);
        else if (!completed)
            SetStatus(QStringLiteral("Execution cancelled."), StatusColour::DarkRed, false, false,
                      false);
        else
            SetStatus(QStringLiteral("Execution completed."), StatusColour::Completed, false, false,
                      false);
    } else {
        auto rs = std::make_unique<db::Recordset>();
        rs->setSource(executed);
        rs->setActiveConnection(mCn.get());
        rs->setCursorType(db::Recordset::adOpenStatic);
        rs->setLockType(mReadOnly ? db::Recordset::adLockReadOnly
                                  : db::Recordset::adLockOptimistic);
        rs->openOver(result.records, mReadOnly);
        mRs = std::move(rs);
        mOutcome.recordCount = mRs->recordCount();
        ShowRecordset(mRs.get());
        mHistory.record(-1, tagged, executed, quint32(kinds), qint32(mOutcome.recordCount));
        emit historyChanged();
    }
    if (!completed) {
        if (result.records || mOutcome.recordsAffected >= 0)
            SetStatus(QStringLiteral("[Interrupted]"), StatusColour::DarkRed, true, false, false);
    } else {
        mOutcome.errorCount = countErrors();
        if (mOutcome.errorCount != 0)
            SetStatus(QLatin1Char('[') + QString::number(mOutcome.errorCount) +
                          QStringLiteral(" error(s) occurred]"),
                      StatusColour::Warnings, true, true, true);
    }
    emit runEnded();
}

void QuerySession::ShowRecordset(db::Recordset* rs) {
    SetStatus(QString::number(rs->recordCount()) + QStringLiteral(" record(s)."),
              StatusColour::Records, false, false, false);
    // A source that takes no writes, or records from a view without a key,
    // stay read-only, and the status says why.
    const QString readOnlyReason =
        mReadOnly ? QString()
                  : (!mSourceReadOnly.isEmpty() ? mSourceReadOnly : ReadOnlyViewReason(*rs));
    mEditable = !mReadOnly && readOnlyReason.isEmpty();
    if (!readOnlyReason.isEmpty())
        SetStatus(readOnlyReason, StatusColour::Black, true, false, false);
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

void QuerySession::SetStatus(const QString& text, quint32 colour, bool append, bool expand,
                             bool errorsButton) {
    mStatus = ComposeStatus(mStatus, text, colour, append, QTime::currentTime());
    emit statusChanged(expand, errorsButton);
}

int QuerySession::countErrors() const {
    return ReportedErrorCount(mCn->errors());
}

QString QuerySession::errorsText() const {
    return ReportedErrorsText(mCn->errors());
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
    return !mCn->errors().isEmpty();
}

void QuerySession::clearConnectionErrors() {
    mCn->clearErrors();
}

const db::RecordData* QuerySession::recordData() const {
    return mRs ? mRs->recordData().get() : nullptr;
}
