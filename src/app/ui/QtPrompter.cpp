#include "app/ui/QtPrompter.h"

#include "editor/ui/TextWindows.h"

#include <QApplication>
#include <QColorDialog>
#include <QFileDialog>
#include <QMessageBox>

namespace {

QWidget* ownerWindow() { return QApplication::activeWindow(); }

}  // namespace

int QtPrompter::messageBox(const QString& prompt, int style, const QString& title,
                           const QString& /*helpFile*/, int /*helpContext*/) {
    QMessageBox box(ownerWindow());
    box.setWindowTitle(title);
    box.setText(prompt);
    switch (style & 0x70) {
    case MsgStyle::Critical: box.setIcon(QMessageBox::Critical); break;
    case MsgStyle::Question: box.setIcon(QMessageBox::Question); break;
    case MsgStyle::Exclamation: box.setIcon(QMessageBox::Warning); break;
    case MsgStyle::Information: box.setIcon(QMessageBox::Information); break;
    default: break;
    }
    QMessageBox::StandardButtons buttons;
    switch (style & 0x7) {
    case MsgStyle::OkCancel: buttons = QMessageBox::Ok | QMessageBox::Cancel; break;
    case MsgStyle::YesNoCancel:
        buttons = QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel;
        break;
    case MsgStyle::YesNo: buttons = QMessageBox::Yes | QMessageBox::No; break;
    default: buttons = QMessageBox::Ok; break;
    }
    box.setStandardButtons(buttons);
    switch (box.exec()) {
    case QMessageBox::Ok: return MsgResult::Ok;
    case QMessageBox::Yes: return MsgResult::Yes;
    case QMessageBox::No: return MsgResult::No;
    default: return MsgResult::Cancel;
    }
}

bool QtPrompter::openFile(FileDialogSpec& dialog) {
    const QString path = QFileDialog::getOpenFileName(ownerWindow(), dialog.dialogTitle,
                                                      dialog.fileName);
    if (path.isEmpty())
        return false;
    dialog.fileName = path;
    dialog.fileTitle = QFileInfo(path).fileName();
    return true;
}

bool QtPrompter::saveFile(FileDialogSpec& dialog) {
    const QString path = QFileDialog::getSaveFileName(ownerWindow(), dialog.dialogTitle,
                                                      dialog.fileName);
    if (path.isEmpty())
        return false;
    dialog.fileName = path;
    dialog.fileTitle = QFileInfo(path).fileName();
    return true;
}

bool QtPrompter::chooseColor(std::uint32_t& colour) {
    const QColor c = QColorDialog::getColor(QColor(), ownerWindow());
    if (!c.isValid())
        return false;
    colour = std::uint32_t(c.red()) | (std::uint32_t(c.green()) << 8) |
             (std::uint32_t(c.blue()) << 16);
    return true;
}

bool QtPrompter::getText(int helpContext, const QString& prompt, QString& text) {
    return GetText(helpContext, prompt, text);
}

bool QtPrompter::showText(int helpContext, QString& text, const QString& filter, double width,
                          double height, bool editable, bool wordWrap) {
    return ShowText(helpContext, text, filter, width, height, editable, wordWrap);
}
