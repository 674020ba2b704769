/*
 * Puts the program's questions to the user through Qt dialogs. Messages, files, colours and
 * secrets are asked for in modal dialogs built here, while the text windows are handed on to the
 * functions in mTexts. Methods that return bool change the caller's value only after the user
 * accepts, at least where the dialog is run here. File choices are checked in a loop that reports
 * problems through messageBox and then opens the dialog again.
 */
#include "app/ui/QtPrompter.h"

#include "app/AppGlobals.h"
#include "app/FileDialogRules.h"
#include "app/ui/ColorPalette.h"
#include "app/ui/MessageDialog.h"

#include <QApplication>
#include <QColorDialog>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QInputDialog>
#include <QLineEdit>

namespace {

// An open modal box comes first, so that a new dialog stacks above it and not above the window it
// blocks. The result is null when no window of the program is active, and the dialog then has no
// parent.
QWidget* ownerWindow() {
    if (QWidget* modal = QApplication::activeModalWidget())
        return modal;
    return QApplication::activeWindow();
}

}  // namespace

int QtPrompter::messageBox(const QString& prompt, int style, const QString& title,
                           const QString& helpFile, int helpContext) {
    MessageDialog box(prompt, style, title, helpFile, helpContext, ownerWindow());
    return box.run();
}

bool QtPrompter::openFile(FileDialogSpec& dialog) {
    return fileDialog(dialog, false);
}

bool QtPrompter::saveFile(FileDialogSpec& dialog) {
    return fileDialog(dialog, true);
}

// Runs the open or save dialog until a choice passes the checks or the user cancels. On false,
// dialog is left as it was, including its filter index.
bool QtPrompter::fileDialog(FileDialogSpec& dialog, bool save) {
    const QString title =
        !dialog.dialogTitle.isEmpty() ? dialog.dialogTitle : (save ? "Save As" : "Open");
    QFileDialog fd(ownerWindow(), title);
    fd.setObjectName(save ? QStringLiteral("dlgSaveFile") : QStringLiteral("dlgOpenFile"));
    fd.setAccessibleName(title);
    fd.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    // The checks of the flags are made below, so they ask through this prompter.
    fd.setFileMode(QFileDialog::AnyFile);
    fd.setOption(QFileDialog::DontConfirmOverwrite, true);

    const QStringList filters = QtNameFilters(dialog.filter);
    if (!filters.isEmpty()) {
        fd.setNameFilters(filters);
        // filterIndex counts from 1. With three filters, 0 or 4 selects the first one, and 3 reads
        // filters[2].
        const int index = dialog.filterIndex >= 1 && dialog.filterIndex <= filters.size()
                              ? dialog.filterIndex
                              : 1;
        fd.selectNameFilter(filters[index - 1]);
    }

    // A file name with a folder opens in that folder, else in the initial folder.
    QString preset = dialog.fileName;
    // Backslashes become slashes so that QFileInfo can split the path on every platform:
    // "data\a.txt" gives the folder "data" and the name "a.txt".
    preset.replace(QLatin1Char('\\'), QLatin1Char('/'));
    const QFileInfo presetInfo(preset);
    const bool presetHasFolder = preset.contains(QLatin1Char('/'));
    QString folder = presetHasFolder ? presetInfo.path() : dialog.initDir;
    // A folder that is empty or does not exist is replaced by the current one. The preset name is
    // still offered, even when its own folder was missing.
    if (folder.isEmpty() || !QFileInfo(folder).isDir())
        folder = QDir::currentPath();
    fd.setDirectory(folder);
    if (!presetInfo.fileName().isEmpty())
        fd.selectFile(presetInfo.fileName());

    QString path;
    // Leaves by break with a path that may be used, or by return when the user cancels. The same
    // dialog object is run again each time, so its folder and filter carry over from one round to
    // the next.
    for (;;) {
        if (fd.exec() != QDialog::Accepted)
            return false;
        const QStringList chosen = fd.selectedFiles();
        if (chosen.isEmpty() || chosen.front().isEmpty())
            return false;
        // The extension goes on before the check, so the question about overwriting concerns the
        // file name the caller will get.
        path = WithDefaultExtension(chosen.front(), dialog.defaultExt);
        const FileChoiceProblem problem = CheckFileChoice(path, dialog.flags);
        if (problem == FileChoiceProblem::None)
            break;
        const QString message = FileChoiceMessage(problem, path);
        // Overwriting is the one problem the user can accept. Answering No, like any other
        // problem, leads back to the dialog.
        if (problem == FileChoiceProblem::AskOverwrite) {
            if (messageBox(message, MsgStyle::YesNo | MsgStyle::Exclamation, title, {}, 0) ==
                MsgResult::Yes)
                break;
        } else {
            messageBox(message, MsgStyle::OkOnly | MsgStyle::Exclamation, title, {}, 0);
        }
        // Back to the dialog, with the rejected name still typed in.
        fd.selectFile(QFileInfo(path).fileName());
    }

    dialog.fileName = path;
    dialog.fileTitle = QFileInfo(path).fileName();
    // The position is looked up in the same list that was given to the dialog, then turned back to
    // counting from 1. With no filters the search gives -1 and filterIndex keeps its value.
    const qsizetype chosenFilter = filters.indexOf(fd.selectedNameFilter());
    if (chosenFilter >= 0)
        dialog.filterIndex = int(chosenFilter) + 1;
    // Moves the whole process to the chosen file's folder unless the flag forbids it. Relative
    // paths resolve from there afterwards, and a later dialog without a usable folder opens there.
    if (!(dialog.flags & FileFlags::NoChangeDir))
        QDir::setCurrent(QFileInfo(path).absolutePath());
    return true;
}

