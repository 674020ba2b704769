#pragma once

#include "db/ColumnStore.h"
#include "db/FieldInfo.h"

#include <QList>

namespace db {

// Describes a result before its rows arrive.
struct ResultShape {
    QList<FieldInfo> fields;
    // True when the rows are known to be identified by a key: every field comes
    // from one base table and all of that table's key columns are among them.
    bool uniqueRows = false;
    // The named view (or materialized view) of the catalog the fields come
    // through, when the driver knows it and the records have no key to be
    // written back by; empty for tables and for results without a base table.
    QString view;
};

// Where a driver puts the rows a statement or a schema list returns. Every
// call comes from the thread that runs the driver call (the connection's
// worker, or the calling thread of a synchronous call).
class ResultSink {
public:
    virtual ~ResultSink() = default;

    // The statement returns records with these fields. Call it exactly once,
    // before the first row, whenever the statement produces a result set (also
    // when it has no rows); never for a statement without records. It returns
    // the store to append to; it has one column per field.
    virtual ColumnStore& beginRows(const ResultShape& shape) = 0;

    // Call after every finishRow(). Cheap (a counter); it sends throttled
    // progress to the user. Returns false when the fetch must stop because the
    // user cancelled: stop reading, keep what was appended, return normally.
    virtual bool rowFetched() = 0;

    // True once the user asked to cancel the running operation. Drivers may
    // poll it where their own cancel cannot reach (between statements, in
    // client-side loops).
    virtual bool cancelRequested() const = 0;
};

}  // namespace db
