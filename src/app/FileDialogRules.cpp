/*
 * Holds the file dialogs' rules apart from any window: it turns the program's filter text into
 * Qt's form, completes a typed name and tests the chosen path against the dialog flags.
 * CheckFileChoice yields one problem at a time, and FileChoiceMessage turns that problem into the
 * text to show. No state is kept; the path checks read the file system at the moment of the call.
 */
#include "app/FileDialogRules.h"

#include "app/Prompter.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

QStringList QtNameFilters(const QString& filter) {
    QStringList out;
    const QStringList parts = filter.split(QLatin1Char('|'));
    // Parts are taken in pairs, so a last description without patterns is dropped: "A|*.a|B" gives
    // one filter.
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        QString description = parts[i].trimmed();
        QStringList patterns;
        for (const QString& p : parts[i + 1].split(QLatin1Char(';'), Qt::SkipEmptyParts))
            if (!p.trimmed().isEmpty())
                patterns << p.trimmed();
        // A description that names its own patterns, "SQL files (*.sql)", loses
        // them here: Qt reads the patterns from the parentheses added below.
        const qsizetype open = description.lastIndexOf(QLatin1Char('('));
        // The patterns in parentheses go only when they equal the real ones in the same order.
        // "SQL (*.sql;*.txt)|*.sql;*.txt" becomes "SQL (*.sql *.txt)", while "Report (old)|*.rpt"
        // keeps its "(old)". The comparison must come before "*.*" is rewritten, or "All
        // (*.*)|*.*" would no longer match itself.
        if (open >= 0 && description.endsWith(QLatin1Char(')'))) {
            QString named = description.mid(open + 1, description.size() - open - 2);
            named.replace(QLatin1Char(';'), QLatin1Char(' '))
                .replace(QLatin1Char(','), QLatin1Char(' '));
            if (named.split(QLatin1Char(' '), Qt::SkipEmptyParts) == patterns)
                description = description.left(open).trimmed();
        }
        // "*.*" means every file, names without a point too.
        for (QString& p : patterns)
            if (p == QLatin1String("*.*"))
                p = QStringLiteral("*");
        if (patterns.isEmpty())
            patterns << QStringLiteral("*");
        out << description + QStringLiteral(" (") + patterns.join(QLatin1Char(' ')) +
                   QLatin1Char(')');
    }
    return out;
}

QString WithDefaultExtension(const QString& path, const QString& ext) {
    QString e = ext;
    while (e.startsWith(QLatin1Char('.')))
        e.remove(0, 1);
    if (e.isEmpty() || path.isEmpty())
        return path;
    // Only the file name is searched for a point, so "/x.d/list" with "sql" becomes
    // "/x.d/list.sql". A name that starts or ends with a point counts as having an extension.
    const QString name = QFileInfo(path).fileName();
    if (name.isEmpty() || name.contains(QLatin1Char('.')))
        return path;
    return path + QLatin1Char('.') + e;
}

// The order of the tests decides what the user hears. A missing folder is reported before the
// missing file in it, and a read-only file is refused before the question about replacing it is
// asked.
FileChoiceProblem CheckFileChoice(const QString& path, int flags) {
    const QFileInfo info(path);
    if ((flags & (FileFlags::PathMustExist | FileFlags::FileMustExist)) &&
        !info.absoluteDir().exists())
        return FileChoiceProblem::PathMissing;
    const bool exists = info.isFile();
    if ((flags & FileFlags::FileMustExist) && !exists)
        return FileChoiceProblem::FileMissing;
    // Read-only is the owner's missing write permission, whoever runs the program.
    if ((flags & FileFlags::NoReadOnlyReturn) && exists &&
        !(QFile::permissions(path) & QFileDevice::WriteOwner))
        return FileChoiceProblem::ReadOnly;
    if ((flags & FileFlags::OverwritePrompt) && exists)
        return FileChoiceProblem::AskOverwrite;
    return FileChoiceProblem::None;
}

QString FileChoiceMessage(FileChoiceProblem problem, const QString& path) {
    const QString name = QFileInfo(path).fileName();
    switch (problem) {
        case FileChoiceProblem::PathMissing:
            // This message names the folder, since that is what is missing; the others name the
            // file.
            return QStringLiteral("%1\nPath does not exist.\nCheck the path and try again.")
                .arg(QDir::cleanPath(QFileInfo(path).absolutePath()));
        case FileChoiceProblem::FileMissing:
            return QStringLiteral("%1\nFile not found.\nCheck the file name and try again.")
                .arg(name);
        case FileChoiceProblem::ReadOnly:
            return QStringLiteral(
                       "%1\nThis file is set to read-only.\nTry again with a different file name.")
                .arg(name);
        case FileChoiceProblem::AskOverwrite:
            return QStringLiteral("%1 already exists.\nDo you want to replace it?").arg(name);
        case FileChoiceProblem::None:
        default:
            return {};
    }
}
