// The records grid's sort and quick filter, kept on the shown recordset.
#include "db/Recordset.h"
#include "records/RecordsFind.h"
#include "records/RecordsetModel.h"

bool RecordsetModel::sortable() const {
    return mRs && (mRs->state() == db::Recordset::adStateOpen) && !mGrowing;
}

// Sorting acts on the recordset, so the model's own rows are not reordered here. A column outside
// 0 to mColumns - 1 is ignored; showOriginalOrder() is the way back to no sort.
void RecordsetModel::sortByColumn(int column, Qt::SortOrder order) {
    if (!sortable() || column < 0 || column >= mColumns)
        return;
    mRs->setSortKeys({{column, order == Qt::DescendingOrder}}, db::RecordSorter::TextOrder::Locale);
    // Set only once the recordset has taken the keys: when setSortKeys raises, sortColumn() and
    // sortOrder() still tell the previous sort.
    mSortColumn = column;
    mSortOrder = order;
}

void RecordsetModel::showOriginalOrder() {
    if (!sortable())
        return;
    mRs->setSortKeys({}, db::RecordSorter::TextOrder::Locale);
    mSortColumn = -1;
    mSortOrder = Qt::AscendingOrder;
}

void RecordsetModel::setFilterText(const QString& text) {
    if (!sortable() || text == mFilter.text())
        return;
    mRs->setRowFilter(mFilter.apply(*mRs, text));
}

qint64 RecordsetModel::unfilteredCount() const {
    return sortable() ? mRs->unfilteredCount() : mRows;
}

int RecordsetModel::currentRecordRow() const {
    if (!sortable())
        return -1;
    const qint64 position = mRs->absolutePosition();
    // A position before the first or past the last row of the model gives -1, not a row the grid
    // lacks.
    return position >= 0 && position < mRows ? int(position) : -1;
}

QModelIndex RecordsetModel::findCell(const QString& text, const QModelIndex& from,
                                     bool backward) const {
    if (!sortable() || mRows == 0 || mColumns == 0)
        return {};
    RecordCell start{from.row(), from.column()};
    // The new-record row (row == mRows) holds no record, so it counts as no start. The search
    // wraps: with 5 rows and 3 columns, going forward from {4, 2} reaches {0, 0} first.
    if (!from.isValid() || from.row() >= mRows)
        // Before the first cell going forward, after the last going back.
        start = backward ? RecordCell{0, 0} : RecordCell{mRows - 1, mColumns - 1};
    const std::optional<RecordCell> found = FindInRecords(*mRs, text, start, backward);
    return found ? index(int(found->position), found->column) : QModelIndex();
}
