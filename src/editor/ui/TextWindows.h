#pragma once

#include "app/ui/QtPrompter.h"
#include "editor/SqlWindowLink.h"

#include <QByteArray>
#include <QString>

// The Text window and the text prompt below, as the program's prompter shows
// them; the Text window's Copy to SQL Window goes to toSqlWindow.
TextPrompts EditorTextPrompts(SqlWindowInserter toSqlWindow = {});

// The modal Text window: shows text (editable or read-only) and returns true
// when OK was pressed; only then is text replaced by the edited text. Its
// Copy to SQL Window goes to toSqlWindow (nowhere when empty); captionNote,
// when not empty, follows the program title in the caption.
bool ShowText(int helpContext, QString& text, const QString& filter, double width, double height,
              bool editable, bool wordWrap, const SqlWindowInserter& toSqlWindow = {},
              const QString& captionNote = {});

// The read-only Text window over a UTF-8 text of any size, shown as it is;
// captionNote, when not empty, follows the program title in the caption.
void ShowTextUtf8(int helpContext, const QByteArray& utf8, const QString& filter, double width,
                  double height, bool wordWrap, const QString& captionNote,
                  const SqlWindowInserter& toSqlWindow = {});

// The one-line text prompt: true when OK was pressed; only then is text replaced.
bool GetText(int helpContext, const QString& prompt, QString& text);
