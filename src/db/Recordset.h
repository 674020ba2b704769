#pragma once

#include "db/Connection.h"
#include "db/DbError.h"
#include "db/Fields.h"
#include "db/Properties.h"
#include "db/RecordSorter.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariant>
#include <memory>
#include <optional>
#include <vector>

namespace db {

class ColumnStore;
struct RecordData;
struct ResultShape;

// A client-side, static set of records: every row of the result is fetched
// into memory (a ColumnStore), then walked, counted, sorted, cloned, edited
// and written back. Lives on the user-interface thread.
//
// Opening: set the source (SQL text), the active connection, the cursor type
// (static, 3) and the lock type (read-only 1 or optimistic 3), then open():
// the connection runs the statement and the recordset becomes a cursor over
// the records that run hands back.
//  - options 49 (text + async execute + async fetch): returns at once; the
//    connection's executeComplete follows (records affected, state 9 while
//    rows arrive), then fetchProgress (throttled) and fetchComplete, and
//    last the connection's runFinished.
//  - options 1 (text): waits for that same run; the same signals are
//    emitted during the call. A failure raises an AppError.
// A statement without records leaves the recordset closed (state 0).
// cancel() during the fetch keeps the rows so far (state open).
// While the rows arrive (state 9, after fetchStarted), recordCount() is the
// number of rows fetched so far, and the cell accessors (text, isNull,
// byteSize, value) read those rows by row number in the fetched order;
// everything else waits for the end of the fetch.
// Positions: the current record is EOF after the last and BOF before the
// first. A bookmark is the record's row number in the store: it stays with
// the record through sorting and is shared by clones.
//
// Editing (lock type optimistic): Field::setValue puts a pending value on the
// current record; update() writes it back through the driver (UPDATE of the
// one row named by its key, or by all its original values when there is no
// key; exactly one row must change, else an AppError and the edit stays
// pending); cancelUpdate() drops it. Moving to another record with a pending
// edit writes it first (and raises, without moving, if that fails).
// addNew() starts a new record (written by update() as an INSERT);
// deleteCurrent() deletes the current record in the database at once.
class Recordset : public QObject {
    Q_OBJECT
public:
    using Bookmark = qint64;

    enum State { adStateClosed = 0, adStateOpen = 1, adStateExecuting = 4, adStateFetching = 8 };
    enum CursorType { adOpenUnspecified = -1, adOpenForwardOnly = 0, adOpenStatic = 3 };
    enum LockType { adLockUnspecified = -1, adLockReadOnly = 1, adLockOptimistic = 3 };
    // Options of open(); they combine, as 1 + 16 + 32 = 49 for an asynchronous run.
    enum Option {
        adCmdText = 1,
        adAsyncExecute = 16,
        adAsyncFetch = 32,
        adAsyncOpen = adCmdText | adAsyncExecute | adAsyncFetch,
    };
    Q_DECLARE_FLAGS(Options, Option)
    enum EditMode { adEditNone = 0, adEditInProgress = 1, adEditAdd = 2 };

    explicit Recordset(QObject* parent = nullptr);
    ~Recordset() override;

    void setSource(const QString& sql) { mSource = sql; }
    QString source() const { return mSource; }
    void setActiveConnection(Connection* cn);
    Connection* activeConnection() const { return mConnection; }
    void setCursorType(CursorType type) { mCursorType = type; }
    CursorType cursorType() const { return mCursorType; }
    void setLockType(LockType type) { mLockType = type; }
    LockType lockType() const { return mLockType; }

