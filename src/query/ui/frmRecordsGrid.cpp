// The grid's own commands in the Records menu: sorting by a column, the quick
// filter, Find, and copying cells as tab-separated text.
#include "app/AppError.h"
#include "app/MessageBoxes.h"
#include "app/Prompter.h"
#include "query/StatusMessage.h"
#include "query/ui/frmRecords.h"
#include "records/CellsText.h"
#include "records/RecordsetModel.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLineEdit>
#include <QMenu>
#include <QTableView>

namespace {

// The help page of Find.
constexpr int kFindHelp = 1312;

// Adds one action to the menu and gives it the object name that waitingCommands looks up with
// findChild on menuRecords. A sort, filter or find command whose name differs from the list there
// would not be found and so would stay enabled while records arrive.
QAction* gridItem(QMenu* menu, const char* name, const QString& caption, const QKeySequence& key) {
    QAction* a = menu->addAction(caption);
    a->setObjectName(QString::fromLatin1(name));
    // The window handles the key itself (frmRecordsKeys.cpp): the menu shows it.
    a->setShortcut(key);
    // Ties the shortcut to the focus of the widget that holds the action instead of the whole
    // window, so the menu's copy of the key does not run the command alongside the event filter.
    a->setShortcutContext(Qt::WidgetShortcut);
    return a;
}

}  // namespace

// Needs menuRecords and DataGrid to exist already. The key sequences given here are for display:
// the keys that work are tested in matchShortcut and GridCommandKey, so a changed key has to be
// changed in both places.
void frmRecords::createGridCommands() {
    menuRecords->addSeparator();
    QAction* ascending =
        gridItem(menuRecords, "mnuSortAscending", QStringLiteral("Sort &Ascending"),
                 QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_A));
    QAction* descending =
        gridItem(menuRecords, "mnuSortDescending", QStringLiteral("Sort &Descending"),
                 QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_D));
    QAction* original = gridItem(menuRecords, "mnuSortOriginal", QStringLiteral("&Original Order"),
                                 QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_U));
    menuRecords->addSeparator();
    QAction* filter = gridItem(menuRecords, "mnuFilter", QStringLiteral("&Filter..."),
                               QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_F));
    QAction* find = gridItem(menuRecords, "mnuFind", QStringLiteral("F&ind..."),
                             QKeySequence(Qt::CTRL | Qt::Key_F));
    QAction* next = gridItem(menuRecords, "mnuFindNext", QStringLiteral("Find &Next"),
                             QKeySequence(Qt::CTRL | Qt::Key_G));
    QAction* previous = gridItem(menuRecords, "mnuFindPrevious", QStringLiteral("Find &Previous"),
                                 QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_G));
    menuRecords->addSeparator();
    QAction* copy = gridItem(menuRecords, "mnuCopy", QStringLiteral("&Copy"),
                             QKeySequence(Qt::CTRL | Qt::Key_C));
    QAction* copyNames =
        gridItem(menuRecords, "mnuCopyWithNames", QStringLiteral("Copy &with Column Names"),
                 QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_C));
    connect(ascending, &QAction::triggered, this, [this] { mnuSort_Click(Qt::AscendingOrder); });
    connect(descending, &QAction::triggered, this, [this] { mnuSort_Click(Qt::DescendingOrder); });
    connect(original, &QAction::triggered, this, &frmRecords::mnuSortOriginal_Click);
    connect(filter, &QAction::triggered, this, &frmRecords::mnuFilter_Click);
    connect(find, &QAction::triggered, this, &frmRecords::mnuFind_Click);
    connect(next, &QAction::triggered, this, [this] { FindAgain(false); });
    connect(previous, &QAction::triggered, this, [this] { FindAgain(true); });
    connect(copy, &QAction::triggered, this, [this] { CopyCells(false); });
    connect(copyNames, &QAction::triggered, this, [this] { CopyCells(true); });

    txtFilter = new QLineEdit(this);
    txtFilter->setObjectName(QStringLiteral("txtFilter"));
    txtFilter->setAccessibleName(QStringLiteral("Filter records"));
    txtFilter->setPlaceholderText(QStringLiteral("Filter records"));
    txtFilter->setClearButtonEnabled(true);
    txtFilter->hide();
    // textChanged also fires when code changes the text, which is how clearFilter takes the filter
    // off.
    connect(txtFilter, &QLineEdit::textChanged, this, &frmRecords::ApplyFilter);

    QHeaderView* header = DataGrid->horizontalHeader();
    header->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(header, &QWidget::customContextMenuRequested, this, &frmRecords::showHeaderMenu);
}

