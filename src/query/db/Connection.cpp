/*
 * Opens, cancels and closes a database session and runs synchronous queries on it. openAsync posts
 * its work to the core's worker, while open does the same work on the calling thread. In both,
 * startSession creates the driver session, beginRun gives the run a fresh generation, and endRun
 * comes before applyOpen stores the outcome. The open bit is kept apart from the run bits and the
 * generation, so a run can end or be dropped without touching the open state. Schema lists and
 * catalog changes also run between beginRun and endRun.
 */
#include "query/db/Connection.h"

#include "query/db/ConnectionCore.h"
#include "query/db/ConnectionParams.h"
#include "query/db/JobSink.h"
#include "query/db/Outcome.h"
#include "query/db/Providers.h"
#include "query/db/RecordData.h"
#include "query/db/Recordset.h"
#include "query/db/SchemaRowsets.h"

#include <QMutexLocker>
#include <QTimer>

namespace db {

Connection::Connection(QObject* parent)
    : QObject(parent), mCore(std::make_shared<ConnectionCore>()) {}

Connection::~Connection() {
    // The core's destructor cancels, waits for the worker and closes the session.
    mRunGeneration = 0;
    // Answers already queued to this object are discarded by Qt when the object is destroyed.
    mCore.reset();
}

int Connection::state() const {
    // An open connection that is fetching gives 1 | 8 = 9.
    return mOpenState | mRunning;
}

void Connection::requireOpen() const {
    if (!(mOpenState & adStateOpen))
        raiseDbError(QStringLiteral("Dorvex"),
                     QStringLiteral("Operation is not allowed when the object is closed."));
}

void Connection::requireIdle() const {
    // Only a pending connect is refused here; executing (4) and fetching (8) pass.
    if (mRunning & adStateConnecting)
        raiseDbError(QStringLiteral("Dorvex"),
                     QStringLiteral("Operation is not allowed while the connection is opening."));
}

quint64 Connection::beginRun(int stateBits) {
    mRunning = stateBits;
    // The new number makes endRun reject the answer of an earlier run. Clearing the flag below
    // keeps the repeat timer of an earlier cancel from hitting this run.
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
        // The session is handed to the core only once it has been created, so a failure here
        // leaves the core's session as it was. The error is kept in mErrors as well as raised.
        std::unique_ptr<DriverSession> session = CreateSession(params);
        mProviderName = session->providerName();
        mCore->replaceSession(std::move(session));
    } catch (const AppError& e) {
        mErrors = {DbError::fromAppError(e)};
        throw;
    }
}

// Diagnostics are kept on success too, since they may hold warnings. After a failure the
// properties and dialect are ignored and the open state stays as it was.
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
        core.session->open(ConnectionParams(cn), user, password);
        out.properties = core.session->properties();
        out.dialect = core.session->dialect();
    });
}

}  // namespace

void Connection::openAsync(const QString& user, const QString& password) {
    startSession();
    const quint64 gen = beginRun(adStateConnecting);
    ConnectionCore* core = mCore.get();
    // Copied so that the worker never reads a member this thread may change meanwhile.
    const QString cn = mConnectionString;
    mCore->post([this, core, gen, cn, user, password]() {
        OpenResult r;
        Outcome o = runOpen(*core, cn, user, password, r);
        QMetaObject::invokeMethod(
            this,
            [this, gen, o, r]() {
                // This runs on the connection's own thread. If a close or a newer run came in
                // between, the generation no longer matches, and neither the state changes nor the
                // signal goes out.
                if (!endRun(gen))
                    return;
                applyOpen(o, r.properties, r.dialect);
                emit connectComplete(o.reportedError(), o.status());
            },
            Qt::QueuedConnection);
    });
}

void Connection::open(const QString& user, const QString& password) {
    startSession();
    const quint64 gen = beginRun(adStateConnecting);
    OpenResult r;
    Outcome o = runOpen(*mCore, mConnectionString, user, password, r);
    // The run bits are cleared before the signal, so its receivers see the final state. The signal
    // goes out before a failure is raised, so they hear of failures too.
    endRun(gen);
    applyOpen(o, r.properties, r.dialect);
    emit connectComplete(o.reportedError(), o.status());
    o.raiseIfFailed();
}

void Connection::close() {
    // The wait comes first because the worker may still be using the session that is replaced
    // below.
    if (mRunning)
        mCore->waitIdle();
    mRunGeneration = 0;  // answers of what ran are dropped
    mRunning = 0;
    mCore->replaceSession(nullptr);
    mOpenState = adStateClosed;
}

void Connection::cancel() {
    if (!mRunning)
        return;
    mCore->cancel();
    // The timer is created on the first cancel and reused. It stops at the first tick that finds
    // nothing running or the flag cleared, as beginRun does for a new run.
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

std::unique_ptr<Recordset> Connection::execute(const QString& sql, qint64* recordsAffected) {
    auto rs = std::make_unique<Recordset>();
    rs->setSource(sql);
    rs->setActiveConnection(this);
    rs->setCursorType(Recordset::adOpenStatic);
    rs->setLockType(Recordset::adLockReadOnly);
    // Stays -1 unless the signal arrives for this very recordset; other recordsets on the
    // connection may emit it too.
    qint64 affected = -1;
    auto c = connect(this, &Connection::executeComplete, rs.get(),
                     [&affected, target = rs.get()](qint64 n, const ErrorPtr&, int, Recordset* r) {
                         if (r == target)
                             affected = n;
                     });
    try {
        rs->open(Recordset::adCmdText);
    } catch (...) {
        disconnect(c);
        throw;
    }
    // The slot writes to a local variable by reference and rs outlives this call, so the
    // connection must be cut on both ways out.
    disconnect(c);
    if (recordsAffected)
        *recordsAffected = affected;
    return rs;
}

std::unique_ptr<Recordset> Connection::openSchema(SchemaKind kind,
                                                  const QStringList& restrictions) {
    requireOpen();
    requireIdle();
    const quint64 gen = beginRun(adStateExecuting);
    JobSink sink(*mCore, nullptr, nullptr);
    Outcome o =
        runGuarded(*mCore, [&](Outcome&) { mCore->session->openSchema(kind, restrictions, sink); });
    endRun(gen);
    mErrors = o.diagnostics;
    o.raiseIfFailed();
    auto rs = std::make_unique<Recordset>();
    rs->setActiveConnection(this);
    rs->setLockType(Recordset::adLockReadOnly);
    std::shared_ptr<RecordData> data = sink.data();
    // Without data from the sink the caller still gets an open recordset, empty but with the
    // fields of this schema list.
    if (!data) {
        ResultShape shape;
        shape.fields = schemaFields(kind);
        data = std::make_shared<RecordData>(shape);
    }
    rs->attachResult(data, 0);
    rs->mCloneOf = true;  // schema lists are read-only
    rs->finishFetch(0, nullptr, adStatusOK);
    return rs;
}

QString Connection::defaultDatabase() {
    requireOpen();
    // There is no idle check here, so the lock is what keeps this read apart from other holders of
    // the session.
    QMutexLocker lock(&mCore->sessionLock);
    return mCore->session->defaultDatabase();
}

void Connection::setDefaultDatabase(const QString& name) {
    requireOpen();
    requireIdle();
    const quint64 gen = beginRun(adStateExecuting);
    Outcome o = runGuarded(*mCore, [&](Outcome&) { mCore->session->setDefaultDatabase(name); });
    endRun(gen);
    mErrors = o.diagnostics;
    o.raiseIfFailed();
}

}  // namespace db
