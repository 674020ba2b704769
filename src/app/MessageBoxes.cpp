/*
 * Sends message boxes to the installed prompter under the program's title. Questions and warnings
 * pass through HelpMsgBox, which forces the Help button on; MsgBox strips it, having no topic to
 * open.
 */
#include "app/MessageBoxes.h"

#include "app/AppGlobals.h"
#include "app/Prompter.h"

int HelpMsgBox(const QString& prompt, int style, int helpContext) {
    return prompter().messageBox(prompt, style | MsgStyle::HelpButton, AppTitle(),
                                 globals().helpFile, helpContext);
}

int QuestionBox(const QString& prompt, int style) { return HelpMsgBox(prompt, style, 9100); }

int WarningBox(const QString& prompt, int style) { return HelpMsgBox(prompt, style, 9200); }

int MsgBox(const QString& prompt, int style) {
    return prompter().messageBox(prompt, style & ~MsgStyle::HelpButton, AppTitle(), QString(), 0);
}
