#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

// A text file's bytes as text: UTF-8 when they are valid UTF-8 (a byte-order
// mark stays a character), else one character per byte (Latin-1), so text of
// an older 8-bit code page is never lost and writing it back as Latin-1 gives
// the same bytes. isUtf8, when given, says which was taken.
QString DecodeUtf8OrLatin1(const QByteArray& bytes, bool* isUtf8 = nullptr);

// The lines of a text, split at CR LF, LF and lone CR alike. A line end at the
// very end gives no empty last line; an empty text has no lines.
QStringList SplitLines(const QString& text);
