// CSV, Quoted CSV and Tab Delimited: a header line of the field names, then
// a line a record; a value that holds the separator, a double quote or a line
// break goes in double quotes (Quoted CSV quotes every text, date and binary
// value), so that every reader splits the lines as they were.
#include "records/ConvertWriter.h"

using Kind = db::ColumnStore::Kind;
using namespace ConvertText;

namespace {

class CsvWriter final : public ConvertWriter {
public:
    CsvWriter(const ConvertSetup& setup, char separator, bool quoteTexts, const char* nullText)
        : ConvertWriter(setup),
          mSeparator(separator),
          mQuoteTexts(quoteTexts),
          mNullText(nullText) {
        mFieldSeparator = QByteArray(1, separator);
    }

    void header(ConvertBuffer& out) override {
        for (qsizetype i = 0; i < mSetup.names.size(); ++i) {
            if (i > 0)
                out.append(mSeparator);
            appendValue(mSetup.names[i], false, out);
        }
        out.append("\r\n");
    }
    void cell(int, const ConvertCell& c, ConvertBuffer& out) override {
        if (c.kind == Kind::Empty)
            out.append(mNullText);
        else if (!appendNumber(c, out))
            appendValue(textOf(c), mQuoteTexts, out);
    }
    void recordEnd(ConvertBuffer& out) override { out.append("\r\n", 2); }

private:
    void appendValue(QByteArrayView t, bool quote, ConvertBuffer& out) const {
        if (quote || needsCsvQuotes(t, mSeparator))
            appendCsvQuoted(t, out);
        else
            out.append(t);
    }

    const char mSeparator;
    const bool mQuoteTexts;
    const QByteArrayView mNullText;
};

}  // namespace

std::unique_ptr<ConvertWriter> MakeCsvWriter(const ConvertSetup& setup) {
    return std::make_unique<CsvWriter>(setup, ',', false, "");
}

std::unique_ptr<ConvertWriter> MakeQuotedCsvWriter(const ConvertSetup& setup) {
    return std::make_unique<CsvWriter>(setup, ',', true, "");
}

std::unique_ptr<ConvertWriter> MakeTabDelimitedWriter(const ConvertSetup& setup) {
    return std::make_unique<CsvWriter>(setup, '\t', false, "NULL");
}
