/*
 * Shows the current words for editing; text carries them in and the edited version out, and
 * nothing is stored unless the prompt is confirmed.
 */
#include "schema/VocabularyEditor.h"

#include "app/MessageBoxes.h"
#include "app/Prompter.h"
#include "schema/VocabularyFile.h"

namespace {
constexpr int kVocabularyHelp = 8309;
}

void EditVocabulary() {
    QString text = VocabularyText();
    if (!prompter().showText(kVocabularyHelp, text, QString(), 4800, 6300, true, false))
        return;
    const QString error = ConfirmVocabularyText(text);
    if (!error.isEmpty())
        MsgBox(error, MsgStyle::Critical);
}
