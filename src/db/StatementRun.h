#pragma once

#include "db/DbError.h"

#include <QPointer>
#include <functional>
#include <memory>

namespace db {

struct RecordData;

// Names one run of a statement on a connection: 1, 2, 3, ... per connection;
// 0 is no run.
using RunId = quint64;

// How a run ended, as the connection hands it back.
struct RunResult {
    RunId run = 0;
    // The records, complete (or as far as a cancelled fetch got); null for a
    // statement without records and for a failure before the first row.
    std::shared_ptr<RecordData> records;
    // Records changed by INSERT, UPDATE or DELETE; -1 unknown, and always -1
    // when the statement returned records.
    qint64 recordsAffected = -1;
    // The error of a failed run; null on success and after a cancel.
    ErrorPtr error;
    // 1 ok, 2 errors occurred (error set), 4 cancelled (Connection::Status).
    int status = 1;

    // Raises the error of a failed run.
    void raiseIfFailed() const {
        if (error)
            throw error->toAppError();
    }
};

// Where the answers of one run go while it runs, on the connection's thread,
// in this order: records (a result set begins: the store the rows are
// appended to, to be read only after finished), progress (rows so far,
// throttled), finished (exactly once). Calls stop once context is gone.
struct RunHandler {
    QPointer<QObject> context;
    std::function<void(RunId, const std::shared_ptr<RecordData>&)> records;
    std::function<void(RunId, qint64)> progress;
    std::function<void(const RunResult&)> finished;
};

}  // namespace db
