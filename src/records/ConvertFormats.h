#pragma once

#include <QString>

// The text formats the Records menu converts records to, in menu order, and
// the Excel workbook, which goes to a file rather than to the Text window.
enum class ConvertFormat {
    Csv,
    QuotedCsv,
    TabDelimited,
    InsertSql,
    SetSql,
    HtmlTable,
    ArrayC,
    Json,
    JsonLines,
    Markdown,
    Xlsx,
};

// How the Records menu offers one format and how its result is shown.
struct ConvertFormatInfo {
    ConvertFormat format;
    const char* objectName;  // the menu item's name
    const char* caption;     // the menu item's caption
    int helpContext;         // the Text window's help topic
    const char* filter;      // put in front of the Text window's file filters
};

// Every format, in menu order.
const ConvertFormatInfo* ConvertFormatTable(int* count);
const ConvertFormatInfo& ConvertFormatInfoOf(ConvertFormat format);
