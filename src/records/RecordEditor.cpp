/*
 * Carries out the edits made to the records in a grid: saving, cancelling, deleting, setting to
 * null, and moving binary values between cells and files. It works through the model, which maps
 * rows to bookmarks and knows the row with a pending change. Starting an edit raises the offer to
 * save or cancel, and accept, reject or leaveRow withdraws it once the recordset has agreed. An
 * AppError ends in a message box, and after a failed update the offer stands, so the user can
 * correct the record or give up the change.
 */
#include "records/RecordEditor.h"

#include "app/AppError.h"
#include "app/FileUtils.h"
#include "app/MessageBoxes.h"
#include "db/Recordset.h"
#include "records/BlobFiles.h"
#include "records/RecordsetModel.h"

#include <QDir>
#include <QFileInfo>
#include <algorithm>
#include <functional>

RecordEditor::RecordEditor(RecordsetModel& model, QObject* parent)
    : QObject(parent), mModel(model) {
    mDialog.filter = QStringLiteral("All Files (*.*)|*.*");
}

// Emits even when the value stays the same, so receivers must bear repeated signals.
void RecordEditor::setEditOffered(bool offered) {
    mOffered = offered;
    emit offerChanged(offered);
}

// The new-record row holds no record yet, so opening an editor there offers nothing; editEnded
// raises the offer if a change is pending.
void RecordEditor::editStarted(int row) {
    if (!mModel.isNewRecordRow(row))
        setEditOffered(true);
}

// An editor closed without a change leaves no pending row, which withdraws the offer made by
// editStarted. The result is the pending row, or negative for none.
int RecordEditor::editEnded() {
    const int pending = mModel.pendingRow();
    setEditOffered(pending >= 0);
    return pending;
}

bool RecordEditor::accept() {
    try {
        // With no recordset there is nothing to save, and that counts as success.
        if (db::Recordset* rs = mModel.recordset())
            rs->update();
        setEditOffered(false);
        return true;
    } catch (const AppError& e) {
        MsgBox(e.description(), MsgStyle::Exclamation);
        return false;
    }
}

bool RecordEditor::reject() {
    try {
        if (db::Recordset* rs = mModel.recordset())
            rs->cancelUpdate();
        setEditOffered(false);
        return true;
    } catch (const AppError& e) {
        MsgBox(e.description(), MsgStyle::Exclamation);
        return false;
    }
}

// Returns -1 when the move may go ahead, or else the row to return to. With row 4 pending and a
// move to row 7, a successful update gives -1 and a failed one gives 4.
int RecordEditor::leaveRow(int row) {
    const int pending = mModel.pendingRow();
    if (pending < 0 || row == pending)
        return -1;
    try {
        mModel.recordset()->update();
        setEditOffered(false);
        return -1;
    } catch (const AppError& e) {
        MsgBox(e.description(), MsgStyle::Exclamation);
        return pending;
    }
}

void RecordEditor::deleteRows(QList<int> rows) {
    db::Recordset* rs = mModel.recordset();
    if (!rs || !mModel.editable())
        return;
    rows.removeIf([this](int row) { return mModel.isNewRecordRow(row); });
    // Deletes from the bottom up, so that a removal cannot shift the numbers of the rows still to
    // come.
    std::sort(rows.begin(), rows.end(), std::greater<int>());
    try {
        for (int row : rows) {
            // deleteCurrent takes no row, so the row must be made current first.
            mModel.makeCurrent(row);
            rs->deleteCurrent();
        }
    } catch (const AppError& e) {
        // The first error ends the loop; rows deleted before it are not brought back here.
        MsgBox(e.description(), MsgStyle::Exclamation);
    }
    // Runs after a failure too, so the offer matches whatever is still pending.
    setEditOffered(mModel.pendingRow() >= 0);
}

void RecordEditor::setNull(int row, int column) {
    if (row < 0 || !mModel.editable() || mModel.isNewRecordRow(row))
        return;
    try {
        // An invalid QVariant stands for null. No cell editor opens on this path, so editStarted
        // is called by hand.
        mModel.setCellValue(row, column, QVariant());
        editStarted(row);
    } catch (const AppError& e) {
        MsgBox(e.description(), MsgStyle::Exclamation);
    }
}

