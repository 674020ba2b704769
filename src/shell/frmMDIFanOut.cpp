// The frame's commands that run the SQL window's text on every Database
// window at once, and compare what they show.
#include "app/MessageBoxes.h"
#include "app/Prompter.h"
#include "editor/SqlText.h"
#include "editor/ui/frmMain.h"
#include "query/FanOutRun.h"
#include "query/FetchWaits.h"
#include "query/MergedRecords.h"
#include "query/QuerySession.h"
#include "query/ui/frmFanOut.h"
#include "query/ui/frmMergedRecords.h"
#include "query/ui/frmRecords.h"
#include "records/RecordsetModel.h"
#include "shell/frmMDI.h"

#include <QAction>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QTableView>

namespace {

// Runs the SQL window's selected text on every Database window at once, and puts the windows'
// records side by side in an outcome window or into one merged grid. A run holds one target per
// Database window, in load order; it is prepared, optionally previewed, then handed to the outcome
// window, which owns it from then on. mFanOutRun and mOutcomeWindow are guarded pointers, so both
// read as null once that window is deleted, and comparing and merging then fall back to the
// Database windows themselves. The menu items have to exist before a run starts, because starting
// one enables Cancel All.
QAction* addFanOutItem(QMenu* menu, const char* name, const QString& caption,
                       const QKeySequence& shortcut) {
    QAction* item = menu->addAction(caption);
    item->setObjectName(QLatin1String(name));
    item->setShortcut(shortcut);
    item->setEnabled(false);
    return item;
}

}  // namespace

void frmMDI::createFanOutItems() {
    menuDatabase->addSeparator();
    mnuDatabaseExecuteAll =
        addFanOutItem(menuDatabase, "mnuDatabaseExecuteAll",
                      QStringLiteral("Execute on &All at Once"), QKeySequence(Qt::Key_F9));
    mnuDatabasePreviewAll = addFanOutItem(menuDatabase, "mnuDatabasePreviewAll",
                                          QStringLiteral("Previe&w on All at Once"),
                                          QKeySequence(Qt::SHIFT | Qt::Key_F9));
    mnuDatabaseCancelAll =
        addFanOutItem(menuDatabase, "mnuDatabaseCancelAll", QStringLiteral("Ca&ncel All"), {});
    mnuDatabaseCompare =
        addFanOutItem(menuDatabase, "mnuDatabaseCompare", QStringLiteral("Co&mpare Results"), {});
    mnuDatabaseTogether = addFanOutItem(menuDatabase, "mnuDatabaseTogether",
                                        QStringLiteral("Show All &Records Together"),
                                        QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_T));
    // The one item here that is usable at once: without a run it merges what the Database windows
    // show.
    mnuDatabaseTogether->setEnabled(true);
    connect(mnuDatabaseTogether, &QAction::triggered, this, &frmMDI::ShowAllRecordsTogether);
    // The lambdas fix the argument. Connected directly, the signal's checked flag would arrive as
    // preview.
    connect(mnuDatabaseExecuteAll, &QAction::triggered, this, [this] { DoSQLAtOnce(false); });
    connect(mnuDatabasePreviewAll, &QAction::triggered, this, [this] { DoSQLAtOnce(true); });
    connect(mnuDatabaseCancelAll, &QAction::triggered, this, &frmMDI::CancelAtOnce);
    connect(mnuDatabaseCompare, &QAction::triggered, this, &frmMDI::CompareResults);
}

