// The Database window's query pipeline: tag substitution, the optional
// preview, execution behind the progress dialog, and the history.
#include "query/ui/frmRecords.h"

#include "app/AppError.h"
#include "app/MessageBoxes.h"
#include "app/Twips.h"
#include "app/ui/ColorPalette.h"
#include "app/ui/IsKeyDown.h"
#include "query/RecordsTagSource.h"
#include "query/RecordsetModel.h"
#include "query/db/Connection.h"
#include "query/db/Recordset.h"
#include "query/ui/GridSelection.h"
#include "query/ui/dlgAsync.h"
#include "tags/TagSubstitution.h"

#include <QDateTime>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QTableView>
#include <QToolButton>

namespace {

constexpr qint32 kErrorNotSupported = static_cast<qint32>(0x80004002u);
constexpr int kWidthSampleRows = 200;

void setButtonColour(QToolButton* button, quint32 colour) {
    QPalette p = button->palette();
    p.setColor(QPalette::Button, ToQColor(colour));
    button->setPalette(p);
    button->setAutoFillBackground(true);
}

}  // namespace

bool frmRecords::DoQueryTags(const QString& sql, bool preview, int position) {
    QString executed;
    TagKind kinds = 0;
    dlgAsync& progress = dlgAsync::instance();
    try {
        progress.InitProcess(QStringLiteral("Preprocessing SQL..."));
        prepareTagSource();
        TagContext context;
        context.records = mTagSource.get();
        context.dialect = Cn->dialect();
        context.yield = [&progress] { return progress.Yield(); };
        executed = SubstituteTags(sql, kinds, context);
        progress.Unload();
    } catch (const AppError& e) {
        progress.Unload();
        WarningBox(e.description(), MsgStyle::Exclamation);
        return false;
    }
    return ExecuteStatement(executed, preview, sql, position, kinds);
}

bool frmRecords::ExecuteStatement(QString& executed, bool preview, const QString& tagged,
                                  int position, TagKind kinds) {
    if (preview && !prompter().showText(8405, executed, QStringLiteral("SQL Files (*.sql)|*.sql"),
                                        9600, 2400, true, false))
        return false;
    const qint64 start = QDateTime::currentMSecsSinceEpoch();
    try {
        mModel->setRecordset(nullptr);
        EnableResults(false);
        Cn->clearErrors();
        auto rs = std::make_unique<db::Recordset>();
        rs->setSource(executed);
        rs->setActiveConnection(Cn);
        rs->setCursorType(db::Recordset::adOpenStatic);
        rs->setLockType(mReadOnly ? db::Recordset::adLockReadOnly
                                  : db::Recordset::adLockOptimistic);
        qint64 affected = -2;
        const bool completed = dlgAsync::instance().DoQuery(rs.get(), affected, mAsyncCapable);
        const bool interrupted = !completed;
        ShowElapsed(start);
        if (rs->state() == db::Recordset::adStateClosed) {
            if (affected >= 0) {
                SetStatus(QString::number(affected) + QStringLiteral(" record(s) affected."),
                          StatusColour::Affected, false, false, false);
            } else if (interrupted) {
                SetStatus(QStringLiteral("Execution cancelled."), StatusColour::DarkRed, false,
                          false, false);
                return false;
            } else {
                SetStatus(QStringLiteral("Execution completed."), StatusColour::Completed, false,
                          false, false);
            }
        } else {
            mRs = std::move(rs);
            ShowRecordset(mRs.get());
            EnableResults(true);
            mHistory.record(position, tagged, executed, quint32(kinds), qint32(mRs->recordCount()));
            UpdateHistoryButtons();
        }
        if (interrupted) {
            SetStatus(QStringLiteral("[Interrupted]"), StatusColour::DarkRed, true, false, false);
            return false;
        }
        if (!Cn->errors().isEmpty()) {
            const int n = countErrors();
            if (n != 0)
                SetStatus(
                    QLatin1Char('[') + QString::number(n) + QStringLiteral(" error(s) occurred]"),
                    StatusColour::Warnings, true, true, true);
        }
        return true;
    } catch (const AppError& e) {
        ShowElapsed(start);
        SetStatus(e.description(), StatusColour::Error, false, true, !Cn->errors().isEmpty());
        return false;
    }
}

