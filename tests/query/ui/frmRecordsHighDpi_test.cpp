// The Database window on a screen scaled by two: the twips layout keeps its
// device-independent size and doubles in physical pixels, and the grid is
// painted at the physical resolution.
#include "query/ui/frmRecords.h"

#include "SqliteFiles.h"
#include "TestProgress.h"
#include "TestSupport.h"
#include "WindowControls.h"
#include "app/Twips.h"
#include "db/Connection.h"
#include "db/Recordset.h"
#include "query/ui/dlgAsync.h"

#include <gtest/gtest.h>
#include <QApplication>
#include <QImage>
#include <QPlainTextEdit>
#include <QPointer>
#include <QScreen>
#include <QTableView>

#include <cstdlib>

namespace {

// The scale factor is read when the application starts, before main creates it.
const bool kScaled = [] {
    setenv("QT_SCALE_FACTOR", "2", 1);
    return true;
}();

// Differences between neighbouring pixels inside each 2 by 2 block, against
// those across blocks. A 1x picture blown up to 2x has none inside its blocks;
// one painted at 2x has about as many inside as across.
double detailInsideBlocks(const QImage& source) {
    const QImage image = source.convertToFormat(QImage::Format_Grayscale8);
    double inside = 0, across = 0;
    for (int y = 0; y < image.height(); ++y) {
        const uchar* row = image.constScanLine(y);
        for (int x = 0; x + 1 < image.width(); ++x)
            (x % 2 == 0 ? inside : across) += std::abs(int(row[x]) - int(row[x + 1]));
    }
    return across > 0 ? inside / across : 0;
}

class RecordsHighDpi : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(kScaled);
        const QString file = testFolder() + QStringLiteral("/scaled.db");
        const QString cn = sqliteString(file);
        db::Connection setup;
        setup.setConnectionString(cn);
        setup.open();
        setup.execute(QStringLiteral("CREATE TABLE t(name TEXT, note TEXT)"));
        setup.execute(QStringLiteral(
            "INSERT INTO t VALUES ('Wilhelmina', 'quick brown fox'), ('Oskar', 'lazy dog')"));
        setup.close();
        w = new frmRecords(TestProgress);
        ASSERT_TRUE(w->Connect(cn, QString(), QString(), QStringLiteral("Scaled"), false));
        w->show();
    }
    void TearDown() override {
        delete w.data();
        UnloadTestProgress();
    }
    QPointer<frmRecords> w;
};

}  // namespace

TEST_F(RecordsHighDpi, TheScreenIsScaledAndKeepsItsLogicalResolution) {
    EXPECT_DOUBLE_EQ(qApp->devicePixelRatio(), 2.0);
    EXPECT_DOUBLE_EQ(QGuiApplication::primaryScreen()->logicalDotsPerInch(), 96.0);
    EXPECT_DOUBLE_EQ(TwipsPerPixel(), 15.0);
}

TEST_F(RecordsHighDpi, TheTwipsLayoutDoublesInPhysicalPixels) {
    // The status box at 120, 360 twips, 330 high: 8, 24 and 22 logical pixels.
    EXPECT_EQ(Control<QPlainTextEdit>(w, "txtStatus")->pos(), QPoint(8, 24));
    EXPECT_EQ(Control<QPlainTextEdit>(w, "txtStatus")->height(), 22);
    const QImage image = w->grab().toImage();
    EXPECT_EQ(image.size(), w->size() * 2);
    EXPECT_DOUBLE_EQ(image.devicePixelRatio(), 2.0);
    const QImage status = Control<QPlainTextEdit>(w, "txtStatus")->grab().toImage();
    EXPECT_EQ(status.size(), QSize(Control<QPlainTextEdit>(w, "txtStatus")->width() * 2, 44));
}

TEST_F(RecordsHighDpi, TheGridIsPaintedAtThePhysicalResolution) {
    ASSERT_TRUE(w->DoQueryTags(QStringLiteral("SELECT * FROM t"), false, -1));
    ASSERT_FALSE(Control<QTableView>(w, "DataGrid")->isHidden());
    const QImage grid = Control<QTableView>(w, "DataGrid")->viewport()->grab().toImage();
    ASSERT_EQ(grid.size(), Control<QTableView>(w, "DataGrid")->viewport()->size() * 2);
    // The same grid at 1x, blown up, has no detail inside its 2 by 2 blocks.
    QImage coarse(Control<QTableView>(w, "DataGrid")->viewport()->size(),
                  QImage::Format_ARGB32_Premultiplied);
    coarse.setDevicePixelRatio(1.0);
    Control<QTableView>(w, "DataGrid")->viewport()->render(&coarse);
    const QImage blownUp = coarse.scaled(coarse.size() * 2);
    EXPECT_LT(detailInsideBlocks(blownUp), 0.05);
    EXPECT_GT(detailInsideBlocks(grid), 0.5);
}
