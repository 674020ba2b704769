#pragma once

#include <QString>
#include <QStringList>

#include <functional>

// The files named on the command line (dorvex a.sql shop.sqlite, or the
// desktop entry's %F), as absolute paths in their order. arguments is the
// whole command line, the program first, after Qt took its own options. Other
// options (a leading "-") are ignored; after "--" every argument is a file.
QStringList FilesFromArguments(const QStringList& arguments, const QString& currentFolder);

// The files of the command line apart: those isDatabaseFile takes open as
// Database windows, the others (SQL files) in the SQL window; each in its order.
struct StartupFiles {
    QStringList databaseFiles;
    QStringList sqlFiles;
};
StartupFiles SplitStartupFiles(const QStringList& files,
                               const std::function<bool(const QString&)>& isDatabaseFile);
