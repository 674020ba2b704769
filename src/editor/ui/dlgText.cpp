/*
 * A small modal prompt laid out at fixed positions given in twips. The caller runs prepare, then
 * exec, then reads confirmed() and text(). mConfirmed is set by the OK handler alone, so every
 * other way of closing counts as Cancel.
 */
#include "editor/ui/dlgText.h"

#include "app/Twips.h"

#include "app/AppGlobals.h"
#include "app/ui/Help.h"

#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <cmath>

namespace {

QRect pxRect(int left, int top, int width, int height) {
    return QRect(TwipsToPixels(left), TwipsToPixels(top), TwipsToPixels(width),
                 TwipsToPixels(height));
}

}  // namespace

dlgText::dlgText(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("dlgText"));
    setWindowTitle(AppTitle());
    setAccessibleName(AppTitle());
    // Listing the title bar's parts leaves out the minimise, maximise and context help buttons.
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowCloseButtonHint);

    mPrompt = new QLabel(this);
    mPrompt->setObjectName(QStringLiteral("lblPrompt"));
    mPrompt->setGeometry(pxRect(120, 120, 3255, 300));

    mText = new QLineEdit(this);
    mText->setObjectName(QStringLiteral("txtText"));
    mText->setGeometry(pxRect(120, 480, 3255, 300));

    mOK = new QPushButton(QStringLiteral("O&K"), this);
    mOK->setObjectName(QStringLiteral("cmdOK"));
    // The accessible name goes without the mnemonic mark that the caption carries.
    mOK->setAccessibleName(QStringLiteral("OK"));
    mOK->setGeometry(pxRect(480, 960, 975, 345));
    // Lets Enter in the text line press OK.
    mOK->setDefault(true);

    mCancel = new QPushButton(QStringLiteral("&Cancel"), this);
    mCancel->setObjectName(QStringLiteral("cmdCancel"));
    mCancel->setAccessibleName(QStringLiteral("Cancel"));
    mCancel->setGeometry(pxRect(2040, 960, 975, 345));

    connect(mOK, &QPushButton::clicked, this, &dlgText::cmdOK_Click);
    connect(mCancel, &QPushButton::clicked, this, &dlgText::cmdCancel_Click);

    // The controls have no layout to move them, so the size is fixed. pxRect serves here only to
    // convert the size.
    setFixedSize(pxRect(0, 0, 3510, 1425).size());
}

void dlgText::prepare(int helpContext, const QString& prompt, const QString& text) {
    mHelpContext = helpContext;
    mPrompt->setText(prompt);
    mPrompt->setAccessibleName(prompt);
    mText->setAccessibleName(prompt);
    mText->setText(text);
    // With everything selected, the first key typed replaces the suggestion.
    mText->setSelection(0, int(text.size()));
    mText->setFocus();
    // Clears the OK of an earlier showing, should the window be used again.
    mConfirmed = false;
}

void dlgText::keyPressEvent(QKeyEvent* event) {
    // The text line does not use F1, so the key comes up to the dialog. All other keys must reach
    // QDialog, which handles Enter and Esc.
    if (event->key() == Qt::Key_F1 && event->modifiers() == Qt::NoModifier) {
        HelpTopic(mHelpContext);
        return;
    }
    QDialog::keyPressEvent(event);
}

QString dlgText::text() const {
    return mText->text();
}

void dlgText::cmdOK_Click() {
    mConfirmed = true;
    accept();
}

// Esc and the close box come here too, through reject.
void dlgText::cmdCancel_Click() {
    reject();
}
