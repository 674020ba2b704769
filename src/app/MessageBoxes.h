#pragma once

#include <QString>

// A message box with a Help button bound to a topic of the help file.
int HelpMsgBox(const QString& prompt, int style, int helpContext);

// Every question of the program (help topic 9100).
int QuestionBox(const QString& prompt, int style);

// Every one-button notice of the program (help topic 9200).
int WarningBox(const QString& prompt, int style);

// A plain message box: the program title, no Help button.
int MsgBox(const QString& prompt, int style);
