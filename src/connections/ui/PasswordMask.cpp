/*
 * Switches a line edit to password mode and gives it a proxy style that overrides only the mask
 * character.
 */
#include "connections/ui/PasswordMask.h"

#include <QLineEdit>
#include <QProxyStyle>

namespace {

class AsteriskStyle : public QProxyStyle {
public:
    int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                  QStyleHintReturn* returnData) const override {
        if (hint == SH_LineEdit_PasswordCharacter)
            return '*';
        return QProxyStyle::styleHint(hint, option, widget, returnData);
    }
};

}  // namespace

void MaskWithAsterisks(QLineEdit* edit) {
    auto* style = new AsteriskStyle;
    // setStyle() does not take ownership; the parent deletes the style with the edit.
    style->setParent(edit);
    edit->setStyle(style);
    edit->setEchoMode(QLineEdit::Password);
}
