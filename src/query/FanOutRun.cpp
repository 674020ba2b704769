/*
 * Runs one SQL text on several query sessions side by side and gathers how each part ended.
 * prepare() comes before start(): it resets the outcomes and stores the substituted texts, and
 * start() passes over the parts it marked as errors. Once started, a part ends through settle(),
 * reached from its session's runEnded, from the session's destruction or from a failed start.
 * mPending counts the running parts; when it drops to zero finished() is emitted, though not
 * before start() has gone through its whole list.
 */
#include "query/FanOutRun.h"

#include "app/AppError.h"
#include "query/QuerySession.h"

#include <QTimer>

#include <algorithm>

QString FanOutStatusText(FanOutOutcome::Status status) {
    switch (status) {
        case FanOutOutcome::Status::Waiting:
            return QStringLiteral("waiting");
        case FanOutOutcome::Status::Running:
            return QStringLiteral("running");
        case FanOutOutcome::Status::Records:
            return QStringLiteral("records");
        case FanOutOutcome::Status::Affected:
            return QStringLiteral("rows affected");
        case FanOutOutcome::Status::Completed:
            return QStringLiteral("completed");
        case FanOutOutcome::Status::Cancelled:
            return QStringLiteral("cancelled");
        case FanOutOutcome::Status::Error:
            return QStringLiteral("error");
    }
    return {};
}

QList<FanOutOutcome::Status> FanOutStatuses() {
    using S = FanOutOutcome::Status;
    return {S::Waiting, S::Running, S::Records, S::Affected, S::Completed, S::Cancelled, S::Error};
}

FanOutRun::FanOutRun(const QList<Target>& targets, QObject* parent) : QObject(parent) {
    // The parts are created here only, so an index captured by the connections in start() stays
    // valid for the life of the run.
    mParts.reserve(size_t(targets.size()));
    for (const Target& t : targets) {
        Part part;
        part.session = t.session;
        part.caption = t.caption;
        mParts.push_back(std::move(part));
    }
}

void FanOutRun::prepare(const QString& sql) {
    for (Part& part : mParts) {
        part.tagged = sql;
        part.executed.clear();
        part.outcome = FanOutOutcome();
        // The session is held by a QPointer, which turns null when the window's session is
        // destroyed.
        if (!part.session) {
            part.outcome.status = FanOutOutcome::Status::Error;
            part.outcome.error = QStringLiteral("The window was closed.");
            continue;
        }
        try {
            part.executed = part.session->SubstituteForRun(sql, part.kinds);
        } catch (const AppError& e) {
            // An Error status counts as ended, which is what makes start() skip this part; the
            // other sessions still run.
            part.outcome.status = FanOutOutcome::Status::Error;
            part.outcome.error = e.description();
        }
    }
}

void FanOutRun::start() {
    mStarted = true;
    // While this is set settle() does not emit finished(); otherwise a first part that ended at
    // once would finish the run before the second had started.
    mStarting = true;
    mWall.start();
    for (size_t i = 0; i < mParts.size(); ++i) {
        Part& part = mParts[i];
        if (part.outcome.ended())
            continue;
        QuerySession* s = part.session;
        if (!s) {
            settle(i, FanOutOutcome::Status::Error, QStringLiteral("The window was closed."));
            continue;
        }
        // Each session reports its own end; a session going away mid-run
        // counts as cancelled.
        connect(s, &QuerySession::runEnded, this, [this, i] { partEnded(i); });
        connect(s, &QObject::destroyed, this, [this, i] {
            if (!mParts[i].outcome.ended())
                settle(i, FanOutOutcome::Status::Cancelled,
                       QStringLiteral("The window was closed."));
        });
        try {
            // Status and count are set before the call, so that an end reported from inside
            // StartStatement, or an exception, finds a running part and settle() takes it off
            // mPending again.
            part.outcome.status = FanOutOutcome::Status::Running;
            ++mPending;
            s->StartStatement(part.executed, part.tagged, part.kinds);
        } catch (const AppError& e) {
            settle(i, FanOutOutcome::Status::Error, e.description());
            continue;
        }
        emit outcomeChanged(int(i));
    }
    mStarting = false;
    // Nothing is pending when no part could start or all ended during the loop. settle() held the
    // signal back, so it is emitted here, before start() returns.
    if (mPending == 0) {
        mWallMs = mWall.elapsed();
        emit finished();
    }
}

