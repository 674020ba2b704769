/*
 * Runs the grid's model over small SQLite results and checks what a view gets from it: texts,
 * flags, headers and signals. Changes flow both ways: sorts, edits and deletions made on the
 * recordset arrive as model signals, while edits, sorts and filters made on the model act on the
 * recordset. A row is a place in the shown order and a bookmark names the fetched record, so the
 * two can differ after sorting or filtering. A model tester watches along, and the fixture expects
 * its log to be empty at the end.
 */
#include "records/RecordsetModel.h"

#include "ModelTesterLog.h"
#include "SqliteFiles.h"
#include "TestSupport.h"
#include "db/Connection.h"
#include "db/Recordset.h"

#include <gtest/gtest.h>
#include <QAbstractItemModelTester>
#include <QScrollBar>
#include <QSignalSpy>
#include <QStringList>
#include <QTableView>

#include <cstdlib>
#include <functional>
#include <memory>

namespace {

// Keeps the connection, recordset and model of one test, with a tester attached to the model. The
// log is declared first and so outlives whatever may still report to it.
class RecordsetModelTest : public ::testing::Test {
protected:
    void SetUp() override {
        cn.setConnectionString(sqliteString(testFolder() + QStringLiteral("/model.db")));
        cn.open();
        cn.execute(QStringLiteral(
            "CREATE TABLE items(id INTEGER PRIMARY KEY, name TEXT, price REAL, data BLOB)"));
        // The rows cover the cases needed below: a NULL in each column but the key, a whole number
        // in a REAL column, and data of 2 bytes, NULL, 2048 bytes and no bytes.
        cn.execute(QStringLiteral(
            "INSERT INTO items VALUES (1, 'pear', 2.5, x'0102'), (2, 'apple', NULL, NULL), "
            "(3, 'fig', 0.75, zeroblob(2048)), (4, NULL, 1, x'')"));
        cn.execute(QStringLiteral("CREATE TABLE empty(id INTEGER PRIMARY KEY, label TEXT)"));
    }
    // Taken down by hand, though the members would go in the same order, so that failures reported
    // during the teardown are in the log before it is checked.
    void TearDown() override {
        // The model goes before its recordset, as in the window.
        tester.reset();
        model.reset();
        rs.reset();
        EXPECT_TRUE(log.failures().isEmpty())
            << log.failures().join(QLatin1Char('\n')).toStdString();
    }

    // Shows the records of sql in a new model watched by the tester.
    void show(const QString& sql) {
        rs = cn.execute(sql);
        ASSERT_NE(rs, nullptr);
        // The whole state is compared and not one bit of it, since a recordset that is still
        // fetching carries adStateFetching as well.
        ASSERT_EQ(rs->state(), db::Recordset::adStateOpen);
        model = std::make_unique<RecordsetModel>();
        // The tester is attached while the model is still empty, so it also watches the change
        // that setRecordset makes.
        tester = std::make_unique<QAbstractItemModelTester>(
            model.get(), QAbstractItemModelTester::FailureReportingMode::Warning);
        model->setRecordset(rs.get());
    }

    // toString turns an invalid value into an empty text, so a NULL, an empty text and a cell out
    // of range look the same here. Tests that need the difference ask for isValid or IsNullRole.
    QString cell(int row, int col) const { return model->data(model->index(row, col)).toString(); }
    QStringList column(int col) const {
        QStringList out;
        for (int row = 0; row < model->rowCount(); ++row)
            out << cell(row, col);
        return out;
    }
    // Reads every cell and header in the roles a view asks for.
    void readEverything() const {
        for (int row = 0; row < model->rowCount(); ++row)
            for (int col = 0; col < model->columnCount(); ++col)
                for (int role : {int(Qt::DisplayRole), int(Qt::EditRole), int(Qt::ToolTipRole),
                                 int(Qt::SizeHintRole)}) {
                    model->data(model->index(row, col), role);
                    model->flags(model->index(row, col));
                }
        // One section past the end is asked for in both directions, so an index equal to the count
        // must be answered without failing.
        for (int col = 0; col < model->columnCount() + 1; ++col)
            model->headerData(col, Qt::Horizontal);
        for (int row = 0; row < model->rowCount() + 1; ++row)
            model->headerData(row, Qt::Vertical);
    }

