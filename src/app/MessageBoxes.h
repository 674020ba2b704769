#pragma once

#include "app/Prompter.h"

#include <QString>

// A message box with a Help button bound to a topic of the help file.
int HelpMsgBox(const QString& prompt, MsgStyles style, int helpContext);

// Every question of the program (help topic 9100).
int QuestionBox(const QString& prompt, MsgStyles style);

// Every one-button notice of the program (help topic 9200).
int WarningBox(const QString& prompt, MsgStyles style);

// A plain message box: the program title, no Help button.
int MsgBox(const QString& prompt, MsgStyles style);
