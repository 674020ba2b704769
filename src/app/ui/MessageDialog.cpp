/*
 * Decodes the style number in the constructor: one group of bits picks the icon, another the
 * buttons, a third the default button. addButton fills mChoices, and the default button, the
 * Escape answer, button() and the button row are all worked out from that list, so the buttons
 * must be added before any of these steps. A press reaches done() with the button's number, which
 * ends the exec() inside run(). Escape and the close box go through reject(), which answers only
 * when the constructor found an answer for them.
 */
#include "app/ui/MessageDialog.h"

#include "app/Prompter.h"
#include "app/ui/AccessibleWidgets.h"
#include "app/ui/Help.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

namespace {

// Results of the less common button sets.
constexpr int kAbort = 3;
constexpr int kRetry = 4;
constexpr int kIgnore = 5;
// These two are button sets, compared with the low bits of the style, while the three above are
// results. kIgnore and kRetryCancel are both 5 but are never compared with each other.
constexpr int kAbortRetryIgnore = 2;
constexpr int kRetryCancel = 5;

// Bits 0x70 hold one icon number, not separate flags, so they are compared as a whole.
// SP_CustomBase stands for "no icon" here, and the constructor then adds no picture.
QStyle::StandardPixmap iconOf(int style) {
    switch (style & 0x70) {
        case MsgStyle::Critical:
            return QStyle::SP_MessageBoxCritical;
        case MsgStyle::Question:
            return QStyle::SP_MessageBoxQuestion;
        case MsgStyle::Exclamation:
            return QStyle::SP_MessageBoxWarning;
        case MsgStyle::Information:
            return QStyle::SP_MessageBoxInformation;
        default:
            return QStyle::SP_CustomBase;
    }
}

}  // namespace

MessageDialog::MessageDialog(const QString& prompt, int style, const QString& title,
                             const QString& helpFile, int helpContext, QWidget* parent)
    : QDialog(parent), mHelpFile(helpFile), mHelpContext(helpContext) {
    InstallAccessibleWidgets();  // the box reads as an alert
    setObjectName(QStringLiteral("MessageBox"));
    setWindowTitle(title);
    // A reader says the box's name and description: its title and its text.
    setAccessibleName(title.isEmpty() ? prompt : title);
    setAccessibleDescription(prompt);
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);

    auto* top = new QHBoxLayout;
    const QStyle::StandardPixmap icon = iconOf(style);
    if (icon != QStyle::SP_CustomBase) {
        auto* picture = new QLabel(this);
        picture->setObjectName(QStringLiteral("imgIcon"));
        // The parameter named style hides the widget's style() method, hence this->style().
        const int size = this->style()->pixelMetric(QStyle::PM_MessageBoxIconSize, nullptr, this);
        picture->setPixmap(this->style()->standardIcon(icon, nullptr, this).pixmap(size, size));
        picture->setAccessibleName(tr("Message icon"));
        picture->setAlignment(Qt::AlignTop);
        top->addWidget(picture);
    }
    mPrompt = new QLabel(prompt, this);
    mPrompt->setObjectName(QStringLiteral("lblPrompt"));
    // Unnamed, the label reads as its text.
    mPrompt->setTextFormat(Qt::PlainText);
    mPrompt->setWordWrap(true);
    mPrompt->setTextInteractionFlags(Qt::TextSelectableByMouse);
    mPrompt->setMinimumWidth(240);
    top->addWidget(mPrompt, 1);

    // The low three bits select the button set, and a number without a case gets a lone OK, so
    // mChoices is never empty. The order of the addButton calls matters: it is the order on screen
    // and the order the default button is counted in.
    switch (style & 0x7) {
        case MsgStyle::OkCancel:
            addButton(tr("OK"), "cmdOK", MsgResult::Ok);
            addButton(tr("Cancel"), "cmdCancel", MsgResult::Cancel);
            break;
        case kAbortRetryIgnore:
            addButton(tr("&Abort"), "cmdAbort", kAbort);
            addButton(tr("&Retry"), "cmdRetry", kRetry);
            addButton(tr("&Ignore"), "cmdIgnore", kIgnore);
            break;
        case MsgStyle::YesNoCancel:
            addButton(tr("&Yes"), "cmdYes", MsgResult::Yes);
            addButton(tr("&No"), "cmdNo", MsgResult::No);
            addButton(tr("Cancel"), "cmdCancel", MsgResult::Cancel);
            break;
        case MsgStyle::YesNo:
            addButton(tr("&Yes"), "cmdYes", MsgResult::Yes);
            addButton(tr("&No"), "cmdNo", MsgResult::No);
            break;
        case kRetryCancel:
            addButton(tr("&Retry"), "cmdRetry", kRetry);
            addButton(tr("Cancel"), "cmdCancel", MsgResult::Cancel);
            break;
        default:
            addButton(tr("OK"), "cmdOK", MsgResult::Ok);
            break;
    }
    // Cancel wins over the single-button rule. Yes/No and Abort/Retry/Ignore have neither a Cancel
    // nor a single button, so mEscapeResult stays 0 there and Escape is refused.
    if (button(MsgResult::Cancel))
        mEscapeResult = MsgResult::Cancel;
    else if (mChoices.size() == 1)
        mEscapeResult = mChoices.front().result;
    // A box that needs an answer offers no close box.
    if (!mEscapeResult)
        setWindowFlags((windowFlags() | Qt::CustomizeWindowHint | Qt::WindowTitleHint) &
                       ~Qt::WindowCloseButtonHint);

    // 256 makes the second button the default, 512 the third.
    const std::size_t defaultIndex = std::size_t((style >> 8) & 0x3);
    // An index past the last button falls back to the first. A style with 512 gives index 2, which
    // is the third button of Yes/No/Cancel, but in a Yes/No box 2 is not below the size 2, so Yes
    // is the default.
    mDefault = mChoices[defaultIndex < mChoices.size() ? defaultIndex : 0].button;
    mDefault->setDefault(true);
    mDefault->setFocus();

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    for (const Choice& c : mChoices)
        buttons->addWidget(c.button);
    if (style & MsgStyle::HelpButton) {
        mHelp = new QPushButton(tr("Help"), this);
        mHelp->setObjectName(QStringLiteral("cmdHelp"));
        mHelp->setAccessibleName(tr("Help"));
        // Without auto-default, Help does not become the default button when it gets the focus, so
        // Enter still presses the default answer.
        mHelp->setAutoDefault(false);
        connect(mHelp, &QPushButton::clicked, this, &MessageDialog::cmdHelp_Click);
        buttons->addWidget(mHelp);
    }
    buttons->addStretch(1);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addLayout(buttons);
    // The box stays at the size its contents ask for, and the user cannot resize it.
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

