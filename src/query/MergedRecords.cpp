/*
 * Joins the records of several windows into one recordset, with a leading column that tells which
 * source a row came from. The constructor keeps the sources whose columns match the first one with
 * data and builds the merged shape. start() opens the recordset and starts a thread running
 * copyAll(), which has lanes of threads fill the columns and publishes the rows all of them have
 * passed. Progress and the end are queued back to this object's thread, where the recordset is
 * updated; stop() sets a flag the threads check and waits for them.
 */
#include "query/MergedRecords.h"

#include "db/DataType.h"
#include "db/RecordData.h"
#include "db/Recordset.h"

#include <QElapsedTimer>
#include <QMetaObject>

#include <chrono>

namespace {

using db::ColumnStore;

// Rows published at a time: a grid sees the records arrive in steps this
// small, and the first screen is there after the first.
constexpr qint64 kBatchRows = 2048;
// Progress is sent at most this often.
constexpr qint64 kProgressMs = 50;

// Types of one kind hold values of one kind in the store.
int kindOf(int type) {
    using namespace db;
    // Text, GUID and binary types are taken out first; the switch sorts the rest.
    if (isTextType(type) || type == adGUID)
        return 1;
    if (isBinaryType(type))
        return 2;
    switch (type) {
        case adTinyInt:
        case adSmallInt:
        case adInteger:
        case adBigInt:
            return 3;
        case adSingle:
        case adDouble:
        case adDecimal:
        case adNumeric:
        case adCurrency:
            return 4;
        case adDate:
        case adDBTimeStamp:
            return 5;
        case adDBDate:
            return 6;
        case adDBTime:
            return 7;
        case adBoolean:
            return 8;
        default:
            // Any other type is a kind of its own, so two such columns match only when their types
            // are equal; the 100 keeps these values clear of 1 to 8.
            return 100 + type;
    }
}

QString quotedField(const db::FieldInfo& f) {
    return QLatin1Char('"') + f.name + QStringLiteral("\" (") + MergeKindName(f.type) +
           QLatin1Char(')');
}

}  // namespace

QString MergeKindName(int type) {
    switch (kindOf(type)) {
        case 1:
            return QStringLiteral("text");
        case 2:
            return QStringLiteral("binary");
        case 3:
            return QStringLiteral("integer");
        case 4:
            return QStringLiteral("number");
        case 5:
            return QStringLiteral("date and time");
        case 6:
            return QStringLiteral("date");
        case 7:
            return QStringLiteral("time");
        case 8:
            return QStringLiteral("Boolean");
        default:
            return db::dataTypeName(type);
    }
}

MergeSource MergeSource::of(const QString& caption, const db::Recordset* rs) {
    MergeSource s;
    s.caption = caption;
    // A source without an open recordset or data keeps a null data pointer: its count is 0 and the
    // constructor passes over it.
    if (!rs || rs->state() != db::Recordset::adStateOpen || !rs->recordData())
        return s;
    const std::shared_ptr<db::RecordData>& data = rs->recordData();
    s.data = data;
    s.written = data->written;  // shared until the window writes again
    // In this case place i is store row i, and no list of rows has to be built.
    if (rs->sort().isEmpty() && !rs->filtered() && data->version == 0)
        return s;
    // Sorted, filtered or with records deleted or added: the window's order.
    s.wholeStore = false;
    const qint64 n = rs->recordCount();
    s.rows.reserve(size_t(n));
    for (qint64 i = 0; i < n; ++i)
        s.rows.push_back(rs->bookmarkAt(i));
    return s;
}

qint64 MergeSource::count() const {
    if (!data)
        return 0;
    return wholeStore ? data->store.rowCount() : qint64(rows.size());
}

QString MergedRecords::connectionColumnName() {
    return QStringLiteral("Connection");
}