    // Shows editable records of sql, so that they can be written back.
    void showEditable(const QString& sql) {
        // The lock type has to be set before the open, and an optimistic one lets update, addNew
        // and deleteCurrent work. The model itself stays read-only until a test calls setEditable.
        rs = std::make_unique<db::Recordset>();
        rs->setSource(sql);
        rs->setActiveConnection(&cn);
        rs->setCursorType(db::Recordset::adOpenStatic);
        rs->setLockType(db::Recordset::adLockOptimistic);
        rs->open(db::Recordset::adCmdText);
        model = std::make_unique<RecordsetModel>();
        tester = std::make_unique<QAbstractItemModelTester>(
            model.get(), QAbstractItemModelTester::FailureReportingMode::Warning);
        model->setRecordset(rs.get());
    }

    ModelTesterLog log;
    db::Connection cn;
    std::unique_ptr<db::Recordset> rs;
    std::unique_ptr<RecordsetModel> model;
    std::unique_ptr<QAbstractItemModelTester> tester;
};

}  // namespace

TEST_F(RecordsetModelTest, NoRecordsetIsAnEmptyTable) {
    // A local model with its own tester. The fixture's pointers stay null, and resetting them in
    // TearDown does nothing.
    RecordsetModel empty;
    QAbstractItemModelTester check(&empty, QAbstractItemModelTester::FailureReportingMode::Warning);
    EXPECT_EQ(empty.rowCount(), 0);
    EXPECT_EQ(empty.columnCount(), 0);
    EXPECT_EQ(empty.bookmarkOfRow(0), -1);
    EXPECT_FALSE(empty.isBinaryColumn(0));
    EXPECT_FALSE(empty.headerData(0, Qt::Horizontal).isValid());
    empty.setRecordset(nullptr);
    EXPECT_EQ(empty.rowCount(), 0);
}

TEST_F(RecordsetModelTest, EmptyResultHasItsColumnsAndNoRows) {
    show(QStringLiteral("SELECT id, label FROM empty"));
    EXPECT_EQ(model->rowCount(), 0);
    // The columns come from the fields of the recordset, so they are there without a single row.
    EXPECT_EQ(model->columnCount(), 2);
    EXPECT_EQ(model->headerData(0, Qt::Horizontal).toString(), QStringLiteral("id"));
    EXPECT_EQ(model->headerData(1, Qt::Horizontal).toString(), QStringLiteral("label"));
    EXPECT_FALSE(model->index(0, 0).isValid());
    readEverything();
}

TEST_F(RecordsetModelTest, FewRowsShowTheirTextsAndNullAsEmpty) {
    show(QStringLiteral("SELECT id, name, price FROM items ORDER BY id"));
    ASSERT_EQ(model->rowCount(), 4);
    ASSERT_EQ(model->columnCount(), 3);
    EXPECT_EQ(column(0), (QStringList{"1", "2", "3", "4"}));
    EXPECT_EQ(column(1), (QStringList{"pear", "apple", "fig", ""}));
    // The REAL value 1 shows as "1", without a decimal part, and the NULL price as an empty text.
    EXPECT_EQ(column(2), (QStringList{"2.5", "", "0.75", "1"}));
    // Editing shows the same text as display.
    EXPECT_EQ(model->data(model->index(0, 1), Qt::EditRole).toString(), QStringLiteral("pear"));
    // Other roles are left to the view.
    EXPECT_FALSE(model->data(model->index(0, 1), Qt::DecorationRole).isValid());
    EXPECT_FALSE(model->data(model->index(0, 1), Qt::BackgroundRole).isValid());
    // Out of range.
    EXPECT_FALSE(model->index(4, 0).isValid());
    EXPECT_FALSE(model->headerData(3, Qt::Horizontal).isValid());
    const Qt::ItemFlags flags = model->flags(model->index(0, 0));
    EXPECT_TRUE(flags & Qt::ItemIsEnabled);
    EXPECT_TRUE(flags & Qt::ItemIsSelectable);
    EXPECT_EQ(model->flags(QModelIndex()), Qt::NoItemFlags);
    // A table: no children anywhere.
    EXPECT_EQ(model->rowCount(model->index(0, 0)), 0);
    EXPECT_EQ(model->columnCount(model->index(0, 0)), 0);
    // In the fetched order row and bookmark are the same number, both counted from 0.
    for (int row = 0; row < 4; ++row)
        EXPECT_EQ(model->bookmarkOfRow(row), row);
    readEverything();
}

