/*
 * Moves the rows of an executed ODBC statement into a column store, turning each value into the
 * store's own form. describe() must run first: it asks the driver about every column and settles
 * the read plan that the rest follows. fetch() then binds buffers where the plan allows and loops
 * over SQLFetch, and each cell goes either from its bound buffer or through SQLGetData to an
 * append call. The plan, the buffers and the row status array are shared state: a driver's refusal
 * changes the plan, and the driver writes into the buffers until they are unbound.
 */
#include "db/OdbcFetcher.h"

#include "db/ColumnStore.h"
#include "db/DataType.h"
#include "db/OdbcDriver.h"
#include "db/OdbcStatement.h"
#include "db/OdbcText.h"

#include <sql.h>
#include <sqlext.h>
#include <QDate>
#include <QDateTime>
#include <QTime>

#include <cstring>
#include <vector>

namespace db {

namespace {

// The Julian day of 1970-01-01; 1970-01-02 is 2440589, which becomes day 1.
constexpr qint64 kUnixEpochJulianDay = 2440588;
// The first piece of a value read with SQLGetData whose size is not known.
constexpr qsizetype kFirstPiece = 64 * 1024;
// A value buffer larger than this is given back after its value is stored.
constexpr qsizetype kKeptValueBuffer = 16 * 1024 * 1024;

// The result counts only when ok is set; for a date that does not exist, such as 30 February, the
// callers store null instead.
qint64 daysSinceEpoch(int y, int m, int d, bool* ok) {
    const QDate date(y, m, d);
    *ok = date.isValid();
    return date.toJulianDay() - kUnixEpochJulianDay;
}

// Copies the bytes instead of casting the pointer, because a cell inside a char buffer need not be
// aligned for T.
template <typename T>
T cellAs(const char* cell) {
    T v;
    std::memcpy(&v, cell, sizeof v);
    return v;
}

// Stores a value of a fixed size, given in its C type.
void appendFixed(ColumnStore& store, int c, OdbcFetch fetch, const char* cell) {
    switch (fetch) {
        case OdbcFetch::Int:
            store.appendInt64(c, cellAs<SQLBIGINT>(cell));
            return;
        case OdbcFetch::Bool:
            store.appendBool(c, cellAs<unsigned char>(cell) != 0);
            return;
        case OdbcFetch::Double:
            store.appendDouble(c, cellAs<double>(cell));
            return;
        case OdbcFetch::Date: {
            const auto v = cellAs<SQL_DATE_STRUCT>(cell);
            bool ok = false;
            const qint64 days = daysSinceEpoch(v.year, v.month, v.day, &ok);
            if (ok)
                store.appendDate(c, days);
            else
                store.appendNull(c);
            return;
        }
        case OdbcFetch::Time: {
            const auto v = cellAs<SQL_TIME_STRUCT>(cell);
            // Milliseconds since midnight: 01:02:03 is ((1 * 60 + 2) * 60 + 3) * 1000 = 3723000.
            store.appendTime(c, ((v.hour * 60 + v.minute) * 60 + v.second) * 1000LL);
            return;
        }
        case OdbcFetch::DateTime: {
            const auto v = cellAs<SQL_TIMESTAMP_STRUCT>(cell);
            bool ok = false;
            const qint64 days = daysSinceEpoch(v.year, v.month, v.day, &ok);
            // Milliseconds since the epoch. The fraction is in nanoseconds, so 1970-01-02
            // 00:00:01.5 gives 86400000 + 1000 + 500000000 / 1000000 = 86401500. Days before 1970
            // are negative and the time of day is still added.
            if (ok)
                store.appendDateTime(c, days * 86400000LL +
                                            ((v.hour * 60 + v.minute) * 60 + v.second) * 1000LL +
                                            v.fraction / 1000000);
            else
                store.appendNull(c);
            return;
        }
        // These kinds vary in length and are stored by appendVariable(); one that came here would
        // get a null, so that the row still has a value for the column.
        case OdbcFetch::Decimal:
        case OdbcFetch::Bytes:
        case OdbcFetch::Text:
            break;
    }
    store.appendNull(c);
}

}  // namespace

class OdbcFetcher::Reader {
public:
    Reader(OdbcSession& session, OdbcStatement& st) : mSession(session), mSt(st) {}
    // The destructor's body runs before the members are destroyed, so the driver lets go of the
    // buffers while they still exist.
    ~Reader() { release(); }