MergedRecords::MergedRecords(QList<MergeSource> sources, QObject* parent) : QObject(parent) {
    // Stays valid when its source is moved into mSources below, because the record data itself is
    // held by a shared pointer and does not move.
    const db::RecordData* first = nullptr;
    for (MergeSource& s : sources) {
        if (!s.data)
            continue;
        // The first source with data sets the columns. Later ones are compared with it alone, and
        // one that differs is left out with the reason.
        if (!first) {
            first = s.data.get();
        } else if (const QString why = difference(first->shape.fields, s.data->shape.fields);
                   !why.isEmpty()) {
            mLeftOut << s.caption + QStringLiteral(": ") + why;
            continue;
        }
        mIncluded << s.caption;
        mTotal += s.count();
        mSources.push_back(std::move(s));
    }
    // Without any data mData stays null: count() answers 0 and start() finishes at once.
    if (!first)
        return;
    db::ResultShape shape;
    db::FieldInfo connection;
    connection.name = connectionColumnName();
    connection.type = db::adVarWChar;
    connection.nullable = false;
    shape.fields << connection;
    const QList<db::FieldInfo>& fields = first->shape.fields;
    for (qsizetype c = 0; c < fields.size(); ++c) {
        db::FieldInfo merged;
        merged.name = fields[c].name;
        merged.type = fields[c].type;
        merged.precision = fields[c].precision;
        merged.scale = fields[c].scale;
        // Of one kind, the sources may still differ in width: the widest.
        for (const MergeSource& s : mSources) {
            // adSmallInt beside adInteger becomes adBigInt, and adSingle beside adDecimal becomes
            // adDouble. If all sources agree the type is kept, and for kinds not named below the
            // first source's type stands.
            const int type = s.data->shape.fields[c].type;
            if (type == merged.type)
                continue;
            if (kindOf(type) == 3)
                merged.type = db::adBigInt;
            else if (kindOf(type) == 1)
                merged.type = db::adLongVarWChar;
            else if (kindOf(type) == 4)
                merged.type = db::adDouble;
        }
        shape.fields << merged;
    }
    mData = std::make_shared<db::RecordData>(shape);
    mData->store.reserve(mTotal);
    mRecordset = std::make_unique<db::Recordset>();
}

qint64 MergedRecords::count() const {
    // The acquire pairs with the release in copyAll(): a caller that reads a count of 2048 also
    // sees those 2048 rows finished.
    return mData ? mData->fetched.load(std::memory_order_acquire) : 0;
}

MergedRecords::~MergedRecords() {
    // The threads use members of this object, and destroying a std::thread that is still joinable
    // would end the program.
    stop();
}

QString MergedRecords::difference(const QList<db::FieldInfo>& mine,
                                  const QList<db::FieldInfo>& theirs) {
    // Only the columns both sides have are compared here, and the first mismatch is reported,
    // counted from 1. The two field texts go into one arg() call, so a "%3" within a column name
    // is not taken for a place marker.
    for (qsizetype i = 0; i < std::min(mine.size(), theirs.size()); ++i) {
        const db::FieldInfo& a = theirs[i];
        const db::FieldInfo& b = mine[i];
        if (a.name.compare(b.name, Qt::CaseInsensitive) != 0 || kindOf(a.type) != kindOf(b.type))
            return QStringLiteral("column %1 is %2, not %3")
                .arg(i + 1)
                .arg(quotedField(a), quotedField(b));
    }
    // With 3 columns expected and 5 found, column 4 is named: the first surplus one, at index 3.
    if (theirs.size() > mine.size())
        return QStringLiteral("column %1 is %2, which the others do not have")
            .arg(mine.size() + 1)
            .arg(quotedField(theirs[mine.size()]));
    if (theirs.size() < mine.size())
        return QStringLiteral("has %1 columns, not %2: no %3")
            .arg(theirs.size())
            .arg(mine.size())
            .arg(quotedField(mine[theirs.size()]));
    return {};
}

void MergedRecords::start() {
    // A run starts once. Without data there is nothing to copy, but finished() is still emitted,
    // the first time only, so that a waiting caller gets its end.
    if (!mData || mThread.joinable() || mFinished) {
        if (!mData && !mFinished) {
            mFinished = true;
            emit finished();
        }
        return;
    }
    // Opened before the thread exists, so that the first queued reportArrival() finds the
    // recordset open.
    mRecordset->openArriving(mData);
    mThread = std::thread([this] {
        copyAll();
        // Queued from the same thread as the progress calls, so it is delivered after them.
        QMetaObject::invokeMethod(this, &MergedRecords::threadEnded, Qt::QueuedConnection);
    });
}

void MergedRecords::stop() {
    // The flag must be set before the join, which would otherwise last until everything was
    // copied.
    mStop = true;
    if (mThread.joinable())
        mThread.join();
}

void MergedRecords::threadEnded() {
    // stop() may have joined the thread already while this call was still in the queue.
    if (mThread.joinable())
        mThread.join();
    mRecordset->endArrival();
    // Set before the signal, so a slot that calls start() again does nothing.
    mFinished = true;
    emit finished();
}

