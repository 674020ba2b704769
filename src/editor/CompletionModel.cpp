/*
 * Shows a run of a shared index as the rows of a Qt list model; a row becomes an index position by
 * adding the start of the run.
 */
#include "editor/CompletionModel.h"

void CompletionModel::setRange(std::shared_ptr<const CompletionIndex> index,
                               CompletionIndex::Range range) {
    beginResetModel();
    mIndex = std::move(index);
    // Without an index the range is emptied too, so rowCount reports no rows.
    mRange = mIndex ? range : CompletionIndex::Range{};
    endResetModel();
}

void CompletionModel::clear() {
    setRange(nullptr, {});
}

int CompletionModel::rowCount(const QModelIndex& parent) const {
    // List rows have no children, so a valid parent gets 0.
    return parent.isValid() ? 0 : int(mRange.count);
}

QString CompletionModel::entry(int row) const {
    if (!mIndex || row < 0 || row >= mRange.count)
        return QString();
    return mIndex->entry(mRange.first + row);
}

QVariant CompletionModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.column() != 0)
        return QVariant();
    if (role == Qt::DisplayRole || role == Qt::AccessibleTextRole)
        return entry(index.row());
    return QVariant();
}
