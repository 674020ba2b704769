/*
 * Shows the outcome of one run over many connections as a table that fills while the run goes on,
 * with totals, a status filter, sorting and a comparison of the records. Each changed outcome is
 * written into its cells at once, while painting is held back until a short timer calls refresh,
 * which sorts, filters and totals in one go. Cells are found through mCells by the run's index,
 * whereas table rows move with sorting, so code going from a row back to the run must use
 * indexOfRow. Cancelling starts a second timer that offers to abandon whatever has not ended by
 * then.
 */
#include "query/ui/frmFanOut.h"

#include "app/ui/AccessibleWidgets.h"
#include "app/ui/Help.h"

#include "query/CompareRecords.h"
#include "query/FanOutRun.h"
#include "query/QuerySession.h"
#include "query/ui/FanOutTimeBar.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLocale>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTimer>
#include <QVBoxLayout>

namespace {

// The values are both table columns and positions within an entry of mCells, and the header labels
// are listed in this order, so a new column has to be added to the labels too.
enum Column { Caption, Status, Records, Time, Error, ColumnCount };

// The help topic of the window (F1).
constexpr int kFanOutHelp = 8800;
// How often the window shows the runs that ended meanwhile.
constexpr int kRefreshMs = 50;

// Two decimals: 1234 ms becomes "1.23 s".
QString seconds(qint64 ms) {
    return QString::number(double(ms) / 1000.0, 'f', 2) + QStringLiteral(" s");
}

// The run's index of a row, kept by its caption cell.
constexpr int kIndexRole = Qt::UserRole;
// What a column sorts by when it is not the text (numbers).
constexpr int kSortRole = Qt::UserRole + 2;

// A cell that sorts by its number when it has one, else by its text.
class OutcomeCell : public QTableWidgetItem {
public:
    using QTableWidgetItem::QTableWidgetItem;
    // Numbers are compared as numbers because as text "10" would come before "9". A cell without a
    // number goes before one that has it in ascending order, so connections still running, which
    // have no time, gather at the top when sorted by Time.
    bool operator<(const QTableWidgetItem& other) const override {
        const QVariant a = data(kSortRole);
        const QVariant b = other.data(kSortRole);
        if (a.isValid() != b.isValid())
            return !a.isValid();  // no number first
        if (a.isValid())
            return a.toLongLong() < b.toLongLong();
        return QString::localeAwareCompare(text(), other.text()) < 0;
    }
};

}  // namespace