void frmRecords::showHeaderMenu(const QPoint& pos) {
    QHeaderView* header = DataGrid->horizontalHeader();
    // A logical index, which stays right if columns are shown in another order; it is -1 to the
    // right of the last column.
    const int column = header->logicalIndexAt(pos);
    if (column < 0 || !mModel->sortable())
        return;
    QMenu menu(this);
    menu.setObjectName(QStringLiteral("menuColumn"));
    QAction* ascending = menu.addAction(QStringLiteral("Sort &Ascending"));
    QAction* descending = menu.addAction(QStringLiteral("Sort &Descending"));
    QAction* original = menu.addAction(QStringLiteral("&Original Order"));
    original->setEnabled(mModel->sortColumn() >= 0);
    // The column under the mouse is captured by value, because opening the header menu does not
    // make that column the current one.
    connect(ascending, &QAction::triggered, this,
            [this, column] { mnuSort_Click(Qt::AscendingOrder, column); });
    connect(descending, &QAction::triggered, this,
            [this, column] { mnuSort_Click(Qt::DescendingOrder, column); });
    connect(original, &QAction::triggered, this, &frmRecords::mnuSortOriginal_Click);
    menu.exec(header->mapToGlobal(pos));
}

// Shared path for sorting, original order and filtering: it ends the edit, notes the column widths
// and the current cell, makes that record current in the model, runs the callback, then puts
// widths, sort arrow and current cell back. It does nothing when the model is not sortable or the
// grid is hidden.
void frmRecords::reorderKeepingCurrent(const std::function<void()>& reorder) {
    if (!mModel->sortable() || DataGrid->isHidden())
        return;
    // Comes before the current index is read and the rows move, since an editor is tied to a cell
    // that may show another record afterwards.
    endCellEdit();
    QHeaderView* header = DataGrid->horizontalHeader();
    QList<int> widths;
    for (int c = 0; c < header->count(); ++c)
        widths.append(header->sectionSize(c));
    const QModelIndex current = DataGrid->currentIndex();
    // Without a current cell column() is -1, and the first column is used instead.
    const int column = std::max(current.column(), 0);
    try {
        // The recordset's current record is the grid's; sorting and
        // filtering keep it current (a pending edit is written first).
        if (current.isValid() && !mModel->isNewRecordRow(current.row()))
            mModel->makeCurrent(current.row());
        reorder();
    } catch (const AppError& e) {
        // An error from makeCurrent skips the reorder. Either way the code below still runs, so
        // the header and the current cell follow whatever state the model is in.
        MsgBox(e.description(), MsgStyle::Critical);
    }
    // Both limits are tested in case the number of columns is no longer the one that was measured.
    for (int c = 0; c < widths.size() && c < header->count(); ++c)
        header->resizeSection(c, widths[c]);
    header->setSortIndicatorShown(mModel->sortColumn() >= 0);
    if (mModel->sortColumn() >= 0)
        header->setSortIndicator(mModel->sortColumn(), mModel->sortOrder());
    const int row = std::max(mModel->currentRecordRow(), 0);
    // Row and column are clamped to what is left: with 3 rows, a row of 7 becomes 2, and a row of
    // -1 has already become 0. When no row is left there is no cell to make current, so this is
    // skipped.
    if (mModel->rowCount() > 0 && mModel->columnCount() > 0) {
        const QModelIndex now = mModel->index(std::min(row, mModel->rowCount() - 1),
                                              std::min(column, mModel->columnCount() - 1));
        // The records are others now: nothing is selected.
        DataGrid->selectionModel()->setCurrentIndex(now, QItemSelectionModel::NoUpdate);
        DataGrid->scrollTo(now);
    }
}

void frmRecords::mnuSort_Click(Qt::SortOrder order, int column) {
    // A negative column stands for the grid's current one. With no current cell that is -1 as
    // well, and nothing is sorted.
    if (column < 0)
        column = DataGrid->currentIndex().column();
    if (column < 0)
        return;
    reorderKeepingCurrent([this, column, order] { mModel->sortByColumn(column, order); });
}

void frmRecords::mnuSortOriginal_Click() {
    reorderKeepingCurrent([this] { mModel->showOriginalOrder(); });
}

void frmRecords::mnuFilter_Click() {
    if (!mModel->sortable() || DataGrid->isHidden())
        return;
    txtFilter->show();
    Form_Resize();
    txtFilter->setFocus();
    // With the old text selected, typing replaces it. The filtering itself happens in ApplyFilter
    // at each change of the text.
    txtFilter->selectAll();
}

void frmRecords::ApplyFilter(const QString& text) {
    // Text equal to the filter in force would only repeat the reordering and move the view.
    if (!mModel->sortable() || text == mModel->filterText())
        return;
    reorderKeepingCurrent([this, text] { mModel->setFilterText(text); });
    // The counts are read from the model after the attempt, so they describe the filter it holds
    // even if setting the new one failed.
    showFilterCount();
}

