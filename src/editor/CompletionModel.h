#pragma once

#include "editor/CompletionIndex.h"

#include <QAbstractListModel>

#include <memory>

// The entries of the completion list: a run of one index, read in place, so
// showing 200,000 matches costs no more than showing two.
class CompletionModel : public QAbstractListModel {
    Q_OBJECT
public:
    using QAbstractListModel::QAbstractListModel;

    void setRange(std::shared_ptr<const CompletionIndex> index, CompletionIndex::Range range);
    void clear();

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;

    // The entry's text at row ("OID: OrderID" or the word).
    QString entry(int row) const;

private:
    std::shared_ptr<const CompletionIndex> mIndex;
    CompletionIndex::Range mRange;
};