void MergedRecords::copyAll() {
    // The columns are split over a few lanes, each a thread appending its
    // columns' cells batch by batch (one thread per column, as the store
    // asks); a row is complete once every lane has passed it, and only then
    // counted and published.
    ColumnStore& out = mData->store;
    // With 10 columns and 4 lanes, lane 1 copies columns 1, 5 and 9. The Connection column makes
    // sure there is at least one lane.
    const int lanes = std::min(out.columnCount(), kLanes);
    // One counter a lane, in a vector that is never resized: the threads hold references into it
    // until they are joined below.
    std::vector<std::atomic<qint64>> passed(static_cast<size_t>(lanes));
    std::vector<std::thread> threads;
    for (int lane = 0; lane < lanes; ++lane)
        threads.emplace_back(
            [this, lane, lanes, &passed] { copyLane(lane, lanes, passed[size_t(lane)]); });
    QElapsedTimer sent;
    sent.start();
    qint64 published = 0;
    bool first = true;  // the first rows are shown at once
    while (published < mTotal && !mStop.load(std::memory_order_relaxed)) {
        // The slowest lane decides: lanes at 4096, 2048 and 6144 rows leave 2048 rows complete.
        qint64 ready = mTotal;
        for (const std::atomic<qint64>& p : passed)
            ready = std::min(ready, p.load(std::memory_order_acquire));
        if (ready <= published) {
            std::this_thread::sleep_for(std::chrono::microseconds(200));
            continue;
        }
        // The acquire above has made the cells of these rows visible to this thread, the only one
        // that finishes rows.
        for (; published < ready; ++published)
            out.finishRow();
        // Stored after the rows are finished, so a reader never sees a count that runs ahead of
        // them.
        mData->fetched.store(published, std::memory_order_release);
        // The last count is sent whatever the time, or the recordset could stay short of the
        // total. The lambda takes published by value, as the loop moves on before it runs.
        if (first || sent.elapsed() >= kProgressMs || published == mTotal) {
            first = false;
            sent.restart();
            QMetaObject::invokeMethod(
                this,
                [this, published] {
                    mRecordset->reportArrival(published);
                    emit progress(published);
                },
                Qt::QueuedConnection);
        }
    }
    // Needed after a stop too, since the lanes still write to passed, which ends with this method.
    for (std::thread& t : threads)
        t.join();
}

void MergedRecords::copyLane(int lane, int lanes, std::atomic<qint64>& passed) {
    const int columns = mData->store.columnCount();
    // Counts merged rows over all sources: with 3000 rows and then 100, passed goes 2048, 3000,
    // 3100. All lanes walk the sources in the same order, which keeps the cells of a row together.
    qint64 rows = 0;
    for (const MergeSource& s : mSources) {
        const QByteArray caption = s.caption.toUtf8();
        const qint64 n = s.count();
        for (qint64 from = 0; from < n; from += kBatchRows) {
            // Stopping may leave the columns at different lengths; the rows beyond the slowest
            // lane are never finished or counted.
            if (mStop.load(std::memory_order_relaxed))
                return;
            const qint64 to = std::min(n, from + kBatchRows);
            for (int o = lane; o < columns; o += lanes)
                copyBatch(s, caption, o, from, to);
            rows += to - from;
            // Stored only after all columns of this lane have the batch, since copyAll() takes it
            // as leave to publish.
            passed.store(rows, std::memory_order_release);
        }
    }
}

