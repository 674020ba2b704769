/*
 * Exercises the list behind the saved connections: its rows, the selection, sorting, moving and
 * removing, the group filter, and the decision what connecting should store. Tests start from a
 * small fixed list, whose reset puts a "(new)" row in front of the saved ones, so saved rows begin
 * at index 1. Selection is shared state: select sets it, and moving, removing, reassigning,
 * planning and writing all act on the selected row. Sorting and moving carry the selection along
 * with its row, so an index taken earlier may then point at another row.
 */
#include "connections/ConnectionList.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using Q = ConnectionList::Question;

// The last value is the same for each entry, so two entries differ only in what the caller passes.
// Comparisons of whole SavedConnection values below depend on that.
SavedConnection entry(const QString& caption, const QString& cnStr, std::uint32_t back = 1) {
    return SavedConnection{caption, cnStr, back, 2};
}

// Reads column 0 by way of text, so the first row shows up as "(new)" and the order is the list's
// current one.
QStringList captions(const ConnectionList& list) {
    QStringList out;
    for (int i = 0; i < list.count(); ++i)
        out << list.text(i, 0);
    return out;
}

// Alpha and alpha are equal when case is ignored, which lets the sort tests see whether equal rows
// keep their order; their different strings tell them apart. The entry with an empty caption
// checks that such a row is kept and sorted like others.
ConnectionList sample() {
    ConnectionList list;
    list.reset(
        {entry("beta", "B=1"), entry("Alpha", "c=1"), entry("", "a=1"), entry("alpha", "D=1")});
    return list;
}

TEST(ConnectionList, StartsWithNewSelected) {
    const ConnectionList list = sample();
    EXPECT_EQ(captions(list), (QStringList{"(new)", "beta", "Alpha", "", "alpha"}));
    EXPECT_EQ(list.selected(), 0);
    EXPECT_TRUE(list.row(0).isNew);
    EXPECT_EQ(list.text(0, 1), "");
    // The "(new)" row offers an entry with nothing filled in.
    EXPECT_EQ(list.shown(0), SavedConnection{});
    EXPECT_EQ(list.sortColumn(), -1);
}

TEST(ConnectionList, SortingSteps) {
    ConnectionList list = sample();
    // sortStep only reports what a request to sort by that column would mean; applySort does the
    // sorting. With no column sorted the answer is Ask.
    EXPECT_EQ(list.sortStep(0), ConnectionList::SortStep::Ask);
    list.select(2);  // Alpha
    list.applySort(0);
    // Case ignored, equal texts keep their order, "(new)" sorts by its text.
    EXPECT_EQ(captions(list), (QStringList{"", "(new)", "Alpha", "alpha", "beta"}));
    EXPECT_EQ(list.text(list.selected(), 1), "c=1") << "selection follows its row";
    EXPECT_EQ(list.sortStep(0), ConnectionList::SortStep::Reverse);
    EXPECT_EQ(list.sortStep(1), ConnectionList::SortStep::Switch);

    // The same column again reverses the order. Alpha still stands before alpha, so the rows are
    // sorted descending with ties kept, not simply turned round.
    list.applySort(0);
    EXPECT_FALSE(list.sortAscending());
    EXPECT_EQ(captions(list), (QStringList{"beta", "Alpha", "alpha", "(new)", ""}));

    list.applySort(1);  // switch: ascending by string at once
    EXPECT_TRUE(list.sortAscending());
    EXPECT_EQ(list.sortColumn(), 1);
    QStringList strings;
    for (int i = 0; i < list.count(); ++i)
        strings << list.text(i, 1);
    // The empty string at the front belongs to "(new)".
    EXPECT_EQ(strings, (QStringList{"", "a=1", "B=1", "c=1", "D=1"}));

    // The selected row, c=1, is at index 3 of 5 here, so there is room to move down.
    ASSERT_TRUE(list.moveSelected(1));
    EXPECT_EQ(list.sortStep(1), ConnectionList::SortStep::Ask) << "a move ends the sorted order";
}

