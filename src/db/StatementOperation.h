#pragma once

#include "app/AwaitedOperation.h"
#include "db/StatementRun.h"

#include <QPointer>
#include <memory>

namespace db {

class Connection;
class Recordset;

// One statement run opening a recordset on its connection's worker, as an
// operation a progress runner waits for: Cancel cancels the run (the rows
// fetched so far stay), Abandon gives the connection up when the server does
// not answer even that. It ends once, with the run's result; the recordset
// is then open (it returned records) or closed.
class StatementOperation : public AwaitedOperation {
    Q_OBJECT
public:
    // rs has its source, connection, cursor and lock type set. A statement
    // that is not cancellable (the driver runs it blocking) is waited for in
    // place.
    StatementOperation(std::unique_ptr<Recordset> rs, bool cancellable, QObject* parent = nullptr);
    ~StatementOperation() override;

    // Starts the run and returns at once. A connection that cannot start it
    // (closed, still opening) ends it at once, failed with that error.
    void start();

    // The recordset, open while its records arrive and after; the caller
    // may take it once the run has ended.
    Recordset* records() const { return mRs.get(); }
    std::unique_ptr<Recordset> takeRecords();
    const RunResult& result() const { return mResult; }
    // The user cancelled while it ran (Abandon comes after a cancel).
    bool cancelled() const { return mCancelled; }
    bool abandoned() const { return mAbandoned; }
    // The error that failed it; none when a cancel took it (an abandoned
    // run fails: the connection is lost).
    ErrorPtr error() const;
    // Ran to its end: neither failed nor cancelled.
    bool completed() const;

    QString message() const override;
    bool done() const override { return mEnded; }
    bool cancellable() const override { return mCancellable; }
    void waitInPlace() override;
    void cancel() override;
    bool abandonable() const override { return true; }
    void abandon() override;

signals:
    // The records begin to arrive: the recordset reads those fetched so far.
    void recordsBegin();
    // Rows fetched so far, at most every 100 ms.
    void rowsFetched(qint64 rows);

private:
    void end(const RunResult& result);

    std::unique_ptr<Recordset> mRs;
    QPointer<Connection> mCn;
    RunId mRun = 0;
    RunResult mResult;
    bool mCancellable = true;
    bool mEnded = false;
    bool mCancelled = false;
    bool mAbandoned = false;
};

}  // namespace db
