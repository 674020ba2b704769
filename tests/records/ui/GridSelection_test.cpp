// What the grid highlights is what counts as the selected records: rows of
// highlighted cells, in the order they were picked.
#include "records/ui/GridSelection.h"

#include <gtest/gtest.h>
#include <QItemSelectionModel>
#include <QStandardItemModel>
#include <QTableView>

namespace {

class GridSelectionTest : public ::testing::Test {
protected:
    void SetUp() override {
        model.setRowCount(10);
        model.setColumnCount(3);
        grid.setModel(&model);
        selection = std::make_unique<GridSelection>(&grid);
    }
    void pick(int row, int column,
              QItemSelectionModel::SelectionFlags how = QItemSelectionModel::Select) {
        grid.selectionModel()->select(model.index(row, column), how);
    }

    QStandardItemModel model;
    QTableView grid;
    std::unique_ptr<GridSelection> selection;
};

TEST_F(GridSelectionTest, CellsPickedAcrossRowsSelectThoseRowsInTheirOrder) {
    pick(4, 1);
    pick(1, 2);
    pick(7, 0);
    EXPECT_EQ(selection->rows(), (QList<int>{4, 1, 7}));
    // Two cells of one row are that row once.
    pick(1, 0);
    EXPECT_EQ(selection->rows(), (QList<int>{4, 1, 7}));
    // A row leaves when its last highlighted cell does.
    pick(1, 2, QItemSelectionModel::Deselect);
    EXPECT_EQ(selection->rows(), (QList<int>{4, 1, 7}));
    pick(1, 0, QItemSelectionModel::Deselect);
    EXPECT_EQ(selection->rows(), (QList<int>{4, 7}));
}

TEST_F(GridSelectionTest, OneCellAloneIsTheCurrentRecordNotASelection) {
    pick(3, 1);
    EXPECT_TRUE(selection->rows().isEmpty());
    pick(5, 1);
    EXPECT_EQ(selection->rows(), (QList<int>{3, 5}));
}

TEST_F(GridSelectionTest, RowSelectorsSelectTheirRows) {
    pick(6, 0, QItemSelectionModel::Select | QItemSelectionModel::Rows);
    pick(2, 0, QItemSelectionModel::Select | QItemSelectionModel::Rows);
    EXPECT_EQ(selection->rows(), (QList<int>{6, 2}));
    grid.clearSelection();
    EXPECT_TRUE(selection->rows().isEmpty());
}

TEST_F(GridSelectionTest, AColumnChosenByItsHeaderSelectsNoRecords) {
    pick(0, 1, QItemSelectionModel::Select | QItemSelectionModel::Columns);
    EXPECT_TRUE(selection->rows().isEmpty());
    // Cells picked beside the column still count, and stay when it goes.
    pick(8, 2);
    EXPECT_EQ(selection->rows(), (QList<int>{8}));
    pick(0, 1, QItemSelectionModel::Deselect | QItemSelectionModel::Columns);
    EXPECT_TRUE(selection->rows().isEmpty());  // one cell alone again
    pick(9, 2);
    EXPECT_EQ(selection->rows(), (QList<int>{8, 9}));
}

}  // namespace
