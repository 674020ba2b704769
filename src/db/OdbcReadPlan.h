#pragma once

#include "db/OdbcTypes.h"

#include <QtGlobal>
#include <vector>

namespace db {

// What a driver allows when columns are bound (SQLGetInfo's
// SQL_GETDATA_EXTENSIONS, and whether SQLSetPos can position on a row of a
// fetched block so that SQLGetData reads that row).
struct OdbcGetDataAbilities {
    bool answered = false;   // the driver answered the question at all
    bool anyColumn = false;  // SQLGetData also before the last bound column
    bool anyOrder = false;   // SQLGetData in any column order
    bool block = false;      // SQLGetData on a row of a block (after SQLSetPos)
    bool bound = false;      // SQLGetData on a bound column
    bool positions = false;  // SQLSetPos(SQL_POSITION) reaches the row asked for
    bool widePrefix = true;  // a long UTF-16 text may be cut into a bound prefix

    // From the SQL_GETDATA_EXTENSIONS bit mask.
    static OdbcGetDataAbilities fromMask(quint32 mask, bool setPosPositions);
};

// How a result's texts travel: UTF-16 (SQL_C_WCHAR), the driver's narrow
// encoding (SQL_C_CHAR, UTF-8 here) or the connection's UTF-8 bytes
// (SQL_C_BINARY: a NUL inside a text stays).
enum class OdbcTextTransfer : quint8 { Wide, Narrow, Utf8Bytes };

// One result column as described: how it is read and its column size
// (characters for texts, bytes for binary, digits for decimals; 0 unknown).
struct OdbcColumnShape {
    OdbcFetch fetch = OdbcFetch::Text;
    qint64 size = 0;
};

// How one column is read.
struct OdbcColumnRead {
    short cType = 0;        // the C type asked for (SQL_C_...)
    bool bound = false;     // in a bound buffer; else by SQLGetData
    bool variable = false;  // a text, binary or decimal value: may be longer than its buffer
    qint64 width = 0;       // bytes of one row's buffer (bound columns)
    int terminator = 0;     // bytes the driver writes after a text (0 binary, 1 narrow, 2 wide)
};

// How the rows of a result are read: which columns are bound, with what
// buffers, and how many rows one SQLFetch brings (column-wise binding).
// A value longer than its buffer, and an unbound column, are read with
// SQLGetData, on the row just fetched, or after SQLSetPos on a row of a block
// where the driver allows it; otherwise rows come one at a time.
struct OdbcReadPlan {
    std::vector<OdbcColumnRead> columns;
    int blockRows = 1;

    bool anyBound() const;
    // Bytes of the bound buffers for one row, indicators included.
    qint64 rowBytes() const;
};

// Bound buffers are kept to about this size for a block of rows.
constexpr qint64 kOdbcBlockBytes = 1 << 20;
constexpr int kOdbcMaxBlockRows = 1024;
// A value that may be longer than this is bound with a buffer of
// kOdbcLongPrefixBytes, its rest read with SQLGetData when it is longer.
constexpr qint64 kOdbcMaxBoundBytes = 8192;
constexpr qint64 kOdbcLongPrefixBytes = 512;

OdbcReadPlan planOdbcRead(const std::vector<OdbcColumnShape>& columns,
                          const OdbcGetDataAbilities& abilities, OdbcTextTransfer text);

}  // namespace db
