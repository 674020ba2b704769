/*
 * Sends notices to the installed prompter under the program title. Question and warning boxes
 * differ only in their help topic, and the Help button is forced on or off here, whatever the
 * caller's style says.
 */
#include "app/MessageBoxes.h"

#include "app/AppGlobals.h"

int HelpMsgBox(const QString& prompt, MsgStyles style, int helpContext) {
    return prompter().messageBox(prompt, (style | MsgStyle::HelpButton).toInt(), AppTitle(),
                                 globals().helpFile, helpContext);
}

int QuestionBox(const QString& prompt, MsgStyles style) {
    return HelpMsgBox(prompt, style, 9100);
}

int WarningBox(const QString& prompt, MsgStyles style) {
    return HelpMsgBox(prompt, style, 9200);
}

int MsgBox(const QString& prompt, MsgStyles style) {
    return prompter().messageBox(prompt, (style & ~MsgStyle::HelpButton).toInt(), AppTitle(),
                                 QString(), 0);
}
