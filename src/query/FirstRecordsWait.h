#pragma once

#include "app/AwaitedOperation.h"

namespace db {
class StatementOperation;
}

// The part of a statement run the progress dialog waits for when the
// Database window shows the records as they arrive: from the start until
// the first records are in (or the run has ended without any). The dialog
// keeps its show delay, so a statement that returns no records shows it as
// before; one whose records begin to arrive leaves the rest of the wait to
// the window. Cancel and Abandon go to the statement.
class FirstRecordsWait : public AwaitedOperation {
    Q_OBJECT
public:
    explicit FirstRecordsWait(db::StatementOperation& operation);

    // The records began to arrive before the statement ended.
    bool recordsArrived() const { return mArrived; }

    QString message() const override;
    bool done() const override;
    bool cancellable() const override;
    void waitInPlace() override;
    void cancel() override;
    bool abandonable() const override;
    void abandon() override;

private:
    void finish();

    db::StatementOperation& mOperation;
    bool mArrived = false;
    bool mEnded = false;
};
