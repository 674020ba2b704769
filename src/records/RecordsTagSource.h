#pragma once

#include "tags/TagRecordSource.h"

#include <QList>

#include <utility>

namespace db {
class Recordset;
}

// What the tag substitution reads of a Database window: the recordset bound
// to its grid, and the grid's state, which the window sets before each
// substitution (whether the grid is visible, whether its current row is the
// new-record row, its selected rows in selection order). The current record
// is the recordset's; value sets walk a read-only clone of it.
class RecordsTagSource : public TagRecordSource {
public:
    explicit RecordsTagSource(db::Recordset* records = nullptr) : mRecords(records) {}

    void setRecordset(db::Recordset* records) { mRecords = records; }
    void setShown(bool shown) { mShown = shown; }
    void setAtNewRecord(bool atNewRecord) { mAtNewRecord = atNewRecord; }
    void setSelection(QList<TagBookmark> bookmarks) { mSelection = std::move(bookmarks); }

    bool recordsShown() const override;
    bool hasField(const QString& name) const override;
    qint64 recordCount() const override;
    bool atNewRecord() const override { return mAtNewRecord; }
    QVariant currentValue(const QString& field) const override;
    QList<TagBookmark> selectedBookmarks() const override { return mSelection; }
    std::unique_ptr<TagRecordWalker> walkField(const QString& field) const override;

private:
    db::Recordset* mRecords;
    bool mShown = false;
    bool mAtNewRecord = false;
    QList<TagBookmark> mSelection;
};
