#include "records/RecordsetModel.h"

#include "app/AppError.h"
#include "records/CellValue.h"

#include "db/Connection.h"
#include "db/DataType.h"
#include "db/FieldInfo.h"
#include "db/Recordset.h"

#include <QTimer>
#include <limits>

namespace {

// An open recordset with every row fetched can be read, walked and edited.
// One closed under the model has no rows to give: the view paints empty
// cells until the window detaches it.
bool readable(const db::Recordset* rs) {
    return rs && rs->state() == db::Recordset::adStateOpen;
}

// An open recordset, fetched or still fetching: its fields and the rows
// fetched so far can be shown.
bool showing(const db::Recordset* rs) {
    return rs && (rs->state() & db::Recordset::adStateOpen);
}

int clampedRows(qint64 count) {
    return int(std::min<qint64>(count, std::numeric_limits<int>::max()));
}

bool isNumericType(int type) {
    using namespace db;
    switch (type) {
        case adTinyInt:
        case adSmallInt:
        case adInteger:
        case adBigInt:
        case adSingle:
        case adDouble:
        case adDecimal:
        case adNumeric:
        case adCurrency:
            return true;
        default:
            return false;
    }
}

}  // namespace

QString BLOBDataFormat_Format(bool isNull, qint64 size) {
    if (isNull || size == 0)
        return QString();
    return QLatin1Char('[') + QString::number(size) + QLatin1Char(']');
}

RecordsetModel::RecordsetModel(QObject* parent) : QAbstractTableModel(parent) {
    mGrow = new QTimer(this);
    mGrow->setInterval(kGrowMs);
    connect(mGrow, &QTimer::timeout, this, [this] { grow(); });
}

void RecordsetModel::setRecordset(db::Recordset* rs) {
    if (rs && rs == mRs && mGrewWithFetch) {
        // The records shown as they arrived stay shown once they are all in.
        if (!(rs->state() & db::Recordset::adStateFetching))
            fetchEnded();
        return;
    }
    if (rs != mRs) {
        // Another recordset has an order and a filter of its own.
        mSortColumn = -1;
        mFilter.reset();
    }
    bind(rs);
}

void RecordsetModel::bind(db::Recordset* rs) {
    beginResetModel();
    if (mRs)
        disconnect(mRs, nullptr, this, nullptr);
    mGrow->stop();
    mSinceBatch.invalidate();
    mGrowing = false;
    mGrewWithFetch = false;
    mRs = rs;
    mChangedSizes.clear();
    mChangedRows.clear();
    mRows = 0;
    mColumns = 0;
    if (showing(mRs)) {
        mRows = clampedRows(mRs->recordCount());
        mColumns = mRs->fieldCount();
        connect(mRs, &QObject::destroyed, this, &RecordsetModel::recordsetDestroyed);
        if (mRs->state() & db::Recordset::adStateFetching) {
            mGrowing = true;
            mGrewWithFetch = true;
            connect(mRs, &db::Recordset::fetchProgress, this, [this] { grow(); });
            connect(mRs, &db::Recordset::fetchComplete, this, &RecordsetModel::fetchEnded);
            mGrow->start();
        } else {
            connectEdits();
        }
    }
    endResetModel();
}

void RecordsetModel::connectEdits() {
    connect(mRs, &db::Recordset::recordsChanged, this, &RecordsetModel::recordsChanged);
    connect(mRs, &db::Recordset::rowChanged, this, &RecordsetModel::rowChanged);
    connect(mRs, &db::Recordset::rowInserted, this, &RecordsetModel::rowInserted);
    connect(mRs, &db::Recordset::rowRemoved, this, &RecordsetModel::rowRemoved);
}

void RecordsetModel::grow(bool last) {
    if (!mGrowing || !showing(mRs))
        return;
    if (!last && mSinceBatch.isValid() && mSinceBatch.elapsed() < kMinBatchGapMs)
        return;
    // The count is loaded with acquire order: the rows below it are complete.
    const int rows = clampedRows(mRs->recordCount());
    if (rows <= mRows)
        return;
    beginInsertRows({}, mRows, rows - 1);
    mRows = rows;
    endInsertRows();
    mSinceBatch.start();
}

