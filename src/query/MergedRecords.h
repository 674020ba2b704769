#pragma once

#include "db/FieldInfo.h"

#include <QHash>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <atomic>
#include <memory>
#include <thread>
#include <vector>

namespace db {
class Recordset;
struct RecordData;
}  // namespace db

// One connection's records as they stood when they were taken to be shown
// together: the records themselves (shared, not copied), the rows in the
// order its window shows them, and the values written back since the fetch.
struct MergeSource {
    QString caption;
    std::shared_ptr<const db::RecordData> data;
    // The rows in the window's order (sort and filter); empty with wholeStore.
    std::vector<qint64> rows;
    bool wholeStore = true;  // every row of the store, in fetched order
    QHash<qint64, QHash<int, QVariant>> written;

    // The records a recordset shows now; no data when it shows none (closed,
    // no records, or still fetching).
    static MergeSource of(const QString& caption, const db::Recordset* rs);
    qint64 count() const;
    qint64 rowAt(qint64 index) const { return wholeStore ? index : rows[size_t(index)]; }
};

// Every connection's records in one set: a first column ("Connection") with
// the caption of the records' window, then the columns they all returned.
// The first source with records gives the columns; a source whose columns
// differ from them (by name or by kind of value) is left out, and
// leftOut() says which and how ("Sales EU: column 3 is "amount" (text), not
// "amount" (integer)"). Sources without records are left out silently.
//
// start() copies the records on threads of its own, in the order of the
// sources, publishing them in batches (RecordData::fetched) so that a grid
// over records() shows the first ones at once; progress follows every few
// batches and finished once every record is in and the thread has ended.
class MergedRecords : public QObject {
    Q_OBJECT
public:
    explicit MergedRecords(QList<MergeSource> sources, QObject* parent = nullptr);
    ~MergedRecords() override;

    // The first column's name.
    static QString connectionColumnName();

    // No source with records: nothing to show.
    bool empty() const { return !mData; }
    // The records put together so far (published rows only), null when empty.
    const std::shared_ptr<db::RecordData>& records() const { return mData; }
    // A read-only recordset over them for a grid, null when empty: from
    // start() on, the records arrive in it as a fetch's do (fetchProgress
    // with progress, fetchComplete before finished).
    db::Recordset* recordset() const { return mRecordset.get(); }
    // The captions of the sources taken in, in order.
    const QStringList& included() const { return mIncluded; }
    // One line per source left out for its columns.
    const QStringList& leftOut() const { return mLeftOut; }
    // The records there will be once all are in.
    qint64 total() const { return mTotal; }
    // The records put together so far.
    qint64 count() const;

    void start();
    bool isFinished() const { return mFinished; }
    // Stops the copy (the records so far stay) and waits for its thread.
    void stop();

signals:
    void progress(qint64 recordsSoFar);
    void finished();

private:
    // How the columns theirs differ from mine; empty when they match.
    static QString difference(const QList<db::FieldInfo>& mine, const QList<db::FieldInfo>& theirs);
    void copyAll();
    // One lane's columns (lane, lane + lanes, ...) of every source; passed
    // counts the rows whose cells it has appended.
    void copyLane(int lane, int lanes, std::atomic<qint64>& passed);
    // One output column of a batch of a source's rows (0: the caption).
    void copyBatch(const MergeSource& source, const QByteArray& caption, int o, qint64 from,
                   qint64 to);
    static constexpr int kLanes = 4;
    // One column of a batch whose cells are all of one kind (or null).
    template <typename Append>
    void copyColumn(const MergeSource& source, int c, qint64 from, qint64 to, Append append);
    // One column cell by cell: of mixed kinds, or with written-back values.
    void copyCells(const MergeSource& source, int c, qint64 from, qint64 to);
    void threadEnded();

    std::vector<MergeSource> mSources;  // the ones taken in
    QStringList mIncluded;
    QStringList mLeftOut;
    std::shared_ptr<db::RecordData> mData;
    std::unique_ptr<db::Recordset> mRecordset;
    qint64 mTotal = 0;
    std::thread mThread;
    std::atomic<bool> mStop{false};
    bool mFinished = false;
};

// The kind of values a column of this type holds, as the left-out lines name
// it: "text", "integer", "number", "date", ... Columns of one kind merge.
QString MergeKindName(int type);
