/*
 * Decides whether the key columns tell all rows of a store apart, by putting each row's key into a
 * set and stopping at the first NULL or repeat. A single key of an integer kind goes in as a
 * number; other keys become one byte string per row. Without a key column the answer is false,
 * while a key and no rows give true.
 */
#include "query/db/UniqueRows.h"

#include "query/db/RecordData.h"

#include <QByteArray>
#include <QSet>
#include <unordered_set>
#include <vector>

namespace db {

namespace {

// The kinds whose cells KeysDistinct reads with int64At.
bool isIntegerKind(ColumnStore::Kind kind) {
    return kind == ColumnStore::Kind::Int64 || kind == ColumnStore::Kind::Bool ||
           kind == ColumnStore::Kind::Date || kind == ColumnStore::Kind::Time ||
           kind == ColumnStore::Kind::DateTime;
}

}  // namespace

bool KeysDistinct(const RecordData& data) {
    std::vector<int> keys;
    for (int i = 0; i < static_cast<int>(data.shape.fields.size()); ++i)
        if (data.shape.fields[static_cast<size_t>(i)].key)
            keys.push_back(i);
    if (keys.empty())
        return false;
    const ColumnStore& store = data.store;
    const qint64 rows = store.rowCount();

    // The common case: one integer key, compared as numbers.
    if (keys.size() == 1 && isIntegerKind(store.columnKind(keys[0]))) {
        const int col = keys[0];
        std::unordered_set<qint64> seen;
        seen.reserve(static_cast<size_t>(rows));
        for (qint64 row = 0; row < rows; ++row) {
            if (store.isNull(row, col) || !seen.insert(store.int64At(row, col)).second)
                return false;
        }
        return true;
    }

    QSet<QByteArray> seen;
    seen.reserve(rows);
    QByteArray tuple;
    for (qint64 row = 0; row < rows; ++row) {
        tuple.clear();
        for (int col : keys) {
            if (store.isNull(row, col))
                return false;  // a NULL key names no row
            // The length before each cell keeps the boundaries: a, bc gives 1:a2:bc and ab, c
            // gives 2:ab1:c, where plain joining would make both abc.
            const QByteArray cell = store.value(row, col).toString().toUtf8();
            tuple += QByteArray::number(cell.size());
            tuple += ':';
            tuple += cell;
        }
        if (seen.contains(tuple))
            return false;
        seen.insert(tuple);
    }
    return true;
}

}  // namespace db