void RecordsetModel::fetchEnded() {
    if (!mGrowing)
        return;
    mGrow->stop();
    disconnect(mRs, &db::Recordset::fetchProgress, this, nullptr);
    disconnect(mRs, &db::Recordset::fetchComplete, this, &RecordsetModel::fetchEnded);
    if (!readable(mRs)) {
        mGrowing = false;  // closed: the view shows empty cells until detached
        return;
    }
    grow(true);  // the last rows
    connectEdits();
    if (mEditable) {
        // The row that adds a record comes last.
        beginInsertRows({}, mRows, mRows);
        mGrowing = false;
        endInsertRows();
    } else {
        mGrowing = false;
    }
}

void RecordsetModel::recordsetDestroyed() {
    bind(nullptr);  // mRs is null by now
}

void RecordsetModel::recordsChanged() {
    bind(mRs);
}

void RecordsetModel::rowChanged(qint64 position) {
    if (position < 0 || position >= mRows || mColumns == 0)
        return;
    const int row = int(position);
    if (readable(mRs)) {
        const qint64 bookmark = mRs->bookmarkAt(position);
        for (int col = 0; col < mColumns; ++col)
            mChangedSizes.remove({bookmark, col});
        mChangedRows.insert(bookmark);
    }
    emit dataChanged(index(row, 0), index(row, mColumns - 1));
}

void RecordsetModel::rowInserted(qint64 position) {
    if (position < 0 || position > mRows || mRows == std::numeric_limits<int>::max())
        return;
    const int row = int(position);
    mShiftFrom = row;
    mShift = 1;
    beginInsertRows({}, row, row);
    ++mRows;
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
    return showing(mRs) && column >= 0 && column < mColumns &&
           db::isBinaryType(mRs->fieldInfo(column).type);
}

int RecordsetModel::rowCount(const QModelIndex& parent) const {
    if (parent.isValid())
        return 0;
    return mEditable && !mGrowing && readable(mRs) ? mRows + 1 : mRows;
}

int RecordsetModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : mColumns;
}

namespace {

// What a screen reader says of a cell: the text the grid paints (NULL for a
// NULL value, which has no text of its own), and for a binary cell what its
// painted button and keys do.
QVariant accessibleCellData(const RecordsetModel& model, const QModelIndex& index, int role) {
    const QVariant shown = model.data(index, Qt::DisplayRole);
    if (!shown.isValid())
        return {};  // no record there (the new-record row)
    if (role == Qt::AccessibleTextRole)
        return model.data(index, RecordsetModel::IsNullRole).toBool() ? QStringLiteral("NULL")
                                                                      : shown;
    if (!model.isBinaryColumn(index.column()))
        return {};
    return QStringLiteral(
        "The \"...\" button or the context-menu key opens the menu that saves the value to a "
        "file, loads it from one or sets it to NULL; F3 shows the value.");
}

}  // namespace

QVariant RecordsetModel::data(const QModelIndex& index, int role) const {
    if (role == Qt::AccessibleTextRole || role == Qt::AccessibleDescriptionRole)
        return accessibleCellData(*this, index, role);
    if (role != Qt::DisplayRole && role != Qt::EditRole && role != IsNullRole &&
        role != Qt::TextAlignmentRole)
        return {};
    if (!showing(mRs) || !index.isValid() || index.row() >= mRows || index.column() >= mColumns)
        return {};
    const int col = index.column();
    if (role == Qt::TextAlignmentRole)
        return isNumericType(mRs->fieldInfo(col).type)
                   ? QVariant(int(Qt::AlignRight | Qt::AlignVCenter))
                   : QVariant();
    const qint64 position = sourcePosition(index.row());
    if (position < 0 || position >= mRs->recordCount())
        return {};
    // While the rows arrive they are in the fetched order: a position is a row.
    const qint64 row = mGrowing ? position : mRs->bookmarkAt(position);
    if (role == IsNullRole)
        return !isBinaryColumn(col) && mRs->isNull(row, col);
    if (isBinaryColumn(col)) {
        // A pending value's size, measured without a copy of it (a loaded
        // file may be large).
        if (mRs->isPendingRow(row))
            return BLOBDataFormat_Format(mRs->isNull(row, col), mRs->byteSize(row, col));
        return BLOBDataFormat_Format(mRs->isNull(row, col), binarySize(row, col));
    }
    return mRs->text(row, col);
}