    // Opens with the set source and connection (see above). Unspecified
    // cursor and lock types keep what was set.
    void open(Options options = adCmdText, CursorType cursorType = adOpenUnspecified,
              LockType lockType = adLockUnspecified);
    // Opens over records a run of the connection has already fetched (its
    // synchronous calls); readOnly refuses every edit whatever the lock type.
    void openOver(std::shared_ptr<RecordData> records, bool readOnly);
    // Opens read-only over records the program is still putting together
    // elsewhere (one thread appends and publishes RecordData::fetched): they
    // show as they arrive (state 9, fetchStarted) until endArrival(), once
    // that thread has let go of them; reportArrival() sends fetchProgress.
    void openArriving(std::shared_ptr<RecordData> records);
    void reportArrival(qint64 recordsSoFar) { emit fetchProgress(recordsSoFar); }
    void endArrival();
    // The connection's run this recordset was opened by (0 before, or once
    // closed): the answers of any other run are dropped.
    RunId runId() const { return mRunId; }
    // Cancels a running execute or fetch (the connection's cancel).
    void cancel();
    // Closes and drops the records (pending edits are dropped too).
    void close();

    // Bit set: 0 closed, 1 open, 4 executing, 8 fetching (9 = open and fetching).
    int state() const { return mState; }

    // Walking. Raises an AppError when closed, and when moving past EOF/BOF.
    bool eof() const;
    bool bof() const;
    qint64 recordCount() const;
    void moveFirst();
    void moveNext();
    void movePrevious();
    void moveLast();
    // The current record as an index in the (sorted) order from 0; -1 at BOF/EOF.
    qint64 absolutePosition() const;
    void setAbsolutePosition(qint64 position);

    Bookmark bookmark() const;
    void setBookmark(Bookmark bookmark);
    // The bookmark of the record at a position in the current order.
    Bookmark bookmarkAt(qint64 position) const;

    // A read-only recordset over the same records (shared, not copied) with
    // its own position, on the first record. Its sort starts as this one's.
    std::unique_ptr<Recordset> clone() const;

    // Orders the records by fields, "TABLE_NAME, ORDINAL_POSITION DESC";
    // stable; an empty text restores the fetched order. Raises an AppError on
    // an unknown field. The current record stays current. Texts order
    // without letter case, or by the locale's collation (the grid's sort).
    void setSort(const QString& sort,
                 RecordSorter::TextOrder textOrder = RecordSorter::TextOrder::CaseBlind);
    QString sort() const { return mSort; }
    // The same by columns given by number; sort() then names them.
    void setSortKeys(std::vector<RecordSorter::Key> keys, RecordSorter::TextOrder textOrder);

    // Keeps only the records whose row (bookmark) is true in keep from the
    // order: the others are not walked, counted or converted, and clones
    // leave them out too. Rows past its end (records added since) are kept;
    // none shows every record. The current record stays current when kept.
    void setRowFilter(std::shared_ptr<const std::vector<bool>> keep);
    bool filtered() const { return mFilter != nullptr; }
    // The records the order holds without the filter (deleted ones left out).
    qint64 unfilteredCount() const;

    Fields fields() { return Fields(this); }
    int fieldCount() const;
    const FieldInfo& fieldInfo(int index) const;

    // "Unique Rows" (and a few others); valid once executed.
    const Properties& properties() const { return mProperties; }
    bool uniqueRows() const;

    // Editing.
    int editMode() const { return mEditMode; }
    void update();
    void cancelUpdate();
    void addNew();
    void deleteCurrent();

    // The records themselves (shared with the clones), or none while closed.
    const std::shared_ptr<RecordData>& recordData() const { return mData; }