    ResultShape describe();
    void fetch(ColumnStore& store, ResultSink& sink);

    // Made by describe(), and corrected by bind() to what the driver accepted.
    OdbcReadPlan mPlan;

private:
    // Memory the driver fills for one bound column: data holds one cell after another, ind the
    // length or null mark of each row.
    struct Buffer {
        std::vector<char> data;
        std::vector<SQLLEN> ind;
    };

    QString attribute(SQLUSMALLINT col, SQLUSMALLINT field);
    [[noreturn]] void failGet();

    OdbcTextTransfer textTransfer() const;
    void bind();
    void release();
    void fetchRows(ColumnStore& store, ResultSink& sink);
    void readValue(ColumnStore& store, int c, SQLULEN row);
    void positionOn(SQLULEN row);
    void get(ColumnStore& store, int c);
    void getAsText(ColumnStore& store, int c);
    bool readWhole(SQLUSMALLINT col, SQLSMALLINT cType, int terminator, QByteArray* out,
                   qint64 sizeHint = 0);
    void appendVariable(ColumnStore& store, int c, const char* data, qsizetype len);
    void appendValue(ColumnStore& store, int c);

    // Both are references, so the session and the statement must outlive the reader; release()
    // still uses the statement at the end.
    OdbcSession& mSession;
    OdbcStatement& mSt;
    // The next three are parallel, indexed by the column's number from 0, while ODBC calls take
    // that number plus 1.
    std::vector<OdbcFetch> mKinds;
    std::vector<OdbcColumnShape> mShapes;
    std::vector<bool> mAsText;  // columns read as text after a failed conversion
    std::vector<Buffer> mBuffers;
    std::vector<SQLUSMALLINT> mStatus;
    // The driver writes here on each block fetch, so its address must stay valid until release().
    SQLULEN mFetched = 0;
    bool mBound = false;       // columns and statement attributes are set
    bool mPositioned = false;  // SQLSetPos reached the current row of the block
    // Reused from value to value to save allocations; its content lasts only until the next read.
    QByteArray mValue;
};

ResultShape OdbcFetcher::Reader::describe() {
    ResultShape shape;
    SQLHSTMT h = mSt.handle();
    SQLSMALLINT n = 0;
    SQLNumResultCols(h, &n);
    mKinds.clear();
    mShapes.clear();
    mAsText.clear();
    for (SQLUSMALLINT i = 1; i <= SQLUSMALLINT(n); ++i) {
        SQLWCHAR name[512];
        SQLSMALLINT nameLen = 0, type = 0, digits = 0, nullable = SQL_NULLABLE_UNKNOWN;
        SQLULEN size = 0;
        if (!SQL_SUCCEEDED(
                SQLDescribeColW(h, i, name, 512, &nameLen, &type, &size, &digits, &nullable)))
            mSession.failOn(SQL_HANDLE_STMT, h, QStringLiteral("Cannot describe a column."));
        // Both start as SQL_FALSE, which stands when the driver does not write an answer.
        SQLLEN isUnsigned = SQL_FALSE, autoUnique = SQL_FALSE;
        SQLColAttributeW(h, i, SQL_DESC_UNSIGNED, nullptr, 0, nullptr, &isUnsigned);
        SQLColAttributeW(h, i, SQL_DESC_AUTO_UNIQUE_VALUE, nullptr, 0, nullptr, &autoUnique);
        FieldInfo f;
        // The driver reports the name's full length even when it cut the name to the buffer, hence
        // the limit of 511 characters plus the terminator.
        f.name = fromWide(name, qMin<qsizetype>(nameLen, 511));
        OdbcTypeMapping m = odbcTypeMapping(type, isUnsigned == SQL_TRUE);
        // Some drivers (SQLite's) report exact numerics as floating point
        // or text; the data source's own type name tells the truth.
        if (!isDecimalType(m.type) && m.fetch != OdbcFetch::Int) {
            const QString typeName = attribute(i, SQL_DESC_TYPE_NAME).trimmed();
            // Only the start is compared, as the name may carry more, as in DECIMAL(10,2).
            if (typeName.startsWith(QLatin1String("DECIMAL"), Qt::CaseInsensitive) ||
                typeName.startsWith(QLatin1String("NUMERIC"), Qt::CaseInsensitive))
                m = {adNumeric, OdbcFetch::Decimal};
        }
        f.type = m.type;
        // The size the driver describes is a length for text and binary but a precision for
        // decimals, so it goes to different fields.
        if (isTextType(f.type) || isBinaryType(f.type))
            f.definedSize = qint64(size);
        if (isDecimalType(f.type)) {
            f.precision = int(size);
            f.scale = digits;
        }
        f.nullable = nullable != SQL_NO_NULLS;
        f.autoIncrement = autoUnique == SQL_TRUE;
        f.baseTable = attribute(i, SQL_DESC_BASE_TABLE_NAME);
        if (!f.baseTable.isEmpty()) {
            f.baseColumn = attribute(i, SQL_DESC_BASE_COLUMN_NAME);
            f.baseCatalog = attribute(i, SQL_DESC_CATALOG_NAME);
            f.baseSchema = attribute(i, SQL_DESC_SCHEMA_NAME);
            // A base table is of use only together with its column, so it is dropped when the
            // driver names no column.
            if (f.baseColumn.isEmpty())
                f.baseTable.clear();
        }
        shape.fields.append(f);
        mKinds.push_back(m.fetch);
        // A size that does not fit counts as unknown.
        mShapes.push_back({m.fetch, size > SQLULEN(std::numeric_limits<qint64>::max() / 8)
                                        ? qint64(0)
                                        : qint64(size)});
        mAsText.push_back(false);
    }
    // Planned after the loop, because one column that needs SQLGetData can decide whether rows may
    // come in blocks at all.
    mPlan = planOdbcRead(mShapes, mSession.mGetData, textTransfer());
    return shape;
}

OdbcTextTransfer OdbcFetcher::Reader::textTransfer() const {
    // MariaDB: the driver's conversion to wide text stops at a NUL; its bytes
    // (the connection's UTF-8) are whole.
    if (mSession.mTextAsBytes)
        return OdbcTextTransfer::Utf8Bytes;
    return mSession.mWideData ? OdbcTextTransfer::Wide : OdbcTextTransfer::Narrow;
}

QString OdbcFetcher::Reader::attribute(SQLUSMALLINT col, SQLUSMALLINT field) {
    SQLWCHAR buf[512];
    SQLSMALLINT len = 0;
    if (!SQL_SUCCEEDED(SQLColAttributeW(mSt.handle(), col, field, buf, sizeof buf, &len, nullptr)))
        return {};
    // The driver gives len in bytes: with two-byte characters, 10 bytes are 5 characters.
    return fromWide(buf, clampLength(len / qsizetype(sizeof(SQLWCHAR)), 511));
}

void OdbcFetcher::Reader::failGet() {
    mSession.failOn(SQL_HANDLE_STMT, mSt.handle(), QStringLiteral("Reading a value failed."));
}

void OdbcFetcher::Reader::fetch(ColumnStore& store, ResultSink& sink) {
    // Columns the driver will not bind are read with SQLGetData.
    if (mPlan.anyBound())
        bind();
    fetchRows(store, sink);
}

// Sets the block size and binds the planned columns; when the driver refuses
// a binding, nothing stays bound and every column is read with SQLGetData.
void OdbcFetcher::Reader::bind() {
    SQLHSTMT h = mSt.handle();
    // Set before the first attribute, so that release() also undoes a setup that stopped halfway.
    mBound = true;
    auto setAttr = [&](SQLINTEGER attr, SQLPOINTER value) {
        return SQL_SUCCEEDED(SQLSetStmtAttr(h, attr, value, 0));
    };
    if (mPlan.blockRows > 1) {
        SQLULEN rows = 0;
        // A driver may take a smaller block than asked (SQLSTATE 01S02).
        if (!setAttr(SQL_ATTR_ROW_BIND_TYPE, reinterpret_cast<SQLPOINTER>(SQL_BIND_BY_COLUMN)) ||
            !setAttr(SQL_ATTR_ROW_ARRAY_SIZE,
                     reinterpret_cast<SQLPOINTER>(SQLULEN(mPlan.blockRows))) ||
            !SQL_SUCCEEDED(SQLGetStmtAttr(h, SQL_ATTR_ROW_ARRAY_SIZE, &rows, 0, nullptr)) ||
            rows < 1 || rows > SQLULEN(mPlan.blockRows))
            rows = 1;
        // The array must have its final size before the driver gets its address. It keeps that
        // size even if rows falls back to 1 below, and a size over 1 is what tells release() to
        // clear the pointers.
        mStatus.assign(size_t(rows), SQL_ROW_NOROW);
        if (rows > 1 && (!setAttr(SQL_ATTR_ROWS_FETCHED_PTR, &mFetched) ||
                         !setAttr(SQL_ATTR_ROW_STATUS_PTR, mStatus.data())))
            rows = 1;
        // The larger block may already be in force when a later attribute was refused; without
        // this the driver would write several rows into buffers made for one.
        if (rows == 1)
            setAttr(SQL_ATTR_ROW_ARRAY_SIZE, reinterpret_cast<SQLPOINTER>(SQLULEN(1)));
        mPlan.blockRows = int(rows);
    }
    const size_t rows = size_t(mPlan.blockRows);
    mBuffers.resize(mPlan.columns.size());
    for (size_t c = 0; c < mPlan.columns.size(); ++c) {
        const OdbcColumnRead& r = mPlan.columns[c];
        if (!r.bound)
            continue;
        Buffer& b = mBuffers[c];
        // Column-wise binding puts the cells one width apart: a width of 8 and 100 rows need 800
        // bytes, and row 3 starts at byte 24.
        b.data.resize(size_t(r.width) * rows);
        // Starts as null, so a cell the driver never fills is not read as data.
        b.ind.assign(rows, SQL_NULL_DATA);
        if (!SQL_SUCCEEDED(SQLBindCol(h, SQLUSMALLINT(c + 1), r.cType, b.data.data(),
                                      SQLLEN(r.width), b.ind.data()))) {
            // Columns before this one are already bound, so they are unbound before their buffers
            // go.
            release();
            for (OdbcColumnRead& col : mPlan.columns)
                col.bound = false;
            // With one row per fetch the cursor is already on the row SQLGetData reads, and
            // positionOn() has nothing to do.
            mPlan.blockRows = 1;
            return;
        }
    }
}

// Unbinds the columns and gives the statement its one-row fetch back, so
// that nothing points at buffers that are gone.
void OdbcFetcher::Reader::release() {
    if (!mBound)
        return;
    // bind() may call this before the destructor does; the second call then returns at once.
    mBound = false;
    SQLHSTMT h = mSt.handle();
    // The order matters: the driver must forget the addresses before the vectors below free the
    // memory.
    SQLFreeStmt(h, SQL_UNBIND);
    if (mStatus.size() > 1) {
        SQLSetStmtAttr(h, SQL_ATTR_ROW_STATUS_PTR, nullptr, 0);
        SQLSetStmtAttr(h, SQL_ATTR_ROWS_FETCHED_PTR, nullptr, 0);
        SQLSetStmtAttr(h, SQL_ATTR_ROW_ARRAY_SIZE, reinterpret_cast<SQLPOINTER>(SQLULEN(1)), 0);
    }
    mBuffers.clear();
    mStatus.clear();
}

void OdbcFetcher::Reader::fetchRows(ColumnStore& store, ResultSink& sink) {
    SQLHSTMT h = mSt.handle();
    const int n = int(mKinds.size());
    const bool block = mPlan.blockRows > 1;
    for (;;) {
        mFetched = 0;
        const SQLRETURN rc = SQLFetch(h);
        if (rc == SQL_NO_DATA)
            return;
        if (!SQL_SUCCEEDED(rc)) {
            // A fetch that fails after a cancel request ends the reading quietly, and the rows
            // stored so far stay.
            if (sink.cancelRequested())
                return;
            mSession.failOn(SQL_HANDLE_STMT, h, QStringLiteral("Fetching a row failed."));
        }
        if (rc == SQL_SUCCESS_WITH_INFO)
            mSt.check(rc);
        // The last block may be short: 250 rows in blocks of 100 end with mFetched = 50. The limit
        // keeps the index inside mStatus. Without blocks the driver is given no counter, and a
        // successful fetch means one row.
        const SQLULEN rows = block ? qMin<SQLULEN>(mFetched, mStatus.size()) : 1;
        for (SQLULEN r = 0; r < rows; ++r) {
            if (block) {
                if (mStatus[r] == SQL_ROW_NOROW)
                    continue;
                if (mStatus[r] == SQL_ROW_ERROR)
                    mSession.failOn(SQL_HANDLE_STMT, h, QStringLiteral("Fetching a row failed."));
            }
            // Cleared for each row, so the columns of a row that need SQLGetData share a single
            // SQLSetPos.
            mPositioned = false;
            // Each pass must append exactly one value or null to its column before finishRow(), or
            // the columns would drift apart.
            for (int c = 0; c < n; ++c)
                readValue(store, c, r);
            store.finishRow();
            if (!sink.rowFetched()) {
                // The row just finished is kept; closing the cursor discards the rest of the block
                // and of the result.
                SQLFreeStmt(h, SQL_CLOSE);
                return;
            }
        }
    }
}

// Makes the row of the block the one SQLGetData reads.
void OdbcFetcher::Reader::positionOn(SQLULEN row) {
    if (mPlan.blockRows <= 1 || mPositioned)
        return;
    // Rows are counted from 0 here and from 1 by SQLSetPos.
    mSt.check(SQLSetPos(mSt.handle(), SQLSETPOSIROW(row + 1), SQL_POSITION, SQL_LOCK_NO_CHANGE));
    mPositioned = true;
}

// A value of the row of the block (its bound buffer, or SQLGetData).
void OdbcFetcher::Reader::readValue(ColumnStore& store, int c, SQLULEN row) {
    const OdbcColumnRead& r = mPlan.columns[size_t(c)];
    if (!r.bound) {
        positionOn(row);
        get(store, c);
        return;
    }
    const Buffer& b = mBuffers[size_t(c)];
    const SQLLEN ind = b.ind[row];
    if (ind == SQL_NULL_DATA) {
        store.appendNull(c);
        return;
    }
    const char* cell = b.data.data() + size_t(r.width) * row;
    if (!r.variable) {
        appendFixed(store, c, mKinds[size_t(c)], cell);
        return;
    }
    // The indicator is the full length in bytes, and the terminator takes part of the cell: with a
    // width of 256 and a terminator of 1, a length of 255 is whole and 256 was cut.
    if (ind != SQL_NO_TOTAL && ind >= 0 && ind <= r.width - r.terminator) {
        appendVariable(store, c, cell, qsizetype(ind));
        return;
    }
    // Longer than its buffer: the whole value again, at its size when known.
    positionOn(row);
    if (readWhole(SQLUSMALLINT(c + 1), r.cType, r.terminator, &mValue,
                  ind == SQL_NO_TOTAL ? 0 : qint64(ind)))
        appendValue(store, c);
    else
        store.appendNull(c);
}

// Reads a value with SQLGetData, in its planned C type.
void OdbcFetcher::Reader::get(ColumnStore& store, int c) {
    if (mAsText[size_t(c)]) {
        getAsText(store, c);
        return;
    }
    const OdbcColumnRead& r = mPlan.columns[size_t(c)];
    const SQLUSMALLINT col = SQLUSMALLINT(c + 1);
    if (r.variable) {
        if (readWhole(col, r.cType, r.terminator, &mValue))
            appendValue(store, c);
        else
            store.appendNull(c);
        return;
    }
    // Large enough for the biggest fixed type read here, aligned for its members, and zeroed so
    // that bytes the driver leaves alone are defined.
    alignas(8) char cell[sizeof(SQL_TIMESTAMP_STRUCT) + 8] = {};
    SQLLEN ind = 0;
    if (!SQL_SUCCEEDED(SQLGetData(mSt.handle(), col, r.cType, cell, SQLLEN(r.width), &ind))) {
        // The driver cannot give this column in its C type (MDBTools knows
        // few): it is read as text, and that parsed, from now on.
        mAsText[size_t(c)] = true;
        getAsText(store, c);
        return;
    }
    if (ind == SQL_NULL_DATA)
        store.appendNull(c);
    else
        appendFixed(store, c, mKinds[size_t(c)], cell);
}

// Parses the trimmed copy according to the column's kind. Text that does not parse leaves the
// switch and is stored untrimmed as text, so an Int column holding 12.5 keeps those characters.
void OdbcFetcher::Reader::getAsText(ColumnStore& store, int c) {
    const SQLUSMALLINT col = SQLUSMALLINT(c + 1);
    if (!readWhole(col, SQL_C_CHAR, 1, &mValue)) {
        store.appendNull(c);
        return;
    }
    const QByteArray t = mValue.trimmed();
    bool ok = false;
    switch (mKinds[size_t(c)]) {
        case OdbcFetch::Int: {
            const qint64 v = t.toLongLong(&ok);
            if (ok) {
                store.appendInt64(c, v);
                return;
            }
            break;
        }
        case OdbcFetch::Double: {
            const double v = t.toDouble(&ok);
            if (ok) {
                store.appendDouble(c, v);
                return;
            }
            break;
        }
        case OdbcFetch::Bool:
            // Only these four spellings count as a Bool; a word such as yes stays text.
            if (t == "1" || t == "0" || t.compare("true", Qt::CaseInsensitive) == 0 ||
                t.compare("false", Qt::CaseInsensitive) == 0) {
                store.appendBool(c, t == "1" || t.compare("true", Qt::CaseInsensitive) == 0);
                return;
            }
            break;
        case OdbcFetch::Decimal:
            store.appendDecimal(c, t.constData(), t.size());
            return;
        case OdbcFetch::Date:
        case OdbcFetch::DateTime: {
            const QString text = QString::fromLatin1(t);
            QDateTime dt = QDateTime::fromString(text, Qt::ISODate);
            if (!dt.isValid())
                dt = QDateTime::fromString(text, QStringLiteral("yyyy-MM-dd HH:mm:ss"));
            // A date without a time is taken as midnight, so 1970-01-02 in a DateTime column
            // becomes 86400000.
            if (!dt.isValid()) {
                const QDate d = QDate::fromString(text, Qt::ISODate);
                if (d.isValid())
                    dt = QDateTime(d, QTime(0, 0));
            }
            if (dt.isValid()) {
                const qint64 days = dt.date().toJulianDay() - kUnixEpochJulianDay;
                // A Date column keeps only the day and drops the time that came with it.
                if (mKinds[size_t(c)] == OdbcFetch::Date)
                    store.appendDate(c, days);
                else
                    store.appendDateTime(c, days * 86400000LL + dt.time().msecsSinceStartOfDay());
                return;
            }
            break;
        }
        case OdbcFetch::Time: {
            const QTime tm = QTime::fromString(QString::fromLatin1(t), Qt::ISODate);
            if (tm.isValid()) {
                store.appendTime(c, tm.msecsSinceStartOfDay());
                return;
            }
            break;
        }
        case OdbcFetch::Bytes:
            // Takes mValue and not the trimmed copy, since bytes that look like white space belong
            // to the value.
            store.appendBytes(c, mValue.constData(), mValue.size());
            return;
        case OdbcFetch::Text:
            break;
    }
    // Whatever the text says, the user sees it as the driver wrote it.
    store.appendText(c, mValue.constData(), mValue.size());
}

// Reads a text or binary value whole into out; false when it is null.
// terminator: bytes the driver writes after a piece (0 for binary). The first
// piece is sizeHint bytes when the value's size is known (else 64 KB), the
// next one the rest the driver reports, or twice the last piece when it
// reports none: a long value takes a few calls, not one per piece.
bool OdbcFetcher::Reader::readWhole(SQLUSMALLINT col, SQLSMALLINT cType, int terminator,
                                    QByteArray* out, qint64 sizeHint) {
    // Bytes of the value gathered so far, without terminators; the next piece starts here and
    // overwrites the last terminator.
    qsizetype have = 0;
    qsizetype piece = sizeHint > 0 ? qsizetype(sizeHint) + terminator : kFirstPiece;
    bool first = true;
    for (;;) {
        if (out->size() < have + piece)
            out->resize(have + piece);
        SQLLEN ind = 0;
        const SQLRETURN rc =
            SQLGetData(mSt.handle(), col, cType, out->data() + have, SQLLEN(piece), &ind);
        // After a first piece this means the value is complete; before one there was nothing to
        // read, and the caller stores null.
        if (rc == SQL_NO_DATA) {
            out->resize(have);
            return !first;
        }
        if (!SQL_SUCCEEDED(rc))
            failGet();
        if (ind == SQL_NULL_DATA) {
            out->resize(0);
            return false;
        }
        first = false;
        const qsizetype room = piece - terminator;
        // Only a cut value goes on. A text of 100000 bytes with a terminator of 1 first fills
        // 65535 of the 65536 bytes; the rest is 34465, so the next piece is 34466 and ends it.
        if (!(rc == SQL_SUCCESS_WITH_INFO && (ind == SQL_NO_TOTAL || ind > room))) {
            out->resize(have + clampLength(qsizetype(ind), room));
            return true;
        }
        have += room;
        const qsizetype rest = ind == SQL_NO_TOTAL ? 0 : qsizetype(ind) - room;
        // With no total reported the pieces grow from 64 KB to 128 KB, then 256 KB, and so on.
        piece = rest > 0 ? rest + terminator : piece * 2;
    }
}

void OdbcFetcher::Reader::appendValue(ColumnStore& store, int c) {
    appendVariable(store, c, mValue.constData(), mValue.size());
    // Done after the store, which reads from this memory: one huge value should not hold its
    // buffer for the remaining rows.
    if (mValue.capacity() > kKeptValueBuffer)
        mValue = QByteArray();
}

// Stores a text, binary or decimal value as the driver gave it in its C type.
void OdbcFetcher::Reader::appendVariable(ColumnStore& store, int c, const char* data,
                                         qsizetype len) {
    switch (mKinds[size_t(c)]) {
        // The bytes are taken as narrow characters, so a decimal column must be planned with a
        // narrow C type.
        case OdbcFetch::Decimal: {
            const QByteArrayView t = QByteArrayView(data, len).trimmed();
            store.appendDecimal(c, t.data(), t.size());
            return;
        }
        case OdbcFetch::Bytes:
            store.appendBytes(c, data, len);
            return;
        default:
            break;
    }
    if (mPlan.columns[size_t(c)].cType == SQL_C_WCHAR) {
        // len is in bytes and a UTF-16 unit has two, so 10 bytes are 5 units; the store gets
        // UTF-8.
        const QByteArray u = QStringView(reinterpret_cast<const char16_t*>(data), len / 2).toUtf8();
        store.appendText(c, u.constData(), u.size());
    } else {
        store.appendText(c, data, len);
    }
}

OdbcFetcher::OdbcFetcher(OdbcSession& session, OdbcStatement& st)
    : d(std::make_unique<Reader>(session, st)) {}

// Defined here because unique_ptr needs the complete Reader to delete it, and the header only
// declares that class.
OdbcFetcher::~OdbcFetcher() = default;

ResultShape OdbcFetcher::describe() {
    return d->describe();
}

void OdbcFetcher::fetch(ColumnStore& store, ResultSink& sink) {
    d->fetch(store, sink);
}

// The reference points into the reader: it ends with the fetcher, and describe() or fetch() may
// change what it shows.
const OdbcReadPlan& OdbcFetcher::plan() const {
    return d->mPlan;
}

}  // namespace db
