#pragma once

#include <QString>
#include <memory>
#include <vector>

namespace db {
class Recordset;
}

// The quick filter of the records grid: which records show a text in any of
// their cells, letter case ignored (CellMatch). The answer is a row mask for
// Recordset::setRowFilter.
//
// Typing narrows: when the new text contains the last one, only the records
// the last text kept are searched again. The rows are searched in slices on
// a few threads at once (reading the store only), so that a key typed over a
// million records returns quickly.
class RecordsFilter {
public:
    // Starts afresh (other records, or the filter cleared).
    void reset();
    // The records of rs showing text, by row; null for an empty text (every
    // record). The recordset must not change during the call.
    std::shared_ptr<const std::vector<bool>> apply(const db::Recordset& rs, const QString& text);
    const QString& text() const { return mText; }

private:
    QString mText;
    std::shared_ptr<const std::vector<bool>> mKeep;
};
