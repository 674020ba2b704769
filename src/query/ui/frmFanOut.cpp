#include "query/ui/frmFanOut.h"

#include "app/ui/AccessibleWidgets.h"
#include "app/ui/Help.h"

#include "query/CompareRecords.h"
#include "query/FanOutRun.h"
#include "query/QuerySession.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTimer>
#include <QVBoxLayout>

namespace {

enum Column { Caption, Status, Records, Time, Error, ColumnCount };

// The help topic of the window (F1).
constexpr int kFanOutHelp = 8800;

QString seconds(qint64 ms) {
    return QString::number(double(ms) / 1000.0, 'f', 2) + QStringLiteral(" s");
}

}  // namespace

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
    for (int i = 0; i < run->count(); ++i) {
        auto* caption = new QTableWidgetItem(run->caption(i));
        if (i < colours.size()) {
            caption->setBackground(colours[i].first);
            caption->setForeground(colours[i].second);
        }
        lsvOutcome->setItem(i, Caption, caption);
        for (int c = Status; c < ColumnCount; ++c)
            lsvOutcome->setItem(i, c, new QTableWidgetItem);
        cboReference->addItem(run->caption(i));
        showOutcome(i);
    }

    lblTotals = new QLabel(this);
    lblTotals->setObjectName(QStringLiteral("lblTotals"));
    // Named by its text (showTotals): a reader says the totals themselves.
    lblTotals->setAccessibleDescription(QStringLiteral("Totals"));
    cmdCompare = new QPushButton(QStringLiteral("Co&mpare"), this);
    cmdCompare->setObjectName(QStringLiteral("cmdCompare"));
    cmdCompare->setAccessibleName(QStringLiteral("Compare"));
    cmdCompare->setToolTip(QStringLiteral("Compare the records of every connection"));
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

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(lblTotals, 1);
    buttons->addWidget(cboReference);
    buttons->addWidget(cmdCompare);
    buttons->addWidget(cmdCancel);
    buttons->addWidget(cmdAbandon);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(lsvOutcome, 2);
    layout->addLayout(buttons);
    layout->addWidget(txtCompare, 1);

    connect(run, &FanOutRun::outcomeChanged, this, [this](int i) {
        showOutcome(i);
        showTotals();
    });
    connect(run, &FanOutRun::finished, this, [this] {
        showTotals();
        cmdCancel->setEnabled(false);
        mAbandonOffer->stop();
        cmdAbandon->hide();
    });
    connect(cmdAbandon, &QPushButton::clicked, this, &frmFanOut::abandonAll);
    connect(cmdCancel, &QPushButton::clicked, this, &frmFanOut::cancelAll);
    connect(cmdCompare, &QPushButton::clicked, this, &frmFanOut::compare);
    connect(lsvOutcome, &QTableWidget::cellDoubleClicked, this,
            [this](int row, int) { emit activateRequested(row); });
    cmdCancel->setEnabled(!run->isFinished());
    showTotals();
}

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

void frmFanOut::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        cancelAll();
        return;
    }
    if (event->key() == Qt::Key_F1 && event->modifiers() == Qt::NoModifier) {
        HelpTopic(kFanOutHelp);
        return;
    }
    QWidget::keyPressEvent(event);
}

void frmFanOut::showOutcome(int index) {
    if (!mRun)
        return;
    const FanOutOutcome& o = mRun->outcome(index);
    lsvOutcome->item(index, Status)->setText(FanOutStatusText(o.status));
    QString records;
    if (o.recordCount >= 0)
        records = QString::number(o.recordCount);
    else if (o.recordsAffected >= 0)
        records = QString::number(o.recordsAffected) + QStringLiteral(" affected");
    lsvOutcome->item(index, Records)->setText(records);
    lsvOutcome->item(index, Time)->setText(o.ended() ? seconds(o.elapsedMs) : QString());
    lsvOutcome->item(index, Error)->setText(o.error.section(QLatin1Char('\n'), 0, 0));
    lsvOutcome->item(index, Error)->setToolTip(o.error);
}

void frmFanOut::showTotals() {
    if (!mRun)
        return;
    const FanOutRun::Totals t = mRun->totals();
    const QString totals = QStringLiteral(
                               "%1 ok / %2 failed / %3 cancelled, wall time %4, sum of "
                               "the times %5")
                               .arg(t.ok)
                               .arg(t.failed)
                               .arg(t.cancelled)
                               .arg(seconds(t.wallMs), seconds(t.sumMs));
    lblTotals->setText(totals);
    lblTotals->setAccessibleName(totals);
}

void frmFanOut::compare() {
    if (!mRun)
        return;
    QList<const db::RecordData*> results;
    for (int i = 0; i < mRun->count(); ++i) {
        QuerySession* s = mRun->session(i);
        results << (s ? s->recordData() : nullptr);
    }
    const int reference = qMax(0, cboReference->currentIndex());
    const auto compared = CompareWithReference(results, reference);
    QString text;
    for (int i = 0; i < mRun->count(); ++i) {
        text += mRun->caption(i) + QStringLiteral(": ");
        if (i == reference)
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