TEST(ConnectionList, MoveRemoveAndReassign) {
    ConnectionList list = sample();
    EXPECT_FALSE(list.moveSelected(-1)) << "first row cannot move up";
    ASSERT_TRUE(list.moveSelected(1)) << "(new) moves like any row";
    EXPECT_EQ(captions(list), (QStringList{"beta", "(new)", "Alpha", "", "alpha"}));
    // The selection went along with the moved row from 0 to 1.
    EXPECT_EQ(list.selected(), 1);

    EXPECT_FALSE(list.removeSelected()) << "(new) cannot be removed";
    EXPECT_FALSE(list.reassignSelected(entry("x", "y")));
    EXPECT_EQ(list.count(), 5);

    list.select(4);
    EXPECT_FALSE(list.moveSelected(1)) << "last row cannot move down";
    ASSERT_TRUE(list.removeSelected());
    // Row 4 is gone and 3 is now the last index, so the selection has to step back to stay inside
    // the list.
    EXPECT_EQ(list.selected(), 3) << "removing the last row selects the one before";
    list.select(2);
    ASSERT_TRUE(list.removeSelected());
    EXPECT_EQ(captions(list), (QStringList{"beta", "(new)", ""}));
    EXPECT_EQ(list.selected(), 2) << "the next row takes the removed row's place";

    // The stored entry keeps the password, and only the text for display masks it. Code that needs
    // the real string must take it from the row and not from text.
    ASSERT_TRUE(list.reassignSelected(entry("gamma", "G=1;Pwd=x", 0xFF)));
    EXPECT_EQ(list.row(2).entry, entry("gamma", "G=1;Pwd=x", 0xFF));
    EXPECT_EQ(list.text(2, 1), "G=1;Pwd=****");

    // An index of -1 means no selection, and the operations then refuse instead of picking a row.
    list.select(-1);
    EXPECT_FALSE(list.removeSelected());
    EXPECT_FALSE(list.moveSelected(1));
}

// The plan compares the typed string and caption with the selected row. If one of them still
// matches, that row is updated; if both differ, a new row results, as with "B=2" and "delta" on
// beta. A caption in use, ignoring case, raises CaptionUsed, and even the row's own counts once
// its case is changed: "Beta" on beta asks. An empty caption never asks, and on a row without
// caption a changed string makes a new row.
TEST(ConnectionList, ConnectPlans) {
    struct Case {
        const char* name;
        int selected;
        QString cnStr;
        QString caption;
        bool isNew;
        Q question;
    };
    // Rows: 0 (new), 1 beta B=1, 2 Alpha c=1, 3 "" a=1, 4 alpha D=1
    const std::vector<Case> cases = {
        {"unchanged saved row", 1, "B=1", "beta", false, Q::None},
        {"new row, no caption", 0, "X=1", "", true, Q::None},
        {"new row, fresh caption", 0, "X=1", "gamma", true, Q::None},
        {"new row, caption of another row in other case", 0, "X=1", "BETA", true, Q::CaptionUsed},
        {"(new) typed as a caption matches nothing", 0, "X=1", "(new)", true, Q::None},
        {"rename to a fresh caption", 1, "B=1", "gamma", false, Q::None},
        {"rename to another row's caption", 1, "B=1", "ALPHA", false, Q::CaptionUsed},
        {"changing only the case of its own caption asks", 1, "B=1", "Beta", false, Q::CaptionUsed},
        {"string changed, caption same", 1, "B=2", "beta", false, Q::StringUpdated},
        {"both changed: a new row", 1, "B=2", "delta", true, Q::None},
        {"both changed to a used caption", 2, "Z=1", "beta", true, Q::CaptionUsed},
        {"row without caption, same string", 3, "a=1", "", false, Q::None},
        {"row without caption, string changed", 3, "a=2", "", true, Q::None},
        {"caption cleared on a saved row", 1, "B=1", "", false, Q::None},
        {"no selection", -1, "B=1", "beta", true, Q::CaptionUsed},
    };
    for (const Case& c : cases) {
        // Each case starts from a new list, so the row numbers in the table hold.
        ConnectionList list = sample();
        list.select(c.selected);
        const auto plan = list.planConnect(c.cnStr, c.caption);
        EXPECT_EQ(plan.isNew, c.isNew) << c.name;
        EXPECT_EQ(plan.question, c.question) << c.name;
    }
}

