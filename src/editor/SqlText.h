#pragma once

#include <QString>

// The line end a file's text uses: its first CR LF, LF or lone CR; LF for a
// text without any line end.
QString DetectLineEnd(const QString& text);

// The editor's text as the document holds it (a paragraph separator between
// lines) with every line break written as lineEnd.
QString WithLineEnds(const QString& documentText, const QString& lineEnd);

// The SQL to run from a selection: spaces trimmed at both ends, then every
// leading space, tab, carriage return and line feed skipped. Empty when the
// selection holds only blanks.
QString SqlToExecute(const QString& selection);
