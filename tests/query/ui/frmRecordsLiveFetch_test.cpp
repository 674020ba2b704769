// The Database window takes the user's input while the records of its
// statement arrive: the grid scrolls, selects and copies what has arrived,
// the progress shows in the window, the commands that need every record
// wait, and another statement or a close ends the fetch first.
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
#include <QApplication>
#include <QClipboard>
#include <QFrame>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QScrollBar>
#include <QTableView>
#include <QTest>
#include <QTimer>

namespace {

constexpr int kRows = 300000;
// Rows 101 to 1,000 hold a long value in the column "mid": the first screen
// sees some of them, the end's measure (the first and the last rows) none.
constexpr int kMidWideTo = 1000;
const char* const kWaits = "Available once every record has arrived";
const char* const kSelect = "SELECT id, name, mid, note FROM big";

// How long a run may take before the test gives up on it: a guard against
// a hang, never a measure.
constexpr int kRunGuardMs = 120000;
// Rows enough to fill the grid and page through.
constexpr int kFirstScreen = 100;

class FrmRecordsLiveFetchTest : public ::testing::Test {
protected:
    void SetUp() override {
        const QString cnStr = sqliteString(testFolder() + QStringLiteral("/live.db"));
        db::Connection setup;
        setup.setConnectionString(cnStr);
        setup.open();
        setup.execute(QStringLiteral(
            "CREATE TABLE big(id INTEGER PRIMARY KEY, name TEXT, mid TEXT, note TEXT)"));
        setup.execute(
            QStringLiteral("WITH RECURSIVE c(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM c WHERE "
                           "i < %1) INSERT INTO big SELECT i, 'name ' || i, CASE WHEN i > 100 AND "
                           "i <= %2 THEN 'a rather long value in the middle rows' ELSE 'm' END, "
                           "'a note wider than its column header' FROM c")
                .arg(kRows)
                .arg(kMidWideTo));
        setup.close();
        w = new frmRecords(TestProgress);
        ASSERT_TRUE(w->Connect(cnStr, QString(), QString(), QStringLiteral("Live"), false));
        w->resize(900, 600);
        w->show();
        // The keys go where the focus is: the window is the active one.
        w->activateWindow();
        ASSERT_TRUE(waitUntil([this] { return w->isActiveWindow(); }));
        grid = Control<QTableView>(w, "DataGrid");
        // Each time the rows grow while the window waits for the fetch.
        QObject::connect(w->model(), &QAbstractItemModel::rowsInserted, testScope(), [this] {
            if (w->session()->fetching() && w->model()->growing())
                rowsSeenWhileFetching.append(w->model()->rowCount());
            actOnTheFirstScreen();
        });
        QObject::connect(w->session(), &QuerySession::fetchBegan, testScope(),
                         [this] { actOnTheFirstScreen(); });
    }

    // What the test does during the fetch runs inside the window's wait, in
    // a turn of the event loop of its own, once the first screen of rows is
    // in and shown.
    void actOnTheFirstScreen() {
        if (!duringFetch || acting || !w->session()->fetching() ||
            w->model()->rowCount() < kFirstScreen)
            return;
        acting = true;
        QTimer::singleShot(0, testScope(), [this] {
            if (w && w->session()->fetching())
                std::exchange(duringFetch, nullptr)();
        });
    }
    void TearDown() override {
        delete w.data();
        UnloadTestProgress();
    }

    bool run(const QString& sql) { return w->DoQueryTags(sql, false, -1); }
    QString status() const { return w->status().text; }
    // The window waits for the fetch, in the window: no dialog covers it.
    bool fetchingInTheWindow() const {
        return w->session()->fetching() && !TestProgress().isVisible() &&
               !QApplication::activeModalWidget() && Control<QFrame>(w, "fraFetch")->isVisible() &&
               Control<QLabel>(w, "lblFetch")
                   ->text()
                   .startsWith(QStringLiteral("Fetching records...")) &&
               Control<QPushButton>(w, "cmdFetchCancel")->isEnabled();
    }

    QPointer<frmRecords> w;
    QTableView* grid = nullptr;
    std::function<void()> duringFetch;
    bool acting = false;
    QList<int> rowsSeenWhileFetching;
};

}  // namespace