TEST_F(RecordsetModelTest, SortingReordersTheRowsAndKeepsTheBookmarks) {
    show(QStringLiteral("SELECT id, name FROM items WHERE name IS NOT NULL ORDER BY id"));
    QSignalSpy resets(model.get(), &QAbstractItemModel::modelReset);
    // By name the fetched records follow as 1, 2, 0 (apple, fig, pear), so row 0 has bookmark 1
    // and row 2 has bookmark 0.
    rs->setSort(QStringLiteral("name"));
    EXPECT_EQ(resets.count(), 1);
    EXPECT_EQ(column(1), (QStringList{"apple", "fig", "pear"}));
    EXPECT_EQ(column(0), (QStringList{"2", "3", "1"}));
    // A bookmark names the fetched row, whatever the order.
    EXPECT_EQ(model->bookmarkOfRow(0), 1);
    EXPECT_EQ(model->bookmarkOfRow(2), 0);
    rs->setSort(QStringLiteral("id DESC"));
    EXPECT_EQ(column(0), (QStringList{"3", "2", "1"}));
    // An empty sort text goes back to the fetched order.
    rs->setSort(QString());
    EXPECT_EQ(column(0), (QStringList{"1", "2", "3"}));
    readEverything();
}

TEST_F(RecordsetModelTest, SortedBeforeItIsShown) {
    rs = cn.execute(QStringLiteral("SELECT id, name FROM items WHERE id < 4"));
    // No model exists yet to hear of this sort, so setRecordset must take over the order the
    // recordset already has.
    rs->setSort(QStringLiteral("name DESC"));
    model = std::make_unique<RecordsetModel>();
    tester = std::make_unique<QAbstractItemModelTester>(
        model.get(), QAbstractItemModelTester::FailureReportingMode::Warning);
    model->setRecordset(rs.get());
    EXPECT_EQ(column(1), (QStringList{"pear", "fig", "apple"}));
}

TEST_F(RecordsetModelTest, BinaryColumnsShowTheirSize) {
    show(QStringLiteral("SELECT id, data FROM items ORDER BY id"));
    EXPECT_FALSE(model->isBinaryColumn(0));
    EXPECT_TRUE(model->isBinaryColumn(1));
    // The result has columns 0 and 1, so 2 and -1 lie outside and are answered with false.
    EXPECT_FALSE(model->isBinaryColumn(2));
    EXPECT_FALSE(model->isBinaryColumn(-1));
    // 2 bytes, NULL, 2048 zero bytes, an empty value.
    EXPECT_EQ(column(1), (QStringList{"[2]", "", "[2048]", ""}));
    EXPECT_EQ(model->data(model->index(2, 1), Qt::EditRole).toString(), QStringLiteral("[2048]"));
    readEverything();
}

