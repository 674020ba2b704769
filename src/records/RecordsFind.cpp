/*
 * Treats the cells as one ring numbered row by row and steps round it from the starting cell until
 * one matches.
 */
#include "records/RecordsFind.h"

#include "db/Recordset.h"
#include "records/CellMatch.h"

#include <algorithm>

std::optional<RecordCell> FindInRecords(const db::Recordset& rs, const QString& text,
                                        RecordCell from, bool backward) {
    const qint64 rows = rs.recordCount();
    const int columns = rs.fieldCount();
    if (text.isEmpty() || rows == 0 || columns == 0)
        return std::nullopt;
    const CellMatch match(text);
    const qint64 cells = rows * columns;
    qint64 start = std::clamp<qint64>(from.position, 0, rows - 1) * columns +
                   std::clamp(from.column, 0, columns - 1);
    // A step back is taken as cells - 1 forward, which keeps the remainder from going negative:
    // with 12 cells, going back from cell 0 gives 11 % 12, the last cell.
    const qint64 step = backward ? cells - 1 : 1;
    for (qint64 i = 1; i <= cells; ++i) {
        const qint64 cell = (start + i * step) % cells;
        const qint64 position = cell / columns;
        const int column = static_cast<int>(cell % columns);
        if (match.matches(rs, rs.bookmarkAt(position), column))
            return RecordCell{position, column};
    }
    return std::nullopt;
}