TEST_F(FrmRecordsLiveFetchTest, TheGridScrollsSelectsAndCopiesWhileTheRecordsArrive) {
    bool inWindow = false;
    int rowsWhenUsed = 0;
    int currentAfterPaging = -1;
    int scrolled = 0;
    int selected = 0;
    QString copied;
    QString expected;
    duringFetch = [&] {
        inWindow = fetchingInTheWindow();
        rowsWhenUsed = w->model()->rowCount();
        grid->setFocus();
        grid->setCurrentIndex(w->model()->index(0, 1));
        QTest::keyClick(grid, Qt::Key_PageDown);
        QTest::keyClick(grid, Qt::Key_PageDown);
        currentAfterPaging = grid->currentIndex().row();
        scrolled = grid->verticalScrollBar()->value();
        // The current cell and the two below it, copied as lines.
        QTest::keyClick(grid, Qt::Key_Down, Qt::ShiftModifier);
        QTest::keyClick(grid, Qt::Key_Down, Qt::ShiftModifier);
        selected = int(grid->selectionModel()->selectedIndexes().size());
        QTest::keyClick(grid, Qt::Key_C, Qt::ControlModifier);
        copied = QGuiApplication::clipboard()->text();
        for (int row = currentAfterPaging; row < currentAfterPaging + 3; ++row)
            expected += QStringLiteral("name %1\n").arg(row + 1);
    };
    ASSERT_TRUE(run(QString::fromLatin1(kSelect)));
    ASSERT_EQ(duringFetch, nullptr) << "the window never waited for the fetch";
    EXPECT_TRUE(inWindow);
    EXPECT_GT(rowsWhenUsed, 0);
    EXPECT_LT(rowsWhenUsed, kRows);
    EXPECT_GT(currentAfterPaging, 0);
    EXPECT_GT(scrolled, 0);
    EXPECT_EQ(selected, 3);
    EXPECT_EQ(copied, expected);
    // More rows came after the user worked in them, before the end.
    ASSERT_FALSE(rowsSeenWhileFetching.isEmpty());
    EXPECT_GT(rowsSeenWhileFetching.last(), rowsWhenUsed);

    // The end is what it always was.
    EXPECT_FALSE(Control<QFrame>(w, "fraFetch")->isVisible());
    EXPECT_TRUE(status().endsWith(QStringLiteral("]  %1 record(s).").arg(kRows)))
        << status().toStdString();
    EXPECT_EQ(w->model()->rowCount(), kRows);
    EXPECT_EQ(w->history().count(), 1);
    EXPECT_FALSE(w->session()->fetching());
}

