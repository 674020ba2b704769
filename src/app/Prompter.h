#pragma once

#include <QByteArray>
#include <QFlags>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <memory>

// Message-box styles: one button set, one icon and optional flags, combined
// with |. The numbers are those the prompter receives and the help pages name.
namespace MsgStyle {
enum Flag : int {
    OkOnly = 0,
    OkCancel = 1,
    YesNoCancel = 3,
    YesNo = 4,
    Critical = 16,
    Question = 32,
    Exclamation = 48,
    Information = 64,
    DefaultButton2 = 256,
    HelpButton = 16384,
};
}  // namespace MsgStyle
Q_DECLARE_FLAGS(MsgStyles, MsgStyle::Flag)
Q_DECLARE_OPERATORS_FOR_FLAGS(MsgStyles)

// The number of the button that closed a message box.
namespace MsgResult {
inline constexpr int Ok = 1;
inline constexpr int Cancel = 2;  // also Escape and the close box
inline constexpr int Yes = 6;
inline constexpr int No = 7;
}  // namespace MsgResult

// Flags of the file dialogs, as the program passes them.
namespace FileFlags {
inline constexpr int OverwritePrompt = 2;
inline constexpr int HideReadOnly = 4;
inline constexpr int NoChangeDir = 8;
inline constexpr int PathMustExist = 2048;
inline constexpr int FileMustExist = 4096;
inline constexpr int NoReadOnlyReturn = 32768;
}  // namespace FileFlags

// One file dialog of a window: the caller presets it, the prompter shows it
// and, when the user confirms, fills in the chosen file.
struct FileDialogSpec {
    QString fileName;     // preset; the chosen full path after a confirmed dialog
    QString fileTitle;    // the chosen file's name without its folder
    QString filter;       // "Description|patterns|Description|patterns..."
    int filterIndex = 1;  // 1-based, as the filter lists them
    QString defaultExt;   // without the point; added to a name typed without one
    QString initDir;      // the folder the dialog opens in
    QString dialogTitle;
    int flags = 0;  // FileFlags
};

// Every message box, file dialog, colour dialog, one-line prompt and text
// window of the program goes through this interface, so a test can answer it.
class Prompter {
public:
    virtual ~Prompter() = default;

    // A modal message box. The Help button is shown when style holds
    // MsgStyle::HelpButton; it opens helpContext of helpFile. Returns MsgResult.
    virtual int messageBox(const QString& prompt, int style, const QString& title,
                           const QString& helpFile, int helpContext) = 0;

    // File dialogs; false when the user cancelled (nothing chosen).
    virtual bool openFile(FileDialogSpec& dialog) = 0;
    virtual bool saveFile(FileDialogSpec& dialog) = 0;

    // The colour dialog, preset to colour (0x00BBGGRR, or 0x80000000 + a system
    // colour index); false when cancelled, else colour holds the choice.
    virtual bool chooseColor(std::uint32_t& colour) = 0;

    // The one-line text prompt; false when cancelled, else text is replaced.
    virtual bool getText(int helpContext, const QString& prompt, QString& text) = 0;
    // The same prompt for a secret (a passphrase): what is typed is not
    // shown. By default the one-line prompt.
    virtual bool getSecret(int helpContext, const QString& prompt, QString& text) {
        return getText(helpContext, prompt, text);
    }

    // The modal Text window; false when not confirmed, else text is replaced.
    virtual bool showText(int helpContext, QString& text, const QString& filter, double width,
                          double height, bool editable, bool wordWrap) = 0;
    // The same Text window with captionNote, when not empty, after the program
    // title in its caption: what the user should know of the text but that is
    // no part of it (the records a previewed statement's value sets took). By
    // default shown through showText, without the note.
    virtual bool showNotedText(int helpContext, QString& text, const QString& filter, double width,
                               double height, bool editable, bool wordWrap,
                               const QString& captionNote) {
        Q_UNUSED(captionNote);
        return showText(helpContext, text, filter, width, height, editable, wordWrap);
    }

    // The read-only Text window over a UTF-8 text that may be too large to
    // copy (converted records); captionNote, when not empty, follows the
    // program title in its caption. By default shown through showText.
    virtual void showTextUtf8(int helpContext, const QByteArray& utf8, const QString& filter,
                              double width, double height, bool wordWrap,
                              const QString& captionNote) {
        Q_UNUSED(captionNote);
        QString text = QString::fromUtf8(utf8);
        showText(helpContext, text, filter, width, height, false, wordWrap);
    }
};

// The program's prompter. The executable installs the Qt one at start-up and
// tests install a scripted one.
Prompter& prompter();
void setPrompter(std::unique_ptr<Prompter> p);
