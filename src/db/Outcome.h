#pragma once

#include "db/DbError.h"
#include "db/ExecuteResult.h"

#include <QList>
#include <functional>

namespace db {

struct ConnectionCore;

// How one driver call ended: its error (null on success), every diagnostic
// it left, and whether the user had asked to cancel it.
struct Outcome {
    bool ok = true;
    bool cancelled = false;
    ErrorPtr error;
    QList<DbError> diagnostics;
    ExecuteResult result;

    // The status number of completion signals: 1 ok, 2 errors occurred, 4 cancelled.
    int status() const { return cancelled ? 4 : (ok ? 1 : 2); }
    // The error a completion signal passes (none after a cancel).
    ErrorPtr reportedError() const { return cancelled ? nullptr : error; }
    // Raises the error of a failed, not cancelled call.
    void raiseIfFailed() const;
};

// Runs fn with the session lock held and gathers its outcome.
Outcome runGuarded(ConnectionCore& core, const std::function<void(Outcome&)>& fn);

}  // namespace db