// Makes a button and records it with its result. The accessible name is the caption without its
// mnemonic mark, so "&Retry" is announced as "Retry". The result must be above 0, because run()
// takes 0 or less to mean that no button was pressed.
void MessageDialog::addButton(const QString& caption, const char* name, int result) {
    auto* b = new QPushButton(caption, this);
    b->setObjectName(QString::fromLatin1(name));
    QString plain = caption;
    b->setAccessibleName(plain.remove(QLatin1Char('&')));
    connect(b, &QPushButton::clicked, this, [this, result] { done(result); });
    mChoices.push_back(Choice{b, result});
}

// Searches in the order the buttons were added. The constructor also uses it to ask whether the
// box has a Cancel button.
QPushButton* MessageDialog::button(int result) const {
    for (const Choice& c : mChoices)
        if (c.result == result)
            return c.button;
    return nullptr;
}

int MessageDialog::run() {
    const int r = exec();
    // done() was called with a button number; anything else was not a button.
    return r > 0 ? r : (mEscapeResult ? mEscapeResult : MsgResult::Cancel);
}

// QDialog calls this for Escape and for a close request. When there is no answer to give, done()
// is not called, so the box stays open and exec() keeps running.
void MessageDialog::reject() {
    if (mEscapeResult)
        done(mEscapeResult);
}

// F1 counts only without modifiers and only when the box has a Help button. Other keys must reach
// QDialog, which handles Enter and Escape.
void MessageDialog::keyPressEvent(QKeyEvent* event) {
    if (mHelp && event->key() == Qt::Key_F1 && event->modifiers() == Qt::NoModifier) {
        cmdHelp_Click();
        return;
    }
    QDialog::keyPressEvent(event);
}

// Does not call done(), so the box goes on waiting. As the box is the active modal widget, the
// help viewer opens application-modal over it and can take input.
void MessageDialog::cmdHelp_Click() {
    ShowHelpTopic(mHelpFile, mHelpContext);
}
