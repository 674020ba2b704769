/*
 * Turns the raw argument list into clean absolute paths, then divides paths between two lists by a
 * test the caller supplies. Neither step checks here that a file exists.
 */
#include "app/CommandLine.h"

#include <QDir>

QStringList FilesFromArguments(const QStringList& arguments, const QString& currentFolder) {
    QStringList files;
    bool optionsEnded = false;
    for (qsizetype i = 1; i < arguments.size(); ++i) {
        const QString& arg = arguments[i];
        // An empty argument would otherwise resolve to the current folder itself.
        if (arg.isEmpty())
            continue;
        if (!optionsEnded && arg == QStringLiteral("--")) {
            optionsEnded = true;
            continue;
        }
        if (!optionsEnded && arg.startsWith(QLatin1Char('-')))
            continue;
        // From /home/x, "../b.sql" becomes /home/b.sql; an absolute argument ignores the folder.
        files << QDir::cleanPath(QDir(currentFolder).absoluteFilePath(arg));
    }
    return files;
}

StartupFiles SplitStartupFiles(const QStringList& files,
                               const std::function<bool(const QString&)>& isDatabaseFile) {
    StartupFiles split;
    for (const QString& file : files)
        (isDatabaseFile(file) ? split.databaseFiles : split.sqlFiles) << file;
    return split;
}
