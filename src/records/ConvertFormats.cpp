/*
 * Ties each format to its menu entry, its file filter and the function that writes it. A row sets
 * either makeWriter, for a text format, or writeFile, as the workbook does, and leaves the other
 * null, so a caller has to test which one is there before calling it. The rows are constant and
 * live as long as the program, so the pointers and references handed out stay valid.
 */
#include "records/ConvertFormats.h"

#include "records/XlsxConvert.h"

// The formats' writers, each in a file of its own (ConvertCsvWriter.cpp, ...).
std::unique_ptr<ConvertWriter> MakeCsvWriter(const ConvertSetup&);
std::unique_ptr<ConvertWriter> MakeQuotedCsvWriter(const ConvertSetup&);
std::unique_ptr<ConvertWriter> MakeTabDelimitedWriter(const ConvertSetup&);
std::unique_ptr<ConvertWriter> MakeInsertWriter(const ConvertSetup&);
std::unique_ptr<ConvertWriter> MakeSetWriter(const ConvertSetup&);
std::unique_ptr<ConvertWriter> MakeHtmlWriter(const ConvertSetup&);
std::unique_ptr<ConvertWriter> MakeArrayCWriter(const ConvertSetup&);
std::unique_ptr<ConvertWriter> MakeJsonWriter(const ConvertSetup&);
std::unique_ptr<ConvertWriter> MakeJsonLinesWriter(const ConvertSetup&);
// A further text format needs its function declared here and a row in the table; the table takes
// the function's address, so one without a definition fails at link time.
std::unique_ptr<ConvertWriter> MakeMarkdownWriter(const ConvertSetup&);

namespace {

// clang-format off
constexpr ConvertFormatInfo kFormats[] = {
    {ConvertFormat::Csv, "mnuCvtCSV", "-->  &CSV", 8701,
     "CSV Files (*.csv)|*.csv", MakeCsvWriter, nullptr, false},
    {ConvertFormat::QuotedCsv, "mnuCvtQuotedCSV", "-->  &Quoted CSV", 8701,
     "CSV Files (*.csv)|*.csv", MakeQuotedCsvWriter, nullptr, false},
    {ConvertFormat::TabDelimited, "mnuCvtTabDelimited", "-->  &Tab Delimited", 8703,
     "", MakeTabDelimitedWriter, nullptr, false},
    {ConvertFormat::InsertSql, "mnuCvtInsertSQL", "-->  &Insert (SQL)", 8704,
     "SQL Files (*.sql)|*.sql", MakeInsertWriter, nullptr, true},
    {ConvertFormat::SetSql, "mnuCvtSetSQL", "-->  &Set (SQL)", 8705,
     "SQL Files (*.sql)|*.sql", MakeSetWriter, nullptr, false},
    {ConvertFormat::HtmlTable, "mnuCvtHTMLTable", "-->  &HTML <table>", 8706,
     "HTML Files (*.html,*.htm)|*.html;*.htm", MakeHtmlWriter, nullptr, false},
    {ConvertFormat::ArrayC, "mnuCvtArrayC", "-->  &Array (C)", 8707,
     "C/C++ Files (*.c,*.cpp)|*.c;*.cpp", MakeArrayCWriter, nullptr, false},
    {ConvertFormat::Json, "mnuCvtJSON", "-->  &JSON", 8708,
     "JSON Files (*.json)|*.json", MakeJsonWriter, nullptr, false},
    {ConvertFormat::JsonLines, "mnuCvtJSONLines", "-->  JSON &Lines", 8709,
     "JSON Lines Files (*.jsonl)|*.jsonl", MakeJsonLinesWriter, nullptr, false},
    {ConvertFormat::Markdown, "mnuCvtMarkdown", "-->  &Markdown Table", 8710,
     "Markdown Files (*.md)|*.md", MakeMarkdownWriter, nullptr, false},
    {ConvertFormat::Xlsx, "mnuCvtExcel", "-->  &Excel Workbook...", 8711,
     "Excel Workbooks (*.xlsx)|*.xlsx", nullptr, WriteRecordsXlsx, false},
};
// clang-format on

}  // namespace

// Stores the number of rows in count, which must not be null; the result points to the first row.
const ConvertFormatInfo* ConvertFormatTable(int* count) {
    *count = static_cast<int>(sizeof kFormats / sizeof kFormats[0]);
    return kFormats;
}

// Searches by the format value, so the rows may be reordered without regard to the enum.
const ConvertFormatInfo& ConvertFormatInfoOf(ConvertFormat format) {
    for (const ConvertFormatInfo& f : kFormats) {
        if (f.format == format)
            return f;
    }
    // A value without a row gets the first one, CSV, since a reference cannot be null; moving
    // another row to the front changes this fallback.
    return kFormats[0];
}