// Looks for a column named after this one: for "Photo" it reads "Photo_FileName", in any case,
// from the same record. Without such a column the result is an invalid QVariant; if several match,
// the last one counts.
QVariant RecordEditor::companionValue(int row, int column) const {
    const db::Recordset* rs = mModel.recordset();
    const qint64 bookmark = mModel.bookmarkOfRow(row);
    if (!rs || bookmark < 0 || column < 0 || column >= rs->fieldCount())
        return QVariant();
    const QString companion = rs->fieldInfo(column).name + QStringLiteral("_FileName");
    QVariant preset;
    for (int i = 0; i < rs->fieldCount(); ++i)
        if (rs->fieldInfo(i).name.compare(companion, Qt::CaseInsensitive) == 0)
            preset = rs->value(bookmark, i);
    return preset;
}

QString RecordEditor::blobFileName(int row, int column) const {
    return BlobDefaultFileName(companionValue(row, column));
}

QString RecordEditor::blobFolder(int row, int column) const {
    const QVariant preset = companionValue(row, column);
    if (!preset.isValid() || preset.isNull())
        return QString();
    QString path = preset.toString().trimmed();
    // Backslashes become slashes so that one search finds the folder in either style:
    // "C:\pics\a.jpg" gives "C:/pics". A bare file name has no slash and so no folder. For
    // "/a.jpg" the cut is at 0 and would leave an empty text, hence the explicit root.
    path.replace(QLatin1Char('\\'), QLatin1Char('/'));
    const qsizetype cut = path.lastIndexOf(QLatin1Char('/'));
    if (cut < 0)
        return QString();
    // Only a full path: a relative one would depend on the program's folder.
    const QFileInfo folder(cut == 0 ? QStringLiteral("/") : path.left(cut));
    // The stored path may come from another computer, so the folder must exist here to be offered.
    if (!folder.isAbsolute() || !folder.isDir())
        return QString();
    return QDir::cleanPath(folder.absoluteFilePath());
}

void RecordEditor::saveBlob(int row, int column) {
    transferBlob(row, column, false);
}

void RecordEditor::loadBlob(int row, int column) {
    transferBlob(row, column, true);
}

void RecordEditor::transferBlob(int row, int column, bool load) {
    db::Recordset* rs = mModel.recordset();
    if (!rs || row < 0 || column < 0 || mModel.isNewRecordRow(row))
        return;
    if (load && !mModel.editable())
        return;
    const qint64 bookmark = mModel.bookmarkOfRow(row);
    if (bookmark < 0)
        return;
    // The folder and the name of the companion's path, as the dialog takes them.
    const QString name = blobFileName(row, column);
    const QString folder = blobFolder(row, column);
    // Adds a slash only where the folder lacks one, as the root already ends in it. Without a
    // usable folder the name goes in alone.
    mDialog.fileName = folder.isEmpty()                    ? name
                       : folder.endsWith(QLatin1Char('/')) ? folder + name
                                                           : folder + QLatin1Char('/') + name;
    // The dialog settings live on between calls, so the filter and its index are set anew each
    // time.
    mDialog.filter = QStringLiteral("All Files (*.*)|*.*");
    mDialog.filterIndex = 1;
    if (!(load ? ShowOpenDialog(mDialog, true) : ShowSaveDialog(mDialog, true)))
        return;
    const QString path = mDialog.fileName;
    try {
        if (load) {
            if (!FileExists(path)) {
                MsgBox(QStringLiteral("The file does not exist."), MsgStyle::Exclamation);
                return;
            }
            const QByteArray bytes = LoadBlobFile(path, BlobSizeLimit(*rs->activeConnection()));
            // An empty file is stored as null, not as a value of length zero.
            mModel.setCellValue(row, column, bytes.isEmpty() ? QVariant() : QVariant(bytes));
            editStarted(row);
        } else {
            // Straight from the records: a large value is not copied first.
            if (const auto held = rs->bytes(bookmark, column))
                SaveBlobFile(path, *held);
            else
                SaveBlobFile(path, rs->value(bookmark, column).toByteArray());
        }
    } catch (const AppError& e) {
        MsgBox(e.description(), MsgStyle::Critical);
    }
}

std::optional<RecordEditor::BinaryCell> RecordEditor::binaryCell(int row, int column) const {
    const db::Recordset* rs = mModel.recordset();
    if (!rs || mModel.isNewRecordRow(row) || column < 0 || column >= rs->fieldCount())
        return std::nullopt;
    const qint64 bookmark = mModel.bookmarkOfRow(row);
    // A null cell gives no result, whereas a value of length zero still gives a BinaryCell with
    // empty bytes.
    if (bookmark < 0 || rs->isNull(bookmark, column))
        return std::nullopt;
    return BinaryCell{rs->fieldInfo(column).name, rs->value(bookmark, column).toByteArray()};
}
