/*
 * Finds how one set of records differs from another by hashing and merging, then puts the findings
 * into words. CompareWithReference settles one shared key and calls CompareRecords for each result
 * that is there. That lines up the columns by name, reads the live rows of both sides through
 * Reader into Cells of one common form, hashes the matching columns and walks the two sorted hash
 * lists together. A hash only proposes a pair; Cell equality decides it, so two equal Cells must
 * hash alike. The counts and the kept samples end up in a CompareResult, which DescribeComparison
 * turns into lines of text.
 */
#include "query/CompareRecords.h"

#include "db/RecordData.h"

#include <QDate>
#include <QDateTime>
#include <QTime>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <future>
#include <string_view>
#include <vector>

namespace {

using Kind = db::ColumnStore::Kind;

// What a value is, once brought to one form: numbers by value (an integral
// number is an integer whatever its kind), dates and date-times by instant.
enum class Cls : quint8 { Null, Int, Real, Instant, Time, Text, Bytes };

// One value in the common form. The class says which member counts: d for Real, bytes for Text and
// Bytes, i for Int, Instant and Time. The others may hold leftovers of an earlier read, because
// Cells are reused from row to row, so equality and hashing must look at the counting member only.
struct Cell {
    Cls cls = Cls::Null;
    qint64 i = 0;
    double d = 0;
    std::string_view bytes;
    QByteArray owned;  // the bytes of a written-back value

    bool operator==(const Cell& o) const {
        // Values of different classes are never equal, so the text "3" does not match the number
        // 3. The number 3.0 does, because setNumber has already made it an Int.
        if (cls != o.cls)
            return false;
        switch (cls) {
            case Cls::Null:
                return true;
            case Cls::Real:
                return d == o.d;
            case Cls::Text:
            case Cls::Bytes:
                return bytes == o.bytes;
            default:
                return i == o.i;
        }
    }
};

// Instants are counted in milliseconds and dates in days. Multiplying by this puts both on one
// scale, so that a date equals a date-time at its midnight: day 1 becomes 86400000.
constexpr qint64 kMsPerDay = 86400000;

void setNumber(Cell& c, double v) {
    // The bound stays below the largest qint64 (about 9.223e18), which keeps the cast defined.
    // Thus 3.0 becomes Int 3, while 2.5, infinities and whole numbers from 9.2e18 up stay Real.
    if (std::isfinite(v) && v == std::floor(v) && std::fabs(v) < 9.2e18) {
        c.cls = Cls::Int;
        c.i = static_cast<qint64>(v);
    } else {
        c.cls = Cls::Real;
        c.d = v;
    }
}

// An exact decimal ("-12.50"): an integer when it has no fraction.
void setDecimal(Cell& c, std::string_view text) {
    std::string_view digits = text;
    const size_t point = digits.find('.');
    bool integral = true;
    // A fraction of zeros only is cut off: "3.00" goes on as "3", while "-12.50" keeps its
    // fraction and is read as the double -12.5 at the end.
    if (point != std::string_view::npos) {
        for (size_t k = point + 1; k < digits.size(); ++k)
            if (digits[k] != '0')
                integral = false;
        if (integral)
            digits = digits.substr(0, point);
    }
    // At most 18 characters, sign included, so that the sum below cannot overflow a qint64. A text
    // such as ".00" leaves no digits here and gets its zero from the conversion at the end.
    if (integral && !digits.empty() && digits.size() < 19) {
        qint64 v = 0;
        bool negative = false;
        bool ok = true;
        for (size_t k = 0; k < digits.size(); ++k) {
            const char ch = digits[k];
            if (k == 0 && (ch == '-' || ch == '+'))
                negative = ch == '-';
            else if (ch >= '0' && ch <= '9')
                v = v * 10 + (ch - '0');
            else
                ok = false;
        }
        if (ok) {
            c.cls = Cls::Int;
            c.i = negative ? -v : v;
            return;
        }
    }
    setNumber(c, std::strtod(std::string(text).c_str(), nullptr));
}

// The Cell takes the bytes over before the view is set, because the view points into owned. It
// holds until owned is changed, which the next written-back text or binary value read into the
// same Cell does.
void setBlob(Cell& c, Cls cls, QByteArray bytes) {
    c.cls = cls;
    c.owned = std::move(bytes);
    c.bytes = std::string_view(c.owned.constData(), size_t(c.owned.size()));
}

// A written-back value, in the form of the fetched ones.
void fromVariant(Cell& c, const QVariant& v) {
    if (!v.isValid() || v.isNull()) {
        c.cls = Cls::Null;
        return;
    }
    switch (v.typeId()) {
        case QMetaType::Bool:
        case QMetaType::Int:
        case QMetaType::UInt:
        case QMetaType::LongLong:
        case QMetaType::ULongLong:
            c.cls = Cls::Int;
            c.i = v.toLongLong();
            return;
        case QMetaType::Double:
        case QMetaType::Float:
            setNumber(c, v.toDouble());
            return;
        case QMetaType::QDate:
            c.cls = Cls::Instant;
            // Counted from the same day zero as the instants: 2 January 1970 gives 1 * 86400000.
            c.i = QDate(1970, 1, 1).daysTo(v.toDate()) * kMsPerDay;
            return;
        case QMetaType::QDateTime:
            c.cls = Cls::Instant;
            c.i = v.toDateTime().toMSecsSinceEpoch();
            return;
        case QMetaType::QTime:
            c.cls = Cls::Time;
            c.i = v.toTime().msecsSinceStartOfDay();
            return;
        case QMetaType::QByteArray:
            setBlob(c, Cls::Bytes, v.toByteArray());
            return;
        default:
            setBlob(c, Cls::Text, v.toString().toUtf8());
            return;
    }
}

// Reads the records of one result: its live rows, and each cell in the
// common form.
class Reader {
public:
    // Collects the live row numbers once, in ascending order. The Reader keeps only a reference to
    // the records, so they have to outlive it and stay unchanged while it is in use.
    explicit Reader(const db::RecordData& data) : mData(data) {
        const qint64 rows = data.store.rowCount();
        mRows.reserve(size_t(rows));
        for (qint64 r = 0; r < rows; ++r)
            if (!data.isDeleted(r))
                mRows.push_back(r);
    }

