// The Database window shows the records of a statement as they arrive: the
// grid grows during the fetch, and what follows a fetch happens after it.
#include "FetchStrip.h"
#include "query/ui/frmRecords.h"

#include "ScriptedPrompter.h"
#include "SqliteFiles.h"
#include "TestProgress.h"
#include "TestSupport.h"
#include "WindowControls.h"
#include "db/Connection.h"
#include "db/Recordset.h"
#include "query/ui/dlgAsync.h"
#include "records/RecordsetModel.h"

#include <gtest/gtest.h>
#include <QAction>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QTableView>

namespace {

constexpr int kRows = 300000;

class FrmRecordsArrivingTest : public ::testing::Test {
protected:
    void SetUp() override {
        const QString file = testFolder() + QStringLiteral("/arriving.db");
        const QString cnStr = sqliteString(file);
        createNumberedTable(cnStr, kRows);
        w = new frmRecords(TestProgress);
        ASSERT_TRUE(w->Connect(cnStr, QString(), QString(), QStringLiteral("Arriving"), false));
        w->resize(900, 600);
        w->show();
        // After the window's own slots: what it shows when it has bound the
        // records and each time more rows are in.
        QObject::connect(w->session(), &QuerySession::recordsArriving, w->model(),
                         [this] { onRowsArrived(); });
        QObject::connect(w->model(), &QAbstractItemModel::rowsInserted, w->model(),
                         [this] { onRowsArrived(); });
    }
    void TearDown() override {
        TestProgress().setShownHook(nullptr);
        delete w.data();
        UnloadTestProgress();
    }

    // What the window shows while the fetch goes on.
    void onRowsArrived() {
        RecordsetModel* model = w->model();
        if (!model->growing())
            return;
        ++arrivals;
        rowsWhileFetching = model->rowCount();
        if (rowsWhileFetching == 0)
            return;
        ++screensWhileFetching;
        gridShown = gridShown && !Control<QTableView>(w, "DataGrid")->isHidden();
        // What has arrived can be copied; the conversions wait for every record.
        menusWaited = menusWaited && !Control<QAction>(w, "mnuCvtCSV")->isEnabled();
        warningWaited = warningWaited && Control<QLabel>(w, "lblWarning")->isHidden();
        readOnlyWhileFetching =
            readOnlyWhileFetching &&
            Control<QTableView>(w, "DataGrid")->editTriggers() == QAbstractItemView::NoEditTriggers;
        firstCell = model->data(model->index(0, 1)).toString();
        widthWhileFetching = Control<QTableView>(w, "DataGrid")->horizontalHeader()->sectionSize(1);
        // The first rows may come while the progress dialog still waits for
        // them, or once the window's own strip shows the fetch: Cancel in
        // whichever shows it.
        if (cancelOnArrival) {
            if (!TestProgress().cancelled())
                TestProgress().cmdCancel_Click();
            CancelShownFetch(w);
        }
    }

    bool run(const QString& sql) { return w->DoQueryTags(sql, false, -1); }
    QString status() const { return w->status().text; }

    QPointer<frmRecords> w;
    int arrivals = 0;              // the records bound, then each batch, while fetching
    int screensWhileFetching = 0;  // of those, the ones with rows to show
    int rowsWhileFetching = 0;
    bool gridShown = true;
    bool menusWaited = true;
    bool warningWaited = true;
    bool readOnlyWhileFetching = true;
    QString firstCell;
    int widthWhileFetching = 0;
    bool cancelOnArrival = false;
};

}  // namespace

