// The Database window's view of its query session: the records it shows,
// the elapsed time, the history buttons and menu, and the commands that run
// statements again.
#include "query/ui/frmRecords.h"

#include "app/Prompter.h"
#include "app/Twips.h"
#include "app/ui/ColorPalette.h"
#include "app/ui/IsKeyDown.h"
#include "query/SessionRecords.h"
#include "records/RecordEditor.h"
#include "records/RecordsTagSource.h"
#include "records/RecordsetModel.h"
#include "records/ui/GridSelection.h"

#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTableView>
#include <QToolButton>

namespace {

// Column widths are measured on this many rows at each end of the result.
constexpr int kWidthSampleRows = 100;

void setButtonColour(QToolButton* button, quint32 colour) {
    QPalette p = button->palette();
    p.setColor(QPalette::Button, ToQColor(colour));
    button->setPalette(p);
    button->setAutoFillBackground(true);
}

}  // namespace

void frmRecords::connectSession() {
    QuerySession* session = mSession.get();
    connect(session, &QuerySession::aboutToSubstitute, this, &frmRecords::prepareTagSource);
    connect(session, &QuerySession::resultsDetached, this, &frmRecords::detachResults);
    // The grid alone shows the rows as they come; the menus, the edits and
    // the warning wait for the end of the fetch (ShowRecordset).
    BindSessionRecords(
        *session, *mModel, this, [this] { ShowArrivingRecords(); }, [this] { ShowRecordset(); });
    connect(session, &QuerySession::statusChanged, this, &frmRecords::showStatus);
    connect(session, &QuerySession::elapsedShown, this, &frmRecords::ShowElapsed);
    connect(session, &QuerySession::historyChanged, this, &frmRecords::UpdateHistoryButtons);
}

bool frmRecords::DoQueryTags(const QString& sql, bool preview, int position) {
    return mSession->DoQueryTags(sql, preview, position);
}

void frmRecords::prepareTagSource() {
    RecordsTagSource& source = mSession->tagSource();
    db::Recordset* shown = mModel->recordset();
    source.setRecordset(shown);
    source.setShown(shown && !DataGrid->isHidden());
    const int currentRow = std::max(DataGrid->currentIndex().row(), 0);
    source.setAtNewRecord(mModel->isNewRecordRow(currentRow));
    QList<TagBookmark> bookmarks;
    bookmarks.reserve(mSelection->rows().size());
    for (int row : mSelection->rows())
        bookmarks.append(mModel->bookmarkOfRow(row));
    source.setSelection(std::move(bookmarks));
    // The current record of the recordset follows the grid's current row.
    mModel->setCurrentRow(currentRow);
}

void frmRecords::detachResults() {
    mSizedArriving = false;
    waitForEveryRecord(false);
    mnuBLOBLoad->setEnabled(false);
    mnuBLOBNull->setEnabled(false);
    mModel->setRecordset(nullptr);
    mModel->setEditable(false);
    EnableResults(false);
}

void frmRecords::ShowArrivingRecords() {
    lblWarning->hide();
    DataGrid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    mSelection->reset();
    txtFilter->clear();  // other records: no filter
    txtFilter->hide();
    setGridTop(840);
    mSizedArriving = false;
    mMeasuredRows = 0;
    mUserSized.clear();
    waitForEveryRecord(true);
    sizeArrivingColumns();
    DataGrid->setVisible(true);
}

void frmRecords::sizeArrivingColumns() {
    // The first screen of rows that arrive sizes the columns, widening as
    // more of it comes; the end of the fetch widens them from the last rows.
    if (!mModel->growing() || mModel->rowCount() == 0 || mMeasuredRows >= kWidthSampleRows)
        return;
    const int count = std::min(mModel->rowCount(), kWidthSampleRows);
    sizeColumns(mSizedArriving);
    mSizedArriving = true;
    mMeasuredRows = count;
}

void frmRecords::ShowRecordset() {
    const bool unique = mSession->uniqueRows();
    const bool editable = mSession->editable();
    waitForEveryRecord(false);
    lblWarning->setVisible(!unique);
    mnuBLOBLoad->setEnabled(editable);
    mnuBLOBNull->setEnabled(editable);
    DataGrid->setEditTriggers(editable ? QAbstractItemView::DoubleClicked |
                                             QAbstractItemView::AnyKeyPressed
                                       : QAbstractItemView::NoEditTriggers);
    mSelection->reset();
    if (mModel->filterText().isEmpty()) {  // other records: no filter
        txtFilter->clear();
        txtFilter->hide();
    }
    setGridTop(unique ? 840 : 960);
    // Records shown as they arrived keep the widths they were shown with,
    // wider where the last rows need it: no jump at the end.
    const bool grewIn = mSizedArriving;
    mSizedArriving = false;
    if (!grewIn)
        mUserSized.clear();
    sizeColumns(grewIn);
    if (mModel->rowCount() > 0 && mModel->columnCount() > 0)
        DataGrid->selectionModel()->setCurrentIndex(mModel->index(0, 0),
                                                    QItemSelectionModel::NoUpdate);
    EnableResults(true);
}

