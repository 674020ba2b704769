#pragma once

#include <QDialog>

class QKeyEvent;
class QLabel;
class QLineEdit;
class QPushButton;

// The text prompt: one line of text under a prompt, OK on Enter, Cancel on Esc.
class dlgText : public QDialog {
    Q_OBJECT

public:
    explicit dlgText(QWidget* parent = nullptr);

    // Sets the prompt up for one showing: the suggested text wholly selected.
    void prepare(int helpContext, const QString& prompt, const QString& text);

    bool confirmed() const { return mConfirmed; }
    QString text() const;
    int helpContext() const { return mHelpContext; }

protected:
    void keyPressEvent(QKeyEvent* event) override;

private slots:
    void cmdOK_Click();
    void cmdCancel_Click();

private:
    QLabel* mPrompt = nullptr;
    QLineEdit* mText = nullptr;
    QPushButton* mOK = nullptr;
    QPushButton* mCancel = nullptr;
    int mHelpContext = 0;
    bool mConfirmed = false;
};