    const std::vector<qint64>& rows() const { return mRows; }

    void read(qint64 row, int col, Cell& c) const {
        // A written-back value hides the fetched one, so it has to be asked for before the store,
        // even before the store's null mark.
        if (const QVariant* w = mData.writtenValue(row, col)) {
            fromVariant(c, *w);
            return;
        }
        const db::ColumnStore& s = mData.store;
        if (s.isNull(row, col)) {
            c.cls = Cls::Null;
            return;
        }
        switch (s.cellKind(row, col)) {
            case Kind::Int64:
            case Kind::Bool:
                c.cls = Cls::Int;
                c.i = s.int64At(row, col);
                return;
            case Kind::Double:
                setNumber(c, s.doubleAt(row, col));
                return;
            case Kind::Date:
                c.cls = Cls::Instant;
                c.i = s.int64At(row, col) * kMsPerDay;
                return;
            case Kind::DateTime:
                c.cls = Cls::Instant;
                c.i = s.int64At(row, col);
                return;
            case Kind::Time:
                c.cls = Cls::Time;
                c.i = s.int64At(row, col);
                return;
            case Kind::Decimal: {
                const QByteArrayView b = s.bytesAt(row, col);
                setDecimal(c, std::string_view(b.data(), size_t(b.size())));
                return;
            }
            case Kind::Bytes:
            case Kind::Text: {
                const QByteArrayView b = s.bytesAt(row, col);
                c.cls = s.cellKind(row, col) == Kind::Text ? Cls::Text : Cls::Bytes;
                // Only a view is kept here, without copying the bytes; owned is for written-back
                // values.
                c.bytes = std::string_view(b.data(), size_t(b.size()));
                return;
            }
            default:
                c.cls = Cls::Null;
                return;
        }
    }

