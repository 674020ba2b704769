// Markdown Table: a header row of the field names and its rule, then a row a
// record; "|" escaped, markup as HTML entities (Markdown passes HTML through),
// line breaks as <br>, binary values in hexadecimal.
#include "records/ConvertWriter.h"

using Kind = db::ColumnStore::Kind;
using namespace ConvertText;

namespace {

class MarkdownWriter final : public ConvertWriter {
public:
    explicit MarkdownWriter(const ConvertSetup& setup) : ConvertWriter(setup) {}

    void header(ConvertBuffer& out) override {
        out.append('|');
        for (const QByteArray& name : mSetup.names) {
            out.append(' ');
            appendMarkdownEscaped(name, out);
            out.append(" |");
        }
        out.append("\r\n|");
        for (qsizetype i = 0; i < mSetup.names.size(); ++i)
            out.append(" --- |");
        out.append("\r\n");
    }
    void recordStart(ConvertBuffer& out) override { out.append('|'); }
    void cell(int, const ConvertCell& c, ConvertBuffer& out) override {
        out.append(' ');
        if (c.kind == Kind::Bytes) {
            out.append("0x");
            appendHex(out, c.store->bytesAt(c.row, c.col));
        } else if (c.kind != Kind::Empty && !appendNumber(c, out)) {
            appendMarkdownEscaped(textOf(c), out);
        }
        out.append(" |");
    }
    void recordEnd(ConvertBuffer& out) override { out.append("\r\n"); }
};

}  // namespace

std::unique_ptr<ConvertWriter> MakeMarkdownWriter(const ConvertSetup& setup) {
    return std::make_unique<MarkdownWriter>(setup);
}
