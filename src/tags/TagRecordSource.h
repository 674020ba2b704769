#pragma once

#include <QList>
#include <QString>
#include <QVariant>

#include <memory>

// A row of the shown records that survives sorting; the grid's selection
// list holds these.
using TagBookmark = qint64;

// A read-only clone of the shown records with its own position, so that a
// walk over a value set leaves the grid where it is. Destroying it releases
// the clone.
class TagRecordWalker {
public:
    virtual ~TagRecordWalker() = default;

    virtual void moveToBookmark(TagBookmark bookmark) = 0;
    virtual void moveFirst() = 0;
    virtual void moveNext() = 0;
    virtual bool atEnd() const = 0;
    // The walked field's value in the clone's current record; a null QVariant
    // (invalid or isNull()) is the database NULL.
    virtual QVariant value() const = 0;
};

// What the tag substitution reads of a Database window: its grid and the
// records bound to it.
class TagRecordSource {
public:
    virtual ~TagRecordSource() = default;

    // Whether the grid is visible, i.e. records are shown at all.
    virtual bool recordsShown() const = 0;
    virtual bool hasField(const QString& name) const = 0;
    virtual qint64 recordCount() const = 0;
    // Whether the grid's current row is its row for a new record.
    virtual bool atNewRecord() const = 0;
    // The named field's value in the grid's current record.
    virtual QVariant currentValue(const QString& field) const = 0;
    // The grid's selected rows, in the order of its selection list.
    virtual QList<TagBookmark> selectedBookmarks() const = 0;
    // A read-only clone positioned nowhere in particular, walking one field.
    virtual std::unique_ptr<TagRecordWalker> walkField(const QString& field) const = 0;
};
