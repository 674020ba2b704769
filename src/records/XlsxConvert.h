#pragma once

#include <QString>

class RecordsConverter;

// Writes the converter's records as an Excel workbook at path: one worksheet,
// a header row of the field names, then a row a record with typed cells
// (numbers and Booleans as such, dates and times as dates with their
// format, texts as texts (a NUL and every control character in the
// worksheet's _xHHHH_ escape, a text reading as one with its "_" escaped),
// binary values as 0x and hexadecimal digits, NULL as
// an empty cell). Honours the converter's columns, records and progress.
// The file is replaced only by a whole workbook. Raises AppError when the
// workbook cannot be written or a value does not fit into a cell; false when
// the progress stopped it. Either way the file that was there stays.
bool WriteRecordsXlsx(RecordsConverter& records, const QString& path);
