#pragma once

#include "db/ColumnStore.h"
#include "db/SqlDialect.h"
#include "records/ConvertCellText.h"
#include "records/ConvertFormats.h"
#include "records/ConvertWriter.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <functional>
#include <memory>
#include <optional>

namespace db {
class Recordset;
}

// Turns the records of a recordset into text in one of the Records menu's
// formats: all records or chosen ones (in the order given), over a range of
// columns. Reads the column store directly and writes UTF-8 into one buffer
// sized after the first records, so a million records take no per-cell
// QString or QVariant (the SQL formats ask the dialect for each text literal).
// What each format writes is its writer's (ConvertWriter); the converter
// walks the records and columns for it.
//
// Works on a read-only clone, so the recordset's own position never moves.
class RecordsConverter {
public:
    using Cell = ConvertCell;

    explicit RecordsConverter(const db::Recordset& records, db::SqlDialect dialect = {});
    ~RecordsConverter();

    // The columns first to last (counted from 0); a negative first means from
    // the first column, a negative last up to the last one.
    void setColumns(int first, int last);
    // Only the records with these bookmarks, in this order; empty: every
    // record, in the recordset's order.
    void setRows(QList<qint64> bookmarks);
    // The table INSERT statements name, already spelled for the dialect.
    void setTableName(const QString& name) { mTable = name; }
    // Called every few records with the number converted so far, and once
    // at the end; returning false stops the conversion after that record.
    void setProgress(std::function<bool(qint64 done)> progress) { mProgress = std::move(progress); }

    int firstColumn() const { return mFirst; }
    int lastColumn() const { return mLast; }
    const QString& tableName() const { return mTable; }
    // The records to convert, and the progress dialog's text for them.
    qint64 total() const;
    QString progressMessage() const;

    // The whole text, by the format's writer. Raises AppError for a value
    // the format or the engine cannot write, and for a format that is no text.
    QByteArray convert(ConvertFormat format);
    // Records converted by the last run (all of them unless it was stopped).
    qint64 converted() const { return mConverted; }
    bool complete() const { return mConverted == total(); }

    // For writers of other kinds: visits each record (its bookmark) with the
    // same selection and progress rules; stops when visit returns false.
    void forEachRecord(const std::function<void(qint64 bookmark)>& visit);
    Cell cell(qint64 bookmark, int col);
    QString fieldName(int col) const;
    int fieldType(int col) const;

private:
    qint64 bookmarkOf(qint64 index) const;
    void writeRecord(ConvertWriter& writer, qint64 bookmark, ConvertText::ConvertBuffer& out);

    std::unique_ptr<db::Recordset> mRs;
    db::SqlDialect mDialect;
    int mFirst = 0;
    int mLast = -1;
    QList<qint64> mRows;
    QString mTable;
    std::function<bool(qint64)> mProgress;
    qint64 mConverted = 0;
    QList<QByteArray> mNames;                 // UTF-8 field names of the range
    std::optional<db::ColumnStore> mEdited;   // one edited cell at a time
    const db::ColumnStore* mStore = nullptr;  // during a run
    bool mHasEdits = false;
};
