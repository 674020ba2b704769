/*
 * Opens a recordset asynchronously and turns the connection's signals into progress and a single
 * result. Both a finished run and a failure to start go through end(), which stores the result
 * before it emits ended(). cancel() and abandon() only set a flag and pass the request on; error()
 * and completed() later weigh those flags against the result.
 */
#include "db/StatementOperation.h"

#include "db/Connection.h"
#include "db/Recordset.h"

namespace db {

// rs must not be null: its connection is read here, which works because mRs is declared, and so
// initialised, before mCn.
StatementOperation::StatementOperation(std::unique_ptr<Recordset> rs, bool cancellable,
                                       QObject* parent)
    : AwaitedOperation(parent),
      mRs(std::move(rs)),
      mCn(mRs->activeConnection()),
      mCancellable(cancellable) {}

StatementOperation::~StatementOperation() = default;

void StatementOperation::start() {
    try {
        connect(mRs.get(), &Recordset::fetchStarted, this, &StatementOperation::recordsBegin);
        if (mCn) {
            // The connection's signals carry a run id, and those of other runs are ignored.
            connect(mCn, &Connection::fetchProgress, this, [this](RunId run, qint64 rows) {
                if (run != mRun || mEnded)
                    return;
                emit progressed(QStringLiteral("Fetching records...\n") + QString::number(rows));
                emit rowsFetched(rows);
            });
            connect(mCn, &Connection::runFinished, this, [this](const RunResult& result) {
                if (result.run == mRun && !mEnded)
                    end(result);
            });
        }
        mRs->open(Recordset::adAsyncOpen);
        mRun = mRs->runId();
    } catch (const AppError& e) {
        RunResult failed;
        failed.error = std::make_shared<DbError>(DbError::fromAppError(e));
        failed.status = Connection::adStatusErrorsOccurred;
        end(failed);
    }
}

void StatementOperation::end(const RunResult& result) {
    mResult = result;
    mEnded = true;
    // Disconnects before ended() is emitted, so that no later signal of the connection reaches an
    // operation already over.
    if (mCn)
        disconnect(mCn, nullptr, this, nullptr);
    emit ended();
}

// Leaves mRs empty, so records() returns null afterwards.
std::unique_ptr<Recordset> StatementOperation::takeRecords() {
    return std::move(mRs);
}

ErrorPtr StatementOperation::error() const {
    // A cancel wins over every error, an abandon does not.
    if (mCancelled && !mAbandoned)
        return nullptr;
    return mResult.error;
}

bool StatementOperation::completed() const {
    return mEnded && !mCancelled && !error() && mResult.status != Connection::adStatusCancel;
}

QString StatementOperation::message() const {
    return QStringLiteral("Executing...");
}

void StatementOperation::waitInPlace() {
    // A run id of 0 means that no run was started, so there is nothing to wait for.
    if (!mEnded && mCn && mRun != 0)
        mCn->waitForRun(mRun);
}

void StatementOperation::cancel() {
    if (mEnded || mCancelled)
        return;
    mCancelled = true;
    if (mRs)
        mRs->cancel();
}

void StatementOperation::abandon() {
    if (mEnded || mAbandoned || !mCn)
        return;
    mAbandoned = true;
    mCn->abandon();
}

}  // namespace db
