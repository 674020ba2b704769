/*
 * Sorts row numbers by the values of one or more columns of a RecordData. The constructors settle
 * the keys as column numbers with a direction. sort() hands a single key to sortByOneKey(), which
 * splits the rows into buckets by class and sorts each; with several keys, or when that declines,
 * it builds a ColumnKeys for each key and sorts an index by comparing them. The sorter keeps a
 * reference to the records, so they must outlive it.
 */
#include "db/RecordSorter.h"

#include "db/DbError.h"
#include "db/RecordData.h"

#include <QCollator>
#include <QCollatorSortKey>
#include <QLocale>
#include <algorithm>
#include <deque>
#include <optional>

namespace db {

namespace {

// Strips one pair of matching quotes. The length test keeps a lone quote character from counting
// as both ends, and spaces inside the quotes stay part of the name.
QString unquote(QString name) {
    name = name.trimmed();
    if (name.size() >= 2 &&
        ((name.startsWith(QLatin1Char('[')) && name.endsWith(QLatin1Char(']'))) ||
         (name.startsWith(QLatin1Char('"')) && name.endsWith(QLatin1Char('"'))) ||
         (name.startsWith(QLatin1Char('`')) && name.endsWith(QLatin1Char('`')))))
        return name.mid(1, name.size() - 2);
    return name;
}

}  // namespace

RecordSorter::RecordSorter(const RecordData& data, const QString& sort, TextOrder textOrder)
    : mData(data), mTextOrder(textOrder) {
    // Splits before any unquoting, so a comma inside brackets also separates. An empty part, as
    // after a trailing comma, is looked up as an empty field name.
    const QStringList parts = sort.split(QLatin1Char(','));
    for (const QString& raw : parts) {
        QString part = raw.trimmed();
        bool descending = false;
        // The space belongs to the suffix, so a field called just "DESC" stays a name. "Name DESC"
        // loses its last 5 characters and leaves "Name".
        if (part.endsWith(QLatin1String(" DESC"), Qt::CaseInsensitive)) {
            descending = true;
            part.chop(5);
        } else if (part.endsWith(QLatin1String(" ASC"), Qt::CaseInsensitive)) {
            part.chop(4);
        }
        const QString name = unquote(part);
        int col = -1;
        // The first match wins when several fields share a name.
        for (int i = 0; i < data.shape.fields.size(); ++i) {
            if (data.shape.fields[i].name.compare(name, Qt::CaseInsensitive) == 0) {
                col = i;
                break;
            }
        }
        if (col < 0)
            raiseDbError(QStringLiteral("Dorvex"),
                         QStringLiteral("The sort names an unknown field '%1'.").arg(name));
        mKeys.push_back({col, descending});
    }
}

RecordSorter::RecordSorter(const RecordData& data, std::vector<Key> keys, TextOrder textOrder)
    : mData(data), mKeys(std::move(keys)), mTextOrder(textOrder) {}

namespace {

using K = ColumnStore::Kind;

// Scales dates, held as whole days, to the milliseconds of date-times, so the two compare by
// instant: day 2 becomes 172800000.
constexpr qint64 kMsecsPerDay = 86400000;

// Values order as SQLite orders them: NULL, then numbers, then texts, then
// binary values.
enum Class : quint8 { Null, Number, Text, Binary };

Class classOf(K k) {
    switch (k) {
        case K::Empty:
            return Null;
        case K::Text:
            return Text;
        case K::Bytes:
            return Binary;
        default:
            return Number;
    }
}

// The sort keys of one column, by the index of the row in the rows sorted.
class ColumnKeys {
public:
    // All the per-row vectors get their full size up front, because read() fills them by the index
    // i, which is the place in rows and not the row number.
    ColumnKeys(const RecordData& data, int col, const std::vector<qint64>& rows,
               RecordSorter::TextOrder textOrder)
        : mLocale(textOrder == RecordSorter::TextOrder::Locale) {
        const size_t n = rows.size();
        mClass.resize(n);
        mInt.resize(n);
        mDouble.resize(n);
        mExact.resize(n);
        // Made once for the column, and only for the locale order.
        std::optional<QCollator> collator;
        if (mLocale)
            collator.emplace(QLocale());
        for (size_t i = 0; i < n; ++i) {
            const qint64 row = rows[i];
            const ColumnStore* s = &data.store;
            qint64 r = row;
            int c = col;
            // A value written back lives outside the store: read it from a store of its own.
            if (const QVariant* w = data.writtenValue(row, col)) {
                // A deque does not move its elements when it grows at the end, so byte views into
                // earlier one-cell stores stay valid.
                auto& one = mWritten.emplace_back(1);
                one.appendVariant(0, *w);
                one.finishRow();
                s = &one;
                r = 0;
                c = 0;
            }
            read(*s, r, c, i, collator);
        }
    }

