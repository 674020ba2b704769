/*
 * Tests a claim that rows are unique and clears data.shape.uniqueRows when a key is NULL or
 * repeated; the flag is never set to true here. A single Int64 key is first tested for rising
 * order and, failing that, with a set of numbers; other keys are compared as byte strings. A flag
 * that is already false, or the lack of key columns, ends the check with nothing changed.
 */
#include "query/db/UniqueRowsCheck.h"

#include "query/db/RecordData.h"

#include <QByteArray>
#include <QSet>
#include <unordered_set>
#include <vector>

namespace db {

void confirmUniqueRows(RecordData& data) {
    if (!data.shape.uniqueRows)
        return;
    std::vector<int> keys;
    for (int i = 0; i < data.shape.fields.size(); ++i) {
        if (data.shape.fields[i].key)
            keys.push_back(i);
    }
    if (keys.empty())
        return;
    const ColumnStore& s = data.store;
    const qint64 n = s.rowCount();
    if (keys.size() == 1 && s.columnKind(keys[0]) == ColumnStore::Kind::Int64) {
        // Rows in key order (the usual table scan) are distinct without a set.
        bool increasing = true;
        for (qint64 r = 0; r < n && increasing; ++r) {
            if (s.isNull(r, keys[0])) {
                data.shape.uniqueRows = false;
                return;
            }
            // Strictly less, so equal neighbours also end the scan: 1, 2, 2 goes on to the set,
            // which finds the repeat, while 1, 3, 2 passes there.
            increasing = r == 0 || s.int64At(r - 1, keys[0]) < s.int64At(r, keys[0]);
        }
        if (increasing)
            return;
        std::unordered_set<qint64> seen;
        seen.reserve(static_cast<size_t>(n));
        // Starts again at row 0, since the scan stored no values and a later key may equal an
        // early one.
        for (qint64 r = 0; r < n; ++r) {
            if (s.isNull(r, keys[0]) || !seen.insert(s.int64At(r, keys[0])).second) {
                data.shape.uniqueRows = false;
                return;
            }
        }
        return;
    }
    QSet<QByteArray> seen;
    seen.reserve(static_cast<qsizetype>(n));
    QByteArray tuple;
    for (qint64 r = 0; r < n; ++r) {
        tuple.clear();
        for (int c : keys) {
            if (s.isNull(r, c)) {
                data.shape.uniqueRows = false;  // a NULL key names no row
                return;
            }
            const QByteArray cell = s.text(r, c).toUtf8();
            // The length prefix keeps cells apart: 12, 3 gives 2:121:3 and 1, 23 gives 1:12:23.
            tuple.append(QByteArray::number(cell.size())).append(':').append(cell);
        }
        if (seen.contains(tuple)) {
            data.shape.uniqueRows = false;
            return;
        }
        seen.insert(tuple);
    }
}

}  // namespace db
