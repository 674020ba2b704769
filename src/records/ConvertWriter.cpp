/*
 * Turns stored cells into the text forms that the format writers share. Each helper switches on
 * the cell's kind and reads the value from the store by row and column. appendNumber and textOf
 * cover different kinds and are used one after the other, while appendSqlValue handles every kind
 * and falls back on textOf for text and dates. The scratch buffer belongs to the writer as a
 * whole, so a view into it must be used before the next helper refills it.
 */
#include "records/ConvertWriter.h"

#include <cmath>

using Kind = db::ColumnStore::Kind;
using namespace ConvertText;

// Virtual because the factories hand out writers as pointers to this base, which deletes them.
ConvertWriter::~ConvertWriter() = default;

bool ConvertWriter::appendNumber(const ConvertCell& c, ConvertBuffer& out) {
    switch (c.kind) {
        case Kind::Int64:
            appendInt(out, c.store->int64At(c.row, c.col));
            return true;
        case Kind::Bool:
            out.append(c.store->int64At(c.row, c.col) ? '1' : '0');
            return true;
        case Kind::Double:
            appendReal(out, c.store->doubleAt(c.row, c.col));
            return true;
        case Kind::Decimal:
            out.append(c.store->bytesAt(c.row, c.col));
            return true;
        // NULL also ends here, so a caller that must tell it from text has to check for
        // Kind::Empty itself.
        default:
            return false;
    }
}

QByteArrayView ConvertWriter::textOf(const ConvertCell& c, char dateSeparator) {
    switch (c.kind) {
        case Kind::Text:
        // These are already stored as text, so the view points into the store and nothing is
        // copied.
        case Kind::Decimal:
            return c.store->bytesAt(c.row, c.col);
        case Kind::Bytes:
            mScratch.clear();
            appendLatin1(mScratch, c.store->bytesAt(c.row, c.col));
            return mScratch.view();
        case Kind::Date:
            mScratch.clear();
            appendDate(mScratch, c.store->int64At(c.row, c.col));
            return mScratch.view();
        case Kind::Time:
            mScratch.clear();
            appendTime(mScratch, c.store->int64At(c.row, c.col));
            return mScratch.view();
        case Kind::DateTime:
            mScratch.clear();
            appendDateTime(mScratch, c.store->int64At(c.row, c.col), dateSeparator);
            return mScratch.view();
        // NULL, integers, Booleans and doubles have no text form here and give an empty view;
        // callers deal with them first.
        default:
            return {};
    }
}

void ConvertWriter::appendSqlValue(const ConvertCell& c, ConvertBuffer& out) {
    const db::SqlDialect& dialect = mSetup.dialect;
    switch (c.kind) {
        case Kind::Empty:
            out.append("NULL");
            break;
        case Kind::Int64:
            appendInt(out, c.store->int64At(c.row, c.col));
            break;
        case Kind::Bool:
            out.append(dialect.booleanLiteral(c.store->int64At(c.row, c.col) != 0).toUtf8());
            break;
        case Kind::Double: {
            const double d = c.store->doubleAt(c.row, c.col);
            // NaN and infinities cannot be written as digits, so the dialect spells them; finite
            // values skip the detour through QString.
            if (std::isfinite(d))
                appendReal(out, d);
            else
                out.append(dialect.realLiteral(d).toUtf8());
            break;
        }
        case Kind::Decimal:
            out.append(
                dialect.decimalLiteral(QString::fromUtf8(c.store->bytesAt(c.row, c.col))).toUtf8());
            break;
        case Kind::Bytes:
            out.append(
                dialect.binaryLiteral(c.store->bytesAt(c.row, c.col).toByteArray()).toUtf8());
            break;
        default:
            // Text, dates, times and date-times become string literals, date-times with a space
            // between date and time.
            out.append(dialect.stringLiteral(QString::fromUtf8(textOf(c))).toUtf8());
    }
}
