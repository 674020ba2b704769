#pragma once

#include "db/ChunkedArena.h"
#include "db/ChunkedArray.h"
#include "db/NarrowingArray.h"

#include <QByteArrayView>
#include <QString>
#include <QVariant>
#include <atomic>
#include <cstdint>
#include <vector>

namespace db {

// The records of a result, stored by column: one typed array per column, a
// byte arena per column for texts and binary values (with end offsets), and
// a null bitmap. A million rows of eight columns take a few tens of
// megabytes, and reading a cell builds no QVariant. The arrays grow in
// chunks, so a store holds little more than its values' own size; integers,
// dates and times that fit in 32 bits, and the text offsets of a column below
// 4 GiB, take 4 bytes a cell.
//
// Drivers append on the worker thread, row by row: one append call per column
// in column order, then finishRow(). The columns are independent: records put
// together from others (MergedRecords) append each column from a thread of
// its own, one thread per column, and count the rows with finishRow() once
// every column holds their cells. Other threads may read the rows the
// fetch has published meanwhile (RecordData::fetched, stored with release
// order once a row is complete, loaded with acquire order), without locking:
// stored values never move (the chunked arrays keep replaced chunks until
// dropRetired()), a column's kind changes only once the arrays of the new
// kind hold every row so far, and the null bits are read and written as
// atomic words. Only the rows below a published count may be read.
//
// A column's kind is set by its first non-null value. A value of another kind
// turns the column into a mixed column that tags every cell with its kind
// (SQLite columns may hold any value in any row); nothing is converted or lost.
class ColumnStore {
public:
    enum class Kind : quint8 {
        Empty,     // no value yet (only nulls so far)
        Int64,     // integers
        Double,    // floating point
        Bool,      // 0 / 1
        Date,      // days since 1970-01-01
        Time,      // milliseconds since midnight
        DateTime,  // milliseconds since 1970-01-01T00:00, wall time without zone
        Decimal,   // exact number as text ("-12.50"), point as separator
        Text,      // UTF-8
        Bytes,     // binary
        Mixed,     // cells of several kinds (cellKind() tells each)
    };

    explicit ColumnStore(int columnCount = 0);

    int columnCount() const { return static_cast<int>(mColumns.size()); }
    qint64 rowCount() const { return mRows; }
    // Pre-allocates room for rows (a hint).
    void reserve(qint64 rows);

    // Appending (one call per column in order, then finishRow).
    void appendNull(int col);
    void appendInt64(int col, qint64 v) { appendNumber(col, Kind::Int64, v); }
    void appendBool(int col, bool v) { appendNumber(col, Kind::Bool, v ? 1 : 0); }
    void appendDouble(int col, double v);
    void appendDate(int col, qint64 daysSinceEpoch) {
        appendNumber(col, Kind::Date, daysSinceEpoch);
    }
    void appendTime(int col, qint64 msecsOfDay) { appendNumber(col, Kind::Time, msecsOfDay); }
    void appendDateTime(int col, qint64 msecsSinceEpoch) {
        appendNumber(col, Kind::DateTime, msecsSinceEpoch);
    }
    void appendDecimal(int col, const char* text, qsizetype len) {
        appendBlob(col, Kind::Decimal, text, len);
    }
    void appendText(int col, const char* utf8, qsizetype len) {
        appendBlob(col, Kind::Text, utf8, len);
    }
    void appendBytes(int col, const char* data, qsizetype len) {
        appendBlob(col, Kind::Bytes, data, len);
    }
    // Appends a value given as a QVariant (slow path: schema rowsets, added rows).
    void appendVariant(int col, const QVariant& v);
    void finishRow() { ++mRows; }
    // Appends a row of nulls (a new record) and returns its row number.
    qint64 appendNullRow();