int frmRecords::measureColumn(int column, const QList<int>& rows) const {
    const QFontMetrics metrics(DataGrid->font());
    const int nullWidth = metrics.horizontalAdvance(QStringLiteral("NULL"));
    int w = metrics.horizontalAdvance(mModel->headerData(column, Qt::Horizontal).toString());
    for (int row : rows) {
        const QModelIndex index = mModel->index(row, column);
        w = std::max(w, index.data(RecordsetModel::IsNullRole).toBool()
                            ? nullWidth
                            : metrics.horizontalAdvance(index.data().toString()));
    }
    if (mModel->isBinaryColumn(column))
        w += 20;  // the cell's button
    return std::min(w + 16, TwipsToPixels(4500));
}

void frmRecords::sizeColumns(bool widenOnly) {
    // Widths from the first and the last rows of the result, never from all
    // of them: long values at the end (growing ids) show whole too. A width
    // the user set for these records stays.
    QHeaderView* header = DataGrid->horizontalHeader();
    const int count = mModel->rowCount();
    QList<int> rows;
    for (int row = 0; row < std::min(count, kWidthSampleRows); ++row)
        rows.append(row);
    for (int row = std::max(kWidthSampleRows, count - kWidthSampleRows); row < count; ++row)
        rows.append(row);
    mSizingColumns = true;
    for (int col = 0; col < mModel->columnCount(); ++col) {
        if (mUserSized.contains(col))
            continue;
        const int w = measureColumn(col, rows);
        if (!widenOnly || w > header->sectionSize(col))
            header->resizeSection(col, w);
    }
    mSizingColumns = false;
}

void frmRecords::EnableResults(bool on) {
    menuRecords->menuAction()->setEnabled(on);
    chkRecords->setEnabled(on);
    DataGrid->setVisible(on);
    if (!on) {
        mEditor->setEditOffered(false);
        lblWarning->hide();
    }
}

void frmRecords::ShowEditButtons(bool visible) {
    cmdAccept->setVisible(visible);
    cmdReject->setVisible(visible);
}

void frmRecords::GoHistory(int offset, bool resubstitute) {
    // Another statement while the records arrive: the fetch ends first.
    if (putOffWhileFetching([this, offset, resubstitute] { GoHistory(offset, resubstitute); }))
        return;
    mSession->GoHistory(offset, resubstitute, IsKeyDown(VirtualKey::Shift));
    FocusResults();
}

void frmRecords::UpdateHistoryButtons() {
    const HistoryButtons b = mSession->history().buttons();
    cmdRequery->setEnabled(b.requeryEnabled);
    cmdProperties->setEnabled(b.requeryEnabled);
    cmdRequeryTags->setVisible(b.requeryTagsVisible);
    if (b.requeryTagsVisible)
        setButtonColour(cmdRequeryTags, b.requeryTagsColour);
    cmdHistoryBack->setEnabled(b.backEnabled);
    if (b.backTooltip)
        cmdHistoryBack->setToolTip(*b.backTooltip);
    cmdHistoryForward->setEnabled(b.forwardEnabled);
    if (b.forwardTooltip)
        cmdHistoryForward->setToolTip(*b.forwardTooltip);
    cmdHistoryForwardTags->setVisible(b.forwardTagsVisible);
    if (b.forwardTagsVisible) {
        cmdHistoryForwardTags->setToolTip(b.forwardTagsTooltip);
        setButtonColour(cmdHistoryForwardTags, b.forwardTagsColour);
    }
}

void frmRecords::ShowHistoryMenu(bool forward) {
    const QVector<HistoryMenuItem> items = mSession->history().menuItems(forward);
    for (int i = 0; i < mnuHistorical.size(); ++i) {
        QAction* a = mnuHistorical[i];
        const bool used = i < items.size();
        if (used) {
            a->setText(items[i].caption);
            a->setData(items[i].offset);
        }
        a->setVisible(used);
    }
    const int x =
        forward ? cmdHistoryForward->geometry().left() : cmdHistoryBack->geometry().right() + 1;
    const int y = cmdHistoryForward->geometry().bottom() + 1;
    const QPoint at = mapToGlobal(QPoint(x - menuHistory->sizeHint().width() / 2, y));
    menuHistory->popup(at);
}

void frmRecords::mnuHistorical_Click(QAction* item) {
    GoHistory(item->data().toInt(), false);
}

void frmRecords::cmdRequery_Click() {
    GoHistory(0, false);
}
void frmRecords::cmdRequeryTags_Click() {
    GoHistory(0, true);
}
void frmRecords::cmdHistoryBack_Click() {
    GoHistory(-1, false);
}
void frmRecords::cmdHistoryForward_Click() {
    GoHistory(1, false);
}
void frmRecords::cmdHistoryForwardTags_Click() {
    GoHistory(1, true);
}

void frmRecords::cmdProperties_Click() {
    QString sql = mSession->history().current().executedSql;
    prompter().showText(8404, sql, QStringLiteral("SQL Files (*.sql)|*.sql"), 9600, 2400, false,
                        false);
    FocusResults();
}

void frmRecords::chkRecords_Click() {
    menuRecords->popup(chkRecords->mapToGlobal(QPoint(0, chkRecords->height())));
    // popup returns at once, so the button is released while the menu is still open.
    chkRecords->setChecked(false);
    FocusResults();
}
