/*
 * Checks the tab-separated text that CellsAsTabText makes from a list of model indexes, with or
 * without a line of column names. A fixed three by three model supplies the cells, among them a
 * tab, a quote, a line break and a NULL, and its box method builds the lists.
 */
#include "records/CellsText.h"

#include "records/RecordsetModel.h"

#include <gtest/gtest.h>
#include <QAbstractTableModel>

namespace {

// A grid of texts; "NULL" stands for a NULL cell.
class Cells : public QAbstractTableModel {
public:
    int rowCount(const QModelIndex& = {}) const override { return 3; }
    int columnCount(const QModelIndex& = {}) const override { return 3; }
    QVariant data(const QModelIndex& index, int role) const override {
        static const char* const texts[3][3] = {
            {"1", "pear", "NULL"}, {"2", "two\twords", "say \"hi\""}, {"3", "line\nbreak", "x"}};
        const char* text = texts[index.row()][index.column()];
        // DisplayRole still answers "NULL" for this cell, so the empty field expected in the first
        // case shows that the null role decides.
        if (role == RecordsetModel::IsNullRole)
            return qstrcmp(text, "NULL") == 0;
        return role == Qt::DisplayRole ? QVariant(QString::fromUtf8(text)) : QVariant();
    }
    QVariant headerData(int section, Qt::Orientation, int role) const override {
        static const char* const names[3] = {"id", "name", "note"};
        return role == Qt::DisplayRole ? QVariant(QString::fromLatin1(names[section])) : QVariant();
    }
    // Both corners are included: box(0, 0, 1, 1) gives four cells, row by row.
    QList<QModelIndex> box(int top, int left, int bottom, int right) const {
        QList<QModelIndex> out;
        for (int r = top; r <= bottom; ++r)
            for (int c = left; c <= right; ++c)
                out.append(index(r, c));
        return out;
    }
};

}  // namespace

TEST(CellsText, RowsByLinesCellsByTabs) {
    const Cells cells;
    struct Case {
        QList<QModelIndex> given;
        bool names;
        QString text;
    };
    const Case cases[] = {
        {cells.box(0, 0, 0, 2), false, "1\tpear\t\n"},
        {cells.box(0, 0, 1, 1), true, "id\tname\n1\tpear\n2\t\"two\twords\"\n"},
        {cells.box(1, 2, 2, 2), false, "\"say \"\"hi\"\"\"\nx\n"},
        {cells.box(2, 1, 2, 1), false, "\"line\nbreak\"\n"},
        // Cells picked apart: the box between them stays empty.
        {{cells.index(0, 0), cells.index(2, 2)}, false, "1\t\n\tx\n"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CellsAsTabText(cells, c.given, c.names), c.text) << c.text.toStdString();
    // Without cells there is no line of names either, even when names are asked for.
    EXPECT_TRUE(CellsAsTabText(cells, {}, true).isEmpty());
}
