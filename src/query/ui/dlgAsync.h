#pragma once

#include "app/AwaitedOperation.h"
#include "app/ProgressRunner.h"

#include <QDialog>
#include <QElapsedTimer>
#include <QPointer>
#include <functional>

class QEventLoop;
class QLabel;
class QProgressBar;
class QPushButton;
class QTimer;

// The progress dialog. The frame owns the program's one dialog and hands it
// to its windows; every long piece of work runs behind it, one run at a
// time, on the user-interface thread:
//  - Await shows an operation the caller has started (a connect, a
//    statement) until it ends: its message and progress, the elapsed time,
//    Cancel and, when a cancel goes unanswered, Abandon, which call back into
//    the operation. How the operation ended is the caller's to read;
//  - InitProcess and InitProgress start a run the caller drives with Yield or
//    DoProgress, stopping when either returns false; Unload ends the run.
// While an operation runs, a local event loop waits for its end; the dialog
// shows (application-modal) only when the operation outlasts a short delay,
// and when it hides the focus goes back to where it was when the run started.
class dlgAsync : public QDialog, public ProgressRunner {
    Q_OBJECT
public:
    explicit dlgAsync(QWidget* parent = nullptr);

    void InitProcess(const QString& message) override;
    void InitProgress(const QString& message, float maximum) override;
    // Processes pending window events with the main frame disabled; false once
    // the user pressed Cancel in this run.
    bool Yield() override;
    // Advances the progress bar, yielding once per yield interval.
    bool DoProgress(float increment) override;
    // Waits for the operation: with Cancel while it can be cancelled, else
    // in place, showing "wait..." with Cancel disabled.
    void Await(AwaitedOperation& operation) override;
    // Ends the current run: hides the dialog, stops the timer, lets go of
    // the operation it watched.
    void Unload() override;

    // Read by tests and by the window that shows the run.
    QLabel* lblMessage = nullptr;
    QProgressBar* prgProgress = nullptr;
    QPushButton* cmdCancel = nullptr;
    // Offered when a cancel has not ended the awaited operation within the
    // abandon delay: the server does not answer.
    QPushButton* cmdAbandon = nullptr;
    QLabel* lblTimer = nullptr;
    QTimer* tmrTimer = nullptr;
    bool cancelled() const { return mCancelled; }
    int yieldCount() const { return mYieldCount; }
    // The clock of the elapsed time, in milliseconds; tests replace it.
    void setClock(std::function<qint64()> clock) { mClock = std::move(clock); }
    // How long a cancel may go unanswered before the dialog offers to
    // abandon the connection; tests shorten it.
    void setAbandonDelay(int milliseconds) { mAbandonDelayMs = milliseconds; }
    // How long an operation may take before the dialog appears;
    // tests that a quick operation never shows it lengthen it, so that
    // their outcome does not hang on how busy the machine is.
    void setShowDelay(int milliseconds) { mShowDelayMs = milliseconds; }
    // Called whenever the dialog is shown; tests use it to act during a run.
    void setShownHook(std::function<void()> hook) { mShownHook = std::move(hook); }

public slots:
    void cmdCancel_Click();
    void cmdAbandon_Click();

protected:
    void showEvent(QShowEvent* event) override;
    void reject() override;
    void closeEvent(QCloseEvent* event) override;

private slots:
    void tmrTimer_Timer();

private:
    void Reset();
    void placeOverFrame();
    void showModeless();
    // Waits in a local event loop until the run ends, showing the dialog
    // modally once the operation outlasts the show delay.
    void awaitRun();
    // The awaited operation ended: the one place where the end of a run
    // arrives and the wait ends.
    void runEnded();
    // Hides the dialog, modeless again, and gives the focus back.
    void hideDialog();
    void restoreFocus();
    void watch(AwaitedOperation* operation);
    void releaseWatched();
    bool processEvents(bool waitForEvents);

    qint64 mStart = 0;
    bool mCancelled = false;
    bool mAbandoned = false;
    int mAbandonDelayMs = kUnansweredCancelMs;
    // Quick statements end within it and never flash the dialog.
    int mShowDelayMs = 40;
    QTimer* mAbandonOffer = nullptr;  // started by Cancel, offers cmdAbandon
    bool mDone = false;
    QPointer<AwaitedOperation> mOperation;  // the operation awaited, while it is
    float mMaximum = 1;
    float mValue = 0;
    int mYieldCount = 0;
    QElapsedTimer mSinceEvents;   // since Yield last processed events
    QEventLoop* mLoop = nullptr;  // the wait of awaitRun, while it runs
    QPointer<QWidget> mFocus;     // where the focus was when the run started
    std::function<qint64()> mClock;
    std::function<void()> mShownHook;
};

// Where a window finds the progress dialog its long work runs under: the
// frame's one dialog, made when first asked for (tests and benchmarks give
// windows one of their own).
using ProgressDialogSource = std::function<dlgAsync&()>;
