/*
 * Walks, sorts, filters and edits a set of fetched records. open() starts a run on the connection,
 * whose handlers attach the records and later finish the fetch; openOver() and openArriving() take
 * records without a run. The cursor mPos counts places in an order that leaves out deleted and
 * filtered rows, and rowAt() turns a place into a row number of the store. Edits gather for one
 * row in mPending until update() writes them to the database and then to the overlay in
 * RecordData. Clones share that data and notice added or deleted rows by its version.
 */
#include "db/Recordset.h"

#include "db/Connection.h"
#include "db/RecordData.h"
#include "db/RecordSorter.h"
#include "db/RowWriter.h"

#include <algorithm>

namespace db {

namespace {

const QString kSource = QStringLiteral("Dorvex");

[[noreturn]] void raise(const QString& text) {
    raiseDbError(kSource, text);
}

// Values as callers see them: the small integer types as int.
QVariant present(const FieldInfo& f, QVariant v) {
    if (v.typeId() == QMetaType::LongLong &&
        (f.type == adInteger || f.type == adSmallInt || f.type == adTinyInt)) {
        const qlonglong n = v.toLongLong();
        // A number beyond the range of int stays 64-bit: 3000000000 in an adInteger column is
        // returned as it is.
        if (n >= std::numeric_limits<int>::min() && n <= std::numeric_limits<int>::max())
            return QVariant(static_cast<int>(n));
    }
    return v;
}

}  // namespace

Recordset::Recordset(QObject* parent) : QObject(parent) {}

Recordset::~Recordset() {
    cancelOwnRun();
}

void Recordset::setActiveConnection(Connection* cn) {
    mConnection = cn;
}

// ---------------------------------------------------------------- opening

void Recordset::open(Options options, CursorType cursorType, LockType lockType) {
    if (mState != adStateClosed)
        raise(QStringLiteral("Operation is not allowed when the object is open."));
    if (!mConnection)
        raise(QStringLiteral("The recordset has no active connection."));
    // Unspecified keeps the type set earlier; the lock type below works the same way.
    if (cursorType != adOpenUnspecified)
        mCursorType = cursorType;
    if (lockType != adLockUnspecified)
        mLockType = lockType;
    resetToClosed();
    Connection* cn = mConnection;
    // The state changes only after the statement has started, so an error raised here leaves the
    // recordset closed. The handlers compare their run with the id stored here.
    mRunId = cn->startStatement(mSource, runHandler());
    mState = adStateExecuting;
    // Without one of the asynchronous flags the call waits for the whole run and raises its error
    // here.
    if (!options.testAnyFlags(adAsyncExecute | adAsyncFetch))
        cn->waitForRun(mRunId).raiseIfFailed();
}

// Each callback first compares the run's id with mRunId, so answers from a run that was closed or
// replaced are dropped.
RunHandler Recordset::runHandler() {
    RunHandler h;
    h.context = this;
    h.records = [this](RunId run, const std::shared_ptr<RecordData>& data) {
        if (run != mRunId)
            return;
        // Attached before the signal, so that listeners already find the fields and the fetching
        // state.
        attachResult(data);
        emit fetchStarted();
    };
    h.progress = [this](RunId run, qint64 rows) {
        if (run == mRunId)
            emit fetchProgress(rows);
    };
    h.finished = [this](const RunResult& r) {
        if (r.run != mRunId)
            return;
        // Only a result whose records are the attached ones completes the fetch. A run that ends
        // without having delivered records closes the recordset again.
        if (r.records && mData == r.records)
            finishFetch(r.error, r.status);
        else
            resetToClosed();
    };
    return h;
}

// Shows records that are already complete: they pass through the same two steps as a fetch,
// without a run. The read-only wish is kept in mCloneOf, which the editing methods check.
void Recordset::openOver(std::shared_ptr<RecordData> records, bool readOnly) {
    if (mState != adStateClosed)
        raise(QStringLiteral("Operation is not allowed when the object is open."));
    resetToClosed();
    mCloneOf = readOnly;
    attachResult(std::move(records));
    finishFetch(nullptr, Connection::adStatusOK);
}

// For records that another party is still filling. They stay in the fetching state, with only the
// count of arrived rows to be had, until endArrival(), and they are read-only.
void Recordset::openArriving(std::shared_ptr<RecordData> records) {
    if (mState != adStateClosed)
        raise(QStringLiteral("Operation is not allowed when the object is open."));
    resetToClosed();
    mCloneOf = true;
    attachResult(std::move(records));
    emit fetchStarted();
}

void Recordset::endArrival() {
    // Without the fetching flag there is nothing to end, so a second call or one after close()
    // does nothing.
    if (mState & adStateFetching)
        finishFetch(nullptr, Connection::adStatusOK);
}

// Drops every order made for the earlier records. The sort text stays, and finishFetch() applies
// it once all the rows are in.
void Recordset::attachResult(std::shared_ptr<RecordData> data) {
    mData = std::move(data);
    mOrder.reset();
    mOrderVersion = 0;
    mSortedAll.reset();
    mFilter.reset();  // a filter names rows of the records it was made for
    mState = adStateOpen | adStateFetching;
    mProperties.clear();
}

void Recordset::finishFetch(const ErrorPtr& error, int status) {
    if (!mData)
        return;
    // The worker has let go of the records: what grown arrays replaced (kept
    // for readers during the fetch) can go.
    mData->store.dropRetired();
    mData->fetched.store(mData->store.rowCount());
    // Must come before setPosition(): orderSize() gives 0 while the fetching flag is set, and the
    // cursor would be placed as in an empty set.
    mState = adStateOpen;
    // Known once every row is in (the fetching thread has confirmed it).
    mProperties.set(QString::fromLatin1(kUniqueRowsProperty), mData->shape.uniqueRows);
    if (!mSort.isEmpty()) {
        // The sort names fields: find them in these records' fields.
        mSortKeys = RecordSorter(*mData, mSort).keys();
        rebuildOrder();
    }
    mAtBof = false;
    setPosition(0);
    // Sent last, when the order and the position are ready for listeners to read.
    emit fetchComplete(error, status);
}

// Gives up the records and any pending edit without writing it. The sort text survives, so records
// opened later are sorted alike.
void Recordset::resetToClosed() {
    mData.reset();
    mOrder.reset();
    mSortedAll.reset();
    mPos = -1;
    mAtBof = true;
    mEditMode = adEditNone;
    mPendingRow = -1;
    mPending.clear();
    mPendingSet.clear();
    mState = adStateClosed;
}

// Leaves the state alone; the run's finished handler settles it.
void Recordset::cancel() {
    cancelOwnRun();
}

void Recordset::cancelOwnRun() {
    // Only this recordset's own run: another may be running on the connection.
    if ((mState & (adStateExecuting | adStateFetching)) && mConnection && mRunId != 0 &&
        mConnection->currentRun() == mRunId)
        mConnection->cancel();
}

void Recordset::close() {
    if (mState == adStateClosed)
        raise(QStringLiteral("Operation is not allowed when the object is closed."));
    // Must come before the two steps below, because cancelOwnRun() looks at both the run id and
    // the state.
    cancelOwnRun();
    mRunId = 0;  // a late answer is dropped
    resetToClosed();
}

// ---------------------------------------------------------------- order and position

void Recordset::requireOpen() const {
    if (!(mState & adStateOpen) || !mData)
        raise(QStringLiteral("Operation is not allowed when the object is closed."));
    // Needs its own test, as the open flag is already set during a fetch.
    if (mState & adStateFetching)
        raise(QStringLiteral("Operation is not allowed while the records are being fetched."));
}

// The rows in display order, or null for the natural order, where position and row number are the
// same. A changed version means rows were added or deleted, perhaps through a recordset sharing
// the data, so the order is rebuilt on demand. Once the version has left 0 there must be an order,
// or deleted rows would show.
const std::vector<qint64>* Recordset::order() const {
    if (mData && mOrder && mOrderVersion != mData->version)
        const_cast<Recordset*>(this)->rebuildOrder();
    if (!mOrder && mData && mData->version != 0)
        const_cast<Recordset*>(this)->rebuildOrder();
    return mOrder.get();
}

qint64 Recordset::orderSize() const {
    if (mState & adStateFetching)
        return 0;  // the worker is still appending: nothing to walk yet
    const auto* o = order();
    return o ? static_cast<qint64>(o->size()) : (mData ? mData->store.rowCount() : 0);
}

// Does not check the position: callers make sure it lies within orderSize().
qint64 Recordset::rowAt(qint64 position) const {
    const auto* o = order();
    return o ? (*o)[static_cast<size_t>(position)] : position;
}

// Searches the order from the front, and gives -1 for a row that is deleted or filtered out. In
// the natural order the row comes back unchecked.
qint64 Recordset::positionOfRow(qint64 row) const {
    const auto* o = order();
    if (!o)
        return row;
    const auto it = std::find(o->begin(), o->end(), row);
    return it == o->end() ? -1 : static_cast<qint64>(it - o->begin());
}

// Works in two stages: all live rows sorted, then the filter applied. Each stage builds a new
// vector instead of changing the old one, which a clone may still be using.
void Recordset::rebuildOrder() {
    if (!mData)
        return;
    // The sorted order of every record is kept apart from the filter, so that
    // a filter typed key by key takes records out of it without sorting again.
    if (!mSortedAll || mSortedAllVersion != mData->version) {
        auto rows = std::make_shared<std::vector<qint64>>();
        const qint64 n = mData->store.rowCount();
        rows->reserve(static_cast<size_t>(n));
        for (qint64 r = 0; r < n; ++r) {
            if (!mData->isDeleted(r))
                rows->push_back(r);
        }
        // Without keys the rows stay in ascending row number.
        if (!mSortKeys.empty())
            RecordSorter(*mData, mSortKeys, mTextOrder).sort(*rows);
        mSortedAll = std::move(rows);
        mSortedAllVersion = mData->version;
    }
    if (const std::vector<bool>* keep = mFilter.get()) {
        auto rows = std::make_shared<std::vector<qint64>>();
        const qint64 kept = static_cast<qint64>(keep->size());
        // Rows past the end of the filter are kept: a filter made for 100 records still shows row
        // 100 when addNew() appends it.
        for (qint64 r : *mSortedAll)
            if (r >= kept || (*keep)[static_cast<size_t>(r)])
                rows->push_back(r);
        mOrder = std::move(rows);
    } else {
        mOrder = mSortedAll;
    }
    // The inverse table belongs to the replaced order; setBookmark() fills it again when needed.
    mInverse.clear();
    mOrderVersion = mData->version;
}

// Clamps the cursor to the range from -1, before the first record, to n, after the last. With 5
// records, -3 becomes -1 and 9 becomes 5. In an empty set both ends are true at once.
void Recordset::setPosition(qint64 pos) {
    const qint64 n = orderSize();
    if (pos < 0) {
        mPos = -1;
        mAtBof = true;
    } else if (pos >= n) {
        mPos = n;
        mAtBof = n == 0;
    } else {
        mPos = pos;
        mAtBof = false;
    }
}

bool Recordset::eof() const {
    if (mState == adStateClosed)
        raise(QStringLiteral("Operation is not allowed when the object is closed."));
    // The second test makes an empty set report its end even when the cursor is at -1.
    return mPos >= orderSize() || orderSize() == 0;
}

bool Recordset::bof() const {
    if (mState == adStateClosed)
        raise(QStringLiteral("Operation is not allowed when the object is closed."));
    return mPos < 0 || orderSize() == 0;
}

qint64 Recordset::recordCount() const {
    if (mState == adStateClosed)
        raise(QStringLiteral("Operation is not allowed when the object is closed."));
    if (!mData)
        return 0;
    // The worker is still appending, so the published count is read instead of the order, which
    // counts as empty during a fetch.
    if (mState & adStateFetching)
        return mData->fetched.load();
    return orderSize();
}

void Recordset::commitPendingBeforeMove() {
    if (mEditMode != adEditNone)
        update();
}

void Recordset::moveTo(qint64 pos) {
    // Staying on the record keeps its pending edit pending.
    if (pos != mPos)
        commitPendingBeforeMove();
    setPosition(pos);
}

void Recordset::moveFirst() {
    requireOpen();
    moveTo(0);
}

void Recordset::moveLast() {
    requireOpen();
    // In an empty set this asks for -1, which puts the cursor before the first record.
    moveTo(orderSize() - 1);
}

void Recordset::moveNext() {
    requireOpen();
    if (eof())
        raise(QStringLiteral("Either BOF or EOF is True, or the current record has been deleted."));
    // Written before the cursor moves: if the update raises, the cursor is still on the record and
    // the edit is still pending.
    commitPendingBeforeMove();
    setPosition(mPos + 1);
}

void Recordset::movePrevious() {
    requireOpen();
    if (bof())
        raise(QStringLiteral("Either BOF or EOF is True, or the current record has been deleted."));
    commitPendingBeforeMove();
    setPosition(mPos - 1);
    if (mPos < 0)
        mAtBof = true;
}

void Recordset::setAbsolutePosition(qint64 position) {
    requireOpen();
    // Positions count from 0, so 10 records accept 0 to 9.
    if (position < 0 || position >= orderSize())
        raise(QStringLiteral("The position %1 is outside the records.").arg(position));
    moveTo(position);
}

// Gives -1 at either end, in an empty set and when closed, without raising.
qint64 Recordset::absolutePosition() const {
    return (mPos >= 0 && mPos < orderSize()) ? mPos : -1;
}

qint64 Recordset::currentRow() const {
    requireCurrent();
    return rowAt(mPos);
}

void Recordset::requireCurrent() const {
    requireOpen();
    if (mPos < 0 || mPos >= orderSize())
        raise(QStringLiteral("Either BOF or EOF is True, or the current record has been deleted."));
}

// A bookmark is the row's number in the store, so sorting and filtering do not change it.
Recordset::Bookmark Recordset::bookmark() const {
    return currentRow();
}

Recordset::Bookmark Recordset::bookmarkAt(qint64 position) const {
    requireOpen();
    if (position < 0 || position >= orderSize())
        raise(QStringLiteral("The position %1 is outside the records.").arg(position));
    return rowAt(position);
}

void Recordset::setBookmark(Bookmark bookmark) {
    requireOpen();
    // Fetched first, because order() may rebuild and clear the inverse table tested below.
    const auto* o = order();
    qint64 pos = -1;
    if (!o) {
        if (bookmark >= 0 && bookmark < orderSize())
            pos = bookmark;
    } else {
        // The table maps row to position and is built at the first jump, so later jumps need no
        // search. The order {4, 0, 2} over 5 rows gives {1, -1, 2, -1, 0}, where -1 marks rows
        // that are not shown.
        if (mInverse.empty() && !o->empty()) {
            mInverse.assign(static_cast<size_t>(mData->store.rowCount()), -1);
            for (size_t i = 0; i < o->size(); ++i)
                mInverse[static_cast<size_t>((*o)[i])] = static_cast<qint64>(i);
        }
        if (bookmark >= 0 && bookmark < static_cast<qint64>(mInverse.size()))
            pos = mInverse[static_cast<size_t>(bookmark)];
    }
    if (pos < 0)
        raise(QStringLiteral("The bookmark is not valid."));
    moveTo(pos);
}

// Shares the records and the current orders but has its own cursor, starting at the first record.
// Sorting or filtering the clone replaces only its own pointers. It is read-only and takes no
// pending edit along, though edits written back later show in it.
std::unique_ptr<Recordset> Recordset::clone() const {
    requireOpen();
    auto c = std::make_unique<Recordset>();
    c->mSource = mSource;
    c->mConnection = mConnection;
    c->mCursorType = mCursorType;
    c->mLockType = adLockReadOnly;
    c->mCloneOf = true;
    c->mData = mData;
    c->mOrder = mOrder;
    c->mOrderVersion = mOrderVersion;
    c->mSortedAll = mSortedAll;
    c->mSortedAllVersion = mSortedAllVersion;
    c->mSort = mSort;
    c->mSortKeys = mSortKeys;
    c->mTextOrder = mTextOrder;
    c->mFilter = mFilter;
    c->mState = adStateOpen;
    c->mProperties = mProperties;
    c->setPosition(0);
    return c;
}

void Recordset::setSort(const QString& sort, RecordSorter::TextOrder textOrder) {
    requireOpen();
    const QString trimmed = sort.trimmed();
    // Raises on an unknown field.
    mSortKeys =
        trimmed.isEmpty() ? std::vector<RecordSorter::Key>() : RecordSorter(*mData, trimmed).keys();
    mSort = trimmed;
    mTextOrder = textOrder;
    applySort();
}

void Recordset::setSortKeys(std::vector<RecordSorter::Key> keys,
                            RecordSorter::TextOrder textOrder) {
    requireOpen();
    QStringList names;
    for (const RecordSorter::Key& k : keys) {
        // Called only for its range check, before any member changes.
        fieldInfo(k.col);  // raises on a column out of range
        names << QLatin1Char('[') + mData->shape.fields[k.col].name + QLatin1Char(']') +
                     (k.descending ? QStringLiteral(" DESC") : QString());
    }
    mSortKeys = std::move(keys);
    mSort = names.join(QStringLiteral(", "));
    mTextOrder = textOrder;
    applySort();
}

// Remembers the current row by number and finds it again in the new order. setBookmark() goes
// through moveTo(), so a pending edit is written if the row's position changes.
void Recordset::applySort() {
    const qint64 current = absolutePosition() >= 0 ? rowAt(mPos) : -1;
    mSortedAll.reset();  // sorted afresh
    // With no sort, filter, deletion or addition, position and row number agree again, and no
    // order has to be kept.
    if (mSortKeys.empty() && mData->version == 0 && !mFilter) {
        mOrder.reset();
        mInverse.clear();
    } else {
        rebuildOrder();
    }
    if (current >= 0) {
        mInverse.clear();
        setBookmark(current);
    } else {
        setPosition(0);
    }
    emit recordsChanged();
}

// The filter is indexed by row number, true meaning shown; null removes it. If the current row is
// hidden, the cursor goes to the first record. setPosition() is used rather than moveTo(), so a
// pending edit stays pending.
void Recordset::setRowFilter(std::shared_ptr<const std::vector<bool>> keep) {
    requireOpen();
    const qint64 current = absolutePosition() >= 0 ? rowAt(mPos) : -1;
    mFilter = std::move(keep);
    rebuildOrder();
    mInverse.clear();
    const qint64 position = current >= 0 ? positionOfRow(current) : -1;
    setPosition(position >= 0 ? position : 0);
    emit recordsChanged();
}

qint64 Recordset::unfilteredCount() const {
    requireOpen();
    if (!mFilter)
        return orderSize();
    // The sorted list holds every live row, so its size is the answer while it is up to date;
    // otherwise the rows are counted.
    if (mSortedAll && mSortedAllVersion == mData->version)
        return static_cast<qint64>(mSortedAll->size());
    const qint64 n = mData->store.rowCount();
    qint64 count = 0;
    for (qint64 r = 0; r < n; ++r)
        count += mData->isDeleted(r) ? 0 : 1;
    return count;
}

// ---------------------------------------------------------------- fields and values

int Recordset::fieldCount() const {
    return mData ? static_cast<int>(mData->shape.fields.size()) : 0;
}

// Also serves other methods as their check of the column number.
const FieldInfo& Recordset::fieldInfo(int index) const {
    if (!mData || index < 0 || index >= fieldCount())
        raise(
            QStringLiteral("Item cannot be found in the collection corresponding to the "
                           "requested name or ordinal."));
    return mData->shape.fields[index];
}

bool Recordset::uniqueRows() const {
    // Known once the fetch has ended (the fetching thread confirms it last).
    return mData && !(mState & adStateFetching) && mData->shape.uniqueRows;
}

// Looks at the pending edit first, then through originalValue() at the written-back value, and
// last at the fetched one.
QVariant Recordset::value(Bookmark row, int col) const {
    if (isPendingRow(row) && mPendingSet[static_cast<size_t>(col)])
        return present(fieldInfo(col), mPending[static_cast<size_t>(col)]);
    return originalValue(row, col);
}

// "Original" means without the pending edit; a value written back by an earlier update() is
// included.
QVariant Recordset::originalValue(Bookmark row, int col) const {
    return present(fieldInfo(col), mData->value(row, col));
}

// The view points into the pending edit, the overlay or the store, so it holds only while that
// value stays in place.
std::optional<QByteArrayView> Recordset::bytes(Bookmark row, int col) const {
    const QVariant* edited = nullptr;
    if (isPendingRow(row) && mPendingSet[static_cast<size_t>(col)])
        edited = &mPending[static_cast<size_t>(col)];
    else
        edited = mData->writtenValue(row, col);
    if (edited) {
        // An edited value has bytes here only if it is a byte array. An edited text gives none,
        // though a fetched text does.
        if (edited->typeId() != QMetaType::QByteArray || edited->isNull())
            return std::nullopt;
        // Looks at the array inside the variant, which spares a copy of its contents.
        return QByteArrayView(*static_cast<const QByteArray*>(edited->constData()));
    }
    const ColumnStore& s = mData->store;
    if (s.isNull(row, col))
        return std::nullopt;
    switch (s.cellKind(row, col)) {
        case ColumnStore::Kind::Text:
        case ColumnStore::Kind::Decimal:
        case ColumnStore::Kind::Bytes:
            return s.bytesAt(row, col);
        default:
            return std::nullopt;
    }
}

QString Recordset::text(Bookmark row, int col) const {
    if ((isPendingRow(row) && mPendingSet[static_cast<size_t>(col)]) ||
        mData->writtenValue(row, col)) {
        const QVariant v = value(row, col);
        if (!v.isValid() || v.isNull() || v.typeId() == QMetaType::QByteArray)
            return {};
        // A one-cell store formats the edited value by the same code as the fetched ones.
        ColumnStore one(1);
        one.appendVariant(0, v);
        one.finishRow();
        return one.text(0, 0);
    }
    return mData->store.text(row, col);
}

// Reading the store directly passes over pending and written-back values; hasEdits() tells whether
// there may be some.
const ColumnStore* Recordset::store() const {
    return mData ? &mData->store : nullptr;
}

// Stays true after update(), since written-back values remain in the overlay.
bool Recordset::hasEdits() const {
    return mEditMode != adEditNone || (mData && !mData->written.isEmpty());
}

bool Recordset::isEdited(Bookmark row, int col) const {
    return (isPendingRow(row) && mPendingSet[static_cast<size_t>(col)]) ||
           mData->writtenValue(row, col);
}

bool Recordset::isNull(Bookmark row, int col) const {
    if ((isPendingRow(row) && mPendingSet[static_cast<size_t>(col)]) ||
        mData->writtenValue(row, col)) {
        const QVariant v = value(row, col);
        return !v.isValid() || v.isNull();
    }
    return mData->store.isNull(row, col);
}

qint64 Recordset::byteSize(Bookmark row, int col) const {
    if ((isPendingRow(row) && mPendingSet[static_cast<size_t>(col)]) ||
        mData->writtenValue(row, col)) {
        if (const auto held = bytes(row, col))
            return held->size();  // a loaded file is measured, not copied
        ColumnStore one(1);
        one.appendVariant(0, value(row, col));
        one.finishRow();
        return one.byteSize(0, 0);
    }
    return mData->store.byteSize(row, col);
}

QVariant Recordset::currentValue(int col) const {
    return value(currentRow(), col);
}

QVariant Recordset::currentOriginalValue(int col) const {
    return originalValue(currentRow(), col);
}

void Recordset::setCurrentValue(int col, const QVariant& value) {
    const qint64 row = currentRow();
    // Raises on a bad column before the edit begins.
    fieldInfo(col);
    if (mCloneOf || mLockType == adLockReadOnly)
        raise(QStringLiteral("The records are read-only."));
    // The first change opens the edit buffer for this row. After addNew() it is already open, and
    // the changes join it.
    if (mEditMode == adEditNone) {
        mEditMode = adEditInProgress;
        mPendingRow = row;
        mPending.assign(static_cast<size_t>(fieldCount()), QVariant());
        mPendingSet.assign(static_cast<size_t>(fieldCount()), false);
    }
    // Every kind of null is stored as an invalid QVariant. The flag in mPendingSet then tells a
    // field set to null from one never touched.
    mPending[static_cast<size_t>(col)] = (value.isValid() && !value.isNull()) ? value : QVariant();
    mPendingSet[static_cast<size_t>(col)] = true;
    emit rowChanged(positionOfRow(row));
}

// ---------------------------------------------------------------- editing

void Recordset::update() {
    if (mEditMode == adEditNone)
        return;
    if (!mConnection)
        raise(QStringLiteral("The recordset has no active connection."));
    // The database is written first. If that raises, the pending edit is still whole and can be
    // corrected or cancelled.
    RowWriter writer(*mConnection, *mData);
    const bool adding = mEditMode == adEditAdd;
    QVariant newKey;
    if (adding)
        newKey = writer.insertRow(mPending, mPendingSet);
    else
        writer.updateRow(mPendingRow, mPending, mPendingSet);
    auto& written = mData->written[mPendingRow];
    for (size_t c = 0; c < mPending.size(); ++c) {
        if (mPendingSet[c])
            written.insert(static_cast<int>(c), mPending[c]);
    }
    // Puts the key generated by the insert into the auto-increment key column, unless the caller
    // set that one: with a new key of 42, an untouched key field then reads 42.
    if (adding && newKey.isValid()) {
        for (int c = 0; c < fieldCount(); ++c) {
            const FieldInfo& f = mData->shape.fields[c];
            if (f.autoIncrement && f.key && !mPendingSet[static_cast<size_t>(c)])
                written.insert(c, newKey);
        }
    }
    // Kept for the signal, which goes out after the edit is closed, so that listeners read the
    // written-back values.
    const qint64 changed = mPendingRow;
    mEditMode = adEditNone;
    mPendingRow = -1;
    mPending.clear();
    mPendingSet.clear();
    emit rowChanged(positionOfRow(changed));
}

void Recordset::cancelUpdate() {
    if (mEditMode == adEditNone)
        return;
    const bool adding = mEditMode == adEditAdd;
    const qint64 row = mPendingRow;
    // Found before the row is marked deleted, since afterwards it has no position.
    const qint64 position = positionOfRow(row);
    mEditMode = adEditNone;
    mPendingRow = -1;
    mPending.clear();
    mPendingSet.clear();
    if (adding) {
        // The row added by addNew() stays in the store and is only marked deleted. The cursor then
        // goes to the last remaining record.
        markDeleted(row);
        setPosition(orderSize() - 1);
        emit rowRemoved(position);
    } else {
        emit rowChanged(position);
    }
}

void Recordset::markDeleted(qint64 row) {
    // The vector may be shorter than the store, so it is grown to cover every row before the mark
    // is set.
    if (static_cast<qint64>(mData->deleted.size()) <= row)
        mData->deleted.resize(static_cast<size_t>(mData->store.rowCount()), false);
    mData->deleted[static_cast<size_t>(row)] = true;
    mData->written.remove(row);
    // Makes recordsets sharing these records rebuild their orders too.
    ++mData->version;
    rebuildOrder();
}

void Recordset::addNew() {
    requireOpen();
    if (mCloneOf || mLockType == adLockReadOnly)
        raise(QStringLiteral("The records are read-only."));
    // An edit pending on another row has to be written first, as there is only one edit buffer.
    commitPendingBeforeMove();
    // The new row is all null in the store and stays so: its values wait in mPending and go to the
    // overlay on update().
    const qint64 row = mData->store.appendNullRow();
    mData->fetched.store(mData->store.rowCount());
    ++mData->version;
    rebuildOrder();
    mEditMode = adEditAdd;
    mPendingRow = row;
    mPending.assign(static_cast<size_t>(fieldCount()), QVariant());
    mPendingSet.assign(static_cast<size_t>(fieldCount()), false);
    // The position has to be looked up: under an ascending sort the nulls of the new row put it
    // among the first records instead of at the end.
    setBookmarkPosition(row);
    emit rowInserted(mPos);
}

// Unlike setBookmark(), it does not write the pending edit, which addNew() has just opened for
// this very row, and it leaves the cursor alone when the row is not shown.
void Recordset::setBookmarkPosition(qint64 row) {
    const auto* o = order();
    if (!o) {
        setPosition(row);
        return;
    }
    for (size_t i = 0; i < o->size(); ++i) {
        if ((*o)[i] == row) {
            setPosition(static_cast<qint64>(i));
            return;
        }
    }
}

void Recordset::deleteCurrent() {
    const qint64 row = currentRow();
    if (mCloneOf || mLockType == adLockReadOnly)
        raise(QStringLiteral("The records are read-only."));
    // A new record not yet written is unknown to the database, so dropping it is enough.
    if (mEditMode == adEditAdd && row == mPendingRow) {
        cancelUpdate();
        return;
    }
    if (!mConnection)
        raise(QStringLiteral("The recordset has no active connection."));
    // The database goes first, so a failed delete leaves the record in place here.
    RowWriter(*mConnection, *mData).deleteRow(row);
    if (mEditMode != adEditNone && mPendingRow == row) {
        mEditMode = adEditNone;
        mPendingRow = -1;
        mPending.clear();
        mPendingSet.clear();
    }
    // Keeping the position brings the cursor to the record after the deleted one. Deleting the
    // last of 5 at position 4 leaves 4 records, so the cursor stands at the end.
    const qint64 pos = mPos;
    markDeleted(row);
    setPosition(pos);
    emit rowRemoved(pos);
}

}  // namespace db
