// The grid's model over a recordset that is still fetching: it grows in
// batches with the rows that arrive, and ends as a model of the whole result.
#include "records/RecordsetModel.h"

#include "ModelTesterLog.h"
#include "SqliteFiles.h"
#include "TestSupport.h"
#include "db/Connection.h"
#include "db/Recordset.h"

#include <gtest/gtest.h>
#include <QAbstractItemModelTester>
#include <QElapsedTimer>
#include <QSignalSpy>
#include <QStringList>

#include <functional>
#include <memory>
#include <vector>

namespace {

constexpr int kBigRows = 300000;

class RecordsetModelGrowthTest : public ::testing::Test {
protected:
    void SetUp() override {
        cn.setConnectionString(sqliteString(testFolder() + QStringLiteral("/growth.db")));
        cn.open();
        cn.execute(QStringLiteral(
            "CREATE TABLE big(id INTEGER PRIMARY KEY, name TEXT, price REAL, data BLOB)"));
        cn.execute(QStringLiteral("WITH RECURSIVE c(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM c "
                                  "WHERE i < %1) INSERT INTO big SELECT i, 'name ' || i, "
                                  "CASE WHEN i % 5 = 0 THEN NULL ELSE i * 0.5 END, "
                                  "CASE WHEN i % 2 = 0 THEN zeroblob(i % 7) END FROM c")
                       .arg(kBigRows));
    }
    void TearDown() override {
        tester.reset();
        model.reset();
        rs.reset();
        EXPECT_TRUE(log.failures().isEmpty())
            << log.failures().join(QLatin1Char('\n')).toStdString();
    }

    // Starts sql asynchronously; the model (watched by the tester) takes the
    // recordset as soon as its records begin, as the window does.
    void startGrowing(const QString& sql, db::Recordset::LockType lock, bool editable) {
        rs = std::make_unique<db::Recordset>();
        rs->setSource(sql);
        rs->setActiveConnection(&cn);
        rs->setCursorType(db::Recordset::adOpenStatic);
        rs->setLockType(lock);
        model = std::make_unique<RecordsetModel>();
        tester = std::make_unique<QAbstractItemModelTester>(
            model.get(), QAbstractItemModelTester::FailureReportingMode::Warning);
        model->setEditable(editable);
        QObject::connect(rs.get(), &db::Recordset::fetchStarted, model.get(), [this] {
            model->setRecordset(rs.get());
            rowsAtBind = model->rowCount();  // those already in
            if (rowsAtBind > 0)
                shownWhileFetching();
        });
        QObject::connect(
            model.get(), &QAbstractItemModel::rowsInserted, model.get(),
            [this](const QModelIndex&, int first, int last) { inserted(first, last); });
        clock.start();
        rs->open(db::Recordset::adAsyncOpen);
    }
    bool waitForTheEnd() {
        return waitUntil([this] { return rs->state() == db::Recordset::adStateOpen; }, 120000);
    }

    // Each batch while the fetch goes on: the rows in it read as they were
    // stored, the model's edits wait.
    void inserted(int first, int last) {
        batches.push_back(last - first + 1);
        if (!(rs->state() & db::Recordset::adStateFetching))
            return;
        ++batchesWhileFetching;
        shownWhileFetching();
        EXPECT_TRUE(model->growing());
        EXPECT_EQ(model->rowCount(), last + 1);
        for (int row : {0, first, last}) {
            EXPECT_EQ(cell(row, 0), QString::number(row + 1));
            EXPECT_EQ(cell(row, 1), QStringLiteral("name %1").arg(row + 1));
        }
        EXPECT_FALSE(model->flags(model->index(last, 1)) & Qt::ItemIsEditable);
        EXPECT_FALSE(model->isNewRecordRow(last + 1));
        EXPECT_EQ(model->bookmarkOfRow(0), -1);  // no walking before the end
    }

    // Rows are shown while the fetch goes on (bound with rows, or a batch).
    void shownWhileFetching() {
        ++screensWhileFetching;
        if (onFirstScreen) {
            onFirstScreen();
            onFirstScreen = nullptr;
        }
    }

    QString cell(int row, int col) const { return model->data(model->index(row, col)).toString(); }

    ModelTesterLog log;
    db::Connection cn;
    std::unique_ptr<db::Recordset> rs;
    std::unique_ptr<RecordsetModel> model;
    std::unique_ptr<QAbstractItemModelTester> tester;
    std::vector<int> batches;
    int batchesWhileFetching = 0;
    int screensWhileFetching = 0;
    std::function<void()> onFirstScreen;
    int rowsAtBind = 0;
    QElapsedTimer clock;
};

}  // namespace

