/*
 * Completes the word at the caret. Complete looks up the matches and either replaces the text at
 * once or opens the list, which keyPress then steers until AcceptOption or cancel closes it.
 * mChoosing is true only while the list is open, and mIndex is let go when it closes.
 * mReplaceLength follows the length of the text last written, so the next replacement covers
 * exactly that text.
 */
#include "editor/Completion.h"

#include <QChar>

bool IsCompletionNameChar(char32_t c) {
    return QChar::isLetterOrNumber(c) || c == U'_' || c == U'#' || c == U'@' || c == U'$';
}

QString TypedWordBefore(const QString& textBeforeCaret) {
    qsizetype start = textBeforeCaret.size();
    while (start > 0) {
        qsizetype charStart = start - 1;
        char32_t c = textBeforeCaret.at(charStart).unicode();
        // A character beyond 16 bits takes two QChars; half of one would fail the name test and
        // cut the word short.
        if (QChar::isLowSurrogate(c) && charStart > 0 &&
            textBeforeCaret.at(charStart - 1).isHighSurrogate()) {
            --charStart;
            c = QChar::surrogateToUcs4(textBeforeCaret.at(charStart),
                                       textBeforeCaret.at(start - 1));
        }
        if (!IsCompletionNameChar(c))
            break;
        start = charStart;
    }
    return textBeforeCaret.mid(start);
}

Completion::Completion(CompletionEditor& editor, CompletionChoices& choices)
    : mEditor(editor), mChoices(choices) {}

qsizetype Completion::Complete(const CompletionWords& words, const QString& listName, bool shift,
                               bool alt) {
    const CompletionMode mode = CompletionModeFor(shift, alt);
    mAcronymMode = IsAcronymMode(mode);
    if (mChoosing)
        cancel();
    // A selection is taken whole, even with characters that could not be part of a typed name.
    mTyped = mEditor.hasSelection() ? mEditor.selectedText()
                                    : TypedWordBefore(mEditor.lineBeforeCaret());
    mReplaceLength = mTyped.size();
    mIndex = mIndexes.index(words, listName, mode);
    mRange = mIndex->matching(mTyped.toUpper());
    if (mRange.count == 0) {
        mIndex.reset();
        return 0;
    }
    if (mRange.count == 1) {
        // The only candidate replaces the typed word at once.
        ReplaceWord(mIndex->word(mRange.first));
        mIndex.reset();
        return 1;
    }
    mChoosing = true;
    mChoices.showChoices(mIndex, mRange, 0);
    return mRange.count;
}

bool Completion::keyPress(const QString& text) {
    if (!mChoosing || text.isEmpty())
        return false;
    const QList<uint> codes = text.toUcs4();
    for (const char32_t c : codes) {
        // Accepting or cancelling closes the list midway through text; the characters after that
        // are not looked at.
        if (!mChoosing)
            break;
        if (c == 27) {
            cancel();
        } else if (IsCompletionNameChar(c)) {
            mTyped += QString::fromUcs4(&c, 1);
            SyncListToTyped();
        } else if (c == 8) {
            if (!mTyped.isEmpty()) {
                // The last character, whole even when it is a surrogate pair.
                qsizetype cut = 1;
                if (mTyped.size() >= 2 && mTyped.back().isLowSurrogate() &&
                    mTyped.at(mTyped.size() - 2).isHighSurrogate())
                    cut = 2;
                mTyped.chop(cut);
                SyncListToTyped();
            }
        } else if (c <= 32 || !QChar::isPrint(c)) {
            // Enter, Tab and Space accept the entry without being inserted themselves.
            AcceptOption(QString());
        } else {
            // Other characters end the word and follow it: "(" on the entry OrderID gives
            // "OrderID(".
            AcceptOption(QString::fromUcs4(&c, 1));
        }
    }
    return true;
}

void Completion::AcceptOption(const QString& suffix) {
    if (!mIndex)
        return;
    const qsizetype row = mChoosing ? mChoices.selectedRow() : 0;
    // mChoosing drops before the list hides, so a cancel arriving during hideChoices returns at
    // once and leaves mIndex for the replacement below.
    if (mChoosing) {
        mChoosing = false;
        mChoices.hideChoices();
    }
    // With no row selected (-1) the editor keeps the word as typed.
    if (row >= 0 && row < mRange.count)
        ReplaceWord(mIndex->word(mRange.first + row) + suffix);
    mIndex.reset();
}

void Completion::cancel() {
    if (!mChoosing)
        return;
    mChoosing = false;
    mIndex.reset();
    mChoices.hideChoices();
}

void Completion::ReplaceWord(const QString& text) {
    if (!mEditor.hasSelection())
        mEditor.selectBeforeCaret(mReplaceLength);
    mEditor.replaceSelection(text);
    mReplaceLength = text.size();
}

void Completion::SyncListToTyped() {
    ReplaceWord(mTyped);
    // The search covers the full mRange each time, which typing never shrinks, so Backspace can
    // lead back to earlier rows. On -1 the selected row stays where it was.
    const qsizetype row = mIndex->narrowed(mRange, mTyped.toUpper());
    if (row >= 0)
        mChoices.selectRow(row);
}

QRect PlaceCompletionList(const QRect& caret, const QRect& editor, const QSize& list) {
    int left = caret.left() + 5;
    int top = caret.bottom() + 1;
    // Built from left and width because QRect::right() is one less than their sum. With an editor
    // 400 wide from 0, a list 150 wide and left at 305, the list moves to 250.
    if (left + list.width() > editor.left() + editor.width())
        left = editor.left() + editor.width() - list.width();
    if (top + list.height() > editor.top() + editor.height())
        top = editor.top() + editor.height() - list.height();
    return QRect(QPoint(left, top), list);
}