TEST_F(RecordsetModelTest, BinaryDisplayText) {
    struct Case {
        bool isNull;
        qint64 size;
        const char* text;
    };
    // 5000000000 does not fit in 32 bits, so the size has to stay a qint64 all the way to the
    // text. With isNull set the size is ignored: 12 gives an empty text.
    const Case cases[] = {
        {false, 1, "[1]"}, {false, 2048, "[2048]"}, {false, 5000000000LL, "[5000000000]"},
        {false, 0, ""},    {true, 0, ""},           {true, 12, ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(BLOBDataFormat_Format(c.isNull, c.size), QString::fromLatin1(c.text))
            << c.size << (c.isNull ? " null" : "");
}

TEST_F(RecordsetModelTest, ARecordsetClosedUnderItShowsNothingAndDoesNotFail) {
    show(QStringLiteral("SELECT id, name, data FROM items ORDER BY id"));
    ASSERT_EQ(model->rowCount(), 4);
    // The model is still bound at this point, so its reads meet a recordset that has no records to
    // give. They must answer with invalid values or defaults instead of throwing.
    rs->close();
    // The view may still paint before the window detaches the records.
    EXPECT_NO_THROW(readEverything());
    EXPECT_FALSE(model->data(model->index(0, 1)).isValid());
    EXPECT_FALSE(model->isBinaryColumn(2));
    EXPECT_EQ(model->bookmarkOfRow(0), -1);
    // Detaching then empties the table.
    model->setRecordset(nullptr);
    EXPECT_EQ(model->rowCount(), 0);
    EXPECT_EQ(model->columnCount(), 0);
    // Showing a closed recordset shows nothing.
    model->setRecordset(rs.get());
    EXPECT_EQ(model->rowCount(), 0);
}

TEST_F(RecordsetModelTest, ARecordsetDeletedUnderItShowsNothing) {
    show(QStringLiteral("SELECT id, name FROM items ORDER BY id"));
    // The model does not own the recordset. Once it is gone, recordset() reads as null, and cells
    // and headers turn invalid before the model is detached.
    rs.reset();
    EXPECT_EQ(model->recordset(), nullptr);
    EXPECT_NO_THROW(readEverything());
    EXPECT_FALSE(model->data(model->index(0, 0)).isValid());
    EXPECT_FALSE(model->headerData(0, Qt::Horizontal).isValid());
    model->setRecordset(nullptr);
    EXPECT_EQ(model->rowCount(), 0);
}

TEST_F(RecordsetModelTest, AnotherRecordsetReplacesTheRows) {
    show(QStringLiteral("SELECT id, name, price FROM items"));
    auto other = cn.execute(QStringLiteral("SELECT label FROM empty"));
    QSignalSpy resets(model.get(), &QAbstractItemModel::modelReset);
    model->setRecordset(other.get());
    EXPECT_EQ(resets.count(), 1);
    EXPECT_EQ(model->rowCount(), 0);
    EXPECT_EQ(model->columnCount(), 1);
    // The first recordset no longer drives the model.
    rs->setSort(QStringLiteral("name"));
    EXPECT_EQ(resets.count(), 1);
    // The recordset in other is local and ends with this test, before the fixture's model does, so
    // the model lets go of it first.
    model->setRecordset(nullptr);
}

TEST_F(RecordsetModelTest, RowsDeletedInTheRecordsetLeaveTheTable) {
    showEditable(QStringLiteral("SELECT id, name FROM items ORDER BY id"));
    ASSERT_EQ(model->rowCount(), 4);
    // Positions count from 0, so this is the record with id 2.
    rs->setAbsolutePosition(1);
    rs->deleteCurrent();
    EXPECT_EQ(model->rowCount(), 3);
    EXPECT_EQ(column(0), (QStringList{"1", "3", "4"}));
    readEverything();
}

namespace {

// The first row of each row signal the model sent.
QList<int> firstRows(const QSignalSpy& spy, int argument) {
    QList<int> rows;
    for (const QList<QVariant>& call : spy) {
        // dataChanged passes a model index as argument 0, while rowsInserted and rowsRemoved pass
        // the first row as a number in argument 1, hence the two ways to read it.
        const QVariant v = call.at(argument);
        rows << (v.metaType() == QMetaType::fromType<QModelIndex>() ? v.value<QModelIndex>().row()
                                                                    : v.toInt());
    }
    return rows;
}

}  // namespace

TEST_F(RecordsetModelTest, EachWriteBackIsReportedAsItsOwnRow) {
    showEditable(QStringLiteral("SELECT id, name FROM items ORDER BY id"));
    // The spies run through the whole test, so the expected lists grow from step to step, and the
    // count of resets at the end covers the steps together.
    QSignalSpy resets(model.get(), &QAbstractItemModel::modelReset);
    QSignalSpy changed(model.get(), &QAbstractItemModel::dataChanged);
    QSignalSpy inserted(model.get(), &QAbstractItemModel::rowsInserted);
    QSignalSpy removed(model.get(), &QAbstractItemModel::rowsRemoved);

    // A pending value, then its write-back: the row changes twice, in place.
    rs->setAbsolutePosition(2);
    rs->fields().item(QStringLiteral("name")).setValue(QStringLiteral("plum"));
    rs->update();
    EXPECT_EQ(firstRows(changed, 0), (QList<int>{2, 2}));
    ASSERT_EQ(changed.count(), 2);
    EXPECT_EQ(changed.at(1).at(1).value<QModelIndex>().column(), 1);  // the whole row
    EXPECT_EQ(column(1), (QStringList{"pear", "apple", "plum", ""}));

    // A dropped edit shows the value before it again.
    rs->setAbsolutePosition(0);
    rs->fields().item(QStringLiteral("name")).setValue(QStringLiteral("quince"));
    EXPECT_EQ(cell(0, 1), QStringLiteral("quince"));
    rs->cancelUpdate();
    EXPECT_EQ(cell(0, 1), QStringLiteral("pear"));
    EXPECT_EQ(firstRows(changed, 0), (QList<int>{2, 2, 0, 0}));

    // A new record is one inserted row; written, it changes; deleted, it leaves.
    rs->addNew();
    EXPECT_EQ(firstRows(inserted, 1), (QList<int>{4}));
    EXPECT_EQ(model->rowCount(), 5);
    // The key is given explicitly. SQLite would otherwise choose 5, and the check on the ids below
    // expects 9.
    rs->fields().item(QStringLiteral("id")).setValue(9);
    rs->fields().item(QStringLiteral("name")).setValue(QStringLiteral("kiwi"));
    rs->update();
    EXPECT_EQ(column(1), (QStringList{"pear", "apple", "plum", "", "kiwi"}));
    rs->setAbsolutePosition(1);
    rs->deleteCurrent();
    EXPECT_EQ(firstRows(removed, 1), (QList<int>{1}));
    EXPECT_EQ(column(0), (QStringList{"1", "3", "4", "9"}));

    // A new record dropped before it was written leaves as it came.
    rs->addNew();
    rs->cancelUpdate();
    // Four records are left after the deletion, so the second new record also arrives at row 4.
    EXPECT_EQ(firstRows(inserted, 1), (QList<int>{4, 4}));
    EXPECT_EQ(firstRows(removed, 1), (QList<int>{1, 4}));
    EXPECT_EQ(model->rowCount(), 4);
    // A reset would make a view lose its current cell and selection, so even a dropped record has
    // to go through the row signals.
    EXPECT_EQ(resets.count(), 0);
    readEverything();
}

TEST_F(RecordsetModelTest, RowsAddedAndRemovedInASortedOrderKeepTheirNeighbours) {
    showEditable(QStringLiteral("SELECT id, name FROM items WHERE name IS NOT NULL"));
    rs->setSort(QStringLiteral("name DESC"));  // pear, fig, apple
    QSignalSpy inserted(model.get(), &QAbstractItemModel::rowsInserted);
    QSignalSpy removed(model.get(), &QAbstractItemModel::rowsRemoved);
    // The tester compares the rows beside each change before and after it.
    rs->setAbsolutePosition(1);
    // Position 1 counts in the sorted order, so it is fig that goes, although fig was fetched
    // third.
    rs->deleteCurrent();
    EXPECT_EQ(firstRows(removed, 1), (QList<int>{1}));
    EXPECT_EQ(column(1), (QStringList{"pear", "apple"}));
    rs->addNew();
    ASSERT_EQ(inserted.count(), 1);
    EXPECT_EQ(model->rowCount(), 3);
    // Where a new record lands in a sorted order is not laid down here. Its row is taken from the
    // signal, and the bookmark there must be that of the recordset's current record.
    EXPECT_EQ(model->bookmarkOfRow(inserted.at(0).at(1).toInt()), rs->bookmark());
    rs->cancelUpdate();
    EXPECT_EQ(column(1), (QStringList{"pear", "apple"}));
    readEverything();
}

TEST_F(RecordsetModelTest, AWriteBackKeepsTheCurrentCellAndTheScrollPosition) {
    // The recursion starts at 10 and stops after 500 rows, which gives ids 10 to 509 beside the
    // first four. Row 200 of the 504 is then the record with id 206, with enough rows above and
    // below it to scroll.
    cn.execute(
        QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 10 UNION ALL SELECT i + 1 FROM n LIMIT 500) "
                       "INSERT INTO items(id, name) SELECT i, 'item ' || i FROM n"));
    showEditable(QStringLiteral("SELECT id, name FROM items ORDER BY id"));
    QTableView view;
    view.setModel(model.get());
    view.resize(400, 300);
    view.show();
    const QModelIndex current = model->index(200, 1);
    view.setCurrentIndex(current);
    view.scrollTo(current, QAbstractItemView::PositionAtCenter);
    // Row 199 is selected next to the current cell in row 200, to show that a selection moves with
    // its record as well.
    view.selectionModel()->select(model->index(199, 0),
                                  QItemSelectionModel::Select | QItemSelectionModel::Rows);
    const int scrolled = view.verticalScrollBar()->value();
    // At the top of the view a lost scroll position could not be told from a kept one.
    ASSERT_GT(scrolled, 0);
    QSignalSpy resets(model.get(), &QAbstractItemModel::modelReset);

    struct Step {
        const char* what;
        std::function<void()> act;
        int currentRow;  // where the current cell is after it
    };
    // The steps build on each other. Deleting row 300 leaves the current cell at 200, deleting row
    // 3 moves it to 199, and a record that is added and dropped again does not move it.
    const Step steps[] = {
        {"update",
         [&] {
             rs->setAbsolutePosition(200);
             rs->fields().item(QStringLiteral("name")).setValue(QStringLiteral("renamed"));
             rs->update();
         },
         200},
        {"delete after",
         [&] {
             rs->setAbsolutePosition(300);
             rs->deleteCurrent();
         },
         200},
        {"delete before",
         [&] {
             rs->setAbsolutePosition(3);
             rs->deleteCurrent();
         },
         199},
        {"add", [&] { rs->addNew(); }, 199},
        {"drop the added", [&] { rs->cancelUpdate(); }, 199},
    };
    int rowsNow = model->rowCount();
    for (const Step& s : steps) {
        SCOPED_TRACE(s.what);
        const int before = rowsNow;
        s.act();
        rowsNow = model->rowCount();
        EXPECT_EQ(view.currentIndex().row(), s.currentRow);
        EXPECT_EQ(view.currentIndex().column(), 1);
        // Rows leaving or arriving before the shown ones move it by one row at most.
        EXPECT_LE(std::abs(view.verticalScrollBar()->value() - scrolled), 1);
        // The count is compared with the one after the previous step, not with the first, since
        // the two deletions add up.
        EXPECT_LE(std::abs(rowsNow - before), 1);
    }
    EXPECT_EQ(resets.count(), 0);
    EXPECT_EQ(view.model()->data(view.currentIndex()).toString(), QStringLiteral("renamed"));
    // The selected row was 199 and went up by one when row 3 was deleted.
    EXPECT_TRUE(view.selectionModel()->isRowSelected(198, {}));
}

