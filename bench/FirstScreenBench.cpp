// first_screen: F5 in a Database window (the real window on the offscreen
// platform) to the first painted screen of records, on a 5,000,000-row
// SQLite result against the same on 100,000 rows, in one run: medians of
// alternating pairs. The first screen should come as soon as its rows are
// fetched, whatever the number of records that follow.
//
// Each F5 re-runs the window's statement in the active, settled window: the
// records shown go, the new ones are fetched to the end, and the time is
// taken when the grid has painted a screenful of records (once the paint
// that first shows them is over).
#include "BenchApp.h"
#include "BenchProgress.h"
#include "BenchPrompter.h"
#include "BenchRegistry.h"
#include "BigTable.h"
#include "PairedRuns.h"
#include "db/Recordset.h"
#include "query/ui/dlgAsync.h"
#include "query/ui/frmRecords.h"
#include "records/RecordsetModel.h"

#include <QApplication>
#include <QEvent>
#include <QHeaderView>
#include <QTableView>
#include <QTemporaryDir>
#include <QThread>
#include <cstdio>
#include <memory>
#include <optional>

namespace {

constexpr int kSmallRows = 100000;
constexpr int kLargeRows = 5000000;
constexpr int kPairs = 7;

// Notes when the grid's viewport has painted a screenful of records: the
// moment the paint that shows them is over.
class FirstPaint : public QObject {
public:
    explicit FirstPaint(frmRecords* w) : mWindow(w) {
        w->findChild<QTableView*>(QStringLiteral("DataGrid"))->viewport()->installEventFilter(this);
    }
    void arm(qint64 rows) {
        mRows = rows;
        mPaintedMs = -1;
        mArmed = true;
    }
    double paintedMs() const { return mPaintedMs; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (mArmed && event->type() == QEvent::Paint && showsAScreenful()) {
            mArmed = false;
            // Queued: it runs once this paint and its flush are done.
            QMetaObject::invokeMethod(
                this, [this] { mPaintedMs = benchNowMs(); }, Qt::QueuedConnection);
        }
        return QObject::eventFilter(watched, event);
    }

private:
    bool showsAScreenful() const {
        QTableView* grid = mWindow->findChild<QTableView*>(QStringLiteral("DataGrid"));
        if (grid->isHidden())
            return false;
        const int rowHeight = std::max(1, grid->verticalHeader()->defaultSectionSize());
        const qint64 screen = grid->viewport()->height() / rowHeight;
        return mWindow->model()->rowCount() >= std::min(mRows, screen) &&
               mWindow->model()->rowCount() > 0;
    }

    frmRecords* mWindow;
    qint64 mRows = 0;
    bool mArmed = false;
    double mPaintedMs = -1;
};

struct Shown {
    std::unique_ptr<frmRecords> window;
    std::unique_ptr<FirstPaint> paint;
    int rows = 0;
};

// A shown Database window that has run the big table's query once.
bool showWindow(const QString& path, int rows, Shown& shown) {
    auto w = std::make_unique<frmRecords>(BenchProgress);
    w->setAttribute(Qt::WA_DeleteOnClose, false);
    if (!w->Connect(QStringLiteral("Provider=SQLite;Mode=Read;Data Source=") + path, QString(),
                    QString(), QStringLiteral("first_screen"), false)) {
        w.release();  // the window deletes itself after a failed connect
        return false;
    }
    w->resize(1000, 700);
    w->show();
    if (!w->DoQueryTags(QString::fromLatin1(kBigTableQuery), false, -1) ||
        w->model()->rowCount() != rows)
        return false;
    QApplication::processEvents();
    shown.paint = std::make_unique<FirstPaint>(w.get());
    shown.window = std::move(w);
    shown.rows = rows;
    return true;
}

// Milliseconds from F5 to the first painted screen of records.
double f5Ms(Shown& shown) {
    // The key goes to the active window, as the user's would: the window
    // is activated (and repainted for it) before the clock starts.
    shown.window->activateWindow();
    shown.window->findChild<QTableView*>(QStringLiteral("DataGrid"))->setFocus();
    const double settle = benchNowMs();
    while (benchNowMs() - settle < 300) {
        QApplication::processEvents();
        QThread::msleep(5);
    }
    shown.paint->arm(shown.rows);
    const double start = benchNowMs();
    shown.window->HandleShortcut(Qt::Key_F5, Qt::NoModifier, false);  // returns once fetched
    QApplication::processEvents();
    const double painted = shown.paint->paintedMs();
    if (painted < 0 || shown.window->model()->rowCount() != shown.rows) {
        std::fprintf(stderr, "first_screen: no screen of records was painted (%d rows)\n",
                     shown.window->model()->rowCount());
        return 0;
    }
    return painted - start;
}

}  // namespace

DORVEX_BENCH(first_screen) {
    std::optional<QApplication> app;
    if (!ensureWidgetApp(app, "first_screen"))
        return;
    setPrompter(std::make_unique<BenchPrompter>());
    QTemporaryDir dir;
    const int counts[2] = {kSmallRows, kLargeRows};
    Shown shown[2];
    for (int k = 0; k < 2; ++k) {
        const QString path = dir.path() + QStringLiteral("/first%1.db").arg(k);
        if (!makeBigTable(path, counts[k])) {
            std::fprintf(stderr, "first_screen: cannot make the table\n");
            return;
        }
        if (!showWindow(path, counts[k], shown[k])) {
            std::fprintf(stderr, "first_screen: the window did not show the records\n");
            return;
        }
    }
    const PairedTimes t = pairedMedians(
        kPairs, [&] { return f5Ms(shown[0]); }, [&] { return f5Ms(shown[1]); });
    for (Shown& s : shown) {
        s.paint.reset();
        s.window->close();
        s.window.reset();
    }
    UnloadBenchProgress();
    char extra[128];
    std::snprintf(extra, sizeof extra, "rows_100k_ms=%.1f rows_5m_ms=%.1f", t.baseline, t.measured);
    printBench("first_screen", t.ratio, 1.50, extra);
}