// The run must not be null here, although the other methods check mRun before they use it.
frmFanOut::frmFanOut(FanOutRun* run, const QList<std::pair<QColor, QColor>>& colours,
                     QWidget* parent)
    : QWidget(parent), mRun(run) {
    InstallAccessibleWidgets();  // the reference drop-down says its name
    setObjectName(QStringLiteral("frmFanOut"));
    setWindowTitle(QStringLiteral("Outcome on All Connections"));
    setAccessibleName(windowTitle());

    lsvOutcome = new QTableWidget(run->count(), ColumnCount, this);
    lsvOutcome->setObjectName(QStringLiteral("lsvOutcome"));
    lsvOutcome->setAccessibleName(QStringLiteral("Outcome of each connection"));
    lsvOutcome->setHorizontalHeaderLabels({QStringLiteral("Connection"), QStringLiteral("Status"),
                                           QStringLiteral("Records"), QStringLiteral("Time"),
                                           QStringLiteral("Error")});
    lsvOutcome->setEditTriggers(QAbstractItemView::NoEditTriggers);
    lsvOutcome->setSelectionBehavior(QAbstractItemView::SelectRows);
    lsvOutcome->verticalHeader()->hide();
    lsvOutcome->horizontalHeader()->setStretchLastSection(true);

    cboReference = new QComboBox(this);
    cboReference->setObjectName(QStringLiteral("cboReference"));
    cboReference->setAccessibleName(QStringLiteral("Reference connection"));
    cboReference->setToolTip(QStringLiteral("Compare the others with this connection"));
    // The view does not take ownership of a column delegate, so the table is made its parent.
    mTimeBar = new FanOutTimeBar(lsvOutcome);
    lsvOutcome->setItemDelegateForColumn(Time, mTimeBar);
    // The table owns the cells; these pointers stay good after a sort, because sorting moves the
    // items to other rows without replacing them.
    mCells.resize(size_t(run->count()));
    for (int i = 0; i < run->count(); ++i) {
        auto* caption = new OutcomeCell(run->caption(i));
        caption->setData(kIndexRole, i);
        // The list of colours may be shorter than the run; the remaining rows keep the default
        // colours.
        if (i < colours.size()) {
            caption->setBackground(colours[i].first);
            caption->setForeground(colours[i].second);
        }
        lsvOutcome->setItem(i, Caption, caption);
        mCells[size_t(i)][Caption] = caption;
        for (int c = Status; c < ColumnCount; ++c) {
            auto* cell = new OutcomeCell;
            lsvOutcome->setItem(i, c, cell);
            mCells[size_t(i)][size_t(c)] = cell;
        }
        cboReference->addItem(run->caption(i));
        showOutcome(i);
    }
    // A header click sorts by its column (again: the other way round).
    lsvOutcome->horizontalHeader()->setSectionsClickable(true);
    // The first click on Time sorts ascending, the second descending, the third ascending again; a
    // click on another column starts over with ascending.
    connect(lsvOutcome->horizontalHeader(), &QHeaderView::sectionClicked, this, [this](int c) {
        sortBy(c, c == mSortColumn && mSortOrder == Qt::AscendingOrder ? Qt::DescendingOrder
                                                                       : Qt::AscendingOrder);
    });
    // The width comes from the delegate's sizeHint, so the column has room for a bar even before
    // any time is known.
    lsvOutcome->resizeColumnToContents(Time);

    cboStatus = new QComboBox(this);
    cboStatus->setObjectName(QStringLiteral("cboStatus"));
    cboStatus->setAccessibleName(QStringLiteral("Show the status"));
    cboStatus->setToolTip(QStringLiteral("Show only the connections of one status"));
    // This item carries no data, so currentData() is invalid while it is chosen; the filter reads
    // that as "hide nothing".
    cboStatus->addItem(QStringLiteral("All statuses"));
    for (FanOutOutcome::Status status : FanOutStatuses())
        cboStatus->addItem(FanOutStatusText(status), int(status));

    lblTotals = new QLabel(this);
    lblTotals->setObjectName(QStringLiteral("lblTotals"));
    // Named by its text (showTotals): a reader says the totals themselves.
    lblTotals->setAccessibleDescription(QStringLiteral("Totals"));
    cmdCompare = new QPushButton(QStringLiteral("Co&mpare"), this);
    cmdCompare->setObjectName(QStringLiteral("cmdCompare"));
    cmdCompare->setAccessibleName(QStringLiteral("Compare"));
    cmdCompare->setToolTip(QStringLiteral("Compare the records of every connection"));
    cmdTogether = new QPushButton(QStringLiteral("Show All &Records Together"), this);
    cmdTogether->setObjectName(QStringLiteral("cmdTogether"));
    cmdTogether->setAccessibleName(QStringLiteral("Show All Records Together"));
    cmdTogether->setToolTip(
        QStringLiteral("One grid of every connection's records, with a column naming the "
                       "connection (Ctrl+Shift+T)"));
    cmdCancel = new QPushButton(QStringLiteral("&Cancel"), this);
    cmdCancel->setObjectName(QStringLiteral("cmdCancel"));
    cmdCancel->setAccessibleName(QStringLiteral("Cancel"));
    cmdCancel->setToolTip(QStringLiteral("Cancel every run still going (Esc)"));
    cmdAbandon = new QPushButton(QStringLiteral("&Abandon the connections"), this);
    cmdAbandon->setObjectName(QStringLiteral("cmdAbandon"));
    cmdAbandon->setAccessibleName(QStringLiteral("Abandon the connections"));
    cmdAbandon->setToolTip(
        QStringLiteral("Give up the runs whose servers do not answer the cancel"));
    cmdAbandon->hide();
    mAbandonOffer = new QTimer(this);
    mAbandonOffer->setSingleShot(true);
    // The run may have finished between the cancel and this moment, and then there is nothing left
    // to abandon.
    connect(mAbandonOffer, &QTimer::timeout, this, [this] {
        if (mRun && !mRun->isFinished())
            cmdAbandon->show();
    });
    txtCompare = new QPlainTextEdit(this);
    txtCompare->setObjectName(QStringLiteral("txtCompare"));
    txtCompare->setAccessibleName(QStringLiteral("Comparison"));
    txtCompare->setReadOnly(true);
    txtCompare->setLineWrapMode(QPlainTextEdit::NoWrap);
    txtCompare->setFont(QFont(QStringLiteral("Courier New")));

    auto* filter = new QHBoxLayout;
    filter->addWidget(lblTotals, 1);
    filter->addWidget(cboStatus);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(cmdTogether);
    buttons->addWidget(cboReference);
    buttons->addWidget(cmdCompare);
    buttons->addWidget(cmdCancel);
    buttons->addWidget(cmdAbandon);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(filter);
    layout->addWidget(lsvOutcome, 2);
    layout->addLayout(buttons);
    layout->addWidget(txtCompare, 1);

    // Hundreds of runs end within moments: each end is taken at once, and
    // the window is painted again (sorted, filtered, totalled) every
    // kRefreshMs, not at every end.
    mRefresh = new QTimer(this);
    mRefresh->setSingleShot(true);
    mRefresh->setInterval(kRefreshMs);
    connect(mRefresh, &QTimer::timeout, this, &frmFanOut::refresh);
    // The first change of a batch stops painting and starts the timer; later ones find it active
    // and only fill their cells. The timer is not restarted by them, so a steady stream of changes
    // cannot put off the refresh. Each setUpdatesEnabled(false) relies on refresh to undo it.
    connect(run, &FanOutRun::outcomeChanged, this, [this](int i) {
        showOutcome(i);
        if (!mRefresh->isActive()) {
            setUpdatesEnabled(false);
            mRefresh->start();
        }
    });
    // The final state is shown without waiting for the timer, which refresh stops if it is still
    // pending.
    connect(run, &FanOutRun::finished, this, [this] {
        refresh();
        cmdCancel->setEnabled(false);
        mAbandonOffer->stop();
        cmdAbandon->hide();
    });
    connect(cmdAbandon, &QPushButton::clicked, this, &frmFanOut::abandonAll);
    connect(cmdCancel, &QPushButton::clicked, this, &frmFanOut::cancelAll);
    connect(cmdCompare, &QPushButton::clicked, this, &frmFanOut::compare);
    // Listeners get the run's index, not the row, which differs once the table is sorted.
    connect(lsvOutcome, &QTableWidget::cellDoubleClicked, this,
            [this](int row, int) { emit activateRequested(indexOfRow(row)); });
    connect(cmdTogether, &QPushButton::clicked, this, &frmFanOut::togetherRequested);
    // Connected after the items were added, since adding the first one already changes the current
    // index.
    connect(cboStatus, &QComboBox::currentIndexChanged, this, &frmFanOut::applyFilter);
    // The run may have ended before this window was made, in which case finished will not come to
    // disable the button.
    cmdCancel->setEnabled(!run->isFinished());
    showTotals();
}