TEST_F(RecordsetModelTest, AnEditableModelEndsWithTheNewRecordRow) {
    showEditable(QStringLiteral("SELECT id, name, price, data FROM items ORDER BY id"));
    EXPECT_EQ(model->rowCount(), 4);
    // A writable recordset is not enough: the cells refuse edits until setEditable is called.
    EXPECT_FALSE(model->flags(model->index(0, 1)) & Qt::ItemIsEditable);
    model->setEditable(true);
    // The fifth row stands for no stored record. Code that takes rowCount for the number of
    // records is one too high while the model is editable.
    ASSERT_EQ(model->rowCount(), 5);
    EXPECT_TRUE(model->isNewRecordRow(4));
    EXPECT_FALSE(model->isNewRecordRow(3));
    EXPECT_EQ(model->headerData(4, Qt::Vertical).toString(), QStringLiteral("*"));
    EXPECT_EQ(cell(4, 1), QString());
    EXPECT_TRUE(model->flags(model->index(0, 1)) & Qt::ItemIsEditable);
    EXPECT_FALSE(model->flags(model->index(0, 3)) & Qt::ItemIsEditable);  // binary
    readEverything();
}

TEST_F(RecordsetModelTest, TypedValuesArePendingEditsOfTheirRow) {
    showEditable(QStringLiteral("SELECT id, name, price FROM items ORDER BY id"));
    model->setEditable(true);
    QSignalSpy changed(model.get(), &QAbstractItemModel::dataChanged);
    QSignalSpy refused(model.get(), &RecordsetModel::editRefused);
    EXPECT_TRUE(model->setData(model->index(1, 2), QStringLiteral("3.25")));
    EXPECT_EQ(cell(1, 2), QStringLiteral("3.25"));
    EXPECT_EQ(model->pendingRow(), 1);
    EXPECT_EQ(changed.count(), 1);
    // The typed text is converted to the type of the field: the recordset holds the double 3.25,
    // not the text.
    EXPECT_EQ(rs->fields().item(2).value(), QVariant(3.25));
    // A value not of the field's type: refused, the cell unchanged.
    EXPECT_FALSE(model->setData(model->index(1, 2), QStringLiteral("3,5")));
    // A decimal comma is not taken as a number. setData returns false, the refusal is signalled
    // once, and the pending 3.25 from before stays in place.
    ASSERT_EQ(refused.count(), 1);
    EXPECT_EQ(cell(1, 2), QStringLiteral("3.25"));
    // The unchanged text of a NULL cell is no edit.
    rs->cancelUpdate();
    // An editor left unchanged on a NULL cell hands back an empty text. Taking that for an edit
    // would lose the NULL, so setData returns true but no row becomes pending.
    EXPECT_TRUE(model->setData(model->index(1, 2), QString()));
    EXPECT_EQ(model->pendingRow(), -1);
    EXPECT_TRUE(model->data(model->index(1, 2), RecordsetModel::IsNullRole).toBool());
}