    // Reading. row in [0, rowCount()), col in [0, columnCount()).
    Kind columnKind(int col) const { return mColumns[col].readKind(); }
    bool isNull(qint64 row, int col) const {
        const auto& c = mColumns[col];
        return (nullWord(c, row) >> (row & 63)) & 1u;
    }
    // The kind of one cell (the column's kind, or the cell's tag in a mixed column).
    Kind cellKind(qint64 row, int col) const {
        const Column& c = mColumns[static_cast<size_t>(col)];
        const Kind kind = c.readKind();
        return kind == Kind::Mixed ? static_cast<Kind>(c.tags[static_cast<size_t>(row)]) : kind;
    }
    // Integer, Bool, Date, Time and DateTime cells.
    qint64 int64At(qint64 row, int col) const;
    // Double cells (integer cells are converted).
    double doubleAt(qint64 row, int col) const;
    // Text, Decimal and Bytes cells: the stored bytes (UTF-8 for texts).
    QByteArrayView bytesAt(qint64 row, int col) const {
        const Column& c = mColumns[static_cast<size_t>(col)];
        if (!isBlobKind(cellKind(row, col)))
            return {};
        const auto [begin, end] = c.ends.withPrevious(static_cast<size_t>(row));
        return c.arena.cell(begin, end);
    }

    // Display text of a cell without building a QVariant: numbers in the C
    // locale, dates as ISO (yyyy-MM-dd, HH:mm:ss[.zzz], yyyy-MM-dd HH:mm:ss[.zzz]),
    // Booleans as True/False, texts as they are, binary values and nulls as "".
    QString text(qint64 row, int col) const;
    // Size of the value in bytes: texts in UTF-8 bytes, binary values in bytes,
    // numbers and dates by their storage (8; 1 for Booleans), 0 for null.
    qint64 byteSize(qint64 row, int col) const;
    // The value as a QVariant: qlonglong, double, bool, QDate, QTime, QDateTime
    // (Qt::UTC standing for zone-less wall time), QString (texts and decimals),
    // QByteArray (binary). A null cell gives an invalid QVariant.
    QVariant value(qint64 row, int col) const;

    // Memory held by the arrays and arenas, in bytes.
    qint64 memoryUsed() const;
    // Frees the storage that grown arrays replaced; only once no other thread
    // reads or appends (the fetch has ended). A view of bytes taken before
    // may point into what it frees: take views after the fetch.
    void dropRetired();

private:
    struct Column {
        // Set by the appending thread (release order) once the arrays of
        // the kind hold every row so far.
        std::atomic<Kind> kind{Kind::Empty};
        qint64 size = 0;  // cells appended
        // Numbers, date values, double bits; in 32 bits while they fit.
        NarrowingArray<qint64, qint32> nums;
        // End offset of each cell in the arena (blob kinds, mixed); in 32
        // bits while the arena holds less than 4 GiB.
        NarrowingArray<quint64, quint32> ends;
        ChunkedArena arena;           // texts and binary values
        ChunkedArray<quint8> tags;    // cell kinds of a mixed column
        ChunkedArray<quint64> nulls;  // bit set = null

        Kind readKind() const { return kind.load(std::memory_order_acquire); }
        // The appending thread's own view.
        Kind ownKind() const { return kind.load(std::memory_order_relaxed); }
        void setKind(Kind k) { kind.store(k, std::memory_order_release); }
    };
    // The word of a row's null bit: the appending thread sets the bits of
    // later rows in the same word while others read it.
    static quint64 nullWord(const Column& c, qint64 row) {
        return std::atomic_ref<quint64>(
                   const_cast<quint64&>(c.nulls[static_cast<size_t>(row >> 6)]))
            .load(std::memory_order_relaxed);
    }

    void appendNumber(int col, Kind kind, qint64 v);
    void appendBlob(int col, Kind kind, const char* data, qsizetype len);
    bool prepare(Column& c, Kind kind);  // false: cell kind differs, column is mixed now
    static bool isBlobKind(Kind k) {
        return k == Kind::Decimal || k == Kind::Text || k == Kind::Bytes;
    }
    void makeMixed(Column& c);
    static void setNullBit(Column& c, qint64 row);
    static void growNulls(Column& c);

    std::vector<Column> mColumns;
    qint64 mRows = 0;
};

}  // namespace db