    // Takes places in the rows given to the constructor. Different classes decide at once; the
    // values are compared only within one class.
    int compare(size_t a, size_t b) const {
        const quint8 ca = mClass[a], cb = mClass[b];
        if (ca != cb)
            return ca < cb ? -1 : 1;
        switch (ca) {
            case Null:
                return 0;
            case Number:
                // Two exact numbers compare as integers, since a double cannot tell
                // 9007199254740993 from 9007199254740992. If either is a double or a decimal, both
                // compare as doubles.
                if (mExact[a] && mExact[b])
                    return three(mInt[a], mInt[b]);
                return three(mDouble[a], mDouble[b]);
            case Binary: {
                const int c = mBytes[mInt[a]].compare(mBytes[mInt[b]]);
                return c < 0 ? -1 : (c > 0 ? 1 : 0);
            }
            default:
                break;
        }
        if (mLocale)
            return mSortKeys[mInt[a]].compare(mSortKeys[mInt[b]]);
        const QString& x = mTexts[mInt[a]];
        const QString& y = mTexts[mInt[b]];
        // Letter case only breaks ties: "abc" and "ABC" are equal in the first comparison, and the
        // second puts "ABC" ahead.
        const int ci = x.compare(y, Qt::CaseInsensitive);
        return ci != 0 ? ci : x.compare(y);
    }

private:
    template <typename T>
    static int three(T x, T y) {
        return x < y ? -1 : (x > y ? 1 : 0);
    }

    // Files one cell under index i. Numbers go straight into the number vectors; texts and binary
    // values are appended to their own vector, and mInt remembers where.
    void read(const ColumnStore& s, qint64 r, int c, size_t i, std::optional<QCollator>& collator) {
        if (s.isNull(r, c)) {
            mClass[i] = Null;
            return;
        }
        const K k = s.cellKind(r, c);
        mClass[i] = classOf(k);
        switch (k) {
            case K::Double:
                mDouble[i] = s.doubleAt(r, c);
                return;
            case K::Decimal:
                // Decimals are parsed from their text and stay inexact, so they are compared as
                // doubles.
                mDouble[i] = s.text(r, c).toDouble();
                return;
            case K::Date:
                setExact(i, s.int64At(r, c) * kMsecsPerDay);
                return;
            case K::Empty:
            case K::Mixed:
                return;
            case K::Text: {
                // The size before the append is the index the new text is about to get.
                mInt[i] = static_cast<qint64>(mLocale ? mSortKeys.size() : mTexts.size());
                const QString text = s.text(r, c);
                if (mLocale)
                    mSortKeys.push_back(collator->sortKey(text));
                else
                    mTexts.push_back(text);
                return;
            }
            case K::Bytes:
                mInt[i] = static_cast<qint64>(mBytes.size());
                // Only a view is kept, so the store it came from must live as long as these keys.
                mBytes.push_back(s.bytesAt(r, c));
                return;
            default:  // integers, Booleans, times and date-times (milliseconds)
                setExact(i, s.int64At(r, c));
                return;
        }
    }