TEST(ConnectionList, RowsToWrite) {
    ConnectionList list = sample();
    const SavedConnection fields = entry("beta2", "B=1", 0xFF);
    list.select(1);
    // An update puts the fields in the place of the selected row, beta, and leaves the order
    // alone.
    EXPECT_EQ(list.rowsToWrite({false, Q::None}, fields),
              (QList<SavedConnection>{fields, entry("Alpha", "c=1"), entry("", "a=1"),
                                      entry("alpha", "D=1")}));
    // A new connection goes to the end, and beta stays as it was although it is selected.
    EXPECT_EQ(list.rowsToWrite({true, Q::None}, fields),
              (QList<SavedConnection>{entry("beta", "B=1"), entry("Alpha", "c=1"), entry("", "a=1"),
                                      entry("alpha", "D=1"), fields}));
    list.moveSelected(-1);  // (new) is never written, wherever it stands
    list.select(0);
    // Beta now stands at row 0 and is replaced, so there are still four saved rows.
    EXPECT_EQ(list.rowsToWrite({false, Q::None}, fields).size(), 4);
}

SavedConnection inGroup(const QString& caption, const QString& group) {
    SavedConnection c = entry(caption, caption + "=1");
    c.group = group;
    return c;
}

// The groups are interleaved and one is spelled in another case, so neither grouping nor sorting
// can pass merely by keeping the input order.
ConnectionList groupedSample() {
    ConnectionList list;
    list.reset({inGroup("eu2", "EU shards"), inGroup("solo", ""), inGroup("us1", "US"),
                inGroup("eu1", "eu shards"), inGroup("us2", "US")});
    return list;
}

TEST(ConnectionList, GroupsAreListedOnceAndSortTheList) {
    ConnectionList list = groupedSample();
    EXPECT_EQ(list.groups(), (QStringList{"EU shards", "US"}));
    EXPECT_EQ(list.text(1, ConnectionList::kGroupColumn), "EU shards");
    EXPECT_EQ(list.text(0, ConnectionList::kGroupColumn), "") << "(new) is in no group";
    // After the sort us1 is at row 4, so the check at the end fails if the selection stays on its
    // old index.
    list.select(3);  // us1
    list.applySort(ConnectionList::kGroupColumn);
    // No group first, then by group ignoring case, the order kept within one.
    EXPECT_EQ(captions(list), (QStringList{"(new)", "solo", "eu2", "eu1", "us1", "us2"}));
    EXPECT_EQ(list.text(list.selected(), 0), "us1");
}

// The filter has three states: a name shows that group ignoring case, an empty string shows the
// rows without a group, and nullopt shows everything. "(new)" passes in all three.
TEST(ConnectionList, GroupFilterShowsOneGroupOrTheRowsInNone) {
    ConnectionList list = groupedSample();
    // Holds the list by reference, so each call sees the filter set last. The filter hides rows
    // without removing them: count and the row numbers still cover the whole list, and
    // passesFilter is asked row by row.
    const auto shown = [&list] {
        QStringList out;
        for (int i = 0; i < list.count(); ++i)
            if (list.passesFilter(i))
                out << list.text(i, 0);
        return out;
    };
    EXPECT_EQ(shown(), (QStringList{"(new)", "eu2", "solo", "us1", "eu1", "us2"}));
    list.setGroupFilter(QStringLiteral("EU SHARDS"));
    EXPECT_EQ(shown(), (QStringList{"(new)", "eu2", "eu1"}));
    list.setGroupFilter(QString());
    EXPECT_EQ(shown(), (QStringList{"(new)", "solo"}));
    list.setGroupFilter(std::nullopt);
    EXPECT_EQ(shown().size(), 6);
}

}  // namespace
