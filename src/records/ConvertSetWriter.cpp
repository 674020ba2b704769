// Set (SQL): the first column's values as the engine's literals, in
// parentheses, for an IN list.
#include "records/ConvertWriter.h"

using namespace ConvertText;

namespace {

class SetWriter final : public ConvertWriter {
public:
    explicit SetWriter(const ConvertSetup& setup) : ConvertWriter(setup) {
        mRecordSeparator = ", ";
        mFirstColumnOnly = true;
    }

    void header(ConvertBuffer& out) override { out.append('('); }
    void cell(int, const ConvertCell& c, ConvertBuffer& out) override { appendSqlValue(c, out); }
    void footer(ConvertBuffer& out) override { out.append(')'); }
};

}  // namespace

std::unique_ptr<ConvertWriter> MakeSetWriter(const ConvertSetup& setup) {
    return std::make_unique<SetWriter>(setup);
}
