// The Database window's editing of records: cell edits, Accept and Reject,
// the new-record row, deleting, the BIG view and edit, and binary values
// saved to and loaded from files.
#include "query/ui/frmRecords.h"

#include "app/MessageBoxes.h"
#include "app/Twips.h"
#include "app/ui/FrameHost.h"
#include "app/ui/Help.h"
#include "records/RecordEditor.h"
#include "records/RecordsetModel.h"
#include "records/ui/RecordsDelegate.h"
#include "records/ui/frmBlobView.h"

#include <QAction>
#include <QApplication>
#include <QItemSelectionModel>
#include <QLineEdit>
#include <QMenu>
#include <QTableView>
#include <QToolButton>
#include <algorithm>

namespace {

const QString kTextFilter = QStringLiteral(
    "Common Files|*.txt;*.xml;*.html;*.htm|HTML Files (*.html,*.htm)|*.html;*.htm|XML Files "
    "(*.xml)|*.xml");

// Read-only records take no typing, but the text of a cell can still be
// selected, to copy it: a read-only editor over the cell, closed as an edit
// is (Escape, Enter, Tab or the focus leaving it).
void selectReadOnlyCellText(QTableView* grid, const QModelIndex& index) {
    grid->openPersistentEditor(index);
    auto* line = qobject_cast<QLineEdit*>(grid->indexWidget(index));
    if (!line) {
        grid->closePersistentEditor(index);
        return;
    }
    line->setReadOnly(true);
    line->setFocus(Qt::OtherFocusReason);
    line->selectAll();
    const QPersistentModelIndex cell(index);
    QObject::connect(grid->itemDelegateForIndex(index), &QAbstractItemDelegate::closeEditor, line,
                     [grid, cell, line](QWidget* closed) {
                         if (closed == line)
                             grid->closePersistentEditor(cell);
                     });
}

}  // namespace

void frmRecords::connectEditing() {
    mDelegate = new RecordsDelegate(mModel, DataGrid);
    DataGrid->setItemDelegate(mDelegate);
    // A cell that takes no typing (its text only selected with Ctrl+A) starts no edit.
    connect(mDelegate, &RecordsDelegate::editStarted, this, [this](const QModelIndex& index) {
        if (index.flags() & Qt::ItemIsEditable)
            mEditor->editStarted(DataGrid->currentIndex().row());
    });
    // Connected after the view's own handler: the editor is closed by then.
    connect(mDelegate, &QAbstractItemDelegate::closeEditor, this, &frmRecords::cellEditClosed);
    connect(mDelegate, &RecordsDelegate::blobButtonClicked, this,
            [this](const QModelIndex& index, const QPoint& at) {
                DataGrid->setCurrentIndex(index);
                showBlobMenu(at);
            });
    connect(mEditor, &RecordEditor::offerChanged, this, &frmRecords::ShowEditButtons);
    connect(mModel, &RecordsetModel::editRefused, this,
            [](const QString& message) { MsgBox(message, MsgStyle::Exclamation); });
    connect(DataGrid->selectionModel(), &QItemSelectionModel::currentChanged, this,
            &frmRecords::gridCurrentChanged);
    connect(cmdAccept, &QToolButton::clicked, this, &frmRecords::cmdAccept_Click);
    connect(cmdReject, &QToolButton::clicked, this, &frmRecords::cmdReject_Click);
    connect(mnuBLOBSave, &QAction::triggered, this, &frmRecords::mnuBLOBSave_Click);
    connect(mnuBLOBLoad, &QAction::triggered, this, &frmRecords::mnuBLOBLoad_Click);
    connect(mnuBLOBNull, &QAction::triggered, this, &frmRecords::mnuBLOBNull_Click);
}

void frmRecords::cellEditClosed() {
    // A new record typed into is pending like an edit: Accept writes it.
    const int pending = mEditor->editEnded();
    const QModelIndex current = DataGrid->currentIndex();
    if (pending >= 0 && current.row() != pending)
        DataGrid->setCurrentIndex(mModel->index(pending, std::max(current.column(), 0)));
}

QLineEdit* frmRecords::cellEditor() const {
    auto* editor = qobject_cast<QLineEdit*>(DataGrid->indexWidget(DataGrid->currentIndex()));
    return editor;
}

void frmRecords::endCellEdit() {
    if (QLineEdit* editor = cellEditor()) {
        emit mDelegate->commitData(editor);
        emit mDelegate->closeEditor(editor, QAbstractItemDelegate::NoHint);
    }
}

void frmRecords::gridCurrentChanged(const QModelIndex& current, const QModelIndex&) {
    // Leaving a record with pending changes writes it; when that fails the
    // grid goes back to it.
    if (mReturningToPending)
        return;
    const int pending = mEditor->leaveRow(current.row());
    if (pending >= 0) {
        QMetaObject::invokeMethod(
            this,
            [this, pending, column = current.column()] {
                mReturningToPending = true;
                DataGrid->setCurrentIndex(mModel->index(pending, std::max(column, 0)));
                mReturningToPending = false;
            },
            Qt::QueuedConnection);
    }
}