// With 340 records of which the filter leaves 12 rows, the status reads "12 of 340 records";
// without a filter it reads "340 record(s).".
void frmRecords::showFilterCount() {
    const qint64 all = mModel->unfilteredCount();
    if (mModel->filterText().isEmpty())
        SetStatus(QString::number(all) + QStringLiteral(" record(s)."), StatusColour::Records,
                  false, false, false);
    else
        SetStatus(QStringLiteral("%1 of %2 records").arg(mModel->rowCount()).arg(all),
                  StatusColour::Records, false, false, false);
}

void frmRecords::clearFilter() {
    // Clearing a box that has text emits textChanged, so ApplyFilter has restored all the records
    // before the box is hidden and the grid gets the focus.
    txtFilter->clear();
    txtFilter->hide();
    Form_Resize();
    DataGrid->setFocus();
}

void frmRecords::mnuFind_Click() {
    if (!mModel->sortable() || DataGrid->isHidden())
        return;
    // Works on a copy, so cancelling the prompt or emptying it leaves the last search text for
    // Find Next.
    QString text = mFindText;
    if (!prompter().getText(kFindHelp, QStringLiteral("Find:"), text) || text.isEmpty())
        return;
    // Must be stored before FindAgain is called: with an empty mFindText, FindAgain would come
    // straight back here and prompt again.
    mFindText = text;
    FindAgain(false);
}

void frmRecords::FindAgain(bool backward) {
    if (mFindText.isEmpty()) {
        mnuFind_Click();
        return;
    }
    if (!mModel->sortable() || DataGrid->isHidden())
        return;
    QModelIndex from = DataGrid->currentIndex();
    // The new-record row holds no record to search from, so the search gets an invalid index, the
    // same as when there is no current cell.
    if (from.isValid() && mModel->isNewRecordRow(from.row()))
        from = {};
    const QModelIndex cell = mModel->findCell(mFindText, from, backward);
    if (!cell.isValid()) {
        MsgBox(QStringLiteral("\"%1\" was not found.").arg(mFindText), MsgStyle::Information);
        return;
    }
    DataGrid->selectionModel()->setCurrentIndex(cell, QItemSelectionModel::ClearAndSelect);
    DataGrid->scrollTo(cell);
}

void frmRecords::CopyCells(bool withColumnNames) {
    if (DataGrid->isHidden() || !mModel->recordset())
        return;
    // Falls back to the current cell when nothing is selected, a state reorderKeepingCurrent can
    // leave behind because it moves the current cell without selecting it.
    QModelIndexList cells = DataGrid->selectionModel()->selectedIndexes();
    if (cells.isEmpty() && DataGrid->currentIndex().isValid())
        cells.append(DataGrid->currentIndex());
    // The new-record row holds no record.
    cells.removeIf([this](const QModelIndex& i) { return mModel->isNewRecordRow(i.row()); });
    // If only the new-record row was selected, the clipboard keeps what it had.
    if (cells.isEmpty())
        return;
    if (cells.size() == 1 && !withColumnNames) {
        // One cell: its text, as the grid has always copied it.
        const QModelIndex& c = cells.first();
        // A null cell is copied as empty text, not as whatever the grid displays for null.
        QGuiApplication::clipboard()->setText(
            c.data(RecordsetModel::IsNullRole).toBool() ? QString() : c.data().toString());
        return;
    }
    QGuiApplication::clipboard()->setText(CellsAsTabText(*mModel, cells, withColumnNames));
}

// Called twice for one key: with check set it only tells whether the key would be taken, and
// without it the copy is made. False leaves the key to the later handlers and the grid.
bool frmRecords::GridCommandKey(int key, Qt::KeyboardModifiers shift, bool check) {
    shift &= Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier;
    // While a cell is being edited, Ctrl+C belongs to the editor and its selected text.
    if (key != Qt::Key_C || cellEditor())
        return false;
    const bool names = shift == (Qt::ControlModifier | Qt::ShiftModifier);
    if (shift != Qt::ControlModifier && !names)
        return false;
    // One cell alone copies as the grid's own Ctrl+C does.
    if (!names) {
        // Counted by ranges: a selected column of a million records is one range.
        qint64 cells = 0;
        // Widened before multiplying: 3 columns of 1,000,000,000 rows would overflow a 32-bit int.
        for (const QItemSelectionRange& r : DataGrid->selectionModel()->selection())
            cells += qint64(r.width()) * r.height();
        if (cells <= 1)
            return false;
    }
    if (!check)
        CopyCells(names);
    return true;
}
