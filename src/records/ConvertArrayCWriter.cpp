// Array (C): an array initialiser, texts as C string literals; several
// columns make a braced line a record, one column one line of values.
#include "records/ConvertWriter.h"

using Kind = db::ColumnStore::Kind;
using namespace ConvertText;

namespace {

class ArrayCWriter final : public ConvertWriter {
public:
    explicit ArrayCWriter(const ConvertSetup& setup)
        : ConvertWriter(setup), mSeveral(setup.names.size() > 1) {
        mFieldSeparator = ", ";
        mRecordSeparator = mSeveral ? ",\r\n" : ", ";
    }

    void header(ConvertBuffer& out) override { out.append(mSeveral ? "{\r\n" : "{"); }
    void recordStart(ConvertBuffer& out) override {
        if (mSeveral)
            out.append('{');
    }
    void cell(int, const ConvertCell& c, ConvertBuffer& out) override {
        if (c.kind == Kind::Empty) {
            out.append("NULL");
        } else if (!appendNumber(c, out)) {
            out.append('"');
            appendCEscaped(textOf(c), out);
            out.append('"');
        }
    }
    void recordEnd(ConvertBuffer& out) override {
        if (mSeveral)
            out.append('}');
    }
    void footer(ConvertBuffer& out) override { out.append(mSeveral ? "\r\n}" : "}"); }

private:
    const bool mSeveral;
};

}  // namespace

std::unique_ptr<ConvertWriter> MakeArrayCWriter(const ConvertSetup& setup) {
    return std::make_unique<ArrayCWriter>(setup);
}
