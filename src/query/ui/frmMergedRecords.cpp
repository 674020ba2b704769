/*
 * Shows one merged recordset in a read-only grid and lets the user sort, convert and compare it.
 * The constructor builds the controls, connects to the merge's signals and only then starts it;
 * showCount follows the progress, and allIn gives the model the final recordset and opens the
 * Records menu. Sorting, conversion and comparison each check finished() first, so none of them
 * works on records that are still being put together.
 */
#include "query/ui/frmMergedRecords.h"

#include "app/ui/Help.h"
#include "query/CompareRecords.h"
#include "query/MergedRecords.h"
#include "query/ui/GridConversion.h"
#include "records/ConvertFormats.h"
#include "records/RecordsetModel.h"
#include "records/ui/GridSelection.h"
#include "records/ui/RecordsDelegate.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLocale>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTableView>
#include <QVBoxLayout>

namespace {

// The help topic of the window (F1).
constexpr int kMergedHelp = 8841;

// Groups the digits as the default locale does: 1234567 reads 1,234,567 in an English one.
QString number(qint64 n) {
    return QLocale().toString(n);
}

}  // namespace

frmMergedRecords::frmMergedRecords(std::unique_ptr<MergedRecords> merged,
                                   ProgressDialogSource progress, QWidget* parent)
    : QWidget(parent), mMerged(std::move(merged)), mProgress(std::move(progress)) {
    setObjectName(QStringLiteral("frmMergedRecords"));
    setWindowTitle(QStringLiteral("All Records Together"));
    setAccessibleName(windowTitle());

    menuBar = new QMenuBar(this);
    menuBar->setObjectName(QStringLiteral("menuBar"));
    menuBar->setAccessibleName(QStringLiteral("Menu bar"));
    menuRecords = menuBar->addMenu(QStringLiteral("&Records"));
    menuRecords->setObjectName(QStringLiteral("menuRecords"));
    mnuCvt = AddConversionItems(menuRecords, [this](ConvertFormat f) { mnuCvt_Click(f); });
    menuRecords->addSeparator();
    menuCompare = menuRecords->addMenu(QStringLiteral("Co&mpare With"));
    menuCompare->setObjectName(QStringLiteral("menuCompare"));
    // Filled at each opening, since the other windows come and go and their merges end at their
    // own time.
    connect(menuCompare, &QMenu::aboutToShow, this, &frmMergedRecords::fillCompareMenu);

    lblLeftOut = new QLabel(this);
    lblLeftOut->setObjectName(QStringLiteral("lblLeftOut"));
    lblLeftOut->setWordWrap(true);
    lblLeftOut->setTextInteractionFlags(Qt::TextSelectableByMouse);
    lblLeftOut->setAccessibleDescription(QStringLiteral("Connections left out"));
    // Read once, before the merge starts, and never updated later, so the merge has to know what
    // it leaves out when it is handed over.
    if (mMerged->leftOut().isEmpty()) {
        lblLeftOut->hide();
    } else {
        const QString text = QStringLiteral("Left out, their columns differ:\n") +
                             mMerged->leftOut().join(QLatin1Char('\n'));
        lblLeftOut->setText(text);
        lblLeftOut->setAccessibleName(text);
    }
    lblCount = new QLabel(this);
    lblCount->setObjectName(QStringLiteral("lblCount"));
    lblCount->setAccessibleDescription(QStringLiteral("Records"));

    mModel = new RecordsetModel(this);
    DataGrid = new QTableView(this);
    DataGrid->setObjectName(QStringLiteral("DataGrid"));
    DataGrid->setAccessibleName(QStringLiteral("Records of every connection"));
    mDelegate = new RecordsDelegate(mModel, this);
    DataGrid->setItemDelegate(mDelegate);
    DataGrid->setModel(mModel);
    DataGrid->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    DataGrid->verticalHeader()->setDefaultSectionSize(DataGrid->fontMetrics().height() + 6);
    DataGrid->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    DataGrid->setWordWrap(false);
    DataGrid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    DataGrid->setSelectionMode(QAbstractItemView::ExtendedSelection);
    DataGrid->setSelectionBehavior(QAbstractItemView::SelectItems);
    mSelection = new GridSelection(DataGrid);

    txtCompare = new QPlainTextEdit(this);
    txtCompare->setObjectName(QStringLiteral("txtCompare"));
    txtCompare->setAccessibleName(QStringLiteral("Comparison"));
    txtCompare->setReadOnly(true);
    txtCompare->setLineWrapMode(QPlainTextEdit::NoWrap);
    txtCompare->hide();

    auto* layout = new QVBoxLayout(this);
    layout->setMenuBar(menuBar);
    layout->addWidget(lblLeftOut);
    layout->addWidget(DataGrid, 1);
    layout->addWidget(lblCount);
    layout->addWidget(txtCompare);

    // A header click sorts by that column, once every record is in.
    connect(DataGrid->horizontalHeader(), &QHeaderView::sectionClicked, this, [this](int column) {
        if (!finished())
            return;
        // A click on the column already sorted ascending turns it descending; a further click, or
        // a click on another column, sorts ascending.
        const Qt::SortOrder order =
            mModel->sortColumn() == column && mModel->sortOrder() == Qt::AscendingOrder
                ? Qt::DescendingOrder
                : Qt::AscendingOrder;
        mModel->sortByColumn(column, order);
        // The records now stand in other rows, so a selection kept by position would cover
        // different ones.
        mSelection->reset();
    });

    // Stays disabled until allIn finds records to work on. The menu also holds Compare With, so
    // that waits too.
    menuRecords->setEnabled(false);
    // Both signals are connected before start(), so that even a merge that ends at once is
    // noticed.
    connect(mMerged.get(), &MergedRecords::progress, this, &frmMergedRecords::showCount);
    connect(mMerged.get(), &MergedRecords::finished, this, &frmMergedRecords::allIn);
    mMerged->start();
    // The grid already gets the recordset while it fills; allIn sets it again at the end. The
    // showCount below gives the label its first text without waiting for a progress signal.
    mModel->setRecordset(mMerged->recordset());
    showCount();
}

