// The Database window while the records of its statement arrive: the
// progress strip under the grid (the records so far, the time, Cancel), the
// commands that wait for every record, and the commands that end the fetch
// before they run (another statement, closing the window).
#include "app/AwaitedOperation.h"
#include "query/FetchWaits.h"
#include "query/StatusMessage.h"
#include "query/ui/frmRecords.h"
#include "records/RecordsetModel.h"

#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QTimer>

namespace {

// Why a command is disabled while the records arrive.
const char* const kWaitsForRecords = "Available once every record has arrived";

}  // namespace

void frmRecords::createFetchStrip() {
    fraFetch = new QFrame(this);
    fraFetch->setObjectName(QStringLiteral("fraFetch"));
    fraFetch->setAccessibleName(QStringLiteral("Fetch progress"));
    fraFetch->setFrameShape(QFrame::StyledPanel);
    auto* layout = new QHBoxLayout(fraFetch);
    layout->setContentsMargins(4, 0, 4, 0);
    lblFetch = new QLabel(fraFetch);
    lblFetch->setObjectName(QStringLiteral("lblFetch"));
    lblFetch->setAccessibleName(QStringLiteral("Records fetched"));
    lblFetchTime = new QLabel(fraFetch);
    lblFetchTime->setObjectName(QStringLiteral("lblFetchTime"));
    lblFetchTime->setAccessibleName(QStringLiteral("Time taken so far"));
    cmdFetchCancel = new QPushButton(QStringLiteral("Cancel"), fraFetch);
    cmdFetchCancel->setObjectName(QStringLiteral("cmdFetchCancel"));
    cmdFetchCancel->setAccessibleName(QStringLiteral("Cancel fetching records"));
    cmdFetchCancel->setToolTip(QStringLiteral("Stop fetching: the records so far stay (Esc)"));
    cmdFetchCancel->setFocusPolicy(Qt::NoFocus);  // the grid keeps the keyboard
    cmdFetchAbandon = new QPushButton(QStringLiteral("&Abandon the connection"), fraFetch);
    cmdFetchAbandon->setObjectName(QStringLiteral("cmdFetchAbandon"));
    cmdFetchAbandon->setAccessibleName(QStringLiteral("Abandon the connection"));
    cmdFetchAbandon->setFocusPolicy(Qt::NoFocus);
    cmdFetchAbandon->hide();
    layout->addWidget(lblFetch, 1);
    layout->addWidget(lblFetchTime);
    layout->addWidget(cmdFetchAbandon);
    layout->addWidget(cmdFetchCancel);
    fraFetch->hide();
    connect(cmdFetchCancel, &QPushButton::clicked, this, &frmRecords::cancelFetch);
    connect(cmdFetchAbandon, &QPushButton::clicked, this, &frmRecords::abandonFetch);
    // A cancel the server does not answer (it has stopped) is followed by
    // the offer to give the connection up, as in the progress dialog.
    mAbandonOffer = new QTimer(this);
    mAbandonOffer->setSingleShot(true);
    mAbandonOffer->setInterval(kUnansweredCancelMs);
    connect(mAbandonOffer, &QTimer::timeout, this, [this] {
        if (!mSession->fetching())
            return;
        lblFetch->setText(QStringLiteral("The server does not answer. Cancelling..."));
        cmdFetchAbandon->show();
    });

    mFetchClock = new QTimer(this);
    mFetchClock->setInterval(250);
    connect(mFetchClock, &QTimer::timeout, this, &frmRecords::showFetchTime);

    QuerySession* session = mSession.get();
    session->setFetchShownInWindow(true);
    connect(session, &QuerySession::fetchBegan, this, &frmRecords::showFetchBegan);
    connect(session, &QuerySession::fetchProgressed, this, [this](qint64 rows) {
        if (!mFetchCancelled)
            lblFetch->setText(QStringLiteral("Fetching records... ") + QString::number(rows));
    });
    connect(session, &QuerySession::fetchEnded, this, &frmRecords::showFetchEnded);
}