void FanOutRun::cancel() {
    // The walk begins again at the first part; parts no longer running are passed over, so a
    // repeated cancel() reaches only those still going.
    mCancelFrom = 0;
    cancelSome();
}

void FanOutRun::cancelSome() {
    // Each cancel starts a request to its server: hundreds of them are sent
    // a few milliseconds' worth at a time, the event loop turning between.
    QElapsedTimer spent;
    spent.start();
    int sent = 0;
    while (mCancelFrom < mParts.size()) {
        Part& part = mParts[mCancelFrom++];
        if (part.outcome.status == FanOutOutcome::Status::Running && part.session) {
            part.session->cancelRun();
            ++sent;
        }
        // With 20 running parts and fast requests the turns send 8, 8 and 4. The position is kept
        // in mCancelFrom, and no further turn is queued once the last part was reached.
        if ((sent >= kCancelsPerTurn || spent.elapsed() >= kCancelSliceMs) &&
            mCancelFrom < mParts.size()) {
            QTimer::singleShot(0, this, &FanOutRun::cancelSome);
            return;
        }
    }
}

void FanOutRun::abandon() {
    // No outcome is changed here: a part settles when its session reports the end.
    for (Part& part : mParts)
        if (part.outcome.status == FanOutOutcome::Status::Running && part.session)
            part.session->abandonRun();
}

void FanOutRun::partEnded(size_t index) {
    Part& part = mParts[index];
    // A part is settled once; a late signal must not overwrite its outcome or lower mPending
    // twice.
    if (part.outcome.ended() || !part.session)
        return;
    const QueryOutcome& o = part.session->lastOutcome();
    part.outcome.elapsedMs = o.elapsedMs;
    part.outcome.recordCount = o.recordCount;
    part.outcome.recordsAffected = o.recordsAffected;
    FanOutOutcome::Status status;
    // The order matters: a failed or interrupted run may also carry counts. A recordCount of 0
    // still means Records, while -1 with an affected count of 3 means Affected, and -2 there means
    // Completed.
    if (o.failed)
        status = FanOutOutcome::Status::Error;
    else if (o.interrupted)
        status = FanOutOutcome::Status::Cancelled;
    else if (o.recordCount >= 0)
        status = FanOutOutcome::Status::Records;
    else if (o.recordsAffected >= 0)
        status = FanOutOutcome::Status::Affected;
    else
        status = FanOutOutcome::Status::Completed;
    settle(index, status, o.errorText);
}

void FanOutRun::settle(size_t index, FanOutOutcome::Status status, const QString& error) {
    Part& part = mParts[index];
    // Read before the status is overwritten: a part that never ran was not counted in mPending and
    // must not be taken off it.
    const bool wasRunning = part.outcome.status == FanOutOutcome::Status::Running;
    part.outcome.status = status;
    part.outcome.error = error;
    if (part.session)
        disconnect(part.session, nullptr, this, nullptr);
    emit outcomeChanged(int(index));
    if (wasRunning)
        --mPending;
    if (wasRunning && mPending == 0 && !mStarting) {
        mWallMs = mWall.elapsed();
        emit finished();
    }
}

FanOutRun::Totals FanOutRun::totals() const {
    Totals t;
    for (const Part& part : mParts) {
        if (part.outcome.ok())
            ++t.ok;
        else if (part.outcome.status == FanOutOutcome::Status::Error)
            ++t.failed;
        else if (part.outcome.status == FanOutOutcome::Status::Cancelled)
            ++t.cancelled;
        else
            ++t.going;
        // Negative counts stand for "none" and are left out: 5, -1 and 7 add up to 12.
        if (part.outcome.recordCount > 0)
            t.records += part.outcome.recordCount;
        if (part.outcome.recordsAffected > 0)
            t.affected += part.outcome.recordsAffected;
        t.slowestMs = std::max(t.slowestMs, part.outcome.elapsedMs);
        t.sumMs += part.outcome.elapsedMs;
    }
    // The clock reads live until the last end has fixed mWallMs, and 0 before start().
    t.wallMs = mWallMs >= 0 ? mWallMs : (mStarted ? mWall.elapsed() : 0);
    return t;
}
