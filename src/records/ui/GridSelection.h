#pragma once

#include <QList>
#include <QObject>
#include <QSet>

class QItemSelection;
class QTableView;

// The records a user selected in the grid with its row selectors, in the
// order of selection: value-set tags list them in that order.
class GridSelection : public QObject {
    Q_OBJECT
public:
    explicit GridSelection(QTableView* grid);

    // Starts afresh for the records the grid shows now.
    void reset();
    // The selected rows, in selection order.
    const QList<int>& rows() const { return mRows; }

private:
    void selectionChanged(const QItemSelection& selected, const QItemSelection& deselected);

    QTableView* mGrid;
    QList<int> mRows;
    QSet<int> mSet;  // the same rows, for lookups
};
