#pragma once

#include "app/Prompter.h"

#include <functional>

// The program's Text window and one-line text prompt. The editor's windows
// make them, and the start-up hands them to the prompter; one left empty
// shows nothing and answers as if cancelled.
struct TextPrompts {
    std::function<bool(int helpContext, QString& text, const QString& filter, double width,
                       double height, bool editable, bool wordWrap, const QString& captionNote)>
        showText;
    std::function<void(int helpContext, const QByteArray& utf8, const QString& filter, double width,
                       double height, bool wordWrap, const QString& captionNote)>
        showTextUtf8;
    std::function<bool(int helpContext, const QString& prompt, QString& text)> getText;
};

// The program's prompter: its own message box, Qt's file and colour dialogs,
// and the text window and text prompt it is given.
class QtPrompter : public Prompter {
public:
    explicit QtPrompter(TextPrompts texts = {}) : mTexts(std::move(texts)) {}

    // Replaces the text windows: the start-up gives the ones that copy into
    // the frame's SQL window once the frame is made.
    void setTextPrompts(TextPrompts texts) { mTexts = std::move(texts); }

    int messageBox(const QString& prompt, int style, const QString& title, const QString& helpFile,
                   int helpContext) override;
    bool openFile(FileDialogSpec& dialog) override;
    bool saveFile(FileDialogSpec& dialog) override;
    bool chooseColor(std::uint32_t& colour) override;
    bool getText(int helpContext, const QString& prompt, QString& text) override;
    // A dialog of its own ("dlgSecret"), the typed text masked.
    bool getSecret(int helpContext, const QString& prompt, QString& text) override;
    bool showText(int helpContext, QString& text, const QString& filter, double width,
                  double height, bool editable, bool wordWrap) override;
    bool showNotedText(int helpContext, QString& text, const QString& filter, double width,
                       double height, bool editable, bool wordWrap,
                       const QString& captionNote) override;
    void showTextUtf8(int helpContext, const QByteArray& utf8, const QString& filter, double width,
                      double height, bool wordWrap, const QString& captionNote) override;

private:
    bool fileDialog(FileDialogSpec& dialog, bool save);

    TextPrompts mTexts;
};
