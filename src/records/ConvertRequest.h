#pragma once

#include "records/ConvertFormats.h"

#include <QList>
#include <QString>
#include <functional>

namespace db {
class Recordset;
class SqlDialect;
}  // namespace db

// One conversion the user asked for in the Records menu, as the grid tells it.
struct ConvertRequest {
    ConvertFormat format = ConvertFormat::Csv;
    // The grid's first and last selected column; negative when none is selected.
    int firstColumn = -1;
    int lastColumn = -1;
    // The bookmarks of the selected records in the order of their selection;
    // empty: every record.
    QList<qint64> bookmarks;
    // Shift was held: INSERT asks for the table name with an empty suggestion.
    bool askTable = false;
};

// The progress dialog of a conversion.
struct ConvertProgress {
    std::function<void(const QString& message, qint64 total)> init;
    // false once the user pressed Cancel.
    std::function<bool(qint64 increment)> advance;
    std::function<void()> unload;
};

// Runs the request on the records: asks for the table name of INSERT
// statements when it cannot be told, converts behind the progress dialog
// (none for no records), and shows the text in the Text window with the
// format's help topic and file filter (a stopped conversion says how many
// records it holds in the caption), or writes a file format (the Excel
// workbook) to the file the user chooses, replacing it only when whole; a
// Cancel then says that the file was not written. Every error is shown in a
// message box.
void RunConversion(const ConvertRequest& request, const db::Recordset& records,
                   const db::SqlDialect& dialect, const ConvertProgress& progress);

// The Text window's caption note of a conversion stopped after done of total
// records; empty when it is complete.
QString ConvertCaptionNote(qint64 done, qint64 total);