// The colour passed in is preselected, and it is overwritten only on acceptance.
bool QtPrompter::chooseColor(std::uint32_t& colour) {
    QColorDialog dialog(ToQColor(colour), ownerWindow());
    dialog.setObjectName(QStringLiteral("dlgColor"));
    dialog.setWindowTitle(QStringLiteral("Color"));
    dialog.setAccessibleName(dialog.windowTitle());
    if (dialog.exec() != QDialog::Accepted)
        return false;
    colour = FromQColor(dialog.selectedColor());
    return true;
}

// Returns false when no getText function is set, just as when that function itself returns false.
bool QtPrompter::getText(int helpContext, const QString& prompt, QString& text) {
    return mTexts.getText && mTexts.getText(helpContext, prompt, text);
}

// The help context is ignored, as this dialog offers no help. The typed characters are masked, and
// text is not touched on cancel.
bool QtPrompter::getSecret(int, const QString& prompt, QString& text) {
    QInputDialog dialog(QApplication::activeWindow());
    dialog.setObjectName(QStringLiteral("dlgSecret"));
    dialog.setWindowTitle(AppTitle());
    dialog.setAccessibleName(prompt);
    dialog.setLabelText(prompt);
    dialog.setTextEchoMode(QLineEdit::Password);
    // QInputDialog makes its own line edit, so the field has to be found among its children before
    // it can be named for a screen reader.
    if (auto* edit = dialog.findChild<QLineEdit*>())
        edit->setAccessibleName(prompt);
    if (dialog.exec() != QDialog::Accepted)
        return false;
    text = dialog.textValue();
    return true;
}

// The same as showNotedText with an empty caption note.
bool QtPrompter::showText(int helpContext, QString& text, const QString& filter, double width,
                          double height, bool editable, bool wordWrap) {
    return showNotedText(helpContext, text, filter, width, height, editable, wordWrap, QString());
}

bool QtPrompter::showNotedText(int helpContext, QString& text, const QString& filter, double width,
                               double height, bool editable, bool wordWrap,
                               const QString& captionNote) {
    return mTexts.showText && mTexts.showText(helpContext, text, filter, width, height, editable,
                                              wordWrap, captionNote);
}

// Passes the UTF-8 bytes on without decoding them here. The text is const and there is no result,
// so the caller gets no edits back and cannot tell that nothing was shown when no function is set.
void QtPrompter::showTextUtf8(int helpContext, const QByteArray& utf8, const QString& filter,
                              double width, double height, bool wordWrap,
                              const QString& captionNote) {
    if (mTexts.showTextUtf8)
        mTexts.showTextUtf8(helpContext, utf8, filter, width, height, wordWrap, captionNote);
}
