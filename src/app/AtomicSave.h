#pragma once

#include <QByteArrayView>
#include <QString>

// Who may read a file that a save creates. A file that exists keeps its own
// permissions whichever is asked for.
enum class NewFileAccess {
    Everyone,   // read and write as the umask allows, as editors create files
    OwnerOnly,  // 0600: files holding server, user or database names
};

// The one way the program writes a whole file: the SQL window's files, the
// Text window's Save and the settings file go through it, and so do the
// schema and vocabulary files, BLOB saves and records conversions.
//
// The bytes go to a temporary file in the file's own folder, which then takes
// the file's place in one rename, so a full disk, a crash or a kill never
// leaves a file cut short: either the old file or the whole new one is there.
// An existing file keeps its permissions; a symbolic link stays a link and its
// target is replaced. A path naming a device or a pipe (not a regular file) is
// written into directly.
//
// Raises AppError with what went wrong in words ("The disk is full", or the
// system's message). The old file is then intact and no temporary file stays.
void SaveFileAtomically(const QString& path, QByteArrayView bytes,
                        NewFileAccess access = NewFileAccess::Everyone);

// The words for a failed file operation's error number: "The disk is full"
// for a full disk or an exhausted quota, else the system's own message.
QString FileErrorText(int errorNumber);