QList<QAction*> frmRecords::waitingCommands() const {
    QList<QAction*> commands = mnuCvt;
    for (const char* name : {"mnuSortAscending", "mnuSortDescending", "mnuSortOriginal",
                             "mnuFilter", "mnuFind", "mnuFindNext", "mnuFindPrevious"})
        if (QAction* a = menuRecords->findChild<QAction*>(QString::fromLatin1(name)))
            commands.append(a);
    commands += {mnuBLOBSave, mnuBLOBLoad, mnuBLOBNull};
    return commands;
}

void frmRecords::waitForEveryRecord(bool waiting) {
    // What has arrived can be read, selected and copied; what needs every
    // record waits, and says so.
    menuRecords->setToolTipsVisible(waiting);
    for (QAction* a : waitingCommands()) {
        a->setToolTip(waiting ? QString::fromLatin1(kWaitsForRecords) : QString());
        // Loading and NULL follow the records' editability (ShowRecordset).
        a->setEnabled(!waiting && a != mnuBLOBLoad && a != mnuBLOBNull);
    }
    cboCatalog->setEnabled(!waiting);
    cboCatalog->setToolTip(waiting ? QString::fromLatin1(kWaitsForRecords)
                                   : QStringLiteral("Catalog (Database)"));
}

void frmRecords::showFetchBegan() {
    mFetchCancelled = false;
    cmdFetchCancel->setEnabled(true);
    lblFetch->setText(QStringLiteral("Fetching records... ") + QString::number(mModel->rowCount()));
    showFetchTime();
    mFetchClock->start();
    fraFetch->show();
    fraFetch->raise();
    waitForEveryRecord(true);
    menuRecords->menuAction()->setEnabled(true);
    chkRecords->setEnabled(true);
    Form_Resize();
}

void frmRecords::showFetchEnded() {
    mFetchClock->stop();
    mAbandonOffer->stop();
    cmdFetchAbandon->hide();
    cmdFetchAbandon->setEnabled(true);
    fraFetch->hide();
    // ShowRecordset (or the failure) follows and enables the rest.
    Form_Resize();
}

void frmRecords::showFetchTime() {
    lblFetchTime->setText(ElapsedText(mSession->fetchElapsedMs()));
}

void frmRecords::cancelFetch() {
    if (!mSession->fetching() || mFetchCancelled)
        return;
    mFetchCancelled = true;
    lblFetch->setText(QStringLiteral("Cancelling..."));
    cmdFetchCancel->setEnabled(false);
    mSession->cancelFetch();
    if (mSession->fetching())
        mAbandonOffer->start();
}

void frmRecords::abandonFetch() {
    if (!mSession->fetching())
        return;
    cmdFetchAbandon->setEnabled(false);
    lblFetch->setText(QStringLiteral("Abandoning the connection..."));
    mSession->abandonFetch();
}

void frmRecords::setFetchAbandonDelay(int milliseconds) {
    mAbandonOffer->setInterval(milliseconds);
}

bool frmRecords::cancelKey(QObject* watched, QKeyEvent* key) {
    // Esc cancels as it does in the progress dialog: from this window, or
    // from the frame outside every Database window (the SQL window).
    if (!mSession->fetching() || key->key() != Qt::Key_Escape ||
        key->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::ShiftModifier))
        return false;
    QWidget* focus = QApplication::focusWidget();
    if (watched != focus || !focus || QApplication::activePopupWidget() ||
        QApplication::activeModalWidget() || focus->window() != window())
        return false;
    if (focus != this && !isAncestorOf(focus))
        for (QWidget* w = focus; w; w = w->parentWidget())
            if (qobject_cast<frmRecords*>(w))
                return false;
    return true;
}

bool frmRecords::putOffWhileFetching(std::function<void()> command) {
    if (!FetchWaits::active())
        return false;
    FetchWaits::afterWaits(this, std::move(command));
    return true;
}

bool frmRecords::closeWhileFetching(QCloseEvent* event) {
    // The window's run is waited for further up the stack (and the frame's
    // run over every window holds it): the fetch ends first, the window
    // closes after.
    if (!FetchWaits::active())
        return false;
    event->ignore();
    FetchWaits::afterWaits(this, [this] { close(); });
    return true;
}
