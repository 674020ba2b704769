/*
 * Answers dialogs without showing any: each call notes a Prompt in mPrompts, then takes the front
 * answer of the queue for its sort of dialog and turns it into the return value and the out
 * parameter. The prompt is noted before the answer is looked up, so an unexpected one is on record
 * too. Open and save dialogs share one queue; otherwise the queues are independent, and answers
 * need the right order only within their own queue. A cancelled dialog leaves the caller's value
 * as it was.
 */
#include "ScriptedPrompter.h"

#include <gtest/gtest.h>
#include <QFileInfo>

namespace {
ScriptedPrompter::Prompt makePrompt(ScriptedPrompter::Kind kind, const QString& text) {
    ScriptedPrompter::Prompt p;
    p.kind = kind;
    p.text = text;
    return p;
}
}  // namespace

std::vector<ScriptedPrompter::Prompt> ScriptedPrompter::prompts(Kind kind) const {
    std::vector<Prompt> out;
    for (const Prompt& p : mPrompts)
        if (p.kind == kind)
            out.push_back(p);
    return out;
}

// The reference may point into mPrompts, so it can dangle once another prompt is noted or clear()
// runs. With nothing noted it is a static blank Message prompt.
const ScriptedPrompter::Prompt& ScriptedPrompter::last() const {
    static const Prompt none = makePrompt(Kind::Message, QString());
    return mPrompts.empty() ? none : mPrompts.back();
}

// Drops unused answers and the onShowText callback along with the records, so none of them reaches
// a later prompt.
void ScriptedPrompter::clear() {
    mPrompts.clear();
    mMessages.clear();
    mFiles.clear();
    mColours.clear();
    mTexts.clear();
    mShowTexts.clear();
    mShowTextFn = nullptr;
}

// A callback set with onShowText does not count here, since it is never used up.
bool ScriptedPrompter::drained() const {
    return mMessages.empty() && mFiles.empty() && mColours.empty() && mTexts.empty() &&
           mShowTexts.empty();
}

int ScriptedPrompter::messageBox(const QString& prompt, int style, const QString& title,
                                 const QString&, int helpContext) {
    Prompt p = makePrompt(Kind::Message, prompt);
    p.style = style;
    p.title = title;
    p.helpContext = helpContext;
    mPrompts.push_back(p);
    // A queued answer is taken even by a one-button notice, so a notice the test did not plan for
    // uses up the answer meant for the next question. With the queue empty only the low three bits
    // of style decide: 0x41 is compared as 1.
    if (mMessages.empty()) {
        // One-button notices need no answer; anything else must be scripted.
        if ((style & 0x7) == MsgStyle::OkOnly)
            return MsgResult::Ok;
        ADD_FAILURE() << "unexpected message box: " << prompt.toStdString();
        return MsgResult::Cancel;
    }
    const int r = mMessages.front();
    mMessages.pop_front();
    return r;
}

bool ScriptedPrompter::fileDialog(Kind kind, FileDialogSpec& dialog) {
    Prompt p = makePrompt(kind, QString());
    p.filter = dialog.filter;
    p.flags = dialog.flags;
    p.fileName = dialog.fileName;
    p.defaultExt = dialog.defaultExt;
    p.title = dialog.dialogTitle;
    mPrompts.push_back(p);
    if (mFiles.empty()) {
        ADD_FAILURE() << "unexpected file dialog";
        return false;
    }
    const std::optional<QString> path = mFiles.front();
    mFiles.pop_front();
    // cancelFile() queues no path and answerFile("") an empty one; both cancel and leave the
    // dialog untouched.
    if (!path || path->isEmpty())
        return false;
    dialog.fileName = *path;
    // For /tmp/a.sql the title is a.sql.
    dialog.fileTitle = QFileInfo(*path).fileName();
    return true;
}

bool ScriptedPrompter::openFile(FileDialogSpec& dialog) {
    return fileDialog(Kind::OpenFile, dialog);
}

bool ScriptedPrompter::saveFile(FileDialogSpec& dialog) {
    return fileDialog(Kind::SaveFile, dialog);
}

bool ScriptedPrompter::chooseColor(std::uint32_t& colour) {
    // The preset colour is noted in bare hex, so 255 reads "ff".
    Prompt p = makePrompt(Kind::Colour, QString::number(colour, 16));
    mPrompts.push_back(p);
    if (mColours.empty()) {
        ADD_FAILURE() << "unexpected colour dialog";
        return false;
    }
    const auto c = mColours.front();
    mColours.pop_front();
    if (!c)
        return false;
    colour = *c;
    return true;
}

bool ScriptedPrompter::getText(int helpContext, const QString& prompt, QString& text) {
    Prompt p = makePrompt(Kind::GetText, prompt);
    p.helpContext = helpContext;
    mPrompts.push_back(p);
    if (mTexts.empty()) {
        ADD_FAILURE() << "unexpected text prompt: " << prompt.toStdString();
        return false;
    }
    const auto t = mTexts.front();
    mTexts.pop_front();
    if (!t)
        return false;
    text = *t;
    return true;
}

bool ScriptedPrompter::showText(int helpContext, QString& text, const QString& filter, double width,
                                double height, bool editable, bool wordWrap) {
    return showNotedText(helpContext, text, filter, width, height, editable, wordWrap, QString());
}

bool ScriptedPrompter::showNotedText(int helpContext, QString& text, const QString& filter,
                                     double width, double height, bool editable, bool wordWrap,
                                     const QString& captionNote) {
    Prompt p = makePrompt(Kind::ShowText, text);
    p.captionNote = captionNote;
    p.helpContext = helpContext;
    p.filter = filter;
    p.editable = editable;
    p.wordWrap = wordWrap;
    p.width = width;
    p.height = height;
    mPrompts.push_back(p);
    // A queued answer comes first, then the callback, and only then the default for an unscripted
    // window.
    if (mShowTexts.empty()) {
        if (mShowTextFn)
            return mShowTextFn(text);
        // A read-only text window only shows; closing it is all a user can do.
        if (!editable)
            return false;
        ADD_FAILURE() << "unexpected editable text window";
        return false;
    }
    const TextAnswer a = mShowTexts.front();
    mShowTexts.pop_front();
    // New text counts only together with OK: an answer of false with a text leaves the caller's
    // text alone.
    if (a.ok && a.text)
        text = *a.text;
    return a.ok;
}
