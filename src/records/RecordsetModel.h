#pragma once

#include "records/RecordsFilter.h"

#include <QAbstractTableModel>
#include <QElapsedTimer>
#include <QHash>
#include <QPointer>
#include <QSet>

class QTimer;

namespace db {
class Recordset;
class SqlDialect;
}  // namespace db

// The records grid's model. It reads the shown recordset directly, cell by
// cell through its fast accessors, so a million rows cost nothing until they
// are painted. Rows follow the recordset's order (sorting included). A record
// written back, added or deleted is reported as that one row (dataChanged,
// rowsInserted, rowsRemoved), so the view keeps its current cell, selection
// and scroll position; only a new order or another recordset resets.
//
// A recordset still fetching is shown as its rows arrive: the model grows
// by the rows fetched so far in batches (rowsInserted), when the recordset
// reports progress and every kGrowMs, never row by row. Until the fetch
// ends the rows are read-only and in the fetched order.
class RecordsetModel : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit RecordsetModel(QObject* parent = nullptr);

    // How often a growing model looks for new rows, and the least time
    // between two batches: the view paints each batch, so a fast fetch
    // still costs it a paint every few frames only.
    static constexpr int kGrowMs = 100;
    static constexpr int kMinBatchGapMs = 50;

    // Shows another recordset, or none. The model never owns it. The same
    // recordset again, once its fetch has ended, keeps the rows shown.
    void setRecordset(db::Recordset* rs);
    // The recordset is still fetching and the model grows with it.
    bool growing() const { return mGrowing; }
    db::Recordset* recordset() const;

    // The grid allows updating, adding and deleting records.
    void setEditable(bool editable);
    bool editable() const { return mEditable; }
    // The last row of an editable grid, which adds a record when typed into.
    bool isNewRecordRow(int row) const { return mEditable && !mGrowing && row == mRows; }
    // The grid row of the recordset's pending record, -1 when none.
    int pendingRow() const;
    // Sets a cell to a value (NULL for an invalid QVariant), adding the record
    // on the new-record row. Raises AppError as the recordset does.
    void setCellValue(int row, int column, const QVariant& value);
    // Makes the grid row the recordset's current record; a pending edit of
    // another record is written first (raises AppError when that fails).
    void makeCurrent(int row);

    // The recordset's current record follows a row of its records, as the
    // tag substitution reads it (the new-record row leaves it where it is).
    void setCurrentRow(int row);
    // The SQL dialect of the shown records' connection; the default one when
    // there is none.
    const db::SqlDialect& dialect() const;

    // The grid's sort (RecordsetModelOrder.cpp): the records by one column,
    // stable, texts by the locale's collation, on the recordset itself, so
    // that everything reading the shown records reads them in this order.
    // No column (-1) is the order the database returned. Nothing while the
    // records still arrive. Raises AppError as the recordset does.
    void sortByColumn(int column, Qt::SortOrder order);
    void showOriginalOrder();
    int sortColumn() const { return mSortColumn; }
    Qt::SortOrder sortOrder() const { return mSortOrder; }
    // The quick filter: only the records showing the text in a cell, letter
    // case ignored (RecordsFilter), again on the recordset itself; an empty
    // text shows every record.
    void setFilterText(const QString& text);
    QString filterText() const { return mFilter.text(); }
    // The records shown without the filter.
    qint64 unfilteredCount() const;
    // Records all in, so they can be sorted and filtered.
    bool sortable() const;
    // The grid row of the recordset's current record (which sorting and
    // filtering keep current), -1 when there is none.
    int currentRecordRow() const;
    // Find (RecordsFind): the next cell after from (or the previous one
    // before it) showing text, round past the end; invalid when none does.
    // An invalid from starts before the first cell.
    QModelIndex findCell(const QString& text, const QModelIndex& from, bool backward) const;

    // The cell holds NULL: the grid paints a greyed NULL, which is not its text.
    static constexpr int IsNullRole = Qt::UserRole + 1;

    // The recordset's bookmark of a grid row.
    qint64 bookmarkOfRow(int row) const;
    // Binary columns show their size and cannot be typed into.
    bool isBinaryColumn(int column) const;

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;

signals:
    // A typed value was not taken; the message says why.
    void editRefused(const QString& message);

private:
    // Binds the recordset afresh (a reset).
    void bind(db::Recordset* rs);
    void connectEdits();
    // Announces the rows fetched since the last batch; unless last (the
    // fetch has ended), not within kMinBatchGapMs of the last batch.
    void grow(bool last = false);
    void fetchEnded();
    void recordsetDestroyed();
    void recordsChanged();
    void rowChanged(qint64 position);
    void rowInserted(qint64 position);
    void rowRemoved(qint64 position);
    // The recordset's position of a model row. The recordset reports a new or
    // removed record after the fact, so while the model announces it, its
    // rows from that position on are one apart from the recordset's.
    qint64 sourcePosition(int row) const;
    qint64 binarySize(qint64 bookmark, int col) const;

    QPointer<db::Recordset> mRs;
    int mRows = 0;
    int mColumns = 0;
    int mShiftFrom = -1;  // first model row that is shifted, -1 for none
    int mShift = 0;       // +1 while an insert is announced, -1 while a removal is
    bool mEditable = false;
    bool mGrowing = false;        // rows still arrive
    bool mGrewWithFetch = false;  // bound while the recordset was fetching
    QTimer* mGrow = nullptr;      // looks for new rows while they arrive
    QElapsedTimer mSinceBatch;    // since the last batch was announced
    // Sizes of binary values written back or changed since the fetch, by
    // bookmark and column: measuring such a value copies it, so once is enough.
    mutable QHash<QPair<qint64, int>, qint64> mChangedSizes;
    QSet<qint64> mChangedRows;  // bookmarks whose binary sizes are cached
    int mSortColumn = -1;
    Qt::SortOrder mSortOrder = Qt::AscendingOrder;
    RecordsFilter mFilter;
};

// The display text of a binary value: its size in brackets, nothing for NULL.
QString BLOBDataFormat_Format(bool isNull, qint64 size);
