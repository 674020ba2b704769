// The records grid as a screen reader reads it: every cell says what the grid
// paints in it (NULL for a NULL value), and a binary cell says what its
// painted button and keys do.
#include "query/ui/frmRecords.h"

#include "SqliteFiles.h"
#include "TestProgress.h"
#include "TestSupport.h"
#include "WindowControls.h"
#include "db/Connection.h"
#include "db/Recordset.h"
#include "query/ui/dlgAsync.h"
#include "records/RecordsetModel.h"
#include "records/ui/RecordsDelegate.h"

#include <gtest/gtest.h>
#include <QAccessible>
#include <QPointer>
#include <QStyleOptionViewItem>
#include <QTableView>

namespace {

// The grid's delegate with the text it paints in a cell laid open.
class PaintedText : public RecordsDelegate {
public:
    using RecordsDelegate::RecordsDelegate;
    QString of(const QModelIndex& index) const {
        QStyleOptionViewItem option;
        initStyleOption(&option, index);
        return option.text;
    }
};

const QString kBinaryHelp = QStringLiteral(
    "The \"...\" button or the context-menu key opens the menu that saves the value to a "
    "file, loads it from one or sets it to NULL; F3 shows the value.");

class GridAccessible : public ::testing::Test {
protected:
    void SetUp() override {
        const QString file = testFolder() + QStringLiteral("/cells.db");
        db::Connection setup;
        setup.setConnectionString(sqliteString(file));
        setup.open();
        setup.execute(QStringLiteral("CREATE TABLE cells(id INTEGER, name TEXT, data BLOB)"));
        setup.execute(QStringLiteral(
            "INSERT INTO cells VALUES (1, NULL, X'00FF10'), (2, 'NULL', NULL), (3, '', X'')"));
        setup.close();
        w = new frmRecords(TestProgress);
        ASSERT_TRUE(w->Connect(sqliteString(file, SqliteOpen::Existing), QString(), QString(),
                               QStringLiteral("Cells"), false));
        w->show();
        ASSERT_TRUE(w->DoQueryTags(QStringLiteral("SELECT id, name, data FROM cells ORDER BY id"),
                                   false, -1));
    }
    void TearDown() override {
        delete w.data();
        UnloadTestProgress();
    }
    QAccessibleInterface* cell(int row, int column) const {
        QAccessibleInterface* grid =
            QAccessible::queryAccessibleInterface(Control<QTableView>(w, "DataGrid"));
        EXPECT_NE(grid, nullptr);
        QAccessibleTableInterface* table = grid ? grid->tableInterface() : nullptr;
        EXPECT_NE(table, nullptr);
        return table ? table->cellAt(row, column) : nullptr;
    }

    QPointer<frmRecords> w;
};

}  // namespace

TEST_F(GridAccessible, EachCellReadsAsTheGridPaintsIt) {
    const struct {
        int row, column;
        const char* name;
        bool binary;
    } cases[] = {
        {0, 0, "1", false}, {0, 1, "NULL", false}, {0, 2, "[3]", true}, {1, 1, "NULL", false},
        {1, 2, "", true},   {2, 1, "", false},     {2, 2, "", true},
    };
    PaintedText painted(w->model());
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.row) + "," + std::to_string(c.column));
        QAccessibleInterface* read = cell(c.row, c.column);
        ASSERT_NE(read, nullptr);
        const QModelIndex index = w->model()->index(c.row, c.column);
        EXPECT_EQ(read->text(QAccessible::Name), QLatin1String(c.name));
        EXPECT_EQ(read->text(QAccessible::Name), painted.of(index));
        EXPECT_EQ(read->text(QAccessible::Description), c.binary ? kBinaryHelp : QString());
    }
    // The NULL read out is not the cell's text: a NULL still edits as empty,
    // and the text "NULL" is told apart only by the grid's grey.
    EXPECT_EQ(w->model()->index(0, 1).data(Qt::EditRole).toString(), QString());
    EXPECT_TRUE(w->model()->index(0, 1).data(RecordsetModel::IsNullRole).toBool());
    EXPECT_FALSE(w->model()->index(1, 1).data(RecordsetModel::IsNullRole).toBool());
}
