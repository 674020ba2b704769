/*
 * Keeps the rows, the selection and the sort state of the Connect dialog in step with one another.
 * The selection is a row index, so whatever reorders or removes rows must also correct it. The
 * group filter hides nothing here: indexes count all rows, and passesFilter tells which of them to
 * show. For a Connect, planConnect compares the boxes with the selected row, and rowsToWrite then
 * builds the list to save from that plan, so the selection must not change in between.
 */
#include "connections/ConnectionList.h"

#include "connections/ConnectionString.h"

#include <algorithm>

// The group filter is left as it was.
void ConnectionList::reset(const QList<SavedConnection>& saved) {
    mRows.clear();
    mRows.append(Row{true, SavedConnection{}});
    for (const SavedConnection& c : saved)
        mRows.append(Row{false, c});
    mSelected = 0;
    mSortColumn = -1;
    mAscending = true;
}

QString ConnectionList::text(int index, int column) const {
    const Row& r = mRows[index];
    if (column == 0)
        return r.isNew ? newRowText() : r.entry.caption;
    if (column == kGroupColumn)
        return r.entry.group;
    // A password typed into a re-assigned row is not shown in the list.
    return MaskCnStrPasswords(r.entry.connectionString);
}

QStringList ConnectionList::groups() const {
    QStringList out;
    for (const Row& r : mRows) {
        if (!r.isNew && !r.entry.group.isEmpty() &&
            !out.contains(r.entry.group, Qt::CaseInsensitive))
            out.append(r.entry.group);
    }
    std::sort(out.begin(), out.end(), [](const QString& a, const QString& b) {
        return QString::compare(a, b, Qt::CaseInsensitive) < 0;
    });
    return out;
}

bool ConnectionList::passesFilter(int index) const {
    const Row& r = mRows[index];
    if (!mGroupFilter || r.isNew)
        return true;
    return r.entry.group.compare(*mGroupFilter, Qt::CaseInsensitive) == 0;
}

void ConnectionList::select(int index) {
    // An index outside the list clears the selection.
    mSelected = (index >= 0 && index < count()) ? index : -1;
}

SavedConnection ConnectionList::shown(int index) const {
    return mRows[index].entry;
}

// The user is asked only while the list is in their own order, since sorting loses it.
ConnectionList::SortStep ConnectionList::sortStep(int column) const {
    if (mSortColumn == column)
        return SortStep::Reverse;
    if (mSortColumn >= 0)
        return SortStep::Switch;
    return SortStep::Ask;
}

void ConnectionList::sortBy(int column, bool ascending) {
    // Indexes are sorted instead of rows, because text() reads mRows during the sort and the
    // selected row must be found again afterwards.
    QList<int> order(count());
    for (int i = 0; i < count(); ++i)
        order[i] = i;
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
        const int c = QString::compare(text(a, column), text(b, column), Qt::CaseInsensitive);
        // Swapping the test, not reversing the result, keeps equal rows in their present order
        // when descending too.
        return ascending ? c < 0 : c > 0;
    });
    QList<Row> sorted;
    int newSelected = -1;
    for (int i : order) {
        if (i == mSelected)
            newSelected = int(sorted.size());
        sorted.append(mRows[i]);
    }
    mRows = sorted;
    mSelected = newSelected;
    mSortColumn = column;
    mAscending = ascending;
}

void ConnectionList::applySort(int column) {
    switch (sortStep(column)) {
        case SortStep::Reverse:
            sortBy(column, !mAscending);
            break;
        case SortStep::Switch:
        case SortStep::Ask:
            sortBy(column, true);
            break;
    }
}

bool ConnectionList::moveSelected(int delta) {
    if (!hasSelection())
        return false;
    const int target = mSelected + delta;
    if (target < 0 || target >= count())
        return false;
    mRows.move(mSelected, target);
    mSelected = target;
    // A moved row puts the list back into the user's own order.
    mSortColumn = -1;
    return true;
}

bool ConnectionList::removeSelected() {
    if (!hasSelection() || mRows[mSelected].isNew)
        return false;
    mRows.removeAt(mSelected);
    // The row below moves into the gap; after the last row goes, the one above is taken: index 3
    // of 4 rows becomes 2.
    mSelected = std::min(mSelected, count() - 1);
    return true;
}

bool ConnectionList::reassignSelected(const SavedConnection& fields) {
    if (!hasSelection() || mRows[mSelected].isNew)
        return false;
    mRows[mSelected].entry = fields;
    return true;
}

ConnectionList::ConnectPlan ConnectionList::planConnect(const QString& cnStr,
                                                        const QString& caption) const {
    // "(new)" has no caption or string of its own to match.
    const bool onSaved = hasSelection() && !mRows[mSelected].isNew;
    const SavedConnection current = onSaved ? mRows[mSelected].entry : SavedConnection{};
    const bool sameString = onSaved && cnStr == current.connectionString;
    const bool sameCaption = onSaved && !caption.isEmpty() && caption == current.caption;

    ConnectPlan plan;
    // One match is enough to update the selected row; only when both string and caption differ is
    // a row added.
    plan.isNew = !(sameString || sameCaption);
    if (caption.isEmpty())
        return plan;
    if (!sameCaption) {
        // The selected row is searched too. With "Sales" selected, the caption "sales" is not the
        // same caption but counts as used, so the question comes even if the string is unchanged.
        const bool used = std::any_of(mRows.begin(), mRows.end(), [&](const Row& r) {
            return !r.isNew && r.entry.caption.compare(caption, Qt::CaseInsensitive) == 0;
        });
        if (used)
            plan.question = Question::CaptionUsed;
    } else if (!sameString) {
        plan.question = Question::StringUpdated;
    }
    return plan;
}

QList<SavedConnection> ConnectionList::rowsToWrite(const ConnectPlan& plan,
                                                   const SavedConnection& fields) const {
    QList<SavedConnection> out;
    for (int i = 0; i < count(); ++i) {
        if (mRows[i].isNew)
            continue;
        // A plan that is not new implies a selected saved row, so the fields replace exactly one
        // entry.
        out.append(i == mSelected && !plan.isNew ? fields : mRows[i].entry);
    }
    if (plan.isNew)
        out.append(fields);
    return out;
}