TEST_F(RecordsetModelTest, TypingIntoTheNewRecordRowAddsARecord) {
    showEditable(QStringLiteral("SELECT id, name FROM items ORDER BY id"));
    model->setEditable(true);
    QSignalSpy inserted(model.get(), &QAbstractItemModel::rowsInserted);
    // The new-record row itself becomes the record, at row 4, and a fresh one follows at row 5.
    // The view therefore hears of one insertion, and the count goes from 5 to 6.
    EXPECT_TRUE(model->setData(model->index(4, 1), QStringLiteral("kiwi")));
    ASSERT_EQ(inserted.count(), 1);
    EXPECT_EQ(model->rowCount(), 6);
    EXPECT_EQ(cell(4, 1), QStringLiteral("kiwi"));
    EXPECT_TRUE(model->isNewRecordRow(5));
    EXPECT_EQ(model->pendingRow(), 4);
    rs->update();
    // SQLite fills a missing INTEGER PRIMARY KEY with one more than the largest key, here 4 + 1.
    // The test did not set it, so the row has to show what came back from the write.
    EXPECT_EQ(cell(4, 0), QStringLiteral("5"));  // the key the database gave it
    auto back = cn.execute(QStringLiteral("SELECT name FROM items WHERE id = 5"));
    EXPECT_EQ(back->currentValue(0).toString(), QStringLiteral("kiwi"));
    readEverything();
}

