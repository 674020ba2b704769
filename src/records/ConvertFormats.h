#pragma once

#include "records/ConvertWriter.h"

#include <QString>

class RecordsConverter;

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

// Writes the converter's records to a file of the format; false when the
// user stopped it (nothing is written then). Raises AppError.
using ConvertFileWriter = bool (*)(RecordsConverter& records, const QString& path);

// How the Records menu offers one format, and what writes it: a text
// format's writer, or a file format's file writer.
struct ConvertFormatInfo {
    ConvertFormat format;
    const char* objectName;           // the menu item's name
    const char* caption;              // the menu item's caption
    int helpContext;                  // the Text window's help topic
    const char* filter;               // put in front of the Text window's file filters
    ConvertWriterFactory makeWriter;  // a text format
    ConvertFileWriter writeFile;      // else a file format: to a file the user chooses
    bool namesTable;                  // asks for the table name when it cannot be told
};

// Every format, in menu order.
const ConvertFormatInfo* ConvertFormatTable(int* count);
const ConvertFormatInfo& ConvertFormatInfoOf(ConvertFormat format);