TEST_F(RecordsetModelGrowthTest, RowsAppearInBatchesWhileTheFetchGoesOn) {
    startGrowing(QStringLiteral("SELECT id, name, price, data FROM big"),
                 db::Recordset::adLockReadOnly, false);
    QSignalSpy progress(rs.get(), &db::Recordset::fetchProgress);
    ASSERT_TRUE(waitForTheEnd());
    const qint64 elapsed = clock.elapsed();

    // The first rows were shown before the fetch ended: the first screen
    // comes with the first progress, a few hundred rows in, at the latest.
    EXPECT_GE(screensWhileFetching, 1);
    EXPECT_GE(progress.count(), 1);
    // Batches come with progress and with the model's clock, never a row each.
    EXPECT_LE(int(batches.size()), progress.count() + int(elapsed / RecordsetModel::kGrowMs) + 2);
    EXPECT_LT(int(batches.size()), kBigRows / 100);

    // The end: every row, readable and walkable, in one model.
    EXPECT_FALSE(model->growing());
    EXPECT_EQ(model->rowCount(), kBigRows);
    int total = rowsAtBind;
    for (int b : batches)
        total += b;
    EXPECT_EQ(total, kBigRows);
    EXPECT_EQ(cell(kBigRows - 1, 0), QString::number(kBigRows));
    EXPECT_EQ(cell(kBigRows - 1, 1), QStringLiteral("name %1").arg(kBigRows));
    EXPECT_TRUE(model->data(model->index(4, 2), RecordsetModel::IsNullRole).toBool());
    EXPECT_TRUE(model->isBinaryColumn(3));
    EXPECT_EQ(cell(5, 3), QStringLiteral("[6]"));
    EXPECT_EQ(model->headerData(1, Qt::Horizontal).toString(), QStringLiteral("name"));
    EXPECT_EQ(model->bookmarkOfRow(kBigRows - 1), kBigRows - 1);

    // The window binds the same recordset once it is complete: no reset.
    QSignalSpy reset(model.get(), &QAbstractItemModel::modelReset);
    model->setRecordset(rs.get());
    EXPECT_EQ(reset.count(), 0);
    EXPECT_EQ(model->rowCount(), kBigRows);
    // Its sort then reorders it as any result.
    rs->setSort(QStringLiteral("id DESC"));
    EXPECT_EQ(reset.count(), 1);
    EXPECT_EQ(cell(0, 0), QString::number(kBigRows));
}

TEST_F(RecordsetModelGrowthTest, AnEditableGridGetsItsNewRecordRowOnceTheFetchHasEnded) {
    startGrowing(QStringLiteral("SELECT id, name FROM big WHERE id <= 20000"),
                 db::Recordset::adLockOptimistic, true);
    ASSERT_TRUE(waitForTheEnd());
    EXPECT_GE(screensWhileFetching, 1);
    EXPECT_FALSE(model->growing());
    ASSERT_EQ(model->rowCount(), 20001);
    EXPECT_TRUE(model->isNewRecordRow(20000));
    EXPECT_TRUE(model->flags(model->index(0, 1)) & Qt::ItemIsEditable);
    ASSERT_FALSE(batches.empty());
    EXPECT_EQ(batches.back(), 1);  // the new-record row, announced on its own
    // Edits work as on any result.
    EXPECT_TRUE(model->setData(model->index(2, 1), QStringLiteral("renamed")));
    rs->update();
    auto back = cn.execute(QStringLiteral("SELECT name FROM big WHERE id = 3"));
    EXPECT_EQ(back->currentValue(0).toString(), QStringLiteral("renamed"));
}

TEST_F(RecordsetModelGrowthTest, ACancelDuringTheGrowthKeepsTheRowsFetchedSoFar) {
    startGrowing(QStringLiteral("SELECT id, name, price, data FROM big"),
                 db::Recordset::adLockReadOnly, false);
    bool cancelled = false;
    onFirstScreen = [&] {
        cancelled = true;
        rs->cancel();
    };
    QSignalSpy complete(rs.get(), &db::Recordset::fetchComplete);
    ASSERT_TRUE(waitForTheEnd());
    EXPECT_TRUE(cancelled);
    ASSERT_EQ(complete.count(), 1);
    const qint64 kept = rs->recordCount();
    EXPECT_GT(kept, 0);
    EXPECT_EQ(model->rowCount(), kept);
    EXPECT_FALSE(model->growing());
    EXPECT_EQ(cell(int(kept) - 1, 0), QString::number(kept));
}

TEST_F(RecordsetModelGrowthTest, ARecordsetDeletedWhileItFetchesEmptiesTheModel) {
    startGrowing(QStringLiteral("SELECT id, name FROM big"), db::Recordset::adLockReadOnly, false);
    ASSERT_TRUE(waitUntil(
        [this] { return screensWhileFetching > 0 || rs->state() == db::Recordset::adStateOpen; }));
    rs.reset();  // cancels its run
    EXPECT_EQ(model->rowCount(), 0);
    EXPECT_EQ(model->columnCount(), 0);
    EXPECT_FALSE(model->growing());
    EXPECT_FALSE(model->data(model->index(0, 0)).isValid());
    // The connection takes the next statement once the cancelled run has ended.
    ASSERT_TRUE(waitUntil([this] { return cn.currentRun() == 0; }, 60000));
    auto after = cn.execute(QStringLiteral("SELECT COUNT(*) FROM big"));
    EXPECT_EQ(after->currentValue(0).toLongLong(), kBigRows);
}