    // Fills both forms, as the value may meet another integer or a double in compare().
    void setExact(size_t i, qint64 v) {
        mExact[i] = true;
        mInt[i] = v;
        mDouble[i] = static_cast<double>(v);
    }

    bool mLocale;
    std::vector<quint8> mClass;
    std::vector<bool> mExact;
    std::vector<qint64> mInt;  // exact numbers; for texts and binary values, their index
    std::vector<double> mDouble;
    std::vector<QString> mTexts;
    std::vector<QCollatorSortKey> mSortKeys;
    std::vector<QByteArrayView> mBytes;
    std::deque<ColumnStore> mWritten;  // holds the written-back values the keys point into
};

}  // namespace

namespace {

// The indexes of a bucket sorted by their values, each value read once and
// held next to its index as in a plain vector of values; stable; descending
// by the reverse of less, which keeps equal values in their order too.
template <typename T, typename Value, typename Less>
std::vector<quint32> sortBucket(const std::vector<quint32>& bucket, Value value, Less less,
                                bool descending) {
    // Pairing each value with its index keeps the comparisons on neighbouring memory and calls
    // value() once per row rather than once per comparison.
    std::vector<std::pair<T, quint32>> items;
    items.reserve(bucket.size());
    for (quint32 i : bucket)
        items.emplace_back(value(i), i);
    if (descending)
        std::stable_sort(items.begin(), items.end(),
                         [&](const auto& a, const auto& b) { return less(b.first, a.first); });
    else
        std::stable_sort(items.begin(), items.end(),
                         [&](const auto& a, const auto& b) { return less(a.first, b.first); });
    std::vector<quint32> sorted;
    sorted.reserve(items.size());
    for (const auto& item : items)
        sorted.push_back(item.second);
    return sorted;
}

}  // namespace

bool RecordSorter::sortByOneKey(std::vector<qint64>& rows) const {
    // One key, as the grid sorts: the rows go into buckets by class (which
    // order as a whole), and each bucket is sorted on its values held next to
    // the row, as a plain vector of values is.
    const Key key = mKeys.front();
    const ColumnStore& s = mData.store;
    // This path reads the store directly and would miss values held in the overlay, so it leaves
    // those cases to the general sort.
    if (!mData.written.isEmpty())
        return false;
    // The buckets hold places in rows, in ascending order because the loop goes forward. The merge
    // and the stable sorts below rely on that.
    std::vector<quint32> nulls, exact, inexact, texts, binary;
    for (size_t i = 0; i < rows.size(); ++i) {
        const qint64 r = rows[i];
        if (s.isNull(r, key.col)) {
            nulls.push_back(quint32(i));
            continue;
        }
        const K k = s.cellKind(r, key.col);
        switch (classOf(k)) {
            case Number:
                (k == K::Double || k == K::Decimal ? inexact : exact).push_back(quint32(i));
                break;
            case Text:
                texts.push_back(quint32(i));
                break;
            case Binary:
                binary.push_back(quint32(i));
                break;
            default:
                nulls.push_back(quint32(i));
                break;
        }
    }
    auto rowOf = [&](quint32 i) { return rows[i]; };
    // An exact number as it sorts: dates scaled to milliseconds, everything else as stored.
    auto instant = [&](qint64 r) {
        const qint64 v = s.int64At(r, key.col);
        return s.cellKind(r, key.col) == K::Date ? v * kMsecsPerDay : v;
    };
    auto number = [&](qint64 r) {
        const K k = s.cellKind(r, key.col);
        if (k == K::Double)
            return s.doubleAt(r, key.col);
        if (k == K::Decimal)
            return s.text(r, key.col).toDouble();
        return static_cast<double>(instant(r));
    };
    // Each bucket sorted, as indexes into rows.
    const bool down = key.descending;
    std::vector<quint32> numbers;
    // Without doubles or decimals the numbers sort as 64-bit integers and lose no digits. A single
    // inexact value switches the whole bucket to doubles.
    if (inexact.empty()) {
        numbers = sortBucket<qint64>(
            exact, [&](quint32 i) { return instant(rowOf(i)); }, std::less<qint64>(), down);
    } else {
        std::vector<quint32> all(exact.size() + inexact.size());
        // Merging brings the numbers back into the order of the rows, which equal values must
        // keep: exact {0, 3} and inexact {1} give {0, 1, 3}. Appending one list to the other would
        // put an integer 5 ahead of an earlier 5.0.
        std::merge(exact.begin(), exact.end(), inexact.begin(), inexact.end(), all.begin());
        numbers = sortBucket<double>(
            all, [&](quint32 i) { return number(rowOf(i)); }, std::less<double>(), down);
    }
    auto text = [&](quint32 i) { return s.text(rowOf(i), key.col); };
    if (mTextOrder == TextOrder::Locale) {
        const QCollator collator{QLocale()};
        texts = sortBucket<QString>(
            texts, text,
            [&](const QString& a, const QString& b) { return collator.compare(a, b) < 0; }, down);
    } else {
        texts = sortBucket<QString>(
            texts, text,
            [](const QString& a, const QString& b) {
                // The same two steps as in ColumnKeys::compare(): without letter case first, then
                // with it.
                const int ci = a.compare(b, Qt::CaseInsensitive);
                return ci != 0 ? ci < 0 : a.compare(b) < 0;
            },
            down);
    }
    binary = sortBucket<QByteArrayView>(
        binary, [&](quint32 i) { return s.bytesAt(rowOf(i), key.col); },
        [](QByteArrayView a, QByteArrayView b) { return a.compare(b) < 0; }, down);
    // Descending: the buckets the other way round (each was sorted so).
    std::vector<qint64> sorted;
    sorted.reserve(rows.size());
    // Listed in ascending order of class. Descending reads index 3 - b, so b = 0 takes the binary
    // values and b = 3 the NULLs, which end up last.
    const std::vector<quint32>* buckets[] = {&nulls, &numbers, &texts, &binary};
    for (int b = 0; b < 4; ++b)
        for (quint32 i : *buckets[key.descending ? 3 - b : b])
            sorted.push_back(rows[i]);
    rows = std::move(sorted);
    return true;
}

void RecordSorter::sort(std::vector<qint64>& rows) const {
    // When the fast path declines it has not touched rows, so the general sort can start from
    // them.
    if (mKeys.size() == 1 && sortByOneKey(rows))
        return;
    std::deque<ColumnKeys> keys;  // built in place: their byte views point into them
    for (const Key& k : mKeys)
        keys.emplace_back(mData, k.col, rows, mTextOrder);
    // Sorts places in rows instead of the row numbers, because the keys are stored by place.
    std::vector<quint32> index(rows.size());
    for (size_t i = 0; i < index.size(); ++i)
        index[i] = static_cast<quint32>(i);
    // The first key that differs decides, with its sign turned for a descending one. Rows equal in
    // every key compare as false both ways, and the stable sort keeps their order.
    std::stable_sort(index.begin(), index.end(), [&](quint32 a, quint32 b) {
        for (size_t k = 0; k < keys.size(); ++k) {
            const int c = keys[k].compare(a, b);
            if (c != 0)
                return mKeys[k].descending ? c > 0 : c < 0;
        }
        return false;
    });
    // Needs a second vector, since index refers to the old places: rows {7, 3, 9} with index {1,
    // 0, 2} become {3, 7, 9}.
    std::vector<qint64> sorted(rows.size());
    for (size_t i = 0; i < index.size(); ++i)
        sorted[i] = rows[index[i]];
    rows = std::move(sorted);
}

}  // namespace db
