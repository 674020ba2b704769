// JSON and JSON Lines: an object a record, keyed by the field names, with
// typed values (numbers, Booleans, null; binary values in base 64, dates in
// ISO 8601). JSON puts the objects in one array, JSON Lines one on each line.
#include "records/ConvertWriter.h"

#include <cmath>

using Kind = db::ColumnStore::Kind;
using namespace ConvertText;

namespace {

// Both layouts share the cell code; they differ only in the record separator and in what header,
// recordEnd and footer write.
class JsonWriter final : public ConvertWriter {
public:
    JsonWriter(const ConvertSetup& setup, bool lines) : ConvertWriter(setup), mLines(lines) {
        mFieldSeparator = ",";
        // JSON Lines needs no separator because recordEnd already ends each line. The array needs
        // a comma between two objects but none after the last, which is what a separator gives.
        if (!lines)
            mRecordSeparator = ",\r\n";
    }

    void header(ConvertBuffer& out) override {
        // With no records, header and footer together give "[]" on one line. Otherwise the footer
        // starts with the line break that the last object lacks, since no separator follows it.
        if (!mLines)
            out.append(mSetup.records == 0 ? "[" : "[\r\n");
    }
    void recordStart(ConvertBuffer& out) override { out.append('{'); }
    void cell(int index, const ConvertCell& c, ConvertBuffer& out) override {
        appendJsonString(mSetup.names[index], out);
        out.append(':');
        appendValue(c, out);
    }
    void recordEnd(ConvertBuffer& out) override { out.append(mLines ? "}\n" : "}"); }
    void footer(ConvertBuffer& out) override {
        if (!mLines)
            out.append(mSetup.records == 0 ? "]\r\n" : "\r\n]\r\n");
    }

private:
    void appendValue(const ConvertCell& c, ConvertBuffer& out) {
        switch (c.kind) {
            case Kind::Empty:
                out.append("null");
                break;
            case Kind::Int64:
                appendInt(out, c.store->int64At(c.row, c.col));
                break;
            case Kind::Bool:
                out.append(c.store->int64At(c.row, c.col) ? "true" : "false");
                break;
            case Kind::Double: {
                // JSON has no NaN or infinities.
                const double d = c.store->doubleAt(c.row, c.col);
                if (std::isfinite(d))
                    appendReal(out, d);
                else
                    out.append("null");
                break;
            }
            case Kind::Decimal: {
                // A decimal goes out digit for digit, never through a double, which could round
                // it. Digits that are no valid JSON number become a string, so the output still
                // parses.
                const QByteArrayView digits = c.store->bytesAt(c.row, c.col);
                if (isJsonNumber(digits))
                    out.append(digits);
                else
                    appendJsonString(digits, out);
                break;
            }
            case Kind::Bytes:
                // The scratch buffer is shared with textOf, so it is emptied first and its view
                // used up before anything refills it.
                mScratch.clear();
                appendBase64(mScratch, c.store->bytesAt(c.row, c.col));
                appendJsonString(mScratch.view(), out);
                break;
            default:
                // Text, dates, times and date-times end here; the 'T' affects date-times only.
                appendJsonString(textOf(c, 'T'), out);
        }
    }

    const bool mLines;
};

}  // namespace

std::unique_ptr<ConvertWriter> MakeJsonWriter(const ConvertSetup& setup) {
    return std::make_unique<JsonWriter>(setup, false);
}

std::unique_ptr<ConvertWriter> MakeJsonLinesWriter(const ConvertSetup& setup) {
    return std::make_unique<JsonWriter>(setup, true);
}
