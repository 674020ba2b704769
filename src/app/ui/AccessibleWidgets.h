#pragma once

// What a screen reader is told of Qt's own controls where Qt tells it too
// little or the wrong thing, installed once for the whole program:
// - a drop-down with a name of its own says that name (Qt on Linux names
//   every drop-down after its current value) and its current value as its value;
// - a plain-text box reports each character where it is drawn (Qt reports
//   every line's characters as if they were on the first line);
// - the program's message box is an alert, as a standard message box is.
void InstallAccessibleWidgets();
