#pragma once

#include "app/Prompter.h"

// The program's prompter: its own message box, Qt's file and colour dialogs,
// and the program's text window and text prompt.
class QtPrompter : public Prompter {
public:
    int messageBox(const QString& prompt, int style, const QString& title, const QString& helpFile,
                   int helpContext) override;
    bool openFile(FileDialogSpec& dialog) override;
    bool saveFile(FileDialogSpec& dialog) override;
    bool chooseColor(std::uint32_t& colour) override;
    bool getText(int helpContext, const QString& prompt, QString& text) override;
    bool showText(int helpContext, QString& text, const QString& filter, double width,
                  double height, bool editable, bool wordWrap) override;
    void showTextUtf8(int helpContext, const QByteArray& utf8, const QString& filter, double width,
                      double height, bool wordWrap, const QString& captionNote) override;

private:
    bool fileDialog(FileDialogSpec& dialog, bool save);
};
