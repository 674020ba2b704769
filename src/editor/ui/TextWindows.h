#pragma once

#include <QString>

// The modal Text window: shows text (editable or read-only) and returns true
// when OK was pressed; only then is text replaced by the edited text.
bool ShowText(int helpContext, QString& text, const QString& filter, double width, double height,
              bool editable, bool wordWrap);

// The one-line text prompt: true when OK was pressed; only then is text replaced.
bool GetText(int helpContext, const QString& prompt, QString& text);