// The run is asked whether it has finished only after the cancel, as nothing needs to be offered
// if that ended it. Pressing Cancel or Esc again while the delay runs does not start it anew, so
// impatience does not postpone the offer.
void frmFanOut::cancelAll() {
    if (!mRun)
        return;
    mRun->cancel();
    if (!mRun->isFinished() && !mAbandonOffer->isActive())
        mAbandonOffer->start(mAbandonDelayMs);
}

void frmFanOut::abandonAll() {
    if (mRun)
        mRun->abandon();
    cmdAbandon->hide();
}

// Modifiers must match exactly, so Shift+Esc, for one, cancels nothing and goes on to QWidget.
void frmFanOut::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        cancelAll();
        return;
    }
    if (event->key() == Qt::Key_F1 && event->modifiers() == Qt::NoModifier) {
        HelpTopic(kFanOutHelp);
        return;
    }
    if (event->key() == Qt::Key_T &&
        event->modifiers() == (Qt::ControlModifier | Qt::ShiftModifier)) {
        emit togetherRequested();
        return;
    }
    QWidget::keyPressEvent(event);
}

// Writes one run's outcome into its cells, wherever sorting has put them. It is also called from
// the constructor before cboStatus exists, so everything that needs the filter has to stay below
// the check for it.
void frmFanOut::showOutcome(int index) {
    if (!mRun)
        return;
    const FanOutOutcome& o = mRun->outcome(index);
    auto& cells = mCells[size_t(index)];
    cells[Status]->setText(FanOutStatusText(o.status));
    QString records;
    QVariant recordsKey;
    // A negative count means there is none, while 0 is a real count and is shown. With recordCount
    // -1 and recordsAffected 12 the cell reads "12 affected" and sorts as 12; with both negative
    // it is blank and its key invalid, which also clears an earlier key.
    if (o.recordCount >= 0) {
        records = QString::number(o.recordCount);
        recordsKey = o.recordCount;
    } else if (o.recordsAffected >= 0) {
        records = QString::number(o.recordsAffected) + QStringLiteral(" affected");
        recordsKey = o.recordsAffected;
    }
    cells[Records]->setText(records);
    cells[Records]->setData(kSortRole, recordsKey);
    cells[Time]->setText(o.ended() ? seconds(o.elapsedMs) : QString());
    cells[Time]->setData(kSortRole, o.ended() ? QVariant(o.elapsedMs) : QVariant());
    // The delegate reads this role; an invalid value leaves the cell without a bar until the run
    // has ended.
    cells[Time]->setData(FanOutTimeBar::kMillisecondsRole,
                         o.ended() ? QVariant(o.elapsedMs) : QVariant());
    // Only the first line fits the row; the tooltip keeps the whole message.
    cells[Error]->setText(o.error.section(QLatin1Char('\n'), 0, 0));
    cells[Error]->setToolTip(o.error);
    if (!cboStatus || mSortColumn >= 0)
        return;  // still filling the rows, or sorted again at the refresh
    // With no sorting the filter can be applied to this row alone, which spares a pass over all
    // rows for every outcome.
    const QVariant shown = cboStatus->currentData();
    lsvOutcome->setRowHidden(cells[Caption]->row(),
                             shown.isValid() && shown.toInt() != int(o.status));
}