TEST_F(RecordsetModelTest, BinaryValuesWrittenBackShowTheirNewSizeEachTime) {
    showEditable(QStringLiteral("SELECT id, data FROM items ORDER BY id"));
    model->setEditable(true);
    // The sizes grow, shrink and pass through NULL, so a size remembered from an earlier write
    // would show up as a wrong text. Size 0 writes NULL here and not an empty value.
    for (int size : {5, 3000, 0, 7}) {
        SCOPED_TRACE(size);
        // Bytes go in through setCellValue, which takes a value as it is, because binary cells are
        // not editable in place.
        model->setCellValue(0, 1, size ? QVariant(QByteArray(size, 'q')) : QVariant());
        EXPECT_EQ(cell(0, 1), BLOBDataFormat_Format(size == 0, size));  // pending
        rs->update();
        EXPECT_EQ(cell(0, 1), BLOBDataFormat_Format(size == 0, size));  // written
        EXPECT_EQ(cell(0, 1), BLOBDataFormat_Format(size == 0, size));  // and again
    }
    // The writes to row 0 must leave the size shown for another record alone.
    EXPECT_EQ(cell(2, 1), QStringLiteral("[2048]"));
}

TEST_F(RecordsetModelTest, SortByAColumnThenBackToTheOriginalOrder) {
    show(QStringLiteral("SELECT id, name, price FROM items ORDER BY id"));
    model->sortByColumn(1, Qt::AscendingOrder);
    // NULL first, then texts by the locale.
    EXPECT_EQ(column(0), (QStringList{"4", "2", "3", "1"}));
    EXPECT_EQ(model->sortColumn(), 1);
    // Descending by price gives 2.5, 1 and 0.75, with NULL last, whereas the ascending sort above
    // had it first.
    model->sortByColumn(2, Qt::DescendingOrder);
    EXPECT_EQ(column(0), (QStringList{"1", "4", "3", "2"}));
    EXPECT_EQ(model->sortOrder(), Qt::DescendingOrder);
    // This also forgets the sorted column, which then reads as -1.
    model->showOriginalOrder();
    EXPECT_EQ(column(0), (QStringList{"1", "2", "3", "4"}));
    EXPECT_EQ(model->sortColumn(), -1);
    readEverything();
}

TEST_F(RecordsetModelTest, SortingKeepsTheCurrentRecordCurrent) {
    show(QStringLiteral("SELECT id, name FROM items ORDER BY id"));
    model->makeCurrent(0);  // pear
    model->sortByColumn(1, Qt::AscendingOrder);
    // Ascending, the order is NULL, apple, fig, pear, so the current record has moved from row 0
    // to row 3.
    EXPECT_EQ(model->currentRecordRow(), 3);
    EXPECT_EQ(cell(model->currentRecordRow(), 1), "pear");
}