    // The cell as the samples show it, taken from the values themselves and not from the common
    // form. Two cells that compare as equal can therefore read differently.
    QString text(qint64 row, int col) const {
        if (const QVariant* w = mData.writtenValue(row, col))
            return w->isNull() ? QStringLiteral("NULL") : w->toString();
        if (mData.store.isNull(row, col))
            return QStringLiteral("NULL");
        return mData.store.text(row, col);
    }

private:
    const db::RecordData& mData;
    std::vector<qint64> mRows;
};

// Folds v into h. The result depends on the order of the calls, so both sides must feed their
// columns in the same order, which the shared list of matching positions sees to.
quint64 mix(quint64 h, quint64 v) {
    h ^= v + 0x9e3779b97f4a7c15ull + (h << 6) + (h >> 2);
    return h;
}

// Covers just the member that equality looks at for the class. The class itself goes in too, so
// that the number 0 and the time midnight, both with i = 0, normally hash apart.
quint64 hashCell(const Cell& c) {
    quint64 v = 0;
    switch (c.cls) {
        case Cls::Null:
            break;
        case Cls::Real:
            // Hashing the bits agrees with comparing by value here, because zero, the one value
            // with two bit patterns that compare equal, never stays a Real: setNumber makes it an
            // Int.
            std::memcpy(&v, &c.d, sizeof v);
            break;
        case Cls::Text:
        case Cls::Bytes:
            v = std::hash<std::string_view>()(c.bytes);
            break;
        default:
            v = quint64(c.i);
            break;
    }
    return mix(quint64(c.cls) * 0xff51afd7ed558ccdull, v);
}

// The kind a column's values are of, as compared: null-only and mixed
// columns match any kind.
QString kindName(Kind k) {
    switch (k) {
        case Kind::Int64:
        case Kind::Double:
        case Kind::Decimal:
        case Kind::Bool:
            return QStringLiteral("number");
        case Kind::Date:
        case Kind::DateTime:
            return QStringLiteral("date");
        case Kind::Time:
            return QStringLiteral("time");
        case Kind::Text:
            return QStringLiteral("text");
        case Kind::Bytes:
            return QStringLiteral("binary");
        default:
            return {};
    }
}

// Gives the position of the first field of that name, or -1 when there is none.
int indexOfName(const db::RecordData& data, const QString& name) {
    const auto& fields = data.shape.fields;
    for (int i = 0; i < fields.size(); ++i)
        if (fields[i].name.compare(name, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

// Lower case and sorted, so that two results with the same key give equal lists whatever the case
// and order of their fields. Empty when the rows are not known to be unique or no field belongs to
// the key.
QStringList keyOf(const db::RecordData& data) {
    QStringList key;
    if (!data.shape.uniqueRows)
        return key;
    for (const db::FieldInfo& f : data.shape.fields)
        if (f.key)
            key << f.name.toLower();
    key.sort();
    return key;
}

// One live row with the hash of its matching columns. Sorting brings equal hashes together and,
// within them, puts the lower rows first, so the pairing comes out the same on every run over the
// same hashes.
struct Entry {
    quint64 hash;
    qint64 row;
    bool operator<(const Entry& o) const { return hash != o.hash ? hash < o.hash : row < o.row; }
};

// Keeps the lowest few rows (pairs) of one sort of difference.
struct Kept {
    int limit;
    std::vector<std::pair<qint64, qint64>> pairs;  // (reference row, other row), -1 absent
    // Rows arrive in hash order, so the list is kept sorted by row, taking the reference row where
    // there is one. With a limit of 2 and rows 3 and 7 kept, row 5 goes in between and 7 drops
    // out; row 9 would not get in. A limit of 0 keeps nothing.
    void add(qint64 ref, qint64 other) {
        const qint64 order = ref >= 0 ? ref : other;
        auto at = std::find_if(pairs.begin(), pairs.end(), [order](const auto& p) {
            return (p.first >= 0 ? p.first : p.second) > order;
        });
        if (int(at - pairs.begin()) >= limit)
            return;
        pairs.insert(at, {ref, other});
        if (int(pairs.size()) > limit)
            pairs.pop_back();
    }
};

}  // namespace

// The entries are dereferenced, so none may be null; CompareWithReference filters them first. The
// names come back in lower case, which is why CompareRecords looks them up ignoring case.
QStringList SharedKey(const QList<const db::RecordData*>& results) {
    if (results.isEmpty())
        return {};
    const QStringList first = keyOf(*results.front());
    if (first.isEmpty())
        return {};
    for (const db::RecordData* r : results)
        if (keyOf(*r) != first)
            return {};
    return first;
}

CompareResult CompareRecords(const db::RecordData& reference, const db::RecordData& other,
                             const QStringList& keyColumns, int sampleLimit) {
    CompareResult out;
    // The common columns, in the reference's order.
    std::vector<int> refCols, otherCols;
    for (int i = 0; i < reference.shape.fields.size(); ++i) {
        const QString& name = reference.shape.fields[i].name;
        const int j = indexOfName(other, name);
        if (j < 0) {
            out.missingColumns << name;
            continue;
        }
        const QString a = kindName(reference.store.columnKind(i));
        const QString b = kindName(other.store.columnKind(j));
        // An empty kind name on either side matches anything. A mismatch reads like "price (text,
        // not number)", this result's kind first. It is only noted: the column stays in the
        // comparison, where its values then differ by class.
        if (!a.isEmpty() && !b.isEmpty() && a != b)
            out.kindMismatches << name + QStringLiteral(" (") + b + QStringLiteral(", not ") + a +
                                      QLatin1Char(')');
        // These three lists grow together: position k in each is the same common column. The
        // matching positions below index all of them.
        refCols.push_back(i);
        otherCols.push_back(j);
        out.sampleColumns << name;
    }
    for (const db::FieldInfo& f : other.shape.fields)
        if (indexOfName(reference, f.name) < 0)
            out.extraColumns << f.name;

    // Match by the key when every key column is common, else whole records.
    std::vector<size_t> keyAt;  // positions in the common columns
    for (const QString& k : keyColumns) {
        const auto at =
            std::find_if(out.sampleColumns.begin(), out.sampleColumns.end(),
                         [&k](const QString& c) { return c.compare(k, Qt::CaseInsensitive) == 0; });
        if (at == out.sampleColumns.end()) {
            // One key column that is not common spoils the whole key, since the rest of it need
            // not be unique. The empty list then means matching by whole records.
            keyAt.clear();
            break;
        }
        keyAt.push_back(size_t(at - out.sampleColumns.begin()));
    }
    if (!keyAt.empty())
        for (size_t k : keyAt)
            out.keyColumns << out.sampleColumns[int(k)];
    std::vector<size_t> allAt(refCols.size());
    for (size_t k = 0; k < allAt.size(); ++k)
        allAt[k] = k;
    // With no common column at all this list is empty, every row hashes to 0 and any two rows
    // match, so only the difference in row counts remains.
    const std::vector<size_t>& matchAt = keyAt.empty() ? allAt : keyAt;

    const Reader ref(reference), oth(other);
    out.referenceCount = qint64(ref.rows().size());
    out.count = qint64(oth.rows().size());

    // Runs on two threads at once, so the Cell and the list must stay local to the call; the
    // matching positions are only read.
    const auto entries = [&matchAt](const Reader& reader, const std::vector<int>& cols) {
        std::vector<Entry> list;
        list.reserve(reader.rows().size());
        Cell c;
        for (qint64 row : reader.rows()) {
            quint64 h = 0;
            for (size_t k : matchAt) {
                reader.read(row, cols[k], c);
                h = mix(h, hashCell(c));
            }
            list.push_back({h, row});
        }
        std::sort(list.begin(), list.end());
        return list;
    };
    // The two sides are read and sorted at the same time: they share nothing
    // but the read-only records.
    std::vector<Entry> a;
    auto first = std::async(std::launch::async, [&] { a = entries(ref, refCols); });
    const std::vector<Entry> b = entries(oth, otherCols);
    // The list a may not be touched before this, which waits for the other thread and passes on an
    // exception from it.
    first.get();

    Cell x, y;
    // Compares the real values at the given common positions. It shares x and y between calls, so
    // it may run on one thread only, which holds once both lists are built.
    const auto equalOn = [&](qint64 ra, qint64 rb, const std::vector<size_t>& at) {
        for (size_t k : at) {
            ref.read(ra, refCols[k], x);
            oth.read(rb, otherCols[k], y);
            if (!(x == y))
                return false;
        }
        return true;
    };

    Kept changed{sampleLimit, {}}, onlyHere{sampleLimit, {}}, onlyRef{sampleLimit, {}};
    // A matched pair whose values still have to be compared; reference row first.
    const auto comparePair = [&](qint64 ra, qint64 rb) {
        if (!equalOn(ra, rb, matchAt))
            return false;
        if (!keyAt.empty() && !equalOn(ra, rb, allAt)) {
            ++out.changed;
            changed.add(ra, rb);
        }
        return true;
    };
    // Pairs alone under their hash on both sides (nearly all of them) are
    // compared afterwards in the reference's order, so that reading their
    // cells walks the columns instead of jumping about them.
    // By reference row: the row of the other result it was paired with, or -1.
    std::vector<qint64> single(size_t(reference.store.rowCount()), -1);
    size_t i = 0, j = 0;
    std::vector<bool> used;
    while (i < a.size() || j < b.size()) {
        // Both lists ascend by hash, so a hash lower than the next one on the other side cannot
        // turn up there any more. The same holds once the other list is used up.
        if (j == b.size() || (i < a.size() && a[i].hash < b[j].hash)) {
            ++out.onlyInReference;
            onlyRef.add(a[i++].row, -1);
            continue;
        }
        if (i == a.size() || b[j].hash < a[i].hash) {
            ++out.onlyHere;
            onlyHere.add(-1, b[j++].row);
            continue;
        }
        const quint64 h = a[i].hash;
        size_t iEnd = i, jEnd = j;
        while (iEnd < a.size() && a[iEnd].hash == h)
            ++iEnd;
        while (jEnd < b.size() && b[jEnd].hash == h)
            ++jEnd;
        if (iEnd - i == 1 && jEnd - j == 1) {
            single[size_t(a[i].row)] = b[j].row;
            i = iEnd;
            j = jEnd;
            continue;
        }
        // A larger group of equal hashes: pair them by exact equality.
        used.assign(iEnd - i, false);
        for (size_t q = j; q < jEnd; ++q) {
            bool matched = false;
            for (size_t p = i; p < iEnd && !matched; ++p) {
                if (!used[p - i] && comparePair(a[p].row, b[q].row)) {
                    used[p - i] = true;
                    matched = true;
                }
            }
            if (!matched) {
                ++out.onlyHere;
                onlyHere.add(-1, b[q].row);
            }
        }
        for (size_t p = i; p < iEnd; ++p) {
            if (!used[p - i]) {
                ++out.onlyInReference;
                onlyRef.add(a[p].row, -1);
            }
        }
        i = iEnd;
        j = jEnd;
    }
    // Settles the pairs put aside above. Slots with -1 are rows that were deleted or already dealt
    // with in the merge.
    for (qint64 ra = 0; ra < qint64(single.size()); ++ra) {
        const qint64 rb = single[size_t(ra)];
        if (rb >= 0 && !comparePair(ra, rb)) {
            // Equal hashes, other values: neither has a match.
            ++out.onlyInReference;
            onlyRef.add(ra, -1);
            ++out.onlyHere;
            onlyHere.add(-1, rb);
        }
    }

    // Gives an empty list for row -1, which DescribeComparison shows as "-".
    const auto cells = [](const Reader& reader, qint64 row, const std::vector<int>& cols) {
        QStringList list;
        if (row >= 0)
            for (int col : cols)
                list << reader.text(row, col);
        return list;
    };
    // Changed records come first, then those only here, then those only in the reference, each
    // sort in row order. A limit of 5 gives at most 15 samples.
    for (const Kept* kept : {&changed, &onlyHere, &onlyRef})
        for (const auto& [ra, rb] : kept->pairs)
            out.samples.append({cells(ref, ra, refCols), cells(oth, rb, otherCols)});
    return out;
}

// The list returned runs parallel to results, so an index means the same in both. The reference is
// compared with itself too, and if it is null or its index is out of range, no entry holds a
// comparison.
QList<std::optional<CompareResult>> CompareWithReference(
    const QList<const db::RecordData*>& results, int reference, int sampleLimit) {
    QList<std::optional<CompareResult>> out;
    QList<const db::RecordData*> present;
    for (const db::RecordData* r : results)
        if (r)
            present << r;
    // Taken over all present results and not pair by pair, so that each comparison matches its
    // records in the same way as long as the key columns are common.
    const QStringList key = SharedKey(present);
    const db::RecordData* ref =
        reference >= 0 && reference < results.size() ? results[reference] : nullptr;
    for (const db::RecordData* r : results) {
        if (ref && r)
            out.append(CompareRecords(*ref, *r, key, sampleLimit));
        else
            out.append(std::nullopt);
    }
    return out;
}

QString DescribeComparison(const CompareResult& r) {
    if (r.identical())
        return QStringLiteral("identical");
    QStringList lines;
    if (r.referenceCount != r.count)
        lines << QString::number(r.count) + QStringLiteral(" record(s), the reference has ") +
                     QString::number(r.referenceCount);
    if (!r.missingColumns.isEmpty())
        lines << QStringLiteral("columns missing: ") + r.missingColumns.join(QStringLiteral(", "));
    if (!r.extraColumns.isEmpty())
        lines << QStringLiteral("columns extra: ") + r.extraColumns.join(QStringLiteral(", "));
    if (!r.kindMismatches.isEmpty())
        lines << QStringLiteral("columns of another kind: ") +
                     r.kindMismatches.join(QStringLiteral(", "));
    if (r.onlyHere != 0)
        lines << QString::number(r.onlyHere) + QStringLiteral(" record(s) only here");
    if (r.onlyInReference != 0)
        lines << QString::number(r.onlyInReference) +
                     QStringLiteral(" record(s) only in the reference");
    // Changed records are only counted when matching by key, so there are key names to list here.
    if (r.changed != 0)
        lines << QString::number(r.changed) + QStringLiteral(" record(s) changed (by ") +
                     r.keyColumns.join(QStringLiteral(", ")) + QLatin1Char(')');
    // Samples exist only for differing records; a result that differs in its columns alone ends
    // before this. A changed record reads like "1, a | 1, b".
    if (!r.samples.isEmpty()) {
        lines << QStringLiteral("  reference | here: ") +
                     r.sampleColumns.join(QStringLiteral(", "));
        const QString none = QStringLiteral("-");
        for (const RecordDifference& d : r.samples)
            lines << QStringLiteral("  ") +
                         (d.reference.isEmpty() ? none : d.reference.join(QStringLiteral(", "))) +
                         QStringLiteral(" | ") +
                         (d.other.isEmpty() ? none : d.other.join(QStringLiteral(", ")));
    }
    return lines.join(QLatin1Char('\n'));
}
