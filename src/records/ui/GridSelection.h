#pragma once

#include <QList>
#include <QObject>
#include <QSet>

class QItemSelection;
class QTableView;

// The records a user selected in the grid, in the order of selection:
// value-set tags list them in that order. A record is selected when any of
// its cells is highlighted (its row selector, or cells picked across rows
// with Ctrl or Shift), so that what the grid shows is what tags and
// conversions take. A single highlighted cell is the current record, not a
// selection, and a range over every record (a column chosen by its header)
// selects columns, not records.
class GridSelection : public QObject {
    Q_OBJECT
public:
    explicit GridSelection(QTableView* grid);

    // Starts afresh for the records the grid shows now.
    void reset();
    // The selected rows, in selection order.
    const QList<int>& rows() const;

private:
    void selectionChanged(const QItemSelection& selected, const QItemSelection& deselected);
    // The range picks records: it does not span every row of the grid.
    bool picksRecords(int top, int bottom) const;
    // A cell of the row is still highlighted by a range that picks records.
    bool stillPicked(int row) const;

    QTableView* mGrid;
    QList<int> mRows;
    QSet<int> mSet;  // the same rows, for lookups
};
