#pragma once

#include <QString>

// Whole-file reading and writing of the texts the user opens and saves: UTF-8,
// exactly the bytes of the text, no byte-order mark added or removed and no line
// end added. Failures raise AppError with the file system's description.
QString ReadTextFile(const QString& path);
void WriteTextFile(const QString& path, const QString& text);