void frmMDI::DoSQLAtOnce(bool preview) {
    // A window's fetch is waited for further up the stack: it ends first.
    if (FetchWaits::active()) {
        // The call is repeated from the top after the waits, so the selection and the list of
        // windows are read then, not now.
        FetchWaits::afterWaits(this, [this, preview] { DoSQLAtOnce(preview); });
        return;
    }
    auto* sql = qobject_cast<frmMain*>(sqlWindow());
    if (!sql)
        return;
    const QString text = SqlToExecute(sql->SelectedText());
    if (text.isEmpty()) {
        WarningBox(QStringLiteral("Please select the SQL to be executed."), MsgStyle::Exclamation);
        sql->FocusEditor();
        return;
    }
    const QList<frmRecords*> windows = databaseWindows();
    if (windows.isEmpty()) {
        sql->FocusEditor();
        return;
    }
    QList<FanOutRun::Target> targets;
    for (frmRecords* w : windows)
        targets.append({w->session(), w->windowTitle()});
    // Held by the unique_ptr until the outcome window takes it over, so giving up at the preview
    // frees the prepared run.
    auto run = std::make_unique<FanOutRun>(targets);
    run->prepare(text);
    if (preview) {
        // Every window's text under its caption, in load order.
        QString all;
        // With window A prepared and window B in error, the text reads "-- A", A's SQL and an
        // empty line, then "-- B" and "-- " with B's error.
        for (int i = 0; i < run->count(); ++i) {
            const FanOutOutcome& o = run->outcome(i);
            all += QStringLiteral("-- ") + run->caption(i) + QStringLiteral("\r\n") +
                   (o.status == FanOutOutcome::Status::Error ? QStringLiteral("-- ") + o.error
                                                             : run->executed(i)) +
                   QStringLiteral("\r\n\r\n");
        }
        // Declining the preview leaves before CancelAtOnce, so a run started earlier goes on
        // undisturbed.
        if (!prompter().showText(8405, all, QStringLiteral("SQL Files (*.sql)|*.sql"), 9600, 6300,
                                 false, false)) {
            sql->FocusEditor();
            return;
        }
    }
    // One run at a time: a run still going is cancelled by the next.
    CancelAtOnce();
    // Set after CancelAtOnce, which still needs the previous run here, and before
    // showOutcomeWindow closes the previous window. When the old run is deleted, the pointer
    // already names the new one and is not cleared.
    mFanOutRun = run.get();
    // Cancel All stays enabled while the newest run goes on; closing the
    // outcome window drops its run (the statements still end in their windows).
    const auto updateCancel = [this] {
        if (mnuDatabaseCancelAll)
            mnuDatabaseCancelAll->setEnabled(mFanOutRun && !mFanOutRun->isFinished());
    };
    connect(run.get(), &FanOutRun::finished, this, updateCancel);
    // Queued, so it runs after the deletion is over: mFanOutRun is then null or already names a
    // newer run, and the item follows that state. A call still queued when the frame is destroyed
    // is dropped.
    connect(run.get(), &QObject::destroyed, this, updateCancel, Qt::QueuedConnection);
    FanOutRun* started = run.release();
    showOutcomeWindow(started);
    // Enabled before start(): if the run finishes inside that call, updateCancel can still turn
    // the item off. The other order would leave it on for a finished run.
    mnuDatabaseCancelAll->setEnabled(true);
    started->start();
    sql->FocusEditor();
}

frmFanOut* frmMDI::outcomeWindow() const {
    return mOutcomeWindow;
}

// No run or a finished one is fine, which lets DoSQLAtOnce call this without asking first.
void frmMDI::CancelAtOnce() {
    if (mFanOutRun && !mFanOutRun->isFinished())
        mFanOutRun->cancel();
}

void frmMDI::CompareResults() {
    // The outcome window of a run on all at once compares its own runs, as
    // its Compare button does: their rows and totals stay as they ended.
    if (mOutcomeWindow && mFanOutRun) {
        if (auto* sub = qobject_cast<QMdiSubWindow*>(mOutcomeWindow->parentWidget()))
            mdiArea()->setActiveSubWindow(sub);
        mOutcomeWindow->compare();
        return;
    }
    QList<FanOutRun::Target> targets;
    for (frmRecords* w : databaseWindows())
        targets.append({w->session(), w->windowTitle()});
    // Carries only the sessions and captions: it is neither prepared nor started, and not kept in
    // mFanOutRun. Cancel All therefore ignores it, and the next Compare builds a new one from the
    // windows as they are then.
    auto* run = new FanOutRun(targets);
    // Comes before compare() because it sets mOutcomeWindow and gives the run its owner.
    showOutcomeWindow(run);
    mOutcomeWindow->compare();
}

