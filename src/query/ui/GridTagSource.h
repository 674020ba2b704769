#pragma once

#include "tags/TagRecordSource.h"

#include <QList>
#include <QObject>
#include <QSet>

class QItemSelection;
class QTableView;
class RecordsetModel;

// What the tag substitution reads of a Database window: the records bound to
// its grid, the grid's current row and its selected rows in the order the
// user selected them.
class GridTagSource : public QObject, public TagRecordSource {
    Q_OBJECT
public:
    GridTagSource(QTableView* grid, RecordsetModel* model);

    // Forgets the selection order (the grid shows other records).
    void reset();

    bool recordsShown() const override;
    bool hasField(const QString& name) const override;
    qint64 recordCount() const override;
    bool atNewRecord() const override;
    QVariant currentValue(const QString& field) const override;
    QList<TagBookmark> selectedBookmarks() const override;
    std::unique_ptr<TagRecordWalker> walkField(const QString& field) const override;

private:
    void selectionChanged(const QItemSelection& selected, const QItemSelection& deselected);

    QTableView* mGrid;
    RecordsetModel* mModel;
    QList<int> mSelectedRows;  // whole rows, in selection order
    QSet<int> mSelectedSet;    // the same rows, for lookups
};
