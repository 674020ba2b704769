/*
 * Answers the tag substitution from the bound recordset, and hands out walkers that step through
 * one field on a clone of their own, so the grid's current record stays where it is.
 */
#include "records/RecordsTagSource.h"

#include "db/Recordset.h"

namespace {

// Owns its clone, so it can move freely; the column is fixed when the walker is made.
class CloneWalker : public TagRecordWalker {
public:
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

bool RecordsTagSource::recordsShown() const {
    // The open bit is tested alone, so a recordset still fetching counts as shown too.
    return mShown && mRecords && (mRecords->state() & db::Recordset::adStateOpen) != 0;
}

bool RecordsTagSource::hasField(const QString& name) const {
    return mRecords && mRecords->fields().indexOf(name) >= 0;
}

qint64 RecordsTagSource::recordCount() const {
    return mRecords ? mRecords->recordCount() : 0;
}

QVariant RecordsTagSource::currentValue(const QString& field) const {
    // Needs a bound recordset; hasField tells beforehand whether there is one with this field.
    return mRecords->fields().item(field).value();
}

std::unique_ptr<TagRecordWalker> RecordsTagSource::walkField(const QString& field) const {
    const int column = mRecords->fields().indexOf(field);
    return std::make_unique<CloneWalker>(mRecords->clone(), column);
}
