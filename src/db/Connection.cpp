#include "db/Connection.h"
#include "db/TlsProperties.h"

#include "db/ConnectionCore.h"
#include "db/ConnectionParams.h"
#include "db/JobSink.h"
#include "db/Outcome.h"
#include "db/Providers.h"
#include "db/RecordData.h"
#include "db/Recordset.h"
#include "db/RunMailbox.h"
#include "db/SchemaRowsets.h"
#include "db/SessionCallOperation.h"
#include "db/SshTunnel.h"
#include "db/UniqueRowsCheck.h"

#include <QElapsedTimer>
#include <QMutexLocker>
#include <QTimer>

#include <optional>

namespace db {

Connection::Connection(QObject* parent) : QObject(parent) {
    replaceCore();
}

Connection::~Connection() {
    mRunGeneration = 0;
    // The core's destructor cancels, waits for the worker and closes the
    // session: a call that may hang on a silent server is waited for elsewhere.
    if (mRunning)
        handOffCore();
    mCore.reset();
}

void Connection::replaceCore() {
    auto next = std::make_shared<ConnectionCore>();
    if (mCore) {
        next->nextGeneration = mCore->nextGeneration;
        next->memoryBudget = mCore->memoryBudget.load();
    }
    // The wake-up is taken back before the core leaves this connection, so it
    // never reaches a destroyed connection.
    next->mailbox.setWake([this] {
        QMetaObject::invokeMethod(this, &Connection::deliverAnswers, Qt::QueuedConnection);
    });
    next->mailbox.setOwner(this);
    mCore = std::move(next);
}

void Connection::handOffCore() {
    std::shared_ptr<ConnectionCore> old = mCore;
    old->mailbox.setWake({});
    old->mailbox.setOwner(nullptr);
    replaceCore();
    ReapCore(std::move(old));
}

int Connection::state() const {
    return mOpenState | mRunning;
}

void Connection::requireOpen() const {
    if (!(mOpenState & adStateOpen))
        raiseDbError(QStringLiteral("Dorvex"),
                     QStringLiteral("Operation is not allowed when the object is closed."));
}

void Connection::requireIdle() const {
    if (mRunning & adStateConnecting)
        raiseDbError(QStringLiteral("Dorvex"),
                     QStringLiteral("Operation is not allowed while the connection is opening."));
}

quint64 Connection::beginRun(int stateBits) {
    mRunning = stateBits;
    mRunGeneration = ++mCore->nextGeneration;
    mCore->cancelRequested = false;
    mErrors.clear();
    return mRunGeneration;
}

bool Connection::endRun(quint64 generation) {
    if (generation != mRunGeneration)
        return false;
    mRunning = 0;
    return true;
}

void Connection::startSession() {
    if (mOpenState & adStateOpen)
        raiseDbError(QStringLiteral("Dorvex"),
                     QStringLiteral("Operation is not allowed when the object is open."));
    requireIdle();
    mErrors.clear();
    const ConnectionParams params(mConnectionString);
    try {
        std::unique_ptr<DriverSession> session = CreateSession(params);
        mProviderName = session->providerName();
        mFeatures = 0;
        for (DriverFeature feature : {DriverFeature::AsyncExecution})
            if (session->hasFeature(feature))
                mFeatures |= featureBit(feature);
        mCore->replaceSession(std::move(session));
    } catch (const AppError& e) {
        mErrors = {DbError::fromAppError(e)};
        throw;
    }
}

void Connection::applyOpen(const Outcome& o, const Properties& props, const SqlDialect& dialect) {
    mErrors = o.diagnostics;
    if (o.ok) {
        mOpenState = adStateOpen;
        mProperties = props;
        mDialect = dialect;
    }
}

namespace {

struct OpenResult {
    Properties properties;
    SqlDialect dialect;
};

Outcome runOpen(ConnectionCore& core, const QString& cn, const QString& user,
                const QString& password, OpenResult& out) {
    return runGuarded(core, [&](Outcome&) {
        const ConnectionParams params = core.openTunnel(ConnectionParams(cn));
        core.session->open(params, user, password);
        out.properties = core.session->properties();
        if (core.tunnel) {
            out.properties.set(QString::fromLatin1(kSshTunnelProperty), core.tunnel->describe());
            if (core.tunnelSkipsTlsHostName)
                out.properties.set(QString::fromLatin1(kTlsHostNameProperty),
                                   QStringLiteral("Not verified through the SSH tunnel"));
        }
        out.dialect = core.session->dialect();
    });
}

}  // namespace

void Connection::openAsync(const QString& user, const QString& password) {
    startSession();
    const quint64 gen = beginRun(adStateConnecting);
    ConnectionCore* core = mCore.get();
    const QString cn = mConnectionString;
    const bool catalogs = mCatalogsOnOpen;
    mCore->post([this, core, gen, cn, user, password, catalogs]() {
        OpenResult r;
        Outcome o = runOpen(*core, cn, user, password, r);
        std::shared_ptr<CatalogRead> read =
            o.ok && !o.cancelled && catalogs ? readCatalogs(*core) : nullptr;
        // Through the box: a core given up (abandon) no longer calls back.
        core->mailbox.callOwner([this, gen, o, r, read]() {
            if (!endRun(gen))
                return;
            applyOpen(o, r.properties, r.dialect);
            mOpenedCatalogs = read;
            emit connectComplete(o.reportedError(), o.status());
        });
    });
}

void Connection::open(const QString& user, const QString& password) {
    startSession();
    const quint64 gen = beginRun(adStateConnecting);
    OpenResult r;
    Outcome o = runOpen(*mCore, mConnectionString, user, password, r);
    std::shared_ptr<CatalogRead> read =
        o.ok && !o.cancelled && mCatalogsOnOpen ? readCatalogs(*mCore) : nullptr;
    endRun(gen);
    applyOpen(o, r.properties, r.dialect);
    mOpenedCatalogs = read;
    emit connectComplete(o.reportedError(), o.status());
    o.raiseIfFailed();
}

// What the worker read of the catalogs right after the open: kept only when
// both reads worked and no cancel came meanwhile (a list cut short is not a
// list; the window then reads it itself, with its own error handling).
struct Connection::CatalogRead {
    QString current;
    std::shared_ptr<RecordData> records;
    QList<DbError> diagnostics;  // of the list's read
};

std::shared_ptr<Connection::CatalogRead> Connection::readCatalogs(ConnectionCore& core) {
    auto read = std::make_shared<CatalogRead>();
    bool current = false;
    const Outcome named = runGuarded(core, [&](Outcome&) {
        read->current = core.session->defaultDatabase();
        current = true;
    });
    if (!named.ok || !current)
        return nullptr;
    // The name's own read leaves no diagnostics behind (as defaultDatabase()).
    if (read->current.isEmpty())
        return read;
    const Outcome listed = runGuarded(core, [&](Outcome&) {
        JobSink sink(core, {}, {});
        core.session->openSchema(SchemaKind::Catalogs, {}, sink);
        read->records = sink.data();
        if (read->records)
            confirmUniqueRows(*read->records);
    });
    if (!listed.ok || listed.cancelled || core.cancelRequested)
        return nullptr;
    read->diagnostics = listed.diagnostics;
    return read;
}

std::optional<Connection::OpenedCatalogs> Connection::takeOpenedCatalogs() {
    const std::shared_ptr<CatalogRead> read = std::move(mOpenedCatalogs);
    mOpenedCatalogs.reset();
    if (!read || !(mOpenState & adStateOpen))
        return std::nullopt;
    OpenedCatalogs taken;
    taken.current = read->current;
    if (read->current.isEmpty())
        return taken;
    // As the list read now would: its diagnostics replace the open's.
    mErrors = read->diagnostics;
    RunResult r;
    r.status = adStatusOK;
    r.records = read->records;
    taken.catalogs = schemaRecordset(SchemaKind::Catalogs, r);
    return taken;
}

void Connection::close() {
    mOpenedCatalogs.reset();
    if (mRunning)
        mCore->waitIdle();
    mRunGeneration = 0;  // answers of what ran are dropped
    mRunning = 0;
    mCore->replaceSession(nullptr);
    mOpenState = adStateClosed;
}

namespace {

// A run given up by abandon() ended failed, whatever the driver made of the
// closed link: the connection to the server is lost.
void markAbandoned(Outcome& o, const QString& source) {
    DbError lost;
    lost.number = kLayerErrorNumber;
    lost.source = source;
    lost.sqlState = QStringLiteral("08006");
    lost.description = QStringLiteral("The server did not answer: the connection was abandoned.");
    o.ok = false;
    o.cancelled = false;
    o.error = std::make_shared<DbError>(lost);
    o.diagnostics.append(lost);
}

}  // namespace

void Connection::abandon() {
    if (!mRunning)
        return;
    // The driver drops its link where it can (it never blocks); the worker
    // may still hang in its call for as long as the server stays silent, so
    // the session goes with its worker to a thread that frees them once the
    // call returns. Every run waited for here ends at once, failed with the
    // lost connection; the connection stays open without a session (each
    // call fails) until it is closed and opened again.
    mCore->abandon();
    handOffCore();
    if (mRunning & adStateConnecting) {
        // A connect given up fails at once; the old worker's late answer
        // belongs to a superseded generation and is dropped.
        const quint64 gen = mRunGeneration = ++mCore->nextGeneration;
        Outcome lost;
        markAbandoned(lost, mProviderName);
        QMetaObject::invokeMethod(
            this,
            [this, gen, lost]() {
                if (!endRun(gen))
                    return;
                mErrors = lost.diagnostics;
                emit connectComplete(lost.reportedError(), lost.status());
            },
            Qt::QueuedConnection);
        return;
    }
    for (const auto& [run, active] : mRuns) {
        RunEvent end;
        end.kind = RunEvent::Ended;
        end.run = run;
        markAbandoned(end.outcome, mProviderName);
        mCore->mailbox.post(std::move(end));
    }
}

void Connection::setFetchMemoryBudget(qint64 bytes) {
    mCore->memoryBudget = bytes;
}

void Connection::cancel() {
    if (!mRunning)
        return;
    mCore->cancel();
    if (!mCancelRepeat) {
        mCancelRepeat = new QTimer(this);
        mCancelRepeat->setInterval(100);
        connect(mCancelRepeat, &QTimer::timeout, this, [this] {
            if (mRunning && mCore->cancelRequested)
                mCore->cancel();
            else
                mCancelRepeat->stop();
        });
    }
    mCancelRepeat->start();
}

// ---------------------------------------------------------------- runs

namespace {

// A fetch stopped at the memory budget ends well: the records so far stand,
// with a notice that the rest was not fetched (a failure the stop caused in
// the driver, its cancel of the rest, is not the user's error).
void keepWhatFitted(Outcome& o, const JobSink& sink) {
    o.ok = true;
    o.cancelled = false;
    o.error.reset();
    QList<DbError> kept;
    for (const DbError& d : o.diagnostics) {
        if (d.warning)
            kept.append(d);
    }
    DbError notice;
    notice.number = kLayerErrorNumber;
    notice.source = QStringLiteral("Dorvex");
    notice.warning = true;
    notice.description =
        QStringLiteral(
            "Only the first %1 records were fetched: the rest would not fit in the "
            "%2 MB of memory a result may take.")
            .arg(sink.rows())
            .arg(sink.memoryBudget() / (1024 * 1024));
    kept.append(notice);
    o.diagnostics = kept;
}

}  // namespace

RunId Connection::startRun(Job job, RunHandler handler, bool quiet) {
    requireOpen();
    requireIdle();
    const RunId run = beginRun(adStateExecuting);
    mRuns[run] = ActiveRun{std::move(handler), quiet};
    ConnectionCore* core = mCore.get();
    mCore->post([core, run, job = std::move(job)]() {
        RunMailbox& box = core->mailbox;
        JobSink sink(
            *core,
            [&box, run](const std::shared_ptr<RecordData>& data) {
                RunEvent e;
                e.kind = RunEvent::Records;
                e.run = run;
                e.records = data;
                box.post(std::move(e));
            },
            [&box, run](qint64 rows) {
                RunEvent e;
                e.kind = RunEvent::Progress;
                e.run = run;
                e.rows = rows;
                box.post(std::move(e));
            });
        RunEvent end;
        end.outcome = runGuarded(*core, [&](Outcome& out) { job(*core->session, sink, out); });
        if (sink.overBudget())
            keepWhatFitted(end.outcome, sink);
        end.records = sink.data();
        if (end.records)
            confirmUniqueRows(*end.records);
        end.kind = RunEvent::Ended;
        end.run = run;
        box.post(std::move(end));
    });
    return run;
}

RunId Connection::startStatement(const QString& sql, RunHandler handler) {
    return startRun([sql](DriverSession& s, ResultSink& sink,
                          Outcome& out) { out.result = s.execute(sql, sink); },
                    std::move(handler), false);
}

RunResult Connection::runStatement(const QString& sql, RunHandler handler) {
    return waitForRun(startStatement(sql, std::move(handler)));
}

RunResult Connection::waitForRun(RunId run) {
    RunResult ended;
    if (mRuns.find(run) == mRuns.end())
        return ended;  // not started here, or already ended
    QPointer<Connection> self(this);
    RunEvent e;
    while (self && mCore->mailbox.take(e, true)) {
        RunResult r;
        if (deliver(e, r) == run)
            return r;
    }
    return ended;
}

void Connection::deliverAnswers() {
    QPointer<Connection> self(this);
    RunEvent e;
    RunResult ignored;
    while (self && mCore->mailbox.take(e, false))
        deliver(e, ignored);
}

RunId Connection::deliver(RunEvent& e, RunResult& ended) {
    auto it = mRuns.find(e.run);
    if (it == mRuns.end())
        return 0;
    const RunId run = e.run;
    const bool current = run == mRunGeneration;
    // Copies: a handler or a slot may start or end other runs.
    const RunHandler handler = it->second.handler;
    const bool quiet = it->second.quiet;
    const bool reachable = !handler.context.isNull();
    QPointer<Connection> self(this);

    switch (e.kind) {
        case RunEvent::Records:
            if (current)
                mRunning = adStateFetching;
            if (reachable && handler.records)
                handler.records(run, e.records);
            if (self && !quiet)
                emit executeComplete(-1, nullptr, adStatusOK, run);
            return 0;
        case RunEvent::Progress:
            if (reachable && handler.progress)
                handler.progress(run, e.rows);
            if (self && !quiet)
                emit fetchProgress(run, e.rows);
            return 0;
        case RunEvent::Ended:
            break;
    }

    mRuns.erase(it);
    Outcome& o = e.outcome;
    if (endRun(run))
        mErrors = o.diagnostics;
    ended.run = run;
    ended.records = e.records;
    ended.recordsAffected = e.records ? -1 : o.result.recordsAffected;
    ended.error = o.reportedError();
    ended.status = o.status();
    if (!handler.context.isNull() && handler.finished)
        handler.finished(ended);
    if (self && !quiet) {
        if (!ended.records)
            emit executeComplete(ended.recordsAffected, ended.error, ended.status, run);
        if (self)
            emit runFinished(ended);
    }
    return run;
}

RunId Connection::startOnSession(std::function<void(DriverSession&)> call, RunHandler handler,
                                 std::shared_ptr<std::atomic<bool>> completed) {
    return startRun(
        [call = std::move(call), completed](DriverSession& s, ResultSink&, Outcome&) {
            call(s);
            if (completed)
                *completed = true;
        },
        std::move(handler), true);
}

void Connection::runOnSession(std::function<void(DriverSession&)> call) {
    if (!mCallWaiter) {
        waitForRun(startOnSession(std::move(call), {})).raiseIfFailed();
        return;
    }
    auto completed = std::make_shared<std::atomic<bool>>(false);
    SessionCallOperation op(*this, [&](const RunHandler& handler) {
        return startOnSession(std::move(call), handler, completed);
    });
    mCallWaiter(op);
    op.finish(*completed);
}

QString Connection::placeholder(int index) const {
    // The session pointer changes only on this thread.
    return mCore->session ? mCore->session->placeholder(index) : QStringLiteral("?");
}

std::unique_ptr<Recordset> Connection::execute(const QString& sql, qint64* recordsAffected) {
    const RunResult r = runStatement(sql);
    r.raiseIfFailed();
    if (recordsAffected)
        *recordsAffected = r.recordsAffected;
    return recordsetOf(sql, r);
}

std::unique_ptr<Recordset> Connection::executeAwaited(const QString& sql) {
    if (!mCallWaiter)
        return execute(sql);
    SessionCallOperation op(*this, [&](const RunHandler& handler) {
        return startRun([sql](DriverSession& s, ResultSink& sink,
                              Outcome& out) { out.result = s.execute(sql, sink); },
                        handler, true);
    });
    mCallWaiter(op);
    op.finish(op.result().status == adStatusOK);
    return recordsetOf(sql, op.result());
}

std::unique_ptr<Recordset> Connection::recordsetOf(const QString& sql, const RunResult& r) {
    auto rs = std::make_unique<Recordset>();
    rs->setSource(sql);
    rs->setActiveConnection(this);
    rs->setCursorType(Recordset::adOpenStatic);
    rs->setLockType(Recordset::adLockReadOnly);
    if (r.records)
        rs->openOver(r.records, false);
    return rs;
}

RunId Connection::startSchemaRun(SchemaKind kind, const QStringList& restrictions,
                                 RunHandler handler) {
    return startRun([kind, restrictions](DriverSession& s, ResultSink& sink,
                                         Outcome&) { s.openSchema(kind, restrictions, sink); },
                    std::move(handler), true);
}

std::unique_ptr<Recordset> Connection::schemaRecordset(SchemaKind kind, const RunResult& r) {
    r.raiseIfFailed();
    std::shared_ptr<RecordData> data = r.records;
    if (!data) {
        ResultShape shape;
        shape.fields = schemaFields(kind);
        data = std::make_shared<RecordData>(shape);
    }
    auto rs = std::make_unique<Recordset>();
    rs->setActiveConnection(this);
    rs->setLockType(Recordset::adLockReadOnly);
    rs->openOver(data, true);  // schema lists are read-only
    return rs;
}

std::unique_ptr<Recordset> Connection::openSchema(SchemaKind kind,
                                                  const QStringList& restrictions) {
    return schemaRecordset(kind, waitForRun(startSchemaRun(kind, restrictions, {})));
}

std::unique_ptr<Recordset> Connection::openSchemaAwaited(SchemaKind kind,
                                                         const QStringList& restrictions) {
    if (!mCallWaiter)
        return openSchema(kind, restrictions);
    SessionCallOperation op(*this, [&](const RunHandler& handler) {
        return startSchemaRun(kind, restrictions, handler);
    });
    mCallWaiter(op);
    // A list the user cancelled is not a list: the call did not complete.
    op.finish(op.result().status == adStatusOK);
    return schemaRecordset(kind, op.result());
}

std::unique_ptr<Recordset> Connection::openSchema(SchemaKind kind, const QStringList& restrictions,
                                                  const std::function<bool()>& yield) {
    // The end may arrive here or through the event loop yield runs: the
    // handler sees it either way.
    constexpr int kYieldMs = 10;
    auto ended = std::make_shared<std::optional<RunResult>>();
    RunHandler handler;
    handler.context = this;
    handler.finished = [ended](const RunResult& r) { *ended = r; };
    startSchemaRun(kind, restrictions, std::move(handler));
    // A cancel the server leaves unanswered (kUnansweredCancelMs) gives the
    // connection up, as the progress dialog's Abandon would: the process run
    // offers no button of its own, and the window must not wait for a silent
    // server.
    QPointer<Connection> self(this);
    bool cancelled = false;
    QElapsedTimer sinceYield, sinceCancel;
    sinceYield.start();
    while (self && !*ended) {
        RunEvent e;
        RunResult ignored;
        if (mCore->mailbox.takeWithin(e, kYieldMs))
            deliver(e, ignored);
        if (*ended || !self || sinceYield.elapsed() < kYieldMs)
            continue;
        sinceYield.restart();
        if (cancelled) {
            // The window keeps answering while the cancel is under way.
            if (yield)
                yield();
            if (self && !*ended && sinceCancel.elapsed() > kUnansweredCancelMs)
                abandon();
        } else if (yield && !yield()) {
            cancelled = true;
            sinceCancel.start();
            cancel();
        }
    }
    if (!self || cancelled)
        return nullptr;
    return schemaRecordset(kind, **ended);
}

QString Connection::defaultDatabase() {
    requireOpen();
    if (mCallWaiter && !mRunning) {
        // Asked of the server by some drivers (MariaDB's): waited for as the
        // user's calls are. A read that works leaves the errors of the last
        // operation; one that fails has its own.
        const QList<DbError> kept = mErrors;
        auto name = std::make_shared<QString>();
        runOnSession([name](DriverSession& s) { *name = s.defaultDatabase(); });
        mErrors = kept;
        return *name;
    }
    QMutexLocker lock(&mCore->sessionLock);
    if (!mCore->session)  // abandoned
        raiseDbError(QStringLiteral("Dorvex"),
                     QStringLiteral("Operation is not allowed when the object is closed."));
    return mCore->session->defaultDatabase();
}

void Connection::setDefaultDatabase(const QString& name) {
    runOnSession([&name](DriverSession& s) { s.setDefaultDatabase(name); });
}

}  // namespace db
