#pragma once

#include <QDialog>
#include <QString>
#include <vector>

class QLabel;
class QPushButton;

// The program's message box: prompt, icon and buttons from one style number
// (MsgStyle), the result as a button number (MsgResult). Escape and the close
// box answer Cancel when there is a Cancel button and OK in an OK-only box;
// otherwise the user must press a button. The Help button opens the help topic
// and leaves the box open; F1 does the same.
class MessageDialog : public QDialog {
    Q_OBJECT

public:
    MessageDialog(const QString& prompt, int style, const QString& title, const QString& helpFile,
                  int helpContext, QWidget* parent = nullptr);

    // Shows the box modal and returns the number of the button pressed.
    int run();

    // The button answering result (MsgResult), or nullptr when the box has none.
    QPushButton* button(int result) const;
    QPushButton* helpButton() const { return mHelp; }
    QPushButton* defaultButton() const { return mDefault; }

public slots:
    void reject() override;

protected:
    void keyPressEvent(QKeyEvent* event) override;

private slots:
    void cmdHelp_Click();

private:
    struct Choice {
        QPushButton* button;
        int result;
    };

    void addButton(const QString& caption, const char* name, int result);

    QString mHelpFile;
    int mHelpContext = 0;
    int mEscapeResult = 0;  // 0: Escape does nothing
    std::vector<Choice> mChoices;
    QPushButton* mHelp = nullptr;
    QPushButton* mDefault = nullptr;
    QLabel* mPrompt = nullptr;
};
