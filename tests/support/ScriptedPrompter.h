#pragma once

#include "app/Prompter.h"

#include <QString>
#include <deque>
#include <functional>
#include <optional>
#include <vector>

// A prompter for tests: records every prompt and answers from queues that the
// test fills beforehand. A prompt with no queued answer fails the test and is
// answered with Cancel, so a test never hangs on a dialog.
class ScriptedPrompter : public Prompter {
public:
    enum class Kind { Message, OpenFile, SaveFile, Colour, GetText, ShowText };

    struct Prompt {
        Kind kind = Kind::Message;
        QString text;   // message text, prompt, or the text shown
        int style = 0;  // message style
        QString title;  // message title, file dialog title
        int helpContext = 0;
        QString filter;         // file dialogs and text window
        int flags = 0;          // file dialogs
        QString fileName;       // file dialogs: the preset name
        QString defaultExt;     // file dialogs
        bool editable = false;  // text window
        bool wordWrap = false;  // text window
        QString captionNote;    // text window: what its caption adds
        double width = 0, height = 0;
    };

    // Answer of a text window: whether OK was pressed and the text it returns.
    struct TextAnswer {
        bool ok = false;
        std::optional<QString> text;  // replaces the text when ok; unchanged when empty
    };

    // Queue answers, consumed in order per kind.
    void answerMessage(int result) { mMessages.push_back(result); }
    void answerFile(const QString& path) { mFiles.push_back(path); }  // empty path = cancel
    void cancelFile() { mFiles.push_back(std::nullopt); }
    void answerColour(std::optional<std::uint32_t> colour) { mColours.push_back(colour); }
    void answerText(std::optional<QString> text) { mTexts.push_back(std::move(text)); }
    void answerShowText(bool ok, std::optional<QString> text = std::nullopt) {
        mShowTexts.push_back(TextAnswer{ok, std::move(text)});
    }
    // Answers every text window whose queue is empty with a call of fn.
    void onShowText(std::function<bool(QString&)> fn) { mShowTextFn = std::move(fn); }

    const std::vector<Prompt>& prompts() const { return mPrompts; }
    std::vector<Prompt> prompts(Kind kind) const;
    const Prompt& last() const;
    void clear();
    // True when every queued answer has been used.
    bool drained() const;

    int messageBox(const QString& prompt, int style, const QString& title, const QString& helpFile,
                   int helpContext) override;
    bool openFile(FileDialogSpec& dialog) override;
    bool saveFile(FileDialogSpec& dialog) override;
    bool chooseColor(std::uint32_t& colour) override;
    bool getText(int helpContext, const QString& prompt, QString& text) override;
    bool showText(int helpContext, QString& text, const QString& filter, double width,
                  double height, bool editable, bool wordWrap) override;
    bool showNotedText(int helpContext, QString& text, const QString& filter, double width,
                       double height, bool editable, bool wordWrap,
                       const QString& captionNote) override;

private:
    bool fileDialog(Kind kind, FileDialogSpec& dialog);

    std::vector<Prompt> mPrompts;
    std::deque<int> mMessages;
    std::deque<std::optional<QString>> mFiles;
    std::deque<std::optional<std::uint32_t>> mColours;
    std::deque<std::optional<QString>> mTexts;
    std::deque<TextAnswer> mShowTexts;
    std::function<bool(QString&)> mShowTextFn;
};

// The scripted prompter that the test main installs for every test.
ScriptedPrompter& scripted();
