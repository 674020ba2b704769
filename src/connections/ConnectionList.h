#pragma once

#include "connections/SavedConnection.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

// The Connect dialog's list apart from its widget: the pseudo-entry "(new)"
// and the saved connections in the user's order, the selected row, sorting,
// moving, removing, re-assigning, and what a Connect asks and writes.
class ConnectionList {
public:
    struct Row {
        bool isNew = false;  // the "(new)" row
        SavedConnection entry;
    };

    // What a click on a column header does.
    enum class SortStep { Ask, Switch, Reverse };

    // The question a Connect asks before it goes ahead.
    enum class Question { None, CaptionUsed, StringUpdated };

    struct ConnectPlan {
        bool isNew = true;  // a new row is added after a successful connect
        Question question = Question::None;
    };

    static QString newRowText() { return QStringLiteral("(new)"); }

    // "(new)" first, then saved in order; "(new)" selected; the user's own order.
    void reset(const QList<SavedConnection>& saved);

    int count() const { return int(mRows.size()); }
    const Row& row(int index) const { return mRows[index]; }
    // The text a row shows in a column: 0 caption ("(new)" for the new row), 1 string
    // with its password values masked, 2 group.
    QString text(int index, int column) const;
    static constexpr int kGroupColumn = 2;

    // The groups the saved rows name, each once (the first spelling of names
    // that differ only in case), sorted ignoring case.
    QStringList groups() const;
    // Which rows the list shows: all (no filter), those of one group, or with
    // an empty name those in no group. "(new)" is always shown.
    void setGroupFilter(std::optional<QString> group) { mGroupFilter = std::move(group); }
    const std::optional<QString>& groupFilter() const { return mGroupFilter; }
    bool passesFilter(int index) const;

    // The selected row, or -1 when none is.
    int selected() const { return mSelected; }
    void select(int index);
    // The caption, string and colours the fields show for a row.
    SavedConnection shown(int index) const;

    // -1 while the list is in the user's own order.
    int sortColumn() const { return mSortColumn; }
    bool sortAscending() const { return mAscending; }
    SortStep sortStep(int column) const;
    // Reorders the rows for good by the text of column, ignoring case.
    void sortBy(int column, bool ascending);
    // Applies a header click that needs no question (Switch or Reverse), or
    // sorts ascending after the user agreed to the question.
    void applySort(int column);

    // Moves the selected row by delta places; false when the target lies
    // outside the list. The row stays selected.
    bool moveSelected(int delta);
    // Removes the selected row unless it is "(new)"; its neighbour becomes selected.
    bool removeSelected();
    // The selected row takes what the fields show, unless it is "(new)".
    bool reassignSelected(const SavedConnection& fields);

    // How a Connect with these boxes relates to the selected row.
    ConnectPlan planConnect(const QString& cnStr, const QString& caption) const;
    // The entries to save after a successful connect, in list order.
    QList<SavedConnection> rowsToWrite(const ConnectPlan& plan,
                                       const SavedConnection& fields) const;

private:
    bool hasSelection() const { return mSelected >= 0 && mSelected < count(); }

    QList<Row> mRows;
    int mSelected = -1;
    int mSortColumn = -1;
    bool mAscending = true;
    std::optional<QString> mGroupFilter;
};