    // Fast cell access for grids, by bookmark (row), pending and written edits
    // included. text() follows ColumnStore::text.
    QString text(Bookmark row, int col) const;
    bool isNull(Bookmark row, int col) const;
    qint64 byteSize(Bookmark row, int col) const;
    QVariant value(Bookmark row, int col) const;
    // The bytes of a text (UTF-8) or binary value, pending and written edits
    // included, without a copy: a view into the records, valid while they are
    // unchanged (no edit, write-back, delete, added record or close). None
    // for a null, a number, a date or time, and a pending or written text
    // (held as a string, not as UTF-8): read those through value().
    std::optional<QByteArrayView> bytes(Bookmark row, int col) const;
    // The value as fetched or as last written back, without pending edits.
    QVariant originalValue(Bookmark row, int col) const;
    // True when the record has a pending edit (or is a pending new record).
    bool isPendingRow(Bookmark row) const { return row == mPendingRow && mEditMode != adEditNone; }
    // The fetched records, for readers that walk many cells without building
    // values (conversions); null when closed. A cell with a written-back or
    // pending value (isEdited) must be read through value() instead.
    const ColumnStore* store() const;
    bool isEdited(Bookmark row, int col) const;
    // True when some cell has a written-back or pending value.
    bool hasEdits() const;

    // Used by Field.
    QVariant currentValue(int col) const;
    QVariant currentOriginalValue(int col) const;
    void setCurrentValue(int col, const QVariant& value);

signals:
    // The run's records begin: rows arrive from now on (state 9).
    void fetchStarted();
    void fetchProgress(qint64 recordsSoFar);
    // status 1 ok, 2 errors occurred (error set), 4 cancelled.
    void fetchComplete(const db::ErrorPtr& error, int status);
    // The records were reordered: grids re-read them.
    void recordsChanged();
    // One record changed in place (a pending value set, an edit written back
    // or dropped), at its position in the current order.
    void rowChanged(qint64 position);
    // A new record now stands at this position of the current order.
    void rowInserted(qint64 position);
    // The record that stood at this position of the order was removed.
    void rowRemoved(qint64 position);

private:
    qint64 currentRow() const;
    const std::vector<qint64>* order() const;  // null: every row in fetched order
    qint64 orderSize() const;
    qint64 rowAt(qint64 position) const;
    qint64 positionOfRow(qint64 row) const;  // -1 when the row is not in the order
    void markDeleted(qint64 row);
    void setBookmarkPosition(qint64 row);
    void requireOpen() const;
    void requireCurrent() const;
    void commitPendingBeforeMove();
    void cancelOwnRun();
    void moveTo(qint64 pos);
    void rebuildOrder();
    // Orders by the sort keys set, keeping the current record current.
    void applySort();
    void setPosition(qint64 pos);
    // The answers of the run that opens this recordset.
    RunHandler runHandler();
    void attachResult(std::shared_ptr<RecordData> data);
    void finishFetch(const ErrorPtr& error, int status);
    void resetToClosed();

    QString mSource;
    QPointer<Connection> mConnection;
    CursorType mCursorType = adOpenStatic;
    LockType mLockType = adLockReadOnly;
    int mState = adStateClosed;
    bool mCloneOf = false;  // clones (and schema lists) are read-only
    RunId mRunId = 0;

    std::shared_ptr<RecordData> mData;
    std::shared_ptr<std::vector<qint64>> mOrder;  // row numbers in order (visible records)
    quint64 mOrderVersion = 0;                    // RecordData::version it was built for
    mutable std::vector<qint64> mInverse;         // row -> position, built on demand
    QString mSort;
    std::vector<RecordSorter::Key> mSortKeys;  // mSort's fields, by number
    RecordSorter::TextOrder mTextOrder = RecordSorter::TextOrder::CaseBlind;
    std::shared_ptr<const std::vector<bool>> mFilter;  // rows kept; null keeps all
    std::shared_ptr<std::vector<qint64>> mSortedAll;   // every record sorted, without the filter
    quint64 mSortedAllVersion = 0;
    qint64 mPos = -1;  // index into *mOrder; -1 = BOF, size = EOF
    bool mAtBof = true;

    int mEditMode = adEditNone;
    qint64 mPendingRow = -1;
    std::vector<QVariant> mPending;  // one per field; invalid and not "set" when untouched
    std::vector<bool> mPendingSet;

    Properties mProperties;
};

}  // namespace db

Q_DECLARE_OPERATORS_FOR_FLAGS(db::Recordset::Options)
