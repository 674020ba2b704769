#pragma once

#include "app/AwaitedOperation.h"

#include <QColor>
#include <QList>
#include <QPointer>
#include <QWidget>

class FanOutRun;
class QComboBox;
class QLabel;
class QPlainTextEdit;
class QPushButton;
class QTableWidget;
class QTimer;

// The outcome of one text run on every Database window at once: a row per
// connection in load order (caption in its colours, status, record count,
// time, first error), filled as the runs end, and a total line. Cancel (Esc)
// cancels every run still going; Compare compares the shown records of every
// window with the chosen reference and lists how each differs. F1 opens the
// window's help page.
class frmFanOut : public QWidget {
    Q_OBJECT
public:
    // run stays owned by its parent; colours give each row's caption cell
    // (background, text), in the run's order.
    frmFanOut(FanOutRun* run, const QList<std::pair<QColor, QColor>>& colours,
              QWidget* parent = nullptr);

    QTableWidget* lsvOutcome = nullptr;
    QLabel* lblTotals = nullptr;
    QComboBox* cboReference = nullptr;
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

signals:
    // A row was double-clicked: bring that Database window forward.
    void activateRequested(int index);

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void showOutcome(int index);
    void showTotals();

    QPointer<FanOutRun> mRun;
    int mAbandonDelayMs = kUnansweredCancelMs;
    QTimer* mAbandonOffer = nullptr;
};
