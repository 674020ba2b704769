#pragma once

#include <QString>
#include <optional>

namespace db {
class Recordset;
}

// A cell of the shown records: its position in the recordset's order and its column.
struct RecordCell {
    qint64 position = 0;
    int column = 0;
    bool operator==(const RecordCell&) const = default;
};

// Find in the grid: the next cell (row by row, left to right) after from, or
// the previous one before it, that shows text (CellMatch), going round past
// the last record to the first (or the first to the last); from itself comes
// last. None when no shown cell shows it.
std::optional<RecordCell> FindInRecords(const db::Recordset& rs, const QString& text,
                                        RecordCell from, bool backward);
