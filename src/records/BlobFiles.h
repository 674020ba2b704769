#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QVariant>

#include <functional>

namespace db {
class Connection;
}

// The file name a binary value's file dialog starts with, from the value of
// its "<field>_FileName" companion: only the last component of what the
// database holds (a Windows or POSIX path, or one with ".."), never a path
// that could lead the dialog elsewhere; the folder of a full path is taken
// only when it is a folder here (RecordEditor::blobFolder). Empty when
// nothing usable is left.
QString BlobDefaultFileName(const QVariant& companion);

// The largest binary value, in bytes, the connection's engine takes in one
// field: SQLite's 1,000,000,000, PostgreSQL's 1 GB for bytea, MariaDB's
// max_allowed_packet (read from the server). limitText names it for messages.
struct BlobLimit {
    qint64 bytes = 0;
    QString limitText;
};
BlobLimit BlobSizeLimit(db::Connection& cn);

// Reads a file for a binary field, refusing before reading it a file larger
// than limit, and what is not a file (a pipe or a device would be read
// without end, a folder holds no value). The bytes are read once, straight
// into the array the value and its write-back then share; a file that is cut,
// grows or is written to while it is read is refused, never stored short.
// Raises AppError with a message naming the limit, the change, or the file's
// error. An empty file is an empty array.
QByteArray LoadBlobFile(const QString& path, const BlobLimit& limit);

// Called by LoadBlobFile before each read of the open file, so that a test can
// change the file there as another program may; none when empty.
void SetBlobFileReadHook(std::function<void()> hook);

// Writes bytes to path through the program's atomic save: a failed write
// leaves an existing file as it was. Raises AppError naming the file.
void SaveBlobFile(const QString& path, QByteArrayView bytes);