TEST_F(FrmRecordsArrivingTest, TheGridShowsTheRecordsWhileTheyArrive) {
    ASSERT_TRUE(run(QStringLiteral("SELECT id, name FROM big")));
    // The first progress (a few hundred rows in) comes before the end at
    // the latest: the grid had rows to show while the fetch went on.
    EXPECT_GE(screensWhileFetching, 1);
    EXPECT_TRUE(gridShown);
    EXPECT_TRUE(menusWaited);
    EXPECT_TRUE(readOnlyWhileFetching);
    EXPECT_EQ(firstCell, QStringLiteral("name 1"));
    // The first rows sized the columns already.
    EXPECT_GT(widthWhileFetching, 0);

    // After the fetch: status, history, widths from the last rows, current cell.
    EXPECT_TRUE(status().endsWith(QStringLiteral("]  %1 record(s).").arg(kRows)))
        << status().toStdString();
    EXPECT_EQ(w->history().count(), 1);
    EXPECT_FALSE(w->model()->growing());
    EXPECT_EQ(w->model()->rowCount(), kRows);
    EXPECT_EQ(w->model()->recordset()->recordCount(), kRows);
    EXPECT_TRUE(Control<QPushButton>(w, "chkRecords")->isEnabled());
    EXPECT_TRUE(Control<QMenu>(w, "menuRecords")->menuAction()->isEnabled());
    EXPECT_EQ(Control<QTableView>(w, "DataGrid")->currentIndex(), w->model()->index(0, 0));
    const QFontMetrics metrics(Control<QTableView>(w, "DataGrid")->font());
    EXPECT_GE(Control<QTableView>(w, "DataGrid")->horizontalHeader()->sectionSize(1),
              metrics.horizontalAdvance(QStringLiteral("name %1").arg(kRows)));
}

TEST_F(FrmRecordsArrivingTest, F5ShowsTheRecordsAgainAsTheyArrive) {
    ASSERT_TRUE(run(QStringLiteral("SELECT id, name FROM big")));
    screensWhileFetching = 0;
    w->HandleShortcut(Qt::Key_F5, Qt::NoModifier, false);
    EXPECT_GE(screensWhileFetching, 1);
    EXPECT_TRUE(gridShown);
    EXPECT_EQ(w->model()->rowCount(), kRows);
    EXPECT_EQ(w->history().count(), 1);
}

TEST_F(FrmRecordsArrivingTest, TheUniquenessWarningAndTheEditsComeAfterTheFetch) {
    w->HandleShortcut(Qt::Key_L, Qt::ControlModifier, false);  // editable
    // Without the key the rows may not be told apart: a warning, after the fetch.
    ASSERT_TRUE(run(QStringLiteral("SELECT name FROM big")));
    EXPECT_GE(screensWhileFetching, 1);
    EXPECT_TRUE(warningWaited);
    EXPECT_TRUE(readOnlyWhileFetching);
    EXPECT_FALSE(Control<QLabel>(w, "lblWarning")->isHidden());
    EXPECT_TRUE(w->model()->editable());
    EXPECT_EQ(w->model()->rowCount(), kRows + 1);  // and the row that adds a record
    EXPECT_NE(Control<QTableView>(w, "DataGrid")->editTriggers(),
              QAbstractItemView::NoEditTriggers);
}

TEST_F(FrmRecordsArrivingTest, CancelWhileTheGridGrowsKeepsTheRowsSoFar) {
    cancelOnArrival = true;
    EXPECT_FALSE(run(QStringLiteral("SELECT id, name FROM big")));
    EXPECT_GE(screensWhileFetching, 1);
    EXPECT_TRUE(status().endsWith(QStringLiteral(" record(s). [Interrupted]")))
        << status().toStdString();
    ASSERT_NE(w->model()->recordset(), nullptr);
    const qint64 kept = w->model()->recordset()->recordCount();
    EXPECT_GT(kept, 0);
    EXPECT_EQ(w->model()->rowCount(), kept);
    EXPECT_FALSE(Control<QTableView>(w, "DataGrid")->isHidden());
    EXPECT_EQ(w->history().count(), 1);
}

TEST_F(FrmRecordsArrivingTest, AFailureAfterTheFirstRowsTakesThemAway) {
    // Row 1,000 overflows: the rows before it arrive, then the statement fails.
    EXPECT_FALSE(run(QStringLiteral(
        "SELECT id, CASE WHEN id < 1000 THEN name ELSE abs(-9223372036854775807 - 1 + 0 * id) END "
        "FROM big")));
    EXPECT_GE(arrivals, 1);
    EXPECT_TRUE(status().contains(QStringLiteral("overflow"))) << status().toStdString();
    EXPECT_TRUE(Control<QTableView>(w, "DataGrid")->isHidden());
    EXPECT_EQ(w->model()->rowCount(), 0);
    EXPECT_EQ(w->model()->recordset(), nullptr);
    EXPECT_EQ(w->history().count(), 0);
    EXPECT_FALSE(Control<QPushButton>(w, "chkRecords")->isEnabled());
    // The window goes on as before.
    ASSERT_TRUE(run(QStringLiteral("SELECT id FROM big WHERE id <= 3")));
    EXPECT_EQ(w->model()->rowCount(), 3);
}