void frmFanOut::refresh() {
    mRefresh->stop();
    // An unsorted table needs neither step, as showOutcome has already hidden or shown each
    // changed row.
    if (mSortColumn >= 0) {
        lsvOutcome->sortItems(mSortColumn, mSortOrder);
        applyFilter(0);  // the hidden rows are the view's, not the cells'
    }
    showTotals();
    // Comes last, so that the sorted rows, the filter and the totals appear in a single repaint.
    setUpdatesEnabled(true);
}

// Remembers the choice so that refresh can repeat it as outcomes arrive. Hidden flags belong to
// row positions and stay put when the items move, hence the filter is applied again after the
// sort.
void frmFanOut::sortBy(int column, Qt::SortOrder order) {
    mSortColumn = column;
    mSortOrder = order;
    lsvOutcome->sortItems(column, order);
    lsvOutcome->horizontalHeader()->setSortIndicator(column, order);
    lsvOutcome->horizontalHeader()->setSortIndicatorShown(true);
    applyFilter(0);
}

// Gives -1 for a row without a caption cell.
int frmFanOut::indexOfRow(int row) const {
    const QTableWidgetItem* caption = lsvOutcome->item(row, Caption);
    return caption ? caption->data(kIndexRole).toInt() : -1;
}

// Goes through the combo box, whose change signal runs applyFilter; if the index is already the
// current one, no signal comes and the rows stay as they are. No status selects item 0, which
// shows all.
void frmFanOut::showStatus(std::optional<FanOutOutcome::Status> status) {
    cboStatus->setCurrentIndex(status ? cboStatus->findData(int(*status)) : 0);
}

