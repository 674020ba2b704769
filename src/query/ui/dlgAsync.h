#pragma once

#include "app/AppError.h"
#include "query/ProgressRunner.h"
#include "db/DbError.h"
#include "db/StatementRun.h"

#include <QDialog>
#include <QElapsedTimer>
#include <QPointer>
#include <functional>
#include <optional>

class QEventLoop;
class QLabel;
class QProgressBar;
class QPushButton;
class QTimer;

namespace db {
class Connection;
class Recordset;
}  // namespace db

// The one progress dialog of the program. Every long piece of work runs
// behind it, one run at a time, on the user-interface thread:
//  - DoConnect and DoQuery start a database operation, show the dialog until
//    its completion event arrives, and raise the operation's error;
//  - InitProcess and InitProgress start a run the caller drives with Yield or
//    DoProgress, stopping when either returns false; Unload ends the run.
// While a database operation runs, a local event loop waits for the end of
// the run; the dialog shows (application-modal) only when the operation
// outlasts a short delay, and when it hides the focus goes back to where it
// was when the run started.
class dlgAsync : public QDialog, public ProgressRunner {
    Q_OBJECT
public:
    // The program-wide instance, created on first use.
    static dlgAsync& instance();
    // Ends any run of the instance (the frame calls it when it unloads).
    static void unloadInstance();

    void InitProcess(const QString& message) override;
    void InitProgress(const QString& message, float maximum) override;
    // Processes pending window events with the main frame disabled; false once
    // the user pressed Cancel in this run.
    bool Yield() override;
    // Advances the progress bar, yielding once per yield interval.
    bool DoProgress(float increment) override;
    // Opens the connection (its connection string set by the caller); false
    // when the user cancelled. Raises the database error when it failed.
    bool DoConnect(db::Connection* cn, const QString& user, const QString& password) override;
    // Opens the recordset (source, connection, cursor and lock type set by the
    // caller), asynchronously or blocking; false when the user cancelled.
    // recordsAffected is -2 when the database reported no count.
    bool DoQuery(db::Recordset* rs, qint64& recordsAffected, bool async) override;
    // Ends the current run: hides the dialog, stops the timer, releases the
    // connection and recordset it watched.
    void Unload() override;

    // Read by tests and by the window that shows the run.
    QLabel* lblMessage = nullptr;
    QProgressBar* prgProgress = nullptr;
    QPushButton* cmdCancel = nullptr;
    // Offered when a cancel has not ended the database operation within the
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
    // How long a database operation may take before the dialog appears;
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
    void mCn_ConnectComplete(const db::ErrorPtr& error, int status);
    void mCn_FetchProgress(db::RunId run, qint64 progress);
    void mCn_RunFinished(const db::RunResult& result);

private:
    explicit dlgAsync(QWidget* parent = nullptr);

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
    void watch(db::Connection* cn, db::Recordset* rs);
    void releaseWatched();
    // Waits, yielding, until the object's state is final.
    template <typename Object>
    void awaitFinalState(Object* object);
    bool processEvents(bool waitForEvents);
    void FinishOperation(const std::optional<AppError>& raised);
    static bool IsFinalState(int state) { return state == 0 || state == 1; }

    qint64 mStart = 0;
    bool mCancelled = false;
    bool mAbandoned = false;
    int mAbandonDelayMs = 5000;
    // Quick statements end within it and never flash the dialog.
    int mShowDelayMs = 40;
    QTimer* mAbandonOffer = nullptr;  // started by Cancel, offers cmdAbandon
    bool mDone = false;
    db::ErrorPtr mError;
    qint64 mRecordsAffected = -2;
    QPointer<db::Connection> mCn;
    QPointer<db::Recordset> mRs;
    float mMaximum = 1;
    float mValue = 0;
    int mYieldCount = 0;
    QElapsedTimer mSinceEvents;   // since Yield last processed events
    QEventLoop* mLoop = nullptr;  // the wait of awaitRun, while it runs
    QPointer<QWidget> mFocus;     // where the focus was when the run started
    std::function<qint64()> mClock;
    std::function<void()> mShownHook;
};
