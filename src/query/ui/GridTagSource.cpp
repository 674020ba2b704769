/*
 * Gives tag code the records shown in a grid: whether a field exists, the record count, the
 * current value, the selected rows and a walk over one field. Row selection is followed through
 * signals and kept as an ordered list plus a set for lookups; rows become bookmarks only when
 * asked for. Each model reset clears both and reconnects to the current selection model.
 * currentValue and walkField need an open recordset that has the field, which hasField confirms.
 */
#include "query/ui/GridTagSource.h"

#include "query/RecordsetModel.h"
#include "query/db/Recordset.h"

#include <QItemSelectionModel>
#include <QTableView>

namespace {

// Walks one field of a read-only clone, so the grid keeps its position.
class CloneWalker : public TagRecordWalker {
public:
    // Takes ownership of the clone; column is the index of the field that value reads at each
    // record.
    CloneWalker(std::unique_ptr<db::Recordset> clone, int column)
        : mClone(std::move(clone)), mColumn(column) {}

    void moveToBookmark(TagBookmark bookmark) override { mClone->setBookmark(bookmark); }
    void moveFirst() override { mClone->moveFirst(); }
    void moveNext() override { mClone->moveNext(); }
    bool atEnd() const override { return mClone->eof(); }
    QVariant value() const override { return mClone->currentValue(mColumn); }

private:
    std::unique_ptr<db::Recordset> mClone;
    int mColumn;
};

}  // namespace

GridTagSource::GridTagSource(QTableView* grid, RecordsetModel* model) : mGrid(grid), mModel(model) {
    connect(mModel, &QAbstractItemModel::modelReset, this, &GridTagSource::reset);
}

void GridTagSource::reset() {
    // Row numbers belong to the records shown before the reset, so the old selection cannot be
    // carried over.
    mSelectedRows.clear();
    mSelectedSet.clear();
    if (QItemSelectionModel* sm = mGrid->selectionModel()) {
        disconnect(sm, nullptr, this, nullptr);
        connect(sm, &QItemSelectionModel::selectionChanged, this, &GridTagSource::selectionChanged);
    }
}

void GridTagSource::selectionChanged(const QItemSelection& selected,
                                     const QItemSelection& deselected) {
    // Only whole rows count as selected records, as with the grid's row
    // selectors; the list keeps the order in which the user selected them.
    QItemSelectionModel* sm = mGrid->selectionModel();
    QSet<int> gone;
    // A row leaves the selection as soon as one of its cells is deselected; rows that were never
    // listed are skipped.
    for (const QItemSelectionRange& r : deselected)
        for (int row = r.top(); row <= r.bottom(); ++row)
            if (mSelectedSet.contains(row) && !sm->isRowSelected(row, QModelIndex()))
                gone.insert(row);
    if (!gone.isEmpty()) {
        mSelectedRows.removeIf([&](int row) { return gone.contains(row); });
        for (int row : gone)
            mSelectedSet.remove(row);
    }
    // Several ranges can cover one row, and the set keeps it from being listed twice.
    for (const QItemSelectionRange& r : selected)
        for (int row = r.top(); row <= r.bottom(); ++row)
            if (!mSelectedSet.contains(row) && sm->isRowSelected(row, QModelIndex())) {
                mSelectedSet.insert(row);
                mSelectedRows.append(row);
            }
}

bool GridTagSource::recordsShown() const {
    // isHidden asks about the grid itself: it stays false when only a parent is not visible.
    return !mGrid->isHidden() && mModel->recordset();
}

bool GridTagSource::hasField(const QString& name) const {
    db::Recordset* rs = mModel->recordset();
    return rs && rs->fields().indexOf(name) >= 0;
}

qint64 GridTagSource::recordCount() const {
    db::Recordset* rs = mModel->recordset();
    return rs ? rs->recordCount() : 0;
}

bool GridTagSource::atNewRecord() const {
    // The grid offers no row for a new record while records are read-only.
    return false;
}

QVariant GridTagSource::currentValue(const QString& field) const {
    db::Recordset* rs = mModel->recordset();
    // With no current cell the row is -1, and the first row is read instead.
    const int row = std::max(mGrid->currentIndex().row(), 0);
    return rs->value(mModel->bookmarkOfRow(row), rs->fields().indexOf(field));
}

QList<TagBookmark> GridTagSource::selectedBookmarks() const {
    QList<TagBookmark> bookmarks;
    bookmarks.reserve(mSelectedRows.size());
    // The bookmarks come out in the order of selection, not of row number.
    for (int row : mSelectedRows)
        bookmarks.append(mModel->bookmarkOfRow(row));
    return bookmarks;
}

std::unique_ptr<TagRecordWalker> GridTagSource::walkField(const QString& field) const {
    db::Recordset* rs = mModel->recordset();
    // The field name is looked up once here, and the walker then reads by index.
    return std::make_unique<CloneWalker>(rs->clone(), rs->fields().indexOf(field));
}