TEST_F(FrmRecordsLiveFetchTest, CommandsThatNeedEveryRecordWaitForTheEnd) {
    const char* const waiting[] = {"mnuCvtCSV",   "mnuCvtInsertSQL", "mnuSortAscending",
                                   "mnuFilter",   "mnuFind",         "mnuFindNext",
                                   "mnuBLOBSave", "mnuSortOriginal"};
    QStringList notWaiting;
    bool copyOffered = false;
    bool filterShown = true;
    duringFetch = [&] {
        for (const char* name : waiting) {
            auto* a = Control<QAction>(w, name);
            if (a->isEnabled() || a->toolTip() != QString::fromLatin1(kWaits))
                notWaiting.append(QString::fromLatin1(name));
        }
        copyOffered = Control<QAction>(w, "mnuCopy")->isEnabled() &&
                      Control<QMenu>(w, "menuRecords")->menuAction()->isEnabled() &&
                      Control<QPushButton>(w, "chkRecords")->isEnabled();
        // Their keys do nothing meanwhile.
        grid->setFocus();
        QTest::keyClick(grid, Qt::Key_F, Qt::ControlModifier | Qt::ShiftModifier);
        filterShown = !Control<QLineEdit>(w, "txtFilter")->isHidden();
    };
    ASSERT_TRUE(run(QString::fromLatin1(kSelect)));
    ASSERT_EQ(duringFetch, nullptr) << "the window never waited for the fetch";
    EXPECT_TRUE(notWaiting.isEmpty()) << notWaiting.join(QLatin1Char(' ')).toStdString();
    EXPECT_TRUE(copyOffered);
    EXPECT_FALSE(filterShown);
    // Once every record is in.
    for (const char* name : {"mnuCvtCSV", "mnuCvtInsertSQL", "mnuSortAscending", "mnuFilter",
                             "mnuFind", "mnuBLOBSave"}) {
        EXPECT_TRUE(Control<QAction>(w, name)->isEnabled()) << name;
        EXPECT_NE(Control<QAction>(w, name)->toolTip(), QString::fromLatin1(kWaits)) << name;
    }
    grid->setFocus();
    QTest::keyClick(grid, Qt::Key_F, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_FALSE(Control<QLineEdit>(w, "txtFilter")->isHidden());
}

TEST_F(FrmRecordsLiveFetchTest, F5DuringTheFetchCancelsItAndRunsAgain) {
    // Re-query (F5) re-runs the history's statement: there is one.
    ASSERT_TRUE(run(QStringLiteral("SELECT id FROM big WHERE id <= 3")));
    int runs = 0;
    QObject::connect(w->session(), &QuerySession::recordsArriving, testScope(), [&] { ++runs; });
    // Pressed twice: the fetch is cancelled once and the re-query runs once.
    duringFetch = [&] {
        grid->setFocus();
        QTest::keyClick(grid, Qt::Key_F5);
        QTest::keyClick(grid, Qt::Key_F5);
    };
    // The first run ends cancelled, with the rows so far; the re-query
    // follows once it has returned.
    EXPECT_FALSE(run(QString::fromLatin1(kSelect)));
    ASSERT_EQ(duringFetch, nullptr) << "the window never waited for the fetch";
    EXPECT_TRUE(w->session()->lastOutcome().interrupted);
    EXPECT_TRUE(status().endsWith(QStringLiteral(" record(s). [Interrupted]")))
        << status().toStdString();
    const int entries = w->history().count();
    ASSERT_TRUE(waitUntil(
        [&] {
            return !w->session()->fetching() && w->model()->rowCount() == kRows &&
                   w->session()->lastOutcome().completed;
        },
        kRunGuardMs));
    EXPECT_TRUE(status().endsWith(QStringLiteral("]  %1 record(s).").arg(kRows)))
        << status().toStdString();
    // A second re-query would have started before this call, posted after
    // the first had ended.
    bool settled = false;
    QTimer::singleShot(0, testScope(), [&] { settled = true; });
    ASSERT_TRUE(waitUntil([&] { return settled; }, kRunGuardMs));
    EXPECT_EQ(runs, 2);
    // The re-query ran the statement the cancel left current.
    EXPECT_EQ(w->history().count(), entries);
    EXPECT_EQ(w->history().current().executedSql, QString::fromLatin1(kSelect));
}

TEST_F(FrmRecordsLiveFetchTest, EscDuringTheFetchCancelsIt) {
    duringFetch = [&] {
        grid->setFocus();
        QTest::keyClick(grid, Qt::Key_Escape);
    };
    EXPECT_FALSE(run(QString::fromLatin1(kSelect)));
    ASSERT_EQ(duringFetch, nullptr) << "the window never waited for the fetch";
    EXPECT_TRUE(w->session()->lastOutcome().interrupted);
    EXPECT_GT(w->model()->rowCount(), 0);
    EXPECT_FALSE(Control<QFrame>(w, "fraFetch")->isVisible());
}

TEST_F(FrmRecordsLiveFetchTest, ClosingTheWindowDuringTheFetchCancelsItFirst) {
    bool closedAtOnce = true;
    duringFetch = [&] { closedAtOnce = w->close(); };
    EXPECT_FALSE(run(QString::fromLatin1(kSelect)));
    ASSERT_EQ(duringFetch, nullptr) << "the window never waited for the fetch";
    // The command that ran the statement returned into a window still there.
    EXPECT_FALSE(closedAtOnce);
    ASSERT_FALSE(w.isNull());
    EXPECT_TRUE(w->session()->lastOutcome().interrupted);
    // Then it closes.
    EXPECT_TRUE(waitUntil([&] { return w.isNull(); }, kRunGuardMs));
}

TEST_F(FrmRecordsLiveFetchTest, WidthsNeverNarrowAndAWidthTheUserSetStays) {
    QHeaderView* header = nullptr;
    QList<int> widthsWhileFetching;
    constexpr int kNote = 3;
    constexpr int kUserWidth = 30;
    duringFetch = [&] {
        header = grid->horizontalHeader();
        for (int c = 0; c < header->count(); ++c)
            widthsWhileFetching.append(header->sectionSize(c));
        header->resizeSection(kNote, kUserWidth);  // as a drag of its edge does
    };
    ASSERT_TRUE(run(QString::fromLatin1(kSelect)));
    ASSERT_EQ(duringFetch, nullptr) << "the window never waited for the fetch";
    ASSERT_EQ(widthsWhileFetching.size(), 4);
    const QFontMetrics metrics(grid->font());
    struct Case {
        int column;
        const char* widest;  // a value the column shows whole at the end
    };
    const Case cases[] = {
        {0, "300000"},
        {1, "name 300000"},  // wider at the end: widened
        {2, "m"},            // wide in the middle rows the first screen saw: kept
    };
    for (const Case& c : cases) {
        EXPECT_GE(header->sectionSize(c.column), widthsWhileFetching[c.column]) << c.column;
        EXPECT_GE(header->sectionSize(c.column),
                  metrics.horizontalAdvance(QString::fromLatin1(c.widest)))
            << c.column;
    }
    EXPECT_EQ(header->sectionSize(kNote), kUserWidth);
}

TEST_F(FrmRecordsLiveFetchTest, AStatementWithoutRecordsKeepsTheProgressDialog) {
    bool dialogShown = false;
    bool fetchInTheWindow = false;
    QObject::connect(w->session(), &QuerySession::fetchBegan, testScope(),
                     [&] { fetchInTheWindow = true; });
    // Far more rows than it could write before the dialog's delay ends: it
    // shows, and its Cancel ends the statement.
    TestProgress().setShownHook([&] {
        dialogShown = true;
        TestProgress().cmdCancel_Click();
    });
    EXPECT_FALSE(run(QStringLiteral(
        "INSERT INTO big(name) SELECT 'more' FROM (WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL "
        "SELECT i + 1 FROM n) SELECT i FROM n LIMIT 400000000)")));
    TestProgress().setShownHook(nullptr);
    EXPECT_TRUE(dialogShown);
    EXPECT_FALSE(fetchInTheWindow);
    EXPECT_FALSE(Control<QFrame>(w, "fraFetch")->isVisible());
}
