/*
 * Keeps result cells by column, each column taking the kind of its first non-null value. Numbers,
 * dates and times go to nums, while decimals, texts and binary values go to the arena with their
 * end offsets in ends. A value of a second kind turns the column Mixed, and from then on each row
 * has an entry in tags, nums and ends. Nulls are marked in a bitmap and still take a filler entry
 * once the column has a kind, so a row number indexes the arrays directly. The reading methods
 * pick the array by the cell's kind.
 */
#include "db/ColumnStore.h"

#include "db/ValueKind.h"

#include <QDate>
#include <QDateTime>
#include <QLocale>
#include <QTime>
#include <cstring>

namespace db {

namespace {

constexpr qint64 kJulianDayOfEpoch = 2440588;  // 1970-01-01
constexpr qint64 kMsecsPerDay = 86400000;

// Milliseconds are shown only when they are not zero: 3661000 gives 01:01:01 and 3661005 gives
// 01:01:01.005.
QString timeText(qint64 msecs) {
    const QTime t = QTime::fromMSecsSinceStartOfDay(static_cast<int>(msecs));
    return t.toString(t.msec() ? QStringLiteral("HH:mm:ss.zzz") : QStringLiteral("HH:mm:ss"));
}

// Rounds down where C++ division rounds toward zero. One millisecond before the epoch is then day
// -1 with 86399999 ms left, a valid time of day, instead of day 0 with -1 ms.
qint64 floorDiv(qint64 a, qint64 b) {
    qint64 q = a / b;
    if ((a % b != 0) && ((a < 0) != (b < 0)))
        --q;
    return q;
}

}  // namespace

ColumnStore::ColumnStore(int columnCount) : mColumns(static_cast<size_t>(columnCount)) {}

// Sizes only the null bitmap, one 64-bit word per 64 rows, so 1000 rows reserve 16 words. The
// value arrays depend on a kind that is not known yet.
void ColumnStore::reserve(qint64 rows) {
    for (auto& c : mColumns)
        c.nulls.reserve(static_cast<size_t>(rows / 64 + 1));
}

// Must run before c.size goes up: it adds a zero word, meaning 64 non-null rows, when the new row
// is 0, 64, 128 and so on.
void ColumnStore::growNulls(Column& c) {
    if ((c.size & 63) == 0)
        c.nulls.push_back(0);
}

void ColumnStore::setNullBit(Column& c, qint64 row) {
    // The only writer: a plain read of its own word, an atomic store for readers.
    quint64& word = c.nulls.writable(static_cast<size_t>(row >> 6));
    // Row 70 is bit 6 of word 1. Readers may be testing other rows' bits in the same word, hence
    // the atomic store; relaxed order does not by itself publish the row.
    std::atomic_ref<quint64>(word).store(word | (quint64(1) << (row & 63)),
                                         std::memory_order_relaxed);
}

// Every earlier row is tagged with the column's old kind, nulls included, so for those rows the
// null bit, not the tag, tells a null.
void ColumnStore::makeMixed(Column& c) {
    // Arrays the column's kind left empty: no reader looks at them until the
    // kind says Mixed.
    const size_t n = static_cast<size_t>(c.size);
    const Kind kind = c.ownKind();
    c.tags.assign(n, static_cast<quint8>(kind));
    if (isBlobKind(kind))
        c.nums.assign(n, 0);
    else
        c.ends.assign(n, c.arena.end());
    // Has to follow the fills, because a reader that sees Mixed goes on to look up old rows in
    // them.
    c.setKind(Kind::Mixed);
}

// Returns true when the column holds just this kind, so the caller writes one array, and false
// when it is Mixed and all three need an entry. For example, a text arriving after three integers
// first gives those rows three Int64 tags and three equal end offsets.
bool ColumnStore::prepare(Column& c, Kind kind) {
    const Kind own = c.ownKind();
    if (own == Kind::Empty) {
        // Backfill the nulls seen so far in the arrays of the new kind.
        if (isBlobKind(kind))
            c.ends.assign(static_cast<size_t>(c.size), 0);
        else  // date-times on whole seconds take 4 bytes (until 2038)
            c.nums.assign(static_cast<size_t>(c.size), 0, kind == Kind::DateTime ? 1000 : 1);
        c.setKind(kind);
        return true;
    }
    if (own == kind)
        return true;
    if (own != Kind::Mixed)
        makeMixed(c);
    return false;
}

void ColumnStore::appendNumber(int col, Kind kind, qint64 v) {
    Column& c = mColumns[static_cast<size_t>(col)];
    growNulls(c);
    if (c.ownKind() == kind || prepare(c, kind)) {
        c.nums.push_back(v);
    } else {
        c.tags.push_back(static_cast<quint8>(kind));
        c.nums.push_back(v);
        // Repeating the last end offset makes this row zero bytes long in the arena and keeps the
        // start of the next cell right.
        c.ends.push_back(c.arena.end());
    }
    ++c.size;
}

// The bit pattern is stored unchanged in the integer array; int64At() and doubleAt() copy it back
// into a double before using it.
void ColumnStore::appendDouble(int col, double v) {
    qint64 bits;
    std::memcpy(&bits, &v, sizeof bits);
    appendNumber(col, Kind::Double, bits);
}

void ColumnStore::appendBlob(int col, Kind kind, const char* data, qsizetype len) {
    Column& c = mColumns[static_cast<size_t>(col)];
    growNulls(c);
    // prepare() must come before the arena append. Turning a numeric column Mixed fills the
    // earlier rows with the arena's current end, and if the new bytes were already counted there,
    // this cell would come out empty.
    const bool same = c.ownKind() == kind || prepare(c, kind);
    c.ends.push_back(c.arena.append(data, len));
    if (!same) {
        c.tags.push_back(static_cast<quint8>(kind));
        c.nums.push_back(0);
    }
    ++c.size;
}

void ColumnStore::appendNull(int col) {
    Column& c = mColumns[static_cast<size_t>(col)];
    growNulls(c);
    setNullBit(c, c.size);
    switch (c.ownKind()) {
        case Kind::Empty:
            // Nothing but the bitmap records these rows until prepare() backfills them: two nulls
            // followed by the integer 7 leave 0, 0, 7 in nums.
            break;
        case Kind::Mixed:
            c.tags.push_back(static_cast<quint8>(Kind::Empty));
            c.nums.push_back(0);
            c.ends.push_back(c.arena.end());
            break;
        case Kind::Decimal:
        case Kind::Text:
        case Kind::Bytes:
            c.ends.push_back(c.arena.end());
            break;
        default:
            c.nums.push_back(0);
            break;
    }
    ++c.size;
}

void ColumnStore::appendVariant(int col, const QVariant& v) {
    switch (valueKind(v)) {
        case ValueKind::Null:
            appendNull(col);
            break;
        case ValueKind::Bool:
            appendBool(col, v.toBool());
            break;
        case ValueKind::Integer:
            appendInt64(col, v.toLongLong());
            break;
        case ValueKind::Double:
            appendDouble(col, v.toDouble());
            break;
        case ValueKind::Date:
            // Dates are kept as days from 1970-01-01, so 1970-01-02 is stored as 1 and earlier
            // dates are negative.
            appendDate(col, v.toDate().toJulianDay() - kJulianDayOfEpoch);
            break;
        case ValueKind::Time:
            appendTime(col, v.toTime().msecsSinceStartOfDay());
            break;
        case ValueKind::DateTime: {
            // Wall time as written, whatever the zone it carries.
            const QDateTime dt = v.toDateTime();
            appendDateTime(col, (dt.date().toJulianDay() - kJulianDayOfEpoch) * kMsecsPerDay +
                                    dt.time().msecsSinceStartOfDay());
            break;
        }
        case ValueKind::Bytes: {
            const QByteArray b = v.toByteArray();
            appendBytes(col, b.constData(), b.size());
            break;
        }
        case ValueKind::Text: {
            const QByteArray t = v.toString().toUtf8();
            // Unsigned values beyond the signed range keep their digits as a decimal.
            if (v.typeId() == QMetaType::ULongLong || v.typeId() == QMetaType::ULong)
                appendDecimal(col, t.constData(), t.size());
            else
                appendText(col, t.constData(), t.size());
            break;
        }
    }
}

qint64 ColumnStore::appendNullRow() {
    for (int c = 0; c < columnCount(); ++c)
        appendNull(c);
    finishRow();
    return mRows - 1;
}

// Gives the raw stored number: days for a date, milliseconds for a time or date-time. A double is
// cut toward zero, so -2.7 gives -2, and kinds kept in the arena give 0.
qint64 ColumnStore::int64At(qint64 row, int col) const {
    const Column& c = mColumns[static_cast<size_t>(col)];
    const Kind k = cellKind(row, col);  // the column's kind read once
    if (k == Kind::Empty || isBlobKind(k))
        return 0;
    const qint64 v = c.nums[static_cast<size_t>(row)];
    if (k == Kind::Double) {
        double d;
        std::memcpy(&d, &v, sizeof d);
        return static_cast<qint64>(d);
    }
    return v;
}

double ColumnStore::doubleAt(qint64 row, int col) const {
    const Column& c = mColumns[static_cast<size_t>(col)];
    const Kind k = cellKind(row, col);
    if (k == Kind::Double) {
        const qint64 bits = c.nums[static_cast<size_t>(row)];
        double d;
        std::memcpy(&d, &bits, sizeof d);
        return d;
    }
    if (k == Kind::Empty || isBlobKind(k))
        return 0;
    // Integers beyond 2^53 may be rounded here, as a double cannot hold them all exactly.
    return static_cast<double>(c.nums[static_cast<size_t>(row)]);
}

// The null test comes first because a null's filler would otherwise be printed as a real value,
// such as 0 or False.
QString ColumnStore::text(qint64 row, int col) const {
    if (isNull(row, col))
        return {};
    switch (cellKind(row, col)) {
        case Kind::Empty:
            return {};
        case Kind::Int64:
            return QString::number(int64At(row, col));
        case Kind::Double:
            // Writes the fewest digits that still read back as the same double, so 0.1 stays 0.1.
            return QString::number(doubleAt(row, col), 'g', QLocale::FloatingPointShortest);
        case Kind::Bool:
            return int64At(row, col) ? QStringLiteral("True") : QStringLiteral("False");
        case Kind::Date:
            return QDate::fromJulianDay(int64At(row, col) + kJulianDayOfEpoch)
                .toString(Qt::ISODate);
        case Kind::Time:
            return timeText(int64At(row, col));
        case Kind::DateTime: {
            const qint64 ms = int64At(row, col);
            const qint64 day = floorDiv(ms, kMsecsPerDay);
            return QDate::fromJulianDay(day + kJulianDayOfEpoch).toString(Qt::ISODate) +
                   QLatin1Char(' ') + timeText(ms - day * kMsecsPerDay);
        }
        case Kind::Decimal:
        case Kind::Text:
            return QString::fromUtf8(bytesAt(row, col));
        case Kind::Bytes:
        case Kind::Mixed:
            return {};
    }
    return {};
}

// A nominal size of the value, not the storage it takes: numbers, dates and times count 8 even
// where the column packs them tighter.
qint64 ColumnStore::byteSize(qint64 row, int col) const {
    if (isNull(row, col))
        return 0;
    switch (cellKind(row, col)) {
        case Kind::Empty:
            return 0;
        case Kind::Bool:
            return 1;
        case Kind::Decimal:
        case Kind::Text:
        case Kind::Bytes:
            return bytesAt(row, col).size();
        default:
            return 8;
    }
}

QVariant ColumnStore::value(qint64 row, int col) const {
    if (isNull(row, col))
        return {};
    switch (cellKind(row, col)) {
        case Kind::Empty:
        case Kind::Mixed:
            return {};
        case Kind::Int64:
            return QVariant(static_cast<qlonglong>(int64At(row, col)));
        case Kind::Double:
            return QVariant(doubleAt(row, col));
        case Kind::Bool:
            return QVariant(int64At(row, col) != 0);
        case Kind::Date:
            return QVariant(QDate::fromJulianDay(int64At(row, col) + kJulianDayOfEpoch));
        case Kind::Time:
            return QVariant(QTime::fromMSecsSinceStartOfDay(static_cast<int>(int64At(row, col))));
        case Kind::DateTime: {
            const qint64 ms = int64At(row, col);
            const qint64 day = floorDiv(ms, kMsecsPerDay);
            // The stored wall time is labelled UTC without conversion, so a value appended as
            // 10:00 at +02:00 comes back as 10:00 UTC.
            return QVariant(QDateTime(
                QDate::fromJulianDay(day + kJulianDayOfEpoch),
                QTime::fromMSecsSinceStartOfDay(static_cast<int>(ms - day * kMsecsPerDay)),
                Qt::UTC));
        }
        // Decimals come back as text, which keeps all their digits.
        case Kind::Decimal:
        case Kind::Text:
            return QVariant(QString::fromUtf8(bytesAt(row, col)));
        case Kind::Bytes:
            // toByteArray() makes a copy, so the result does not point into the arena.
            return QVariant(bytesAt(row, col).toByteArray());
    }
    return {};
}

// For the appending thread only, and only while no other thread reads, since a reader may still
// hold one of the replaced buffers freed here.
void ColumnStore::dropRetired() {
    for (auto& c : mColumns) {
        c.nums.dropRetired();
        c.ends.dropRetired();
        c.tags.dropRetired();
        c.nulls.dropRetired();
        c.arena.dropRetired();
    }
}

// Counts allocated room, not cells. Replaced arena slots are included until dropRetired(), so the
// total can fall without any row going away.
qint64 ColumnStore::memoryUsed() const {
    qint64 total = 0;
    for (const auto& c : mColumns) {
        total += static_cast<qint64>(c.nums.capacityBytes() + c.ends.capacityBytes() +
                                     c.tags.capacityBytes() + c.nulls.capacityBytes()) +
                 c.arena.capacityBytes();
    }
    return total;
}

}  // namespace db
