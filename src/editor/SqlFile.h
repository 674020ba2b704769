#pragma once

#include <QString>

// How an SQL file's bytes became the editor's text.
enum class SqlFileEncoding {
    Utf8,    // the file is valid UTF-8 (a byte-order mark stays a character)
    Latin1,  // it is not: one character per byte, so saving gives the bytes back
};

// Reads a whole SQL file. Raises AppError with the file system's description.
QString ReadSqlFile(const QString& path, SqlFileEncoding& encoding);

// Writes text as the whole file, with nothing added. A text read byte for byte
// is written back the same way while every character still fits a byte;
// otherwise it is written as UTF-8. Returns the encoding written. Raises
// AppError on failure; what was written before the failure stays in the file.
SqlFileEncoding WriteSqlFile(const QString& path, const QString& text, SqlFileEncoding encoding);
