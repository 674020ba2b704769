#pragma once

#include <QtGlobal>

namespace db {

// What a statement did, as a driver reports it.
struct ExecuteResult {
    // Records changed by INSERT, UPDATE or DELETE; -1 when not known or not
    // applicable (queries, definitions).
    qint64 recordsAffected = -1;
    // True when the driver called ResultSink::beginRows.
    bool hasRows = false;
    // True when a cancel stopped the statement before its end without an
    // error (a fetch cut short keeps its rows so far): the run was cancelled
    // all the same.
    bool cancelled = false;
};

}  // namespace db
