/*
 * Stands in for a grid's records, so that tag tests can set up any state by assigning public
 * members and then read counters to see what was touched. Single values come from currentValue,
 * sets from a Walker that steps over the same rows; both resolve the field through column. The
 * Walker keeps a reference, so the records must outlive it.
 */
#pragma once

#include "tags/TagRecordSource.h"

#include <QStringList>
#include <QVariantList>

// Records held in memory for the tag tests: fields by name, rows of values,
// the grid's current row and selection. Counts what a substitution reads.
class FakeTagRecords : public TagRecordSource {
public:
    bool shown = true;
    QStringList fields;
    QList<QVariantList> rows;
    int current = 0;
    bool newRecordRow = false;
    QList<TagBookmark> selection;  // row numbers

    // Mutable because the const read methods update these counters.
    mutable int clonesOpen = 0;
    mutable int clonesMade = 0;
    mutable int valuesRead = 0;

    bool recordsShown() const override { return shown; }
    bool hasField(const QString& name) const override { return column(name) >= 0; }
    qint64 recordCount() const override { return rows.size(); }
    bool atNewRecord() const override { return newRecordRow; }
    // Needs a known field and a valid current row, since at() does not accept -1; callers check
    // hasField and recordCount first.
    QVariant currentValue(const QString& field) const override {
        ++valuesRead;
        return rows.at(current).at(column(field));
    }
    QList<TagBookmark> selectedBookmarks() const override { return selection; }
    std::unique_ptr<TagRecordWalker> walkField(const QString& field) const override {
        return std::make_unique<Walker>(*this, column(field));
    }

    int column(const QString& name) const {
        for (int i = 0; i < fields.size(); ++i)
            if (fields.at(i).compare(name, Qt::CaseInsensitive) == 0)
                return i;
        return -1;
    }

private:
    class Walker : public TagRecordWalker {
    public:
        Walker(const FakeTagRecords& records, int column) : mRecords(records), mColumn(column) {
            ++mRecords.clonesOpen;
            ++mRecords.clonesMade;
        }
        // Balances the constructor, so clonesOpen is back at 0 once each walker is destroyed.
        ~Walker() override { --mRecords.clonesOpen; }
        void moveToBookmark(TagBookmark bookmark) override { mRow = bookmark; }
        void moveFirst() override { mRow = 0; }
        void moveNext() override { ++mRow; }
        bool atEnd() const override { return mRow >= mRecords.rows.size(); }
        QVariant value() const override {
            ++mRecords.valuesRead;
            return mRecords.rows.at(mRow).at(mColumn);
        }

    private:
        const FakeTagRecords& mRecords;
        int mColumn;
        // Before the first row: a move must come before value().
        qint64 mRow = -1;
    };
};
