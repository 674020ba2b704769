#include "records/ConvertFormats.h"

namespace {

constexpr ConvertFormatInfo kFormats[] = {
    {ConvertFormat::Csv, "mnuCvtCSV", "-->  &CSV", 8701, "CSV Files (*.csv)|*.csv"},
    {ConvertFormat::QuotedCsv, "mnuCvtQuotedCSV", "-->  &Quoted CSV", 8701,
     "CSV Files (*.csv)|*.csv"},
    {ConvertFormat::TabDelimited, "mnuCvtTabDelimited", "-->  &Tab Delimited", 8703, ""},
    {ConvertFormat::InsertSql, "mnuCvtInsertSQL", "-->  &Insert (SQL)", 8704,
     "SQL Files (*.sql)|*.sql"},
    {ConvertFormat::SetSql, "mnuCvtSetSQL", "-->  &Set (SQL)", 8705, "SQL Files (*.sql)|*.sql"},
    {ConvertFormat::HtmlTable, "mnuCvtHTMLTable", "-->  &HTML <table>", 8706,
     "HTML Files (*.html,*.htm)|*.html;*.htm"},
    {ConvertFormat::ArrayC, "mnuCvtArrayC", "-->  &Array (C)", 8707,
     "C/C++ Files (*.c,*.cpp)|*.c;*.cpp"},
    {ConvertFormat::Json, "mnuCvtJSON", "-->  &JSON", 8701, "JSON Files (*.json)|*.json"},
    {ConvertFormat::JsonLines, "mnuCvtJSONLines", "-->  JSON &Lines", 8701,
     "JSON Lines Files (*.jsonl)|*.jsonl"},
    {ConvertFormat::Markdown, "mnuCvtMarkdown", "-->  &Markdown Table", 8701,
     "Markdown Files (*.md)|*.md"},
    {ConvertFormat::Xlsx, "mnuCvtExcel", "-->  &Excel Workbook...", 8701,
     "Excel Workbooks (*.xlsx)|*.xlsx"},
};

}  // namespace

const ConvertFormatInfo* ConvertFormatTable(int* count) {
    *count = static_cast<int>(sizeof kFormats / sizeof kFormats[0]);
    return kFormats;
}

const ConvertFormatInfo& ConvertFormatInfoOf(ConvertFormat format) {
    for (const ConvertFormatInfo& f : kFormats) {
        if (f.format == format)
            return f;
    }
    return kFormats[0];
}