void MergedRecords::copyBatch(const MergeSource& source, const QByteArray& caption, int o,
                              qint64 from, qint64 to) {
    const ColumnStore& in = source.data->store;
    ColumnStore& out = mData->store;
    // Output column 0 is the caption, so column o takes its values from source column o - 1.
    if (o == 0) {
        for (qint64 i = from; i < to; ++i)
            out.appendText(0, caption.constData(), caption.size());
        return;
    }
    const int c = o - 1;
    // Values written in the window lie outside the store, and a Mixed column has no single kind,
    // so both go cell by cell. One written value is enough to send all columns of the source this
    // way.
    if (!source.written.isEmpty() || in.columnKind(c) == ColumnStore::Kind::Mixed) {
        copyCells(source, c, from, to);
        return;
    }
    // The kind is looked up once a batch instead of once a cell. Booleans, dates and times are all
    // read through int64At(), and the append call gives them their kind back.
    switch (in.columnKind(c)) {
        case ColumnStore::Kind::Int64:
            copyColumn(source, c, from, to,
                       [&](qint64 row) { out.appendInt64(o, in.int64At(row, c)); });
            break;
        case ColumnStore::Kind::Bool:
            copyColumn(source, c, from, to,
                       [&](qint64 row) { out.appendBool(o, in.int64At(row, c) != 0); });
            break;
        case ColumnStore::Kind::Date:
            copyColumn(source, c, from, to,
                       [&](qint64 row) { out.appendDate(o, in.int64At(row, c)); });
            break;
        case ColumnStore::Kind::Time:
            copyColumn(source, c, from, to,
                       [&](qint64 row) { out.appendTime(o, in.int64At(row, c)); });
            break;
        case ColumnStore::Kind::DateTime:
            copyColumn(source, c, from, to,
                       [&](qint64 row) { out.appendDateTime(o, in.int64At(row, c)); });
            break;
        case ColumnStore::Kind::Double:
            copyColumn(source, c, from, to,
                       [&](qint64 row) { out.appendDouble(o, in.doubleAt(row, c)); });
            break;
        // Decimals are handed on as their stored bytes, without a detour through double that could
        // lose digits.
        case ColumnStore::Kind::Decimal:
            copyColumn(source, c, from, to, [&](qint64 row) {
                const QByteArrayView b = in.bytesAt(row, c);
                out.appendDecimal(o, b.data(), b.size());
            });
            break;
        case ColumnStore::Kind::Text:
            copyColumn(source, c, from, to, [&](qint64 row) {
                const QByteArrayView b = in.bytesAt(row, c);
                out.appendText(o, b.data(), b.size());
            });
            break;
        case ColumnStore::Kind::Bytes:
            copyColumn(source, c, from, to, [&](qint64 row) {
                const QByteArrayView b = in.bytesAt(row, c);
                out.appendBytes(o, b.data(), b.size());
            });
            break;
        // An empty column still appends a null for each row, or its cells would fall behind the
        // other columns. Mixed was dealt with above.
        case ColumnStore::Kind::Empty:
        case ColumnStore::Kind::Mixed:
            for (qint64 i = from; i < to; ++i)
                out.appendNull(o);
            break;
    }
}

template <typename Append>
void MergedRecords::copyColumn(const MergeSource& source, int c, qint64 from, qint64 to,
                               Append append) {
    const ColumnStore& in = source.data->store;
    ColumnStore& out = mData->store;
    // Exactly one cell is appended for each row, null or not; a skipped one would shift all later
    // values of the column.
    for (qint64 i = from; i < to; ++i) {
        const qint64 row = source.rowAt(i);
        if (in.isNull(row, c))
            out.appendNull(c + 1);
        else
            append(row);
    }
}

void MergedRecords::copyCells(const MergeSource& source, int c, qint64 from, qint64 to) {
    const ColumnStore& in = source.data->store;
    ColumnStore& out = mData->store;
    const int o = c + 1;
    for (qint64 i = from; i < to; ++i) {
        // Written values are keyed by the store's row, not by the place in the window: place 0 of
        // a sorted window may be row 7.
        const qint64 row = source.rowAt(i);
        if (!source.written.isEmpty()) {
            const auto r = source.written.constFind(row);
            if (r != source.written.constEnd()) {
                // A written row may hold only some of its columns; the others fall through to the
                // store. A written value is taken before the null test, so it also replaces a
                // stored null.
                const auto v = r->constFind(c);
                if (v != r->constEnd()) {
                    out.appendVariant(o, *v);
                    continue;
                }
            }
        }
        if (in.isNull(row, c)) {
            out.appendNull(o);
            continue;
        }
        // In a Mixed column neighbouring cells may differ in kind, so it is asked for each cell.
        switch (in.cellKind(row, c)) {
            case ColumnStore::Kind::Int64:
                out.appendInt64(o, in.int64At(row, c));
                break;
            case ColumnStore::Kind::Bool:
                out.appendBool(o, in.int64At(row, c) != 0);
                break;
            case ColumnStore::Kind::Date:
                out.appendDate(o, in.int64At(row, c));
                break;
            case ColumnStore::Kind::Time:
                out.appendTime(o, in.int64At(row, c));
                break;
            case ColumnStore::Kind::DateTime:
                out.appendDateTime(o, in.int64At(row, c));
                break;
            case ColumnStore::Kind::Double:
                out.appendDouble(o, in.doubleAt(row, c));
                break;
            case ColumnStore::Kind::Decimal: {
                const QByteArrayView b = in.bytesAt(row, c);
                out.appendDecimal(o, b.data(), b.size());
                break;
            }
            case ColumnStore::Kind::Text: {
                const QByteArrayView b = in.bytesAt(row, c);
                out.appendText(o, b.data(), b.size());
                break;
            }
            case ColumnStore::Kind::Bytes: {
                const QByteArrayView b = in.bytesAt(row, c);
                out.appendBytes(o, b.data(), b.size());
                break;
            }
            case ColumnStore::Kind::Empty:
            case ColumnStore::Kind::Mixed:
                out.appendNull(o);
                break;
        }
    }
}
