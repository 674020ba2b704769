#include "query/ui/dlgAsync.h"

#include "app/ui/FrameHost.h"
#include "query/StatusMessage.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDateTime>
#include <QEventLoop>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>
#include <QWindow>

#include <algorithm>
#include <cmath>

namespace {

// The message on the label's second line, as process runs and awaited
// operations show it.
QString secondLine(const QString& message) {
    return QStringLiteral("\n") + message;
}

// The longest a Yield goes without processing the window's events.
constexpr qint64 kYieldIntervalMs = 10;

// The main frame: the dialog is placed over it and disables it while a run
// processes events. The one place the dialog knows the frame.
QWidget* frameWindow() {
    return frameHost() ? frameHost()->frameWidget() : nullptr;
}

// Disables the main frame while events are processed, so that no other
// command starts during a run.
class FrameDisabled {
public:
    FrameDisabled() : mFrame(frameWindow()) {
        if (mFrame)
            mFrame->setEnabled(false);
    }
    ~FrameDisabled() {
        if (mFrame)
            mFrame->setEnabled(true);
    }
    FrameDisabled(const FrameDisabled&) = delete;
    FrameDisabled& operator=(const FrameDisabled&) = delete;

private:
    QPointer<QWidget> mFrame;
};

}  // namespace

dlgAsync::dlgAsync(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint),
      mClock([] { return QDateTime::currentMSecsSinceEpoch(); }) {
    // The dialog is a window of its own rather than a child of the frame, so
    // that disabling the frame during a run leaves Cancel usable.
    setObjectName(QStringLiteral("dlgAsync"));
    setAccessibleName(QStringLiteral("Progress"));
    setWindowTitle(QString());

    lblMessage = new QLabel(this);
    lblMessage->setObjectName(QStringLiteral("lblMessage"));
    lblMessage->setAccessibleName(QStringLiteral("Progress message"));
    lblMessage->setAlignment(Qt::AlignCenter);
    lblMessage->setMinimumHeight(lblMessage->fontMetrics().lineSpacing() * 2 + 4);
    lblMessage->setMinimumWidth(240);

    prgProgress = new QProgressBar(this);
    prgProgress->setObjectName(QStringLiteral("prgProgress"));
    prgProgress->setAccessibleName(QStringLiteral("Progress"));
    prgProgress->setMinimum(0);
    prgProgress->setTextVisible(false);
    prgProgress->hide();

    lblTimer = new QLabel(this);
    lblTimer->setObjectName(QStringLiteral("lblTimer"));
    lblTimer->setAccessibleName(QStringLiteral("Elapsed time"));
    lblTimer->setAlignment(Qt::AlignCenter);

    cmdCancel = new QPushButton(QStringLiteral("&Cancel"), this);
    cmdCancel->setObjectName(QStringLiteral("cmdCancel"));
    cmdCancel->setAccessibleName(QStringLiteral("Cancel"));
    cmdCancel->setDefault(true);
    cmdCancel->setAutoDefault(true);
    connect(cmdCancel, &QPushButton::clicked, this, &dlgAsync::cmdCancel_Click);

    cmdAbandon = new QPushButton(QStringLiteral("&Abandon the connection"), this);
    cmdAbandon->setObjectName(QStringLiteral("cmdAbandon"));
    cmdAbandon->setAccessibleName(QStringLiteral("Abandon the connection"));
    cmdAbandon->setAutoDefault(false);
    cmdAbandon->hide();
    connect(cmdAbandon, &QPushButton::clicked, this, &dlgAsync::cmdAbandon_Click);

    mAbandonOffer = new QTimer(this);
    mAbandonOffer->setSingleShot(true);
    connect(mAbandonOffer, &QTimer::timeout, this, [this] {
        if (mDone || !mOperation)
            return;
        lblMessage->setText(QStringLiteral("The server does not answer.\nCancelling..."));
        cmdAbandon->show();
        setFixedSize(sizeHint().expandedTo(QSize(300, 0)));
    });

    tmrTimer = new QTimer(this);
    tmrTimer->setObjectName(QStringLiteral("tmrTimer"));
    tmrTimer->setInterval(500);
    connect(tmrTimer, &QTimer::timeout, this, &dlgAsync::tmrTimer_Timer);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(lblMessage);
    layout->addWidget(prgProgress);
    layout->addWidget(lblTimer);
    layout->addWidget(cmdCancel, 0, Qt::AlignHCenter);
    layout->addWidget(cmdAbandon, 0, Qt::AlignHCenter);
    setFixedSize(sizeHint().expandedTo(QSize(300, 0)));
}

