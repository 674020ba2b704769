/*
 * Tests whether files exist, with wildcards if asked, and runs the open and save dialogs through
 * the installed prompter. Both dialogs take the same path: the initial folder is preset, the flags
 * are set, then the prompter shows the dialog and writes the choice into the caller's spec.
 */
#include "app/FileUtils.h"

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QRegularExpression>

namespace {

bool isHiddenName(const QString& fileName) {
    return fileName.startsWith(QLatin1Char('.'));
}

// Only "*" and "?" are wildcards; every other character matches itself.
QRegularExpression wildcardPattern(const QString& pattern) {
    QString rx;
    for (const QChar c : pattern) {
        if (c == QLatin1Char('*'))
            rx += QStringLiteral(".*");
        else if (c == QLatin1Char('?'))
            rx += QLatin1Char('.');
        else
            rx += QRegularExpression::escape(QString(c));
    }
    // Anchoring makes the pattern cover the whole name; without it "*.sql" would also match
    // "a.sql.bak".
    return QRegularExpression(QRegularExpression::anchoredPattern(rx));
}

bool anyFileMatches(const QString& path) {
    const qsizetype slash = path.lastIndexOf(QLatin1Char('/'));
    const QString folder = slash >= 0 ? path.left(slash + 1) : QStringLiteral(".");
    const QString pattern = path.mid(slash + 1);
    // Wildcards in the folder part name no single folder.
    if (folder.contains(QLatin1Char('*')) || folder.contains(QLatin1Char('?')))
        return false;
    const QRegularExpression rx = wildcardPattern(pattern);
    QDirIterator it(folder, QDir::Files | QDir::NoDotAndDotDot);
    while (it.hasNext()) {
        it.next();
        const QString name = it.fileName();
        if (!isHiddenName(name) && rx.match(name).hasMatch())
            return true;
    }
    return false;
}

const int kOpenFlags = FileFlags::FileMustExist | FileFlags::HideReadOnly;
const int kSaveFlags = FileFlags::NoReadOnlyReturn | FileFlags::PathMustExist |
                       FileFlags::HideReadOnly | FileFlags::OverwritePrompt;

}  // namespace

bool FileExists(const QString& path) {
    if (path.isEmpty())
        return false;
    // Without a slash lastIndexOf gives -1, and the name is then the whole path. A path ending in
    // "/" has an empty name and counts as no file.
    const QString name = path.mid(path.lastIndexOf(QLatin1Char('/')) + 1);
    if (name.contains(QLatin1Char('*')) || name.contains(QLatin1Char('?')))
        return anyFileMatches(path);
    if (name.isEmpty() || isHiddenName(name))
        return false;
    const QFileInfo info(path);
    return info.exists() && info.isFile();
}

void PrepareFileDialog(FileDialogSpec& dialog) {
    // Both separators are tested, so a preset name written with backslashes also counts as
    // carrying a folder.
    if (dialog.fileName.contains(QLatin1Char('\\')) || dialog.fileName.contains(QLatin1Char('/')))
        dialog.initDir.clear();
    else
        dialog.initDir = QDir::currentPath();
}

bool ShowOpenDialog(FileDialogSpec& dialog, bool allowChangeFolder) {
    PrepareFileDialog(dialog);
    // The flags are replaced, not added to: whatever the caller put in dialog.flags or
    // dialog.initDir is lost.
    dialog.flags = kOpenFlags | (allowChangeFolder ? 0 : FileFlags::NoChangeDir);
    return prompter().openFile(dialog);
}

bool ShowSaveDialog(FileDialogSpec& dialog, bool allowChangeFolder) {
    PrepareFileDialog(dialog);
    dialog.flags = kSaveFlags | (allowChangeFolder ? 0 : FileFlags::NoChangeDir);
    return prompter().saveFile(dialog);
}
