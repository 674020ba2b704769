#pragma once

#include "schema/Vocabularies.h"

#include <QString>

// The vocabulary file: one word per line, CR LF after every word, written as
// UTF-8. Reading takes the encodings the SQL window's files may have (UTF-16
// and UTF-32 by their byte-order mark, UTF-8, else 8-bit text), strips the
// leading spaces of a line (tabs and trailing spaces stay) and skips lines
// left empty. Lines may end in CR LF, a lone CR or a lone LF.

// Appends the words of the file at path to list. False when the file could not
// be opened or read to its end; the words read before a failure stay.
bool LoadWordList(WordList& list, const QString& path);

// Writes every word of list followed by CR LF, replacing the file or adding
// to the words it holds, through the program's atomic save: a failure (a full
// disk among them) leaves the old file whole and returns false with the
// reason in *error.
bool SaveWordList(const QString& path, const WordList& list, bool append, QString* error = nullptr);

// Appends the words of an edited text: one per line, leading spaces stripped,
// empty lines skipped; a last line without a line end counts.
void AddLines(WordList& list, const QString& text);

// Appends every word of list followed by CR LF to text.
void JoinLines(QString& text, const WordList& list);

// Start-up: resets the program-wide vocabulary and reads "_Global" from the
// vocabulary file (globals().vocabFile). A missing or unreadable file is silent.
void LoadVocabulary();

// The text the vocabulary editor starts with: the "_Global" words, one a line.
QString VocabularyText();

// The editor's confirmed text becomes the new "_Global" list and is written
// to the vocabulary file. On a write failure the list keeps the edited words
// and the message to show ("Error saving vocabulary: " + reason) is returned;
// an empty text means success.
QString ConfirmVocabularyText(const QString& text);
