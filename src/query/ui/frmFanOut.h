#pragma once

#include "app/AwaitedOperation.h"
#include "query/FanOutRun.h"

#include <QColor>
#include <QList>
#include <QPointer>
#include <QWidget>
#include <array>
#include <optional>
#include <vector>

class FanOutRun;
class FanOutTimeBar;
class QComboBox;
class QLabel;
class QPlainTextEdit;
class QPushButton;
class QTableWidget;
class QTableWidgetItem;
class QTimer;

// The outcome of one text run on every Database window at once: a row per
// connection in load order (caption in its colours, status, record count,
// time with a bar against the slowest, first error), filled as the runs end,
// and a total line. A header click sorts the rows by that column; the status
// drop-down shows only the rows of one status. Cancel (Esc) cancels every
// run still going; Compare compares the shown records of every window with
// the chosen reference and lists how each differs; Show All Records Together
// (Ctrl+Shift+T) asks for one grid of every connection's records. F1 opens
// the window's help page.
class frmFanOut : public QWidget {
    Q_OBJECT
public:
    // run stays owned by its parent; colours give each row's caption cell
    // (background, text), in the run's order.
    frmFanOut(FanOutRun* run, const QList<std::pair<QColor, QColor>>& colours,
              QWidget* parent = nullptr);

    QTableWidget* lsvOutcome = nullptr;
    QLabel* lblTotals = nullptr;
    QComboBox* cboStatus = nullptr;  // "All statuses", then each status
    QComboBox* cboReference = nullptr;
    QPushButton* cmdTogether = nullptr;
    QPushButton* cmdCompare = nullptr;
    QPushButton* cmdCancel = nullptr;
    // Offered when a cancel has left runs going for the abandon delay: their
    // servers do not answer.
    QPushButton* cmdAbandon = nullptr;
    QPlainTextEdit* txtCompare = nullptr;

    // Cancels every run still going.
    void cancelAll();
    // Gives up the runs a cancel did not end.
    void abandonAll();
    // How long a cancel may go unanswered before Abandon is offered; tests
    // shorten it.
    void setAbandonDelay(int milliseconds) { mAbandonDelayMs = milliseconds; }
    // Compares every window's records with those of the reference window.
    void compare();
    // Shows only the rows of a status; none shows every row.
    void showStatus(std::optional<FanOutOutcome::Status> status);
    // Sorts the rows by a column, and keeps them so as the runs end.
    void sortBy(int column, Qt::SortOrder order);
    // The run's index of a row as it is sorted now.
    int indexOfRow(int row) const;
    // The totals line's text.
    static QString totalsText(const FanOutRun& run);

signals:
    // A row was double-clicked: bring that Database window forward.
    void activateRequested(int index);
    // Show All Records Together: one grid of every connection's records.
    void togetherRequested();

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void showOutcome(int index);
    void showTotals();
    void applyFilter(int index);
    // Sorts, filters and totals what ended since the last refresh, and paints.
    void refresh();

    QPointer<FanOutRun> mRun;
    int mAbandonDelayMs = kUnansweredCancelMs;
    QTimer* mAbandonOffer = nullptr;
    QTimer* mRefresh = nullptr;
    FanOutTimeBar* mTimeBar = nullptr;
    int mSortColumn = -1;  // none: the run's order
    Qt::SortOrder mSortOrder = Qt::AscendingOrder;
    // Each run's cells, by run index and column, wherever sorting puts them.
    std::vector<std::array<QTableWidgetItem*, 5>> mCells;
};
