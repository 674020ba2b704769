/*
 * Feeds a Qt table view from a recordset held by a guarded pointer, keeping only its row and
 * column counts. Binding connects the recordset's change signals to handlers that turn them into
 * model notifications. A cell read goes from model row through sourcePosition to a recordset
 * position, then to the bookmark the accessors take. The recordset has already changed when an
 * insert or removal is announced, so the shift fields bridge the two until the model's count
 * catches up.
 */
#include "query/RecordsetModel.h"

#include "query/db/DataType.h"
#include "query/db/FieldInfo.h"
#include "query/db/Recordset.h"

#include <limits>

namespace {

// Only an open recordset with every row fetched can be read. One closed (or
// still fetching) under the model has no rows to give: the view paints empty
// cells until the window detaches it.
bool readable(const db::Recordset* rs) {
    return rs && rs->state() == db::Recordset::adStateOpen;
}

}  // namespace

QString BLOBDataFormat_Format(bool isNull, qint64 size) {
    // An empty value shows nothing, just like NULL; 2048 bytes show as "[2048]".
    if (isNull || size == 0)
        return QString();
    return QLatin1Char('[') + QString::number(size) + QLatin1Char(']');
}

RecordsetModel::RecordsetModel(QObject* parent) : QAbstractTableModel(parent) {}

void RecordsetModel::setRecordset(db::Recordset* rs) {
    beginResetModel();
    // recordsChanged binds the same recordset again, so without this its signals would be
    // connected twice and a single insert counted as two rows.
    if (mRs)
        disconnect(mRs, nullptr, this, nullptr);
    mRs = rs;
    mRows = 0;
    mColumns = 0;
    // Tests the open bit alone, unlike readable(), so a recordset with further state bits set is
    // still bound and counted.
    if (mRs && (mRs->state() & db::Recordset::adStateOpen)) {
        const qint64 count = mRs->recordCount();
        // Qt counts rows in int: records past its maximum are not shown.
        mRows = int(std::min<qint64>(count, std::numeric_limits<int>::max()));
        mColumns = mRs->fieldCount();
        connect(mRs, &db::Recordset::recordsChanged, this, &RecordsetModel::recordsChanged);
        connect(mRs, &db::Recordset::rowChanged, this, &RecordsetModel::rowChanged);
        connect(mRs, &db::Recordset::rowInserted, this, &RecordsetModel::rowInserted);
        connect(mRs, &db::Recordset::rowRemoved, this, &RecordsetModel::rowRemoved);
    }
    endResetModel();
}

void RecordsetModel::recordsChanged() {
    setRecordset(mRs);
}

void RecordsetModel::rowChanged(qint64 position) {
    // Without columns, the last index below would be invalid.
    if (position < 0 || position >= mRows || mColumns == 0)
        return;
    const int row = int(position);
    emit dataChanged(index(row, 0), index(row, mColumns - 1));
}

void RecordsetModel::rowInserted(qint64 position) {
    // A position equal to mRows is valid here: the record was appended.
    if (position < 0 || position > mRows || mRows == std::numeric_limits<int>::max())
        return;
    const int row = int(position);
    mShiftFrom = row;
    mShift = 1;
    beginInsertRows({}, row, row);
    ++mRows;
    // Cleared before endInsertRows, whose listeners already read by the new layout.
    mShiftFrom = -1;
    mShift = 0;
    endInsertRows();
}

void RecordsetModel::rowRemoved(qint64 position) {
    if (position < 0 || position >= mRows)
        return;
    const int row = int(position);
    mShiftFrom = row;
    mShift = -1;
    beginRemoveRows({}, row, row);
    --mRows;
    mShiftFrom = -1;
    mShift = 0;
    endRemoveRows();
}

qint64 RecordsetModel::sourcePosition(int row) const {
    if (mShiftFrom < 0 || row < mShiftFrom)
        return row;
    // After position 2 is removed, row 2 gives -1 and row 3 reads position 2; for an insert at 2,
    // row 2 reads position 3.
    if (mShift < 0)
        return row == mShiftFrom ? -1 : row - 1;  // the removed record is gone already
    return row + 1;                               // the new record is not shown yet
}

qint64 RecordsetModel::bookmarkOfRow(int row) const {
    const qint64 position = sourcePosition(row);
    return readable(mRs) && row >= 0 && position >= 0 && position < mRs->recordCount()
               ? mRs->bookmarkAt(position)
               : -1;
}

bool RecordsetModel::isBinaryColumn(int column) const {
    return readable(mRs) && column >= 0 && column < mColumns &&
           db::isBinaryType(mRs->fieldInfo(column).type);
}

int RecordsetModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : mRows;
}

int RecordsetModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : mColumns;
}

QVariant RecordsetModel::data(const QModelIndex& index, int role) const {
    if (role != Qt::DisplayRole && role != Qt::EditRole)
        return {};
    if (!readable(mRs) || !index.isValid() || index.row() >= mRows || index.column() >= mColumns)
        return {};
    const qint64 position = sourcePosition(index.row());
    // mRows can differ from the recordset's own count, so both limits are checked.
    if (position < 0 || position >= mRs->recordCount())
        return {};
    const qint64 row = mRs->bookmarkAt(position);
    const int col = index.column();
    if (isBinaryColumn(col))
        return BLOBDataFormat_Format(mRs->isNull(row, col), mRs->byteSize(row, col));
    return mRs->text(row, col);
}

QVariant RecordsetModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (role != Qt::DisplayRole || !readable(mRs))
        return {};
    if (orientation == Qt::Horizontal)
        return section >= 0 && section < mColumns ? QVariant(mRs->fieldInfo(section).name)
                                                  : QVariant();
    return QVariant();
}

Qt::ItemFlags RecordsetModel::flags(const QModelIndex& index) const {
    if (!index.isValid())
        return Qt::NoItemFlags;
    // Without ItemIsEditable, a view opens no editor on these cells.
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable;
}
