#pragma once

#include <QString>
#include <QStringList>

// The SQL files named on the command line (dorvex a.sql b.sql, or the desktop
// entry's %F), as absolute paths in their order. arguments is the whole
// command line, the program first, after Qt took its own options. Other
// options (a leading "-") are ignored; after "--" every argument is a file.
QStringList SqlFilesFromArguments(const QStringList& arguments, const QString& currentFolder);
