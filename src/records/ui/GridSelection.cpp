/*
 * Turns the view's highlighted ranges into a list of rows in the order they were picked. Each
 * selection change first drops the rows that lost their last picking range, then appends the newly
 * picked ones. mRows keeps the order and mSet the same rows for lookup, so both must change
 * together. A model reset empties both.
 */
#include "records/ui/GridSelection.h"

#include <QAbstractItemModel>
#include <QItemSelectionModel>
#include <QTableView>

// The grid must have its model before this runs, since the model is used at once.
GridSelection::GridSelection(QTableView* grid) : QObject(grid), mGrid(grid) {
    connect(grid->model(), &QAbstractItemModel::modelReset, this, &GridSelection::reset);
    reset();
}

void GridSelection::reset() {
    mRows.clear();
    mSet.clear();
    if (QItemSelectionModel* sm = mGrid->selectionModel()) {
        // Disconnecting first keeps a repeated reset on the same selection model from delivering
        // every change twice.
        disconnect(sm, nullptr, this, nullptr);
        connect(sm, &QItemSelectionModel::selectionChanged, this, &GridSelection::selectionChanged);
    }
}

const QList<int>& GridSelection::rows() const {
    static const QList<int> none;
    if (mRows.size() == 1) {
        // One cell alone is where the user stands, not what he picked.
        const QItemSelection all = mGrid->selectionModel()->selection();
        // Two cells of one row, or a whole row, still count as a picked record.
        if (all.size() == 1 && all.first().height() == 1 && all.first().width() == 1)
            return none;
    }
    return mRows;
}

bool GridSelection::picksRecords(int top, int bottom) const {
    // In a grid of 10 rows, the range 0 to 9 picks nothing, while 0 to 8 picks nine rows.
    return top > 0 || bottom < mGrid->model()->rowCount() - 1;
}

bool GridSelection::stillPicked(int row) const {
    for (const QItemSelectionRange& r : mGrid->selectionModel()->selection())
        if (row >= r.top() && row <= r.bottom() && picksRecords(r.top(), r.bottom()))
            return true;
    return false;
}

void GridSelection::selectionChanged(const QItemSelection& selected,
                                     const QItemSelection& deselected) {
    QSet<int> gone;
    // The selection model is already up to date here, so a row that lost one cell but keeps
    // another highlighted stays, at its old place in the order.
    for (const QItemSelectionRange& r : deselected)
        for (int row = r.top(); row <= r.bottom(); ++row)
            if (mSet.contains(row) && !stillPicked(row))
                gone.insert(row);
    if (!gone.isEmpty()) {
        mRows.removeIf([&](int row) { return gone.contains(row); });
        for (int row : gone)
            mSet.remove(row);
    }
    for (const QItemSelectionRange& r : selected) {
        if (!picksRecords(r.top(), r.bottom()))
            continue;
        for (int row = r.top(); row <= r.bottom(); ++row)
            if (!mSet.contains(row)) {
                mSet.insert(row);
                mRows.append(row);
            }
    }
}
