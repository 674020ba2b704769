#include "db/OdbcReadPlan.h"

#include <sql.h>
#include <sqlext.h>

#include <algorithm>

namespace db {

OdbcGetDataAbilities OdbcGetDataAbilities::fromMask(quint32 mask, bool setPosPositions) {
    OdbcGetDataAbilities a;
    a.answered = true;
    a.anyColumn = mask & SQL_GD_ANY_COLUMN;
    a.anyOrder = mask & SQL_GD_ANY_ORDER;
    a.block = mask & SQL_GD_BLOCK;
    a.bound = mask & SQL_GD_BOUND;
    a.positions = setPosPositions;
    return a;
}

bool OdbcReadPlan::anyBound() const {
    return std::any_of(columns.begin(), columns.end(),
                       [](const OdbcColumnRead& c) { return c.bound; });
}

qint64 OdbcReadPlan::rowBytes() const {
    qint64 n = 0;
    for (const OdbcColumnRead& c : columns)
        if (c.bound)
            n += c.width + qint64(sizeof(SQLLEN));
    return n;
}

namespace {

// A value of a fixed size: its C type and size.
bool fixedRead(OdbcFetch fetch, OdbcColumnRead* r) {
    switch (fetch) {
        case OdbcFetch::Int:
            *r = {SQL_C_SBIGINT, true, false, qint64(sizeof(SQLBIGINT)), 0};
            return true;
        case OdbcFetch::Bool:
            *r = {SQL_C_BIT, true, false, qint64(sizeof(unsigned char)), 0};
            return true;
        case OdbcFetch::Double:
            *r = {SQL_C_DOUBLE, true, false, qint64(sizeof(double)), 0};
            return true;
        case OdbcFetch::Date:
            *r = {SQL_C_TYPE_DATE, true, false, qint64(sizeof(SQL_DATE_STRUCT)), 0};
            return true;
        case OdbcFetch::Time:
            *r = {SQL_C_TYPE_TIME, true, false, qint64(sizeof(SQL_TIME_STRUCT)), 0};
            return true;
        case OdbcFetch::DateTime:
            *r = {SQL_C_TYPE_TIMESTAMP, true, false, qint64(sizeof(SQL_TIMESTAMP_STRUCT)), 0};
            return true;
        case OdbcFetch::Decimal:
        case OdbcFetch::Bytes:
        case OdbcFetch::Text:
            return false;
    }
    return false;
}

// A text, binary or decimal value: its C type, and the bytes its longest
// value takes in that type (0 when the size is unknown).
OdbcColumnRead variableRead(const OdbcColumnShape& shape, OdbcTextTransfer text, qint64* bytes) {
    OdbcColumnRead r;
    r.variable = true;
    const qint64 size = shape.size > 0 ? shape.size : 0;
    switch (shape.fetch) {
        case OdbcFetch::Decimal:
            // Digits, a sign and a point (and a zero before it).
            r.cType = SQL_C_CHAR;
            r.terminator = 1;
            *bytes = size > 0 ? size + 3 : 0;
            break;
        case OdbcFetch::Bytes:
            r.cType = SQL_C_BINARY;
            *bytes = size;
            break;
        default:
            // A character takes up to four bytes of UTF-8, or two UTF-16 units.
            r.cType = text == OdbcTextTransfer::Wide     ? SQL_C_WCHAR
                      : text == OdbcTextTransfer::Narrow ? SQL_C_CHAR
                                                         : SQL_C_BINARY;
            r.terminator = text == OdbcTextTransfer::Wide     ? 2
                           : text == OdbcTextTransfer::Narrow ? 1
                                                              : 0;
            *bytes = size * 4;
            break;
    }
    return r;
}

}  // namespace

OdbcReadPlan planOdbcRead(const std::vector<OdbcColumnShape>& columns,
                          const OdbcGetDataAbilities& abilities, OdbcTextTransfer text) {
    OdbcReadPlan plan;
    plan.columns.reserve(columns.size());
    for (const OdbcColumnShape& shape : columns) {
        OdbcColumnRead r;
        if (!fixedRead(shape.fetch, &r)) {
            qint64 bytes = 0;
            r = variableRead(shape, text, &bytes);
            // A value longer than its buffer is read again whole with
            // SQLGetData, which needs that call on a bound column.
            const bool whole = bytes > 0 && bytes <= kOdbcMaxBoundBytes;
            r.bound = abilities.bound;
            r.width = whole ? bytes + r.terminator : kOdbcLongPrefixBytes;
            // Where the driver cannot cut a long UTF-16 text into a bound
            // prefix, the text comes whole through SQLGetData.
            if (!whole && r.cType == SQL_C_WCHAR && !abilities.widePrefix)
                r.bound = false;
        }
        // A driver that does not bind reads every column with SQLGetData.
        r.bound = r.bound && abilities.answered;
        plan.columns.push_back(r);
    }
    // Without SQL_GD_ANY_COLUMN, SQLGetData reads only columns after the last
    // bound one: bind no column after the first unbound one.
    if (!abilities.anyColumn) {
        bool unboundSeen = false;
        for (OdbcColumnRead& c : plan.columns) {
            unboundSeen = unboundSeen || !c.bound;
            c.bound = c.bound && !unboundSeen;
        }
    }
    if (!plan.anyBound())
        return plan;
    const bool getData =
        std::any_of(plan.columns.begin(), plan.columns.end(),
                    [](const OdbcColumnRead& c) { return !c.bound || c.variable; });
    // SQLGetData on a row of a block needs the driver's support, and a
    // SQLSetPos that reaches that row.
    if (getData && !(abilities.block && abilities.positions))
        return plan;
    plan.blockRows = int(std::clamp<qint64>(kOdbcBlockBytes / std::max<qint64>(1, plan.rowBytes()),
                                            1, kOdbcMaxBlockRows));
    return plan;
}

}  // namespace db
