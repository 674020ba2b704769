// HTML <table>: a header row of the field names, then a row a record, names
// and values HTML-escaped (line feeds as <br>, runs of spaces kept).
#include "records/ConvertWriter.h"

using Kind = db::ColumnStore::Kind;
using namespace ConvertText;

namespace {

class HtmlWriter final : public ConvertWriter {
public:
    explicit HtmlWriter(const ConvertSetup& setup) : ConvertWriter(setup) {
        mRecordSeparator = "\r\n";
    }

    void header(ConvertBuffer& out) override {
        out.append("<table border=\"1\">\r\n<tr>");
        for (const QByteArray& name : mSetup.names) {
            out.append("<th>");
            appendHtmlEscaped(name, out);
            out.append("</th>");
        }
        out.append("</tr>\r\n");
    }
    void recordStart(ConvertBuffer& out) override { out.append("<tr>"); }
    void cell(int, const ConvertCell& c, ConvertBuffer& out) override {
        if (c.kind == Kind::Empty) {
            out.append("<td></td>");
            return;
        }
        out.append("<td>");
        if (!appendNumber(c, out))
            appendHtmlEscaped(textOf(c), out);
        out.append("</td>");
    }
    void recordEnd(ConvertBuffer& out) override { out.append("</tr>"); }
    void footer(ConvertBuffer& out) override { out.append("\r\n</table>\r\n"); }
};

}  // namespace

std::unique_ptr<ConvertWriter> MakeHtmlWriter(const ConvertSetup& setup) {
    return std::make_unique<HtmlWriter>(setup);
}