// Walks the runs and asks each caption cell for its present row: after a sort, run 0 may sit in
// row 5. The argument is ignored and exists to fit the combo box's signal.
void frmFanOut::applyFilter(int) {
    if (!mRun)
        return;
    const QVariant shown = cboStatus->currentData();
    for (int i = 0; i < mRun->count(); ++i)
        lsvOutcome->setRowHidden(mCells[size_t(i)][Caption]->row(),
                                 shown.isValid() && shown.toInt() != int(mRun->outcome(i).status));
}

// The parts about runs still going and rows affected appear only when their numbers are above
// zero, so a finished query without changes reads shorter.
QString frmFanOut::totalsText(const FanOutRun& run) {
    const FanOutRun::Totals t = run.totals();
    const QLocale locale;
    QString text = QStringLiteral("%1 ok / %2 failed / %3 cancelled of %4 connections")
                       .arg(t.ok)
                       .arg(t.failed)
                       .arg(t.cancelled)
                       .arg(run.count());
    if (t.going > 0)
        text += QStringLiteral(" (%1 still going)").arg(t.going);
    text += QStringLiteral("; %1 records in all").arg(locale.toString(t.records));
    if (t.affected > 0)
        text += QStringLiteral(", %1 rows affected").arg(locale.toString(t.affected));
    text += QStringLiteral("; wall time %1, sum of the times %2, slowest %3")
                .arg(seconds(t.wallMs), seconds(t.sumMs), seconds(t.slowestMs));
    return text;
}

void frmFanOut::showTotals() {
    if (!mRun)
        return;
    const QString totals = totalsText(*mRun);
    lblTotals->setText(totals);
    lblTotals->setAccessibleName(totals);
    const qint64 slowest = mRun->totals().slowestMs;
    // Every bar is measured against the slowest time, so a new one changes rows whose own data did
    // not: when it goes from 2000 to 4000 ms, a 2000 ms bar shrinks to half. The table would not
    // repaint those by itself.
    if (mTimeBar && slowest != mTimeBar->slowest()) {
        mTimeBar->setSlowest(slowest);
        lsvOutcome->viewport()->update();
    }
}

void frmFanOut::compare() {
    if (!mRun)
        return;
    // A window fetching its records again (F5 after the run) has only some
    // of them: it is named, not compared.
    QList<const db::RecordData*> results;
    QList<bool> fetching;
    // Both lists stay parallel to the run's indexes. A run without a session, or one still
    // fetching, contributes a null result, and the fetching flag is what tells the two apart
    // later.
    for (int i = 0; i < mRun->count(); ++i) {
        QuerySession* s = mRun->session(i);
        fetching << (s && s->fetching());
        results << (s && !fetching.back() ? s->recordData() : nullptr);
    }
    // The combo box was filled in run order, so its index is the run's; with nothing chosen (-1)
    // the first connection is the reference.
    const int reference = qMax(0, cboReference->currentIndex());
    const auto compared = CompareWithReference(results, reference);
    QString text;
    // The order of the tests matters. Fetching comes first, since its null result would otherwise
    // read as "no records"; next a reference that is itself fetching, which would otherwise be
    // reported as showing none. When compared[i] is then empty although results[i] is there, the
    // reference is the side without records. Only the last branch may dereference compared[i].
    for (int i = 0; i < mRun->count(); ++i) {
        text += mRun->caption(i) + QStringLiteral(": ");
        if (fetching[i])
            text += QStringLiteral("still fetching its records");
        else if (i != reference && fetching[reference])
            text += QStringLiteral("the reference is still fetching its records");
        else if (i == reference)
            text += results[i] ? QStringLiteral("the reference") : QStringLiteral("no records");
        else if (!compared[i])
            text += results[i] ? QStringLiteral("the reference shows no records")
                               : QStringLiteral("no records");
        else
            text += DescribeComparison(*compared[i]);
        text += QLatin1Char('\n');
    }
    txtCompare->setPlainText(text);
}
