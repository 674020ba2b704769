#include "query/db/UniqueRowsCheck.h"

#include "query/db/RecordData.h"

#include <QHashFunctions>
#include <bit>
#include <cstring>
#include <limits>
#include <vector>

namespace db {

namespace {

using Kind = ColumnStore::Kind;

bool isBlob(Kind k) {
    return k == Kind::Text || k == Kind::Bytes || k == Kind::Decimal;
}

// The raw 64 bits of a number cell (a double's bit pattern, so 0.5 and 0 differ).
qint64 numberBits(const ColumnStore& s, qint64 row, int col, Kind kind) {
    if (kind != Kind::Double)
        return s.int64At(row, col);
    const double d = s.doubleAt(row, col);
    qint64 v;
    std::memcpy(&v, &d, sizeof v);
    return v;
}

quint64 mix(quint64 h) {
    // The finaliser of a well-known 64-bit mixer: every input bit moves every output bit.
    h ^= h >> 33;
    h *= 0xff51afd7ed558ccdULL;
    h ^= h >> 33;
    h *= 0xc4ceb9fe1a85ec53ULL;
    h ^= h >> 33;
    return h;
}

// The key tuples of a result's rows, hashed and compared where they are
// stored: no copy of a key is made, whatever its length.
class KeyTuples {
public:
    KeyTuples(const ColumnStore& s, const std::vector<int>& keys) : mStore(s), mKeys(keys) {}

    // False when a key cell of the row is null (a NULL key names no row).
    bool hash(qint64 row, quint64* out) const {
        quint64 h = 0x9e3779b97f4a7c15ULL;
        for (int c : mKeys) {
            if (mStore.isNull(row, c))
                return false;
            const Kind kind = mStore.cellKind(row, c);
            if (isBlob(kind)) {
                const QByteArrayView b = mStore.bytesAt(row, c);
                h = mix(h ^ static_cast<quint64>(kind) ^ (static_cast<quint64>(b.size()) << 8));
                h ^= qHashBits(b.data(), static_cast<size_t>(b.size()), static_cast<size_t>(h));
            } else {
                h = mix(h ^ static_cast<quint64>(kind));
                h ^= static_cast<quint64>(numberBits(mStore, row, c, kind));
            }
            h = mix(h);
        }
        *out = h;
        return true;
    }

    bool equal(qint64 a, qint64 b) const {
        for (int c : mKeys) {
            const Kind kind = mStore.cellKind(a, c);
            if (kind != mStore.cellKind(b, c))
                return false;
            if (isBlob(kind)) {
                if (mStore.bytesAt(a, c) != mStore.bytesAt(b, c))
                    return false;
            } else if (numberBits(mStore, a, c, kind) != numberBits(mStore, b, c, kind)) {
                return false;
            }
        }
        return true;
    }

private:
    const ColumnStore& mStore;
    const std::vector<int>& mKeys;
};

// An open-addressing set of rows, each slot the row number and the high bits
// of its hash (compared first, so the stored keys are read only on a likely
// match). Row numbers are of type Row: 32 bits for any realistic result.
template <typename Row>
bool allDistinct(const KeyTuples& tuples, qint64 n) {
    struct Slot {
        Row tag;
        Row row;  // row + 1; 0 = free
    };
    const size_t capacity = std::bit_ceil(static_cast<size_t>(n) + static_cast<size_t>(n) / 2 + 2);
    const size_t mask = capacity - 1;
    std::vector<Slot> table(capacity);
    constexpr int kTagShift = 64 - static_cast<int>(sizeof(Row) * 8);

    // The hashes of the next rows are computed ahead and their table
    // prefetched, so the table's cache misses overlap.
    constexpr qint64 kAhead = 16;
    quint64 ahead[kAhead];
    auto start = [&](qint64 r) {
        if (r >= n)
            return true;
        if (!tuples.hash(r, &ahead[r % kAhead]))
            return false;
        __builtin_prefetch(&table[ahead[r % kAhead] & mask]);
        return true;
    };
    for (qint64 r = 0; r < kAhead; ++r) {
        if (!start(r))
            return false;
    }
    for (qint64 r = 0; r < n; ++r) {
        const quint64 h = ahead[r % kAhead];
        if (!start(r + kAhead))
            return false;
        const Row tag = static_cast<Row>(h >> kTagShift);
        for (size_t i = h & mask;; i = (i + 1) & mask) {
            Slot& slot = table[i];
            if (slot.row == 0) {
                slot.tag = tag;
                slot.row = static_cast<Row>(r + 1);
                break;
            }
            if (slot.tag == tag && tuples.equal(static_cast<qint64>(slot.row) - 1, r))
                return false;
        }
    }
    return true;
}

}  // namespace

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
            increasing = r == 0 || s.int64At(r - 1, keys[0]) < s.int64At(r, keys[0]);
        }
        if (increasing)
            return;
    }
    const KeyTuples tuples(s, keys);
    const bool distinct = n < std::numeric_limits<quint32>::max() ? allDistinct<quint32>(tuples, n)
                                                                  : allDistinct<quint64>(tuples, n);
    if (!distinct)
        data.shape.uniqueRows = false;
}

}  // namespace db
