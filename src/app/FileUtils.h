#pragma once

#include "app/Prompter.h"

#include <QString>

// True when path names an existing file. A folder does not count, and hidden
// files (names starting with ".") count as absent. A path whose name holds the
// wildcards "*" or "?" is true when any visible file of its folder matches.
bool FileExists(const QString& path);

// Presets the initial folder of a file dialog: none when its file name carries a
// folder (the dialog opens in that folder), else the process's current folder.
void PrepareFileDialog(FileDialogSpec& dialog);

// The open dialog with the program's flags: the file must exist, no read-only
// box. allowChangeFolder false keeps the process's current folder. Returns
// false when the user cancelled; otherwise dialog.fileName is the chosen path.
bool ShowOpenDialog(FileDialogSpec& dialog, bool allowChangeFolder);

// The save dialog with the program's flags: the path must exist, no read-only
// file, no read-only box, replacing a file asks first. As ShowOpenDialog else.
bool ShowSaveDialog(FileDialogSpec& dialog, bool allowChangeFolder);