void frmRecords::cmdAccept_Click() {
    cmdAccept->setFocus();
    endCellEdit();
    mEditor->accept();
    FocusResults();
}

void frmRecords::cmdReject_Click() {
    cmdReject->setFocus();
    endCellEdit();
    mEditor->reject();
    FocusResults();
}

void frmRecords::deleteSelectedRecords() {
    QList<int> rows;
    for (const QModelIndex& index : DataGrid->selectionModel()->selectedRows())
        rows.append(index.row());
    mEditor->deleteRows(rows);
}

void frmRecords::mnuBLOBNull_Click() {
    const QModelIndex current = DataGrid->currentIndex();
    if (current.isValid())
        mEditor->setNull(current.row(), current.column());
}

void frmRecords::TransferBlob(bool load) {
    const QModelIndex current = DataGrid->currentIndex();
    if (!current.isValid())
        return;
    if (load)
        mEditor->loadBlob(current.row(), current.column());
    else
        mEditor->saveBlob(current.row(), current.column());
}

void frmRecords::showBlobMenu(const QPoint& globalRightTop) {
    menuBLOB->popup(globalRightTop - QPoint(menuBLOB->sizeHint().width(), 0));
}

void frmRecords::showBigView() {
    const QModelIndex current = DataGrid->currentIndex();
    if (!mModel->recordset() || !current.isValid() || mModel->isNewRecordRow(current.row()))
        return;
    if (mModel->isBinaryColumn(current.column())) {
        const auto cell = mEditor->binaryCell(current.row(), current.column());
        if (!cell)
            return;
        if (mBlobView)
            mBlobView->close();
        mBlobView = new frmBlobView(cell->field, cell->bytes, this);
        mBlobView->show();
        return;
    }
    QString text = cellEditor() ? cellEditor()->text() : current.data(Qt::EditRole).toString();
    prompter().showText(8602, text, kTextFilter, 9600, 6300, false, true);
}

void frmRecords::showBigEdit() {
    const QModelIndex current = DataGrid->currentIndex();
    QLineEdit* editor = cellEditor();
    QString text = editor ? editor->text() : current.data(Qt::EditRole).toString();
    if (!prompter().showText(8602, text, kTextFilter, 9600, 6300, true, true))
        return;
    if (editor) {
        editor->setText(text);
        mEditor->editStarted(current.row());
        return;
    }
    // The model reports a value it does not take (editRefused shows it); a
    // value taken is pending as a typed one is (on a new record too).
    if (mModel->setData(current, text, Qt::EditRole))
        cellEditClosed();
}

bool frmRecords::GridKey(int key, Qt::KeyboardModifiers shift, bool keyUp) {
    shift &= Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier;
    if (!keyUp && shift == Qt::NoModifier && (key == Qt::Key_F1 || key == Qt::Key_F7)) {
        if (key == Qt::Key_F1)
            HelpTopic(1300);
        else if (FrameHost* frame = frameHost())
            frame->runFrameCommand(FrameCommand::Sidebar);
        return true;
    }
    const QModelIndex current = DataGrid->currentIndex();
    if (!current.isValid())
        return false;
    const bool binary = mModel->isBinaryColumn(current.column());
    if (keyUp) {
        if (key != Qt::Key_Menu || !binary || mModel->isNewRecordRow(current.row()))
            return false;
        DataGrid->scrollTo(current);
        const QRect cell = DataGrid->visualRect(current);
        showBlobMenu(DataGrid->viewport()->mapToGlobal(
            QPoint(cell.right() + 1 - TwipsToPixels(120), cell.bottom() + 1 - TwipsToPixels(90))));
        return true;
    }
    const bool plain = shift == Qt::NoModifier;
    if (binary) {
        // Locked against typing; F3 shows what the value holds.
        if (plain && key == Qt::Key_F3) {
            showBigView();
            return true;
        }
        return false;
    }
    if (plain && key == Qt::Key_F3) {
        showBigView();
        return true;
    }
    if (shift == Qt::ControlModifier && key == Qt::Key_A) {
        if (!cellEditor()) {
            if (current.flags() & Qt::ItemIsEditable)
                DataGrid->edit(current);
            else
                selectReadOnlyCellText(DataGrid, current);
        }
        if (QLineEdit* editor = cellEditor())
            editor->selectAll();
        return true;
    }
    if (!mModel->editable())
        return false;
    if (plain && key == Qt::Key_F2) {
        if (!cellEditor())
            DataGrid->edit(current);
        if (QLineEdit* editor = cellEditor()) {
            editor->deselect();
            editor->end(false);
        }
        return true;
    }
    if (plain && key == Qt::Key_F4) {
        showBigEdit();
        return true;
    }
    if (plain && key == Qt::Key_Delete && !cellEditor()) {
        deleteSelectedRecords();
        return true;
    }
    return false;
}