void frmRecords::prepareTagSource() {
    db::Recordset* shown = mModel->recordset();
    mTagSource->setRecordset(shown);
    mTagSource->setShown(shown && !DataGrid->isHidden());
    mTagSource->setAtNewRecord(false);  // the grid offers no new-record row while read-only
    QList<TagBookmark> bookmarks;
    bookmarks.reserve(mSelection->rows().size());
    for (int row : mSelection->rows())
        bookmarks.append(mModel->bookmarkOfRow(row));
    mTagSource->setSelection(std::move(bookmarks));
    // The current record of the recordset follows the grid's current row.
    if (shown && shown->recordCount() > 0)
        shown->setAbsolutePosition(std::max(DataGrid->currentIndex().row(), 0));
}

int frmRecords::countErrors() const {
    int n = 0;
    for (const db::DbError& e : Cn->errors())
        if (e.number != kErrorNotSupported)
            ++n;
    return n;
}

void frmRecords::ShowRecordset(db::Recordset* rs) {
    SetStatus(QString::number(rs->recordCount()) + QStringLiteral(" record(s)."),
              StatusColour::Records, false, false, false);
    const bool unique = mReadOnly || rs->uniqueRows();
    lblWarning->setVisible(!unique);
    mnuBLOBLoad->setEnabled(false);  // binary values are loaded with the editing of records
    mnuBLOBNull->setEnabled(false);
    mModel->setRecordset(rs);
    mSelection->reset();
    setGridTop(unique ? 840 : 960);
    // Column widths from a sample of the first rows, never from all of them.
    QHeaderView* header = DataGrid->horizontalHeader();
    const QFontMetrics metrics(DataGrid->font());
    const int rows = std::min(mModel->rowCount(), kWidthSampleRows);
    const int maxWidth = TwipsToPixels(4500);
    for (int col = 0; col < mModel->columnCount(); ++col) {
        int w = metrics.horizontalAdvance(mModel->headerData(col, Qt::Horizontal).toString());
        for (int row = 0; row < rows; ++row)
            w = std::max(
                w, metrics.horizontalAdvance(mModel->data(mModel->index(row, col)).toString()));
        header->resizeSection(col, std::min(w + 16, maxWidth));
    }
    if (mModel->rowCount() > 0 && mModel->columnCount() > 0)
        DataGrid->selectionModel()->setCurrentIndex(mModel->index(0, 0),
                                                    QItemSelectionModel::NoUpdate);
}

void frmRecords::EnableResults(bool on) {
    menuRecords->menuAction()->setEnabled(on);
    chkRecords->setEnabled(on);
    DataGrid->setVisible(on);
    if (!on) {
        ShowEditButtons(false);
        lblWarning->hide();
    }
}

void frmRecords::ShowEditButtons(bool visible) {
    cmdAccept->setVisible(visible);
    cmdReject->setVisible(visible);
}

void frmRecords::GoHistory(int offset, bool resubstitute) {
    const int position = mHistory.position() + offset;
    const bool preview = IsKeyDown(VirtualKey::Shift);
    const HistoryEntry entry = mHistory.at(position);
    if (resubstitute) {
        DoQueryTags(entry.taggedSql, preview, position);
    } else {
        QString executed = entry.executedSql;
        ExecuteStatement(executed, preview, entry.taggedSql, position, 0);
    }
    FocusResults();
}

void frmRecords::UpdateHistoryButtons() {
    const HistoryButtons b = mHistory.buttons();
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
    const QVector<HistoryMenuItem> items = mHistory.menuItems(forward);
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
    QString sql = mHistory.current().executedSql;
    prompter().showText(8404, sql, QStringLiteral("SQL Files (*.sql)|*.sql"), 9600, 2400, false,
                        false);
    FocusResults();
}

void frmRecords::chkRecords_Click() {
    menuRecords->popup(chkRecords->mapToGlobal(QPoint(0, chkRecords->height())));
    chkRecords->setChecked(false);
    FocusResults();
}
