#include "db/UniqueRowsCheck.h"

#include "db/RecordData.h"

#include <bit>
#include <cstring>
#include <limits>
#include <memory>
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

// A fast hash of a key's bytes, eight at a time (keys are short; a match is
// confirmed by comparing the bytes, so the hash need not resist attacks).
quint64 hashBytes(const char* p, size_t n, quint64 h) {
    h ^= n * 0x9e3779b97f4a7c15ULL;
    for (; n >= 8; p += 8, n -= 8) {
        quint64 v;
        std::memcpy(&v, p, 8);
        h = (h ^ v) * 0xbf58476d1ce4e5b9ULL;
        h ^= h >> 31;
    }
    if (n) {
        quint64 v = 0;
        std::memcpy(&v, p, n);
        h = (h ^ v) * 0x94d049bb133111ebULL;
        h ^= h >> 29;
    }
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
                h = hashBytes(b.data(), static_cast<size_t>(b.size()),
                              h ^ static_cast<quint64>(kind));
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

// Whether the rows' key tuples are distinct. The rows are first spread by
// the top bits of their hashes into buckets of a few hundred (passes that
// read and write memory in order), then each bucket goes through a small
// open-addressing table that stays in the cache. A slot holds the row and
// 32 other bits of its hash, compared first, so the stored keys are read
// only on a likely match. Row numbers are of type Row: 32 bits for any
// realistic result.
template <typename Row>
bool allDistinct(const KeyTuples& tuples, qint64 n) {
    struct Entry {
        quint32 tag;
        Row row;
    };
    const size_t rows = static_cast<size_t>(n);
    int bits = 0;
    while (bits < 16 && (rows >> bits) > 512)
        ++bits;
    const auto bucketOf = [bits](quint64 h) {
        return bits ? static_cast<size_t>(h >> (64 - bits)) : size_t(0);
    };
    // Filled below: no pass to clear them first.
    auto hashes = std::make_unique_for_overwrite<quint64[]>(rows);
    std::vector<size_t> starts((size_t(1) << bits) + 1, 0);
    for (size_t r = 0; r < rows; ++r) {
        if (!tuples.hash(static_cast<qint64>(r), &hashes[r]))
            return false;
        ++starts[bucketOf(hashes[r]) + 1];
    }
    for (size_t b = 1; b < starts.size(); ++b)
        starts[b] += starts[b - 1];
    auto entries = std::make_unique_for_overwrite<Entry[]>(rows);
    {
        std::vector<size_t> next(starts.begin(), starts.end() - 1);
        for (size_t r = 0; r < rows; ++r) {
            const quint64 h = hashes[r];
            entries[next[bucketOf(h)]++] = {static_cast<quint32>(h), static_cast<Row>(r)};
        }
    }
    hashes.reset();

    constexpr Row kFree = std::numeric_limits<Row>::max();
    std::vector<Entry> table;
    for (size_t b = 0; b + 1 < starts.size(); ++b) {
        const size_t count = starts[b + 1] - starts[b];
        if (count < 2)
            continue;
        const size_t capacity = std::bit_ceil(count * 2);
        const size_t mask = capacity - 1;
        table.assign(capacity, Entry{0, kFree});
        for (size_t e = starts[b]; e < starts[b + 1]; ++e) {
            const Entry entry = entries[e];
            for (size_t i = entry.tag & mask;; i = (i + 1) & mask) {
                Entry& slot = table[i];
                if (slot.row == kFree) {
                    slot = entry;
                    break;
                }
                if (slot.tag == entry.tag &&
                    tuples.equal(static_cast<qint64>(slot.row), static_cast<qint64>(entry.row)))
                    return false;
            }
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