frmMergedRecords::~frmMergedRecords() {
    mMerged->stop();  // its thread lets go of the records first
}

bool frmMergedRecords::finished() const {
    return mMerged->isFinished();
}

db::Recordset* frmMergedRecords::recordset() const {
    return mMerged->recordset();
}

// Runs on the merge's finished signal. records() is null when no connection had records to give;
// the menu then stays disabled.
void frmMergedRecords::allIn() {
    mModel->setRecordset(mMerged->recordset());
    menuRecords->setEnabled(mMerged->records() != nullptr);
    showCount();
}

// Tests for missing records first, so a merge with nothing in it says so whether or not it has
// finished. While running, the text sets count against total; afterwards 1500 records of 3
// connections read "1,500 records of 3 connections" in an English locale.
void frmMergedRecords::showCount() {
    QString text;
    const int connections = int(mMerged->included().size());
    if (!mMerged->records())
        text = QStringLiteral("No connection shows records.");
    else if (!finished())
        text = QStringLiteral("Putting the records together: %1 of %2")
                   .arg(number(mMerged->count()), number(mMerged->total()));
    else
        text = (connections == 1 ? QStringLiteral("%1 records of %2 connection")
                                 : QStringLiteral("%1 records of %2 connections"))
                   .arg(number(mMerged->count()), number(connections));
    lblCount->setText(text);
    lblCount->setAccessibleName(text);
}

// Public, so it can be called without the menu and repeats the conditions under which the menu is
// enabled. The progress source is asked only once a conversion will really run.
void frmMergedRecords::mnuCvt_Click(ConvertFormat format) {
    if (!finished() || !mMerged->records())
        return;
    RunGridConversion(format, *DataGrid, *mSelection, *mModel, mProgress());
}

void frmMergedRecords::fillCompareMenu() {
    menuCompare->clear();
    const QList<frmMergedRecords*> others =
        mCandidates ? mCandidates() : QList<frmMergedRecords*>{};
    for (frmMergedRecords* other : others) {
        if (other == this)
            continue;
        QAction* a = menuCompare->addAction(other->windowTitle());
        // Reflects the moment the menu opens; compareWith tests both windows again when the item
        // is chosen.
        a->setEnabled(finished() && other->finished());
        // The other window may be deleted before the item is triggered. The QPointer is null by
        // then, and the click does nothing.
        const QPointer<frmMergedRecords> reference(other);
        connect(a, &QAction::triggered, this, [this, reference] {
            if (reference)
                compareWith(*reference);
        });
    }
    if (menuCompare->isEmpty())
        menuCompare->addAction(QStringLiteral("(no other window of all records)"))
            ->setEnabled(false);
}

// Returns without a message unless both merges are finished and both have records. The reference
// goes first into CompareRecords, and the text names it as such, so the two arguments must not be
// swapped.
void frmMergedRecords::compareWith(const frmMergedRecords& reference) {
    if (!finished() || !reference.finished() || !mMerged->records() ||
        !reference.merged()->records())
        return;
    const CompareResult result =
        CompareRecords(*reference.merged()->records(), *mMerged->records());
    // Replaces the previous comparison; the box stays hidden until the first one.
    txtCompare->setPlainText(reference.windowTitle() + QStringLiteral(" is the reference: ") +
                             DescribeComparison(result));
    txtCompare->show();
}

void frmMergedRecords::keyPressEvent(QKeyEvent* event) {
    // Only F1 without modifiers is taken; other keys go on to QWidget, which passes on what it
    // does not use.
    if (event->key() == Qt::Key_F1 && event->modifiers() == Qt::NoModifier) {
        HelpTopic(kMergedHelp);
        return;
    }
    QWidget::keyPressEvent(event);
}
