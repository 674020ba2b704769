#pragma once

#include <QString>
#include <QStringList>

// What the file dialogs check about a chosen file before they return it.
enum class FileChoiceProblem {
    None,
    PathMissing,   // the folder does not exist
    FileMissing,   // an open dialog needs an existing file
    ReadOnly,      // a save dialog may not return a read-only file
    AskOverwrite,  // the file exists: ask before replacing it
};

// The program's filter "Description|patterns|Description|patterns..." (patterns
// separated by ";") as Qt name filters "Description (pattern pattern)".
QStringList QtNameFilters(const QString& filter);

// The name with ".ext" added when its file name has no extension and ext is given.
QString WithDefaultExtension(const QString& path, const QString& ext);

// The first problem of path under the dialog flags (FileFlags).
FileChoiceProblem CheckFileChoice(const QString& path, int flags);

// The message a dialog shows for a problem (the file name or path in it).
QString FileChoiceMessage(FileChoiceProblem problem, const QString& path);