TEST_F(RecordsetModelTest, QuickFilterLeavesOutTheRecordsWithoutTheText) {
    show(QStringLiteral("SELECT id, name, price FROM items ORDER BY id"));
    struct Typed {
        const char* text;
        QStringList ids;
    };
    // Case-blind, any shown cell (numbers too); NULLs and binary values never match.
    const Typed steps[] = {
        {"P", {"1", "2"}}, {"PE", {"1"}}, {"p", {"1", "2"}},         {"0.7", {"3"}},
        {"nothing", {}},   {"NULL", {}},  {"", {"1", "2", "3", "4"}}};
    // The order of the steps matters: "PE" narrows "P", and the "p" after it has to bring record 2
    // back. "0.7" is found in the shown 0.75 of record 3.
    for (const Typed& t : steps) {
        model->setFilterText(QString::fromLatin1(t.text));
        EXPECT_EQ(column(0), t.ids) << t.text;
        // The count before filtering stays at 4 even when no record is shown.
        EXPECT_EQ(model->unfilteredCount(), 4) << t.text;
    }
    readEverything();
}

TEST_F(RecordsetModelTest, FilteredOutRecordsAreLeftOutOfClonesAndFollowTheSort) {
    show(QStringLiteral("SELECT id, name FROM items ORDER BY id"));
    model->setFilterText(QStringLiteral("i"));  // fig, pear has none, apple none
    // The sort is made while fig alone is shown. Pear and apple, which the next filter brings
    // back, must still follow it, so id 2 comes before id 1.
    model->sortByColumn(0, Qt::DescendingOrder);
    model->setFilterText(QStringLiteral("p"));
    EXPECT_EQ(column(0), (QStringList{"2", "1"}));
    // Readers of the shown records (conversions, tags) walk a clone.
    const std::unique_ptr<db::Recordset> clone = rs->clone();
    QStringList walked;
    for (clone->moveFirst(); !clone->eof(); clone->moveNext())
        walked << clone->fields().item(0).value().toString();
    EXPECT_EQ(walked, (QStringList{"2", "1"}));
    // The recordset itself counts the shown records, so the filter acts on it and not just on the
    // rows of the model.
    EXPECT_EQ(rs->recordCount(), 2);
    // Cleared, every record is back in the sorted order.
    model->setFilterText(QString());
    EXPECT_EQ(column(0), (QStringList{"4", "3", "2", "1"}));
}

TEST_F(RecordsetModelTest, FindGoesRoundTheShownCells) {
    show(QStringLiteral("SELECT id, name FROM items ORDER BY id"));
    // An empty start index searches from the first cell. The last argument gives the direction,
    // and true goes backwards.
    const QModelIndex first = model->findCell(QStringLiteral("P"), {}, false);
    EXPECT_EQ(first, model->index(0, 1));  // pear
    const QModelIndex second = model->findCell(QStringLiteral("P"), first, false);
    EXPECT_EQ(second, model->index(1, 1));  // apple
    // Past the last match it goes round to the first.
    EXPECT_EQ(model->findCell(QStringLiteral("P"), second, false), first);
    // Backwards from the first match the search runs past the top and comes round to the last one.
    EXPECT_EQ(model->findCell(QStringLiteral("P"), first, true), second);
    EXPECT_FALSE(model->findCell(QStringLiteral("kiwi"), first, false).isValid());
    // One match alone is found from itself.
    const QModelIndex fig = model->findCell(QStringLiteral("fig"), {}, true);
    EXPECT_EQ(fig, model->index(2, 1));
    // The starting cell is tried too, at the end of the round. Without that a single match would
    // look like none.
    EXPECT_EQ(model->findCell(QStringLiteral("fig"), fig, false), fig);
}

TEST_F(RecordsetModelTest, AnotherRecordsetStartsUnsortedAndUnfiltered) {
    show(QStringLiteral("SELECT id, name FROM items ORDER BY id"));
    model->sortByColumn(1, Qt::AscendingOrder);
    model->setFilterText(QStringLiteral("a"));
    auto other = cn.execute(QStringLiteral("SELECT id, name FROM items ORDER BY id"));
    // Binding another recordset drops the sort and the filter. With "a" still in force, fig and
    // the NULL name would be missing and two rows would be left instead of four.
    model->setRecordset(other.get());
    EXPECT_EQ(model->sortColumn(), -1);
    EXPECT_TRUE(model->filterText().isEmpty());
    EXPECT_EQ(model->rowCount(), 4);
    // Detached while other still exists, since it is destroyed at the end of this test and the
    // model later, in TearDown.
    model->setRecordset(nullptr);
}
