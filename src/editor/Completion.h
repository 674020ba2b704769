#pragma once

#include "editor/CompletionIndex.h"

#include <QRect>
#include <QString>

#include <memory>

// Letters and digits of any script, "_", "#", "@" and "$": the characters a
// completed word is made of.
bool IsCompletionNameChar(char32_t c);

// The word completion takes from text in front of the caret: the name
// characters just before it, in text order; may be empty.
QString TypedWordBefore(const QString& textBeforeCaret);

// The editor as completion sees it.
class CompletionEditor {
public:
    virtual bool hasSelection() const = 0;
    virtual QString selectedText() const = 0;
    // The text of the caret's line up to the caret.
    virtual QString lineBeforeCaret() const = 0;
    // Selects the length characters in front of the caret.
    virtual void selectBeforeCaret(qsizetype length) = 0;
    // Replaces the selection by text (inserts it when there is none); the
    // caret ends behind it.
    virtual void replaceSelection(const QString& text) = 0;

protected:
    ~CompletionEditor() = default;
};

// The list of choices as completion sees it: it shows a run of an index's
// entries and keeps the selected row (the user moves it with the arrow keys).
class CompletionChoices {
public:
    virtual void showChoices(std::shared_ptr<const CompletionIndex> index,
                             CompletionIndex::Range range, qsizetype selectedRow) = 0;
    virtual void hideChoices() = 0;
    virtual qsizetype selectedRow() const = 0;
    virtual void selectRow(qsizetype row) = 0;

protected:
    ~CompletionChoices() = default;
};

// Completes the word in front of the caret from one list name's words. One
// match replaces the typed word at once; several are offered in the list,
// which narrows as the user types on and inserts the chosen word.
class Completion {
public:
    Completion(CompletionEditor& editor, CompletionChoices& choices);

    // Ctrl+T, Ctrl+F, Ctrl+.: the modifiers say the mode. Returns the number
    // of matches.
    qsizetype Complete(const CompletionWords& words, const QString& listName, bool shift, bool alt);

    // A character typed while the list is shown (Esc, Backspace and Enter as
    // their control characters). Returns false when the list does not take it
    // (an empty text: the list's own navigation keys).
    bool keyPress(const QString& text);
    // Inserts the selected entry's word followed by suffix.
    void AcceptOption(const QString& suffix);
    // Hides the list; the editor keeps the word typed so far.
    void cancel();

    bool isChoosing() const { return mChoosing; }
    const QString& typed() const { return mTyped; }
    bool acronymMode() const { return mAcronymMode; }
    qsizetype replaceLength() const { return mReplaceLength; }

    // The indexes built so far, kept between completions.
    const CompletionIndexes& indexes() const { return mIndexes; }

private:
    void ReplaceWord(const QString& text);
    void SyncListToTyped();

    CompletionEditor& mEditor;
    CompletionChoices& mChoices;
    CompletionIndexes mIndexes;
    std::shared_ptr<const CompletionIndex> mIndex;
    CompletionIndex::Range mRange;
    QString mTyped;
    bool mAcronymMode = false;
    bool mChoosing = false;
    qsizetype mReplaceLength = 0;
};

// Where the list goes: under the caret's rectangle, a few pixels to its right,
// moved left and up as far as needed to stay inside the editor (all in the
// same coordinates).
QRect PlaceCompletionList(const QRect& caret, const QRect& editor, const QSize& list);

// Rows the list shows for n entries: at most 7.
inline int CompletionRows(qsizetype n) {
    return int(n < 7 ? n : 7);
}
