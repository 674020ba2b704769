#pragma once

#include "db/ColumnStore.h"
#include "db/ResultSink.h"

#include <QHash>
#include <QVariant>
#include <atomic>
#include <vector>

namespace db {

// The records of a recordset and its clones: the fetched store, the field
// descriptions, and the edits written back since (an overlay, so the store
// itself is never rewritten).
struct RecordData {
    explicit RecordData(const ResultShape& s)
        : shape(s), store(static_cast<int>(s.fields.size())) {}

    ResultShape shape;
    ColumnStore store;
    // Rows published by the fetch so far: stored with release order once a
    // row is complete; a reader on another thread loads it with acquire order
    // and may then read the rows below it while the worker goes on appending.
    std::atomic<qint64> fetched{0};

    // Written-back values: row -> column -> value.
    QHash<qint64, QHash<int, QVariant>> written;
    std::vector<bool> deleted;  // by row; shorter than the store when nothing was deleted
    quint64 version = 0;        // bumped on every delete or add (orders are rebuilt)

    bool isDeleted(qint64 row) const {
        return row < static_cast<qint64>(deleted.size()) && deleted[row];
    }
    // The current (written-back or fetched) value.
    QVariant value(qint64 row, int col) const {
        if (!written.isEmpty()) {
            auto r = written.constFind(row);
            if (r != written.constEnd()) {
                auto c = r->constFind(col);
                if (c != r->constEnd())
                    return *c;
            }
        }
        return store.value(row, col);
    }
    const QVariant* writtenValue(qint64 row, int col) const {
        if (written.isEmpty())
            return nullptr;
        auto r = written.constFind(row);
        if (r == written.constEnd())
            return nullptr;
        auto c = r->constFind(col);
        return c == r->constEnd() ? nullptr : &*c;
    }
};

}  // namespace db
