/*
 * Walks the chosen records and columns of a clone and hands each cell to a format's writer, which
 * appends to one buffer. The range and selection are set first; convert then runs through
 * forEachRecord, which writers of other kinds can drive themselves. Both take the column store and
 * the edit flag before reading, and cell works from these, with a one-cell store standing in for
 * an edited value.
 */
#include "records/RecordsConverter.h"

#include "app/AppError.h"
#include "db/DataType.h"
#include "db/Recordset.h"
#include "records/ConvertCellText.h"

#include <algorithm>

using Kind = db::ColumnStore::Kind;
using namespace ConvertText;

namespace {

// Records between two progress calls.
constexpr qint64 kProgressEvery = 256;
// Records converted once to size the buffer for all of them.
constexpr qint64 kSampleRecords = 64;

}  // namespace

RecordsConverter::RecordsConverter(const db::Recordset& records, db::SqlDialect dialect)
    : mRs(records.clone()), mDialect(dialect) {
    setColumns(-1, -1);
}

RecordsConverter::~RecordsConverter() = default;

void RecordsConverter::setColumns(int first, int last) {
    const int count = mRs->fieldCount();
    mFirst = first < 0 ? 0 : std::min(first, count - 1);
    mLast = last < 0 ? count - 1 : std::min(last, count - 1);
    // A range given backwards shrinks to its first column: 5 to 2 in a ten-field recordset
    // converts column 5 alone.
    if (mLast < mFirst)
        mLast = mFirst;
    mNames.clear();
    for (int i = mFirst; i <= mLast && i >= 0; ++i)
        mNames << mRs->fieldInfo(i).name.toUtf8();
}

void RecordsConverter::setRows(QList<qint64> bookmarks) {
    mRows = std::move(bookmarks);
}

qint64 RecordsConverter::total() const {
    return mRows.isEmpty() ? mRs->recordCount() : mRows.size();
}

QString RecordsConverter::progressMessage() const {
    return mRows.isEmpty() ? QStringLiteral("Converting all %1 records...").arg(total())
                           : QStringLiteral("Converting %1 selected records...").arg(total());
}

QString RecordsConverter::fieldName(int col) const {
    return mRs->fieldInfo(col).name;
}

int RecordsConverter::fieldType(int col) const {
    return mRs->fieldInfo(col).type;
}

// The result points into a store instead of holding the value. For an edited value that store is
// mEdited, which the next edited cell rebuilds, so a caller must be done with one cell before
// asking for another.
RecordsConverter::Cell RecordsConverter::cell(qint64 bookmark, int col) {
    // Outside a run, asked afresh.
    const db::ColumnStore* store = mStore ? mStore : mRs->store();
    if ((!mStore || mHasEdits) && mRs->isEdited(bookmark, col)) {
        // A written-back value: stored on its own, read like any other cell.
        mEdited.emplace(1);
        const QVariant v = mRs->value(bookmark, col);
        if (v.isValid() && !v.isNull() && db::isDecimalType(fieldType(col)) &&
            v.typeId() == QMetaType::QString) {
            const QByteArray digits = v.toString().toUtf8();
            mEdited->appendDecimal(0, digits.constData(), digits.size());
        } else {
            mEdited->appendVariant(0, v);
        }
        mEdited->finishRow();
        store = &*mEdited;
        bookmark = 0;
        col = 0;
    }
    const Kind kind = store->isNull(bookmark, col) ? Kind::Empty : store->cellKind(bookmark, col);
    return {store, bookmark, col, kind};
}

qint64 RecordsConverter::bookmarkOf(qint64 i) const {
    return mRows.isEmpty() ? mRs->bookmarkAt(i) : mRows[i];
}

void RecordsConverter::forEachRecord(const std::function<void(qint64 bookmark)>& visit) {
    mConverted = 0;
    mStore = mRs->store();
    mHasEdits = mRs->hasEdits();
    const qint64 n = total();
    bool go = true;
    // Progress comes at multiples of 256 and at the last record: 600 records report 256, 512 and
    // 600. With no records it is not called at all.
    for (qint64 i = 0; i < n && go; ++i) {
        visit(bookmarkOf(i));
        ++mConverted;
        if (mProgress && (mConverted % kProgressEvery == 0 || mConverted == n))
            go = mProgress(mConverted);
    }
}

QByteArray RecordsConverter::convert(ConvertFormat f) {
    mConverted = 0;
    const ConvertFormatInfo& info = ConvertFormatInfoOf(f);
    if (!info.makeWriter)
        RaiseAppError(QStringLiteral("An Excel workbook is written to a file, not to a text."));
    ConvertSetup setup;
    for (int i = mFirst; i <= mLast && i >= 0; ++i)
        setup.fieldNames << fieldName(i);
    setup.names = mNames;
    setup.dialect = mDialect;
    setup.table = mTable;
    // An empty recordset counts as no records even when bookmarks were set, so only the header and
    // footer are written.
    setup.records = mRs->recordCount() == 0 ? 0 : total();
    const std::unique_ptr<ConvertWriter> writer = info.makeWriter(setup);
    const qint64 n = setup.records;
    const QByteArray& separator = writer->recordSeparator();

    ConvertBuffer out;
    writer->header(out);
    if (n > kSampleRecords) {
        // Room for every record at the size of a sample spread over them, so
        // that the text is never copied while it grows.
        mStore = mRs->store();
        mHasEdits = mRs->hasEdits();
        ConvertBuffer sample;
        // The samples lie evenly over the run: of 1000 records, numbers 0, 15, 31 and so on up to
        // 984. Their text is dropped, and they do not count as converted.
        for (qint64 k = 0; k < kSampleRecords; ++k)
            writeRecord(*writer, bookmarkOf(k * n / kSampleRecords), sample);
        const double perRecord =
            double(sample.size() + separator.size() * kSampleRecords) / kSampleRecords;
        // At 100 bytes a record, a million records reserve about 110 million bytes; the extra
        // tenth leaves room for records longer than the sampled ones.
        out.reserve(static_cast<qsizetype>(out.size() + perRecord * 1.1 * n + 4096));
    }
    if (n > 0) {
        bool first = true;
        forEachRecord([&](qint64 bookmark) {
            if (!first)
                out.append(separator);
            first = false;
            writeRecord(*writer, bookmark, out);
        });
    }
    writer->footer(out);
    return out.take();
}

void RecordsConverter::writeRecord(ConvertWriter& writer, qint64 bookmark, ConvertBuffer& out) {
    const int last = writer.firstColumnOnly() ? mFirst : mLast;
    const QByteArray& separator = writer.fieldSeparator();
    writer.recordStart(out);
    for (int i = mFirst; i <= last; ++i) {
        if (i > mFirst)
            out.append(separator);
        // The writer counts columns from the start of the range, as setup.fieldNames does: in a
        // range 3 to 5, column 4 is its column 1.
        writer.cell(i - mFirst, cell(bookmark, i), out);
    }
    writer.recordEnd(out);
}
