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
};

}  // namespace db