qint64 RecordsetModel::binarySize(qint64 bookmark, int col) const {
    if (!mChangedRows.contains(bookmark))
        return mRs->byteSize(bookmark, col);  // from the store, without a copy
    auto it = mChangedSizes.find({bookmark, col});
    if (it == mChangedSizes.end())
        it = mChangedSizes.insert({bookmark, col}, mRs->byteSize(bookmark, col));
    return *it;
}

void RecordsetModel::setEditable(bool editable) {
    if (editable == mEditable)
        return;
    beginResetModel();
    mEditable = editable;
    endResetModel();
}

int RecordsetModel::pendingRow() const {
    if (!readable(mRs) || mRs->editMode() == db::Recordset::adEditNone)
        return -1;
    const qint64 position = mRs->absolutePosition();
    return position >= 0 && position < mRows ? int(position) : -1;
}

db::Recordset* RecordsetModel::recordset() const {
    return mRs;
}

void RecordsetModel::setCurrentRow(int row) {
    if (mRs && row < mRs->recordCount())
        mRs->setAbsolutePosition(row);
}

const db::SqlDialect& RecordsetModel::dialect() const {
    static const db::SqlDialect none;
    const db::Connection* cn = mRs ? mRs->activeConnection() : nullptr;
    return cn ? cn->dialect() : none;
}

void RecordsetModel::makeCurrent(int row) {
    if (!readable(mRs) || row < 0 || row >= mRows)
        return;
    if (mRs->absolutePosition() != row)
        mRs->setAbsolutePosition(row);
}

void RecordsetModel::setCellValue(int row, int column, const QVariant& value) {
    if (!readable(mRs) || column < 0 || column >= mColumns)
        return;
    if (isNewRecordRow(row)) {
        mRs->addNew();
    } else {
        makeCurrent(row);
    }
    mRs->fields().item(column).setValue(value);
}

bool RecordsetModel::setData(const QModelIndex& index, const QVariant& value, int role) {
    if (role != Qt::EditRole || !index.isValid() || !(flags(index) & Qt::ItemIsEditable))
        return false;
    const int row = index.row();
    const int col = index.column();
    const QString text = value.toString();
    // Leaving a cell unchanged is no edit (a NULL stays NULL).
    if (!isNewRecordRow(row) && text == data(index, Qt::EditRole).toString() &&
        data(index, IsNullRole).toBool() == text.isEmpty())
        return true;
    if (isNewRecordRow(row) && text.isEmpty())
        return true;
    const CellValue parsed = ParseCellText(mRs->fieldInfo(col), text);
    if (!parsed.ok) {
        emit editRefused(parsed.error);
        return false;
    }
    try {
        setCellValue(row, col, parsed.value);
    } catch (const AppError& e) {
        emit editRefused(e.description());
        return false;
    }
    return true;
}

QVariant RecordsetModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (role != Qt::DisplayRole || !showing(mRs))
        return {};
    if (orientation == Qt::Horizontal)
        return section >= 0 && section < mColumns ? QVariant(mRs->fieldInfo(section).name)
                                                  : QVariant();
    // The row that adds a record is marked as grids mark it.
    if (isNewRecordRow(section))
        return QStringLiteral("*");
    return QVariant();
}

Qt::ItemFlags RecordsetModel::flags(const QModelIndex& index) const {
    if (!index.isValid())
        return Qt::NoItemFlags;
    Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    if (mEditable && !mGrowing && readable(mRs) && !isBinaryColumn(index.column()))
        f |= Qt::ItemIsEditable;
    return f;
}
