#include "records/ui/GridSelection.h"

#include <QAbstractItemModel>
#include <QItemSelectionModel>
#include <QTableView>

GridSelection::GridSelection(QTableView* grid) : QObject(grid), mGrid(grid) {
    connect(grid->model(), &QAbstractItemModel::modelReset, this, &GridSelection::reset);
    reset();
}

void GridSelection::reset() {
    mRows.clear();
    mSet.clear();
    if (QItemSelectionModel* sm = mGrid->selectionModel()) {
        disconnect(sm, nullptr, this, nullptr);
        connect(sm, &QItemSelectionModel::selectionChanged, this, &GridSelection::selectionChanged);
    }
}

void GridSelection::selectionChanged(const QItemSelection& selected,
                                     const QItemSelection& deselected) {
    // Only whole rows count as selected records, as with row selectors.
    QItemSelectionModel* sm = mGrid->selectionModel();
    QSet<int> gone;
    for (const QItemSelectionRange& r : deselected)
        for (int row = r.top(); row <= r.bottom(); ++row)
            if (mSet.contains(row) && !sm->isRowSelected(row, QModelIndex()))
                gone.insert(row);
    if (!gone.isEmpty()) {
        mRows.removeIf([&](int row) { return gone.contains(row); });
        for (int row : gone)
            mSet.remove(row);
    }
    for (const QItemSelectionRange& r : selected)
        for (int row = r.top(); row <= r.bottom(); ++row)
            if (!mSet.contains(row) && sm->isRowSelected(row, QModelIndex())) {
                mSet.insert(row);
                mRows.append(row);
            }
}
