#pragma once

#include <QString>

// The text of a program resource of the help-text kind, trailing spaces
// removed. The only one is 101, the keyboard shortcut list. An unknown number
// raises AppError.
QString LoadHelpText(int number);
