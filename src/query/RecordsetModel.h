#pragma once

#include <QAbstractTableModel>
#include <QPointer>

namespace db {
class Recordset;
}

// The records grid's model. It reads the shown recordset directly, cell by
// cell through its fast accessors, so a million rows cost nothing until they
// are painted. Rows follow the recordset's order (sorting included). A record
// written back, added or deleted is reported as that one row (dataChanged,
// rowsInserted, rowsRemoved), so the view keeps its current cell, selection
// and scroll position; only a new order or another recordset resets.
class RecordsetModel : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit RecordsetModel(QObject* parent = nullptr);

    // Shows another recordset, or none. The model never owns it.
    void setRecordset(db::Recordset* rs);
    db::Recordset* recordset() const { return mRs; }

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

private:
    void recordsChanged();
    void rowChanged(qint64 position);
    void rowInserted(qint64 position);
    void rowRemoved(qint64 position);
    // The recordset's position of a model row. The recordset reports a new or
    // removed record after the fact, so while the model announces it, its
    // rows from that position on are one apart from the recordset's.
    qint64 sourcePosition(int row) const;

    QPointer<db::Recordset> mRs;
    int mRows = 0;
    int mColumns = 0;
    int mShiftFrom = -1;  // first model row that is shifted, -1 for none
    int mShift = 0;       // +1 while an insert is announced, -1 while a removal is
};

// The display text of a binary value: its size in brackets, nothing for NULL.
QString BLOBDataFormat_Format(bool isNull, qint64 size);
