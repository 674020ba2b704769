#pragma once

#include <QByteArray>
#include <QString>

// How an SQL file's bytes became the editor's text, and so how the text is
// written back.
enum class SqlFileEncoding {
    Utf8,     // the file is valid UTF-8 (a byte-order mark stays a character)
    Latin1,   // it is not: one character per byte, so saving gives the bytes back
    Utf16LE,  // UTF-16 and UTF-32, known by their byte-order mark, which is
    Utf16BE,  // not part of the text and is written again on saving
    Utf32LE,
    Utf32BE,
};

// A whole SQL file as text.
struct SqlFileText {
    QString text;
    SqlFileEncoding encoding = SqlFileEncoding::Utf8;
    // Not a text file: it holds NUL characters, or its byte-order mark names
    // an encoding its bytes are not valid in (they are then read byte by byte).
    bool binary = false;
};

// Reads a whole SQL file. Raises AppError with the file system's description.
SqlFileText ReadSqlFileText(const QString& path);
// The text of a file's bytes, as ReadSqlFileText reads them.
SqlFileText DecodeSqlFileBytes(const QByteArray& bytes);
// The same, for callers that take any file as text.
QString ReadSqlFile(const QString& path, SqlFileEncoding& encoding);

// Writes text as the whole file, in the encoding it was read in, with nothing
// added (a byte-order mark only where the encoding has one). A text read byte
// for byte is written back the same way while every character still fits a
// byte; otherwise it is written as UTF-8. Returns the encoding written. The
// file is replaced at once (SaveFileAtomically): on failure it raises AppError
// saying why, and the old file is as it was.
SqlFileEncoding WriteSqlFile(const QString& path, const QString& text, SqlFileEncoding encoding);