void dlgAsync::Reset() {
    // The focus goes back here when the dialog hides. While the window that
    // had it is still being activated again, the one of the last run stays.
    QWidget* focus = QApplication::focusWidget();
    if (focus && focus->window() != this)
        mFocus = focus;
    lblMessage->clear();
    prgProgress->hide();
    prgProgress->setValue(0);
    cmdCancel->setEnabled(true);
    if (cmdAbandon->isVisibleTo(this)) {
        cmdAbandon->hide();
        setFixedSize(sizeHint().expandedTo(QSize(300, 0)));
    }
    cmdAbandon->setEnabled(true);
    mAbandonOffer->stop();
    mCancelled = false;
    mAbandoned = false;
    mDone = false;
    releaseWatched();
    mMaximum = 1;
    mValue = 0;
    mYieldCount = 0;
    mSinceEvents.invalidate();
    mStart = mClock();
    tmrTimer_Timer();
    tmrTimer->start();
}

void dlgAsync::InitProcess(const QString& message) {
    Reset();
    lblMessage->setText(secondLine(message));
    showModeless();
}

void dlgAsync::InitProgress(const QString& message, float maximum) {
    Reset();
    lblMessage->setText(message);
    // At least 1, because a QProgressBar with the range 0 to 0 shows a busy animation instead of
    // progress. A fractional maximum is rounded up for the bar: 2.5 gives 3 steps.
    mMaximum = std::max(maximum, 1.0f);
    prgProgress->setMaximum(int(std::ceil(mMaximum)));
    prgProgress->show();
    showModeless();
}

// With waitForEvents the call sleeps until an event arrives, so waiting loops do not spin; without
// it, it handles what is pending and returns.
bool dlgAsync::processEvents(bool waitForEvents) {
    FrameDisabled disabled;
    QCoreApplication::processEvents(waitForEvents ? QEventLoop::WaitForMoreEvents
                                                  : QEventLoop::AllEvents);
    return !mCancelled;
}

bool dlgAsync::Yield() {
    ++mYieldCount;
    // Loops call Yield once per record; processing events every few
    // milliseconds keeps the window live without slowing them down.
    if (mSinceEvents.isValid() && mSinceEvents.elapsed() < kYieldIntervalMs)
        return !mCancelled;
    const bool result = processEvents(false);
    // Timed from the end of the processing, so that slow event handlers do not use up the next
    // interval.
    mSinceEvents.start();
    return result;
}

bool dlgAsync::DoProgress(float increment) {
    // Yields about 32 times over a run, but at least at every 16th whole step. A maximum of 100
    // gives ceil(3.125) = 4, so values 0, 4, 8 and so on yield; a maximum of 1000 gives 32, cut to
    // 16.
    const int interval = std::clamp(int(std::ceil(mMaximum / 32.0f)), 1, 16);
    if (int(mValue) % interval == 0)
        Yield();
    mValue += increment;
    // QProgressBar ignores a value above its maximum, so the value is capped to leave the bar full
    // when the increments overshoot.
    prgProgress->setValue(std::min(int(mValue), prgProgress->maximum()));
    return !mCancelled;
}

void dlgAsync::Await(AwaitedOperation& operation) {
    Reset();
    watch(&operation);
    lblMessage->setText(secondLine(operation.message()));
    if (operation.cancellable()) {
        awaitRun();
        while (mOperation && !mOperation->done())
            processEvents(true);
    } else {
        // An operation that cannot be cancelled shows no clock.
        tmrTimer->stop();
        lblTimer->setText(QStringLiteral("wait..."));
        cmdCancel->setEnabled(false);
        showModeless();
        Yield();
        operation.waitInPlace();
    }
    Unload();
}