void frmMDI::ShowAllRecordsTogether() {
    QList<MergeSource> sources;
    if (mOutcomeWindow && mFanOutRun) {
        for (int i = 0; i < mFanOutRun->count(); ++i) {
            // A null session still adds its caption, with null for its records.
            QuerySession* s = mFanOutRun->session(i);
            sources << MergeSource::of(mFanOutRun->caption(i), s ? s->records() : nullptr);
        }
    } else {
        for (frmRecords* w : databaseWindows())
            sources << MergeSource::of(w->windowTitle(), w->model()->recordset());
    }
    auto merged = std::make_unique<MergedRecords>(sources);
    if (merged->empty()) {
        WarningBox(QStringLiteral("No connection shows records to put together."),
                   MsgStyle::Exclamation);
        return;
    }
    auto* window =
        new frmMergedRecords(std::move(merged), [this]() -> dlgAsync& { return progressDialog(); });
    window->setAttribute(Qt::WA_DeleteOnClose);
    // Each has a caption of its own, so Compare With can tell them apart.
    QList<frmMergedRecords*> open = mdiArea()->findChildren<frmMergedRecords*>();
    // The search ran before the new grid joined the area, so it counts the others only. The first
    // grid has no number, the second gets " 2", the third " 3"; closing the first does not free a
    // number, so the next is " 4". Once none is open the count starts over at 1.
    if (!open.isEmpty())
        window->setWindowTitle(window->windowTitle() + QStringLiteral(" %1").arg(++mMergedNumber));
    else
        mMergedNumber = 1;
    // Searched anew on each call, so grids opened later are found too; the list includes this grid
    // itself.
    window->setCompareCandidates([this] { return mdiArea()->findChildren<frmMergedRecords*>(); });
    mMergedWindow = window;
    addChildWindow(window, "subMergedRecords");
    if (auto* sub = qobject_cast<QMdiSubWindow*>(window->parentWidget())) {
        // Closing the subwindow then deletes it along with the grid inside, which clears
        // mMergedWindow.
        sub->setAttribute(Qt::WA_DeleteOnClose);
        sub->resize(800, 480);
    }
}

frmMergedRecords* frmMDI::mergedWindow() const {
    return mMergedWindow;
}

// Takes over the run. Colours and windows are gathered in load order, the order in which both
// callers build their targets, so one index means the same window in all three lists.
void frmMDI::showOutcomeWindow(FanOutRun* run) {
    const QList<frmRecords*> windows = databaseWindows();
    QList<std::pair<QColor, QColor>> colours;
    QList<QPointer<frmRecords>> order;
    for (frmRecords* w : windows) {
        // Relies on each Database window having a QTableView named DataGrid.
        const QPalette p = w->findChild<QTableView*>(QStringLiteral("DataGrid"))->palette();
        colours.append({p.color(QPalette::Base), p.color(QPalette::Text)});
        // Guarded pointers: a window closed later leaves a null entry, and the indexes of the
        // others stay valid.
        order.append(w);
    }
    // The window replaces the one of the run before.
    if (mOutcomeWindow) {
        if (auto* sub = qobject_cast<QMdiSubWindow*>(mOutcomeWindow->parentWidget()))
            sub->close();
        else
            mOutcomeWindow->close();
    }
    auto* window = new frmFanOut(run, colours);
    window->setAttribute(Qt::WA_DeleteOnClose);
    // As a child the run is deleted with its outcome window, so no caller may delete it.
    run->setParent(window);
    connect(window, &frmFanOut::togetherRequested, this, &frmMDI::ShowAllRecordsTogether);
    connect(window, &frmFanOut::activateRequested, this, [this, order](int index) {
        // A row whose Database window has closed since is ignored.
        if (index < 0 || index >= order.size() || !order[index])
            return;
        if (auto* sub = qobject_cast<QMdiSubWindow*>(order[index]->parentWidget()))
            mdiArea()->setActiveSubWindow(sub);
        order[index]->setFocus();
    });
    mOutcomeWindow = window;
    addChildWindow(window, "subFanOut");
    if (auto* sub = qobject_cast<QMdiSubWindow*>(window->parentWidget())) {
        sub->setAttribute(Qt::WA_DeleteOnClose);
        sub->resize(720, 360);
    }
}
