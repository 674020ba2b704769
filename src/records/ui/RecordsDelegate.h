#pragma once

#include <QStyledItemDelegate>

class RecordsetModel;

// How the records grid paints and edits its cells: NULL as a greyed "NULL"
// (never as the cell's text), binary cells with a small button at their right
// edge that asks for the BLOB menu, and the start of every cell edit reported.
class RecordsDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    explicit RecordsDelegate(RecordsetModel* model, QObject* parent = nullptr);

    // The button's rectangle inside a binary cell's rectangle.
    static QRect buttonRect(const QRect& cell);

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                          const QModelIndex& index) const override;
    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;

signals:
    // An edit of a cell starts (an editor opens on it).
    void editStarted(const QModelIndex& index) const;
    // The button of a binary cell was clicked, at a global position.
    void blobButtonClicked(const QModelIndex& index, const QPoint& globalPos);

protected:
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override;
    bool editorEvent(QEvent* event, QAbstractItemModel* model, const QStyleOptionViewItem& option,
                     const QModelIndex& index) override;

private:
    RecordsetModel* mModel;
};
