#pragma once

#include "app/Prompter.h"

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QString>
#include <optional>

class RecordsetModel;

// The editing of the records a grid model shows, without the grid: the edit
// of a row offered for Accept or Reject, the row written when the user leaves
// it, deleted rows, the row that adds a record, and binary values saved to and
// loaded from files (the file dialog preset from the "<field>_FileName"
// companion of the same record). Rows are the model's rows. Errors are shown
// in message boxes and files chosen in dialogs, both through the prompter.
// The window shows Accept and Reject as offerChanged says and gives every
// grid event here.
class RecordEditor : public QObject {
    Q_OBJECT
public:
    explicit RecordEditor(RecordsetModel& model, QObject* parent = nullptr);

    // Accept and Reject are offered: a row holds edits the user has neither
    // accepted nor rejected.
    bool editOffered() const { return mOffered; }
    // Offers them or withdraws them (withdrawn with the results when a new
    // statement, re-query or re-connect hides them). offerChanged follows
    // each time, changed or not, so the buttons always end as it says.
    void setEditOffered(bool offered);

    // An edit began in a cell of row: offered, except on the new-record row,
    // whose record is offered once a value is in it (editEnded).
    void editStarted(int row);
    // A cell edit ended: offered while a row is pending (a new record typed
    // into too). Returns that row, -1 when none: the grid goes back to it.
    int editEnded();

    // Accept writes the pending row; Reject drops its changes. Both withdraw
    // the offer; on an error (message box, exclamation icon) the edit stays
    // pending and offered, and they return false. Nothing pending: true.
    bool accept();
    bool reject();
    // The grid's current row moved to row: a pending edit of another row is
    // written, as the recordset does when it moves. When that fails (message
    // box) returns the pending row, which the grid goes back to; else -1.
    int leaveRow(int row);
    // Deletes the records of rows (the new-record row never), from the last
    // so that the others keep their rows; the first error stops (message box).
    void deleteRows(QList<int> rows);
    // The BLOB menu's NULL: the cell's value becomes NULL, a pending edit.
    void setNull(int row, int column);

    // The binary value of a cell as its file dialog starts: the last
    // component of the companion field's value, empty without one.
    QString blobFileName(int row, int column) const;
    // The folder the file dialog starts in: that of a full path the companion
    // holds ("/home/u/pics/a.jpg", or with "\" between its parts) when that
    // folder is here; else empty, and the dialog starts where file dialogs
    // start.
    QString blobFolder(int row, int column) const;
    // Saves the cell's binary value to a file the user picks (an empty file
    // for NULL), or loads one into it as a pending edit (NULL for an empty
    // file). A cancelled dialog does nothing; a file to load that does not
    // exist is "The file does not exist."; other errors are shown with a
    // critical icon. Loading needs editable records.
    void saveBlob(int row, int column);
    void loadBlob(int row, int column);
    // The file dialog of the last save or load, as the user left it.
    const FileDialogSpec& fileDialog() const { return mDialog; }

    // A cell's binary value as the BIG view shows it: its field's name and
    // bytes. None for NULL, the new-record row or a row without a record.
    struct BinaryCell {
        QString field;
        QByteArray bytes;
    };
    std::optional<BinaryCell> binaryCell(int row, int column) const;

signals:
    void offerChanged(bool offered);

private:
    void transferBlob(int row, int column, bool load);
    // The value of the cell's "<field>_FileName" companion in its record.
    QVariant companionValue(int row, int column) const;

    RecordsetModel& mModel;
    FileDialogSpec mDialog;
    bool mOffered = false;
};
