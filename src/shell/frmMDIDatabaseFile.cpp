// The frame's ways into a database file: File > Open Database File and files
// dropped on the frame (the command line's go through OpenDatabaseFile too).
#include "shell/frmMDI.h"

#include "app/FileUtils.h"
#include "app/MessageBoxes.h"
#include "connections/DatabaseFile.h"
#include "query/ui/frmRecords.h"

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QTimer>
#include <QUrl>

namespace {

// The local files among what is dragged, in their order.
QStringList droppedFiles(const QMimeData* data) {
    QStringList files;
    if (!data || !data->hasUrls())
        return files;
    for (const QUrl& url : data->urls()) {
        if (url.isLocalFile())
            files << url.toLocalFile();
    }
    return files;
}

}  // namespace

bool frmMDI::OpenDatabaseFile(const QString& path) {
    const DatabaseFileConnection file = ConnectDatabaseFile(path);
    if (!file.ok()) {
        WarningBox(file.error, MsgStyle::Exclamation);
        return false;
    }
    // Opened like a connection of the Connect dialog with its default colours
    // and the schema loaded, so the browser lists the file's tables.
    frmRecords* window = NewDatabaseWindow();
    return window->Connect(file.cnStr, QString(), QString(), file.caption, true);
}

void frmMDI::mnuFileOpenDatabase_Click() {
    FileDialogSpec dialog;
    dialog.filter = DatabaseFileFilter();
    dialog.dialogTitle = QStringLiteral("Open Database File");
    if (ShowOpenDialog(dialog, true))
        OpenDatabaseFile(dialog.fileName);
}

void frmMDI::dragEnterEvent(QDragEnterEvent* event) {
    if (!droppedFiles(event->mimeData()).isEmpty())
        event->acceptProposedAction();
}

void frmMDI::dropEvent(QDropEvent* event) {
    const QStringList files = droppedFiles(event->mimeData());
    if (files.isEmpty())
        return;
    event->acceptProposedAction();
    // Opened once the drop has ended: the drag's source waits for the drop to
    // finish, and opening runs the progress dialog and may ask.
    QTimer::singleShot(0, this, [this, files] {
        for (const QString& path : files)
            OpenDatabaseFile(path);
    });
}