void dlgAsync::Unload() {
    tmrTimer->stop();
    mAbandonOffer->stop();
    cmdAbandon->hide();
    hideDialog();
    releaseWatched();
}

void dlgAsync::watch(AwaitedOperation* operation) {
    mOperation = operation;
    connect(operation, &AwaitedOperation::progressed, this, [this](const QString& text) {
        if (!mCancelled)
            lblMessage->setText(text);
    });
    connect(operation, &AwaitedOperation::ended, this, &dlgAsync::runEnded);
    // It may have ended before the wait began.
    mDone = operation->done();
}

void dlgAsync::releaseWatched() {
    if (mOperation)
        disconnect(mOperation, nullptr, this, nullptr);
    mOperation = nullptr;
}

void dlgAsync::placeOverFrame() {
    QWidget* frame = frameWindow();
    if (!frame)
        return;
    if (!windowHandle())
        create();
    if (windowHandle() && frame->windowHandle())
        windowHandle()->setTransientParent(frame->windowHandle());
    const QRect area = frame->frameGeometry();
    move(area.center() - rect().center());
}

void dlgAsync::showModeless() {
    if (isVisible() && isModal())
        hide();  // modality changes only while hidden
    setWindowModality(Qt::NonModal);
    placeOverFrame();
    show();
    raise();
}

void dlgAsync::awaitRun() {
    if (mDone)
        return;
    QEventLoop loop;
    mLoop = &loop;
    // A quick operation ends within the delay and never shows the dialog;
    // meanwhile typing and clicks wait, so that no other command starts.
    QTimer delay;
    delay.setSingleShot(true);
    connect(&delay, &QTimer::timeout, &loop, &QEventLoop::quit);
    delay.start(mShowDelayMs);
    loop.exec(QEventLoop::ExcludeUserInputEvents);
    if (!mDone) {
        placeOverFrame();
        setWindowModality(Qt::ApplicationModal);
        show();
        raise();
        activateWindow();
        if (!mDone)
            loop.exec();
    }
    mLoop = nullptr;
    hideDialog();
}

void dlgAsync::runEnded() {
    mDone = true;
    mAbandonOffer->stop();
    if (mLoop)
        mLoop->quit();
}

void dlgAsync::hideDialog() {
    if (!isVisible())
        return;
    hide();
    setWindowModality(Qt::NonModal);
    restoreFocus();
}

void dlgAsync::restoreFocus() {
    // A hidden dialog keeps the keyboard unless another window is activated.
    QWidget* focus = mFocus;
    if (!focus || !focus->isVisible())
        focus = frameWindow();
    if (!focus || !focus->isVisible())
        return;
    focus->activateWindow();
    focus->setFocus(Qt::OtherFocusReason);
}

void dlgAsync::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    if (mShownHook)
        mShownHook();
}

// The base class is not called, as it would close the dialog. While a blocking execution has
// Cancel disabled, Escape does nothing.
void dlgAsync::reject() {
    // Escape asks for cancellation; the dialog closes only when the run ends.
    if (cmdCancel->isEnabled())
        cmdCancel_Click();
}

void dlgAsync::closeEvent(QCloseEvent* event) {
    // A close request from the window system leaves the dialog up until the run ends.
    event->ignore();
}

void dlgAsync::cmdCancel_Click() {
    if (mCancelled)
        return;
    mCancelled = true;
    lblMessage->setText(secondLine(QStringLiteral("Cancelling...")));
    if (!mOperation)
        return;
    try {
        mOperation->cancel();
    } catch (...) {
        // A failed cancel changes nothing: the run ends as it would.
    }
    if (mOperation && mOperation->abandonable() && !mDone)
        mAbandonOffer->start(mAbandonDelayMs);
}

void dlgAsync::cmdAbandon_Click() {
    if (mAbandoned || mDone || !mOperation)
        return;
    mAbandoned = true;
    cmdAbandon->setEnabled(false);
    lblMessage->setText(secondLine(QStringLiteral("Abandoning the connection...")));
    mOperation->abandon();
}

void dlgAsync::tmrTimer_Timer() {
    lblTimer->setText(ElapsedText(mClock() - mStart));
}
