/*
 * Wraps the desktop's style and changes two things: a request for a window-chrome picture is
 * answered with a painted icon, and scroll bars without an accessible name get one as they are
 * polished. Other pictures and all other styling pass through to the wrapped style.
 * InstallProgramStyle sets up the style together with the twips scale, the window icon and the
 * accessible widgets; call it once the QApplication exists, as the primary screen is not known
 * earlier.
 */
#include "app/ui/ProgramStyle.h"

#include "app/Twips.h"
#include "app/ui/AccessibleWidgets.h"
#include "app/ui/PaintedIcons.h"

#include <QApplication>
#include <QScreen>
#include <QScrollBar>

#include <optional>

namespace {

// An empty result means the program has no drawing of its own, and standardIcon then asks the
// wrapped style. A new painted chrome picture needs its case here.
std::optional<Picture> paintedPicture(QStyle::StandardPixmap picture) {
    switch (picture) {
        case QStyle::SP_TitleBarMenuButton:
            return Picture::Program;
        case QStyle::SP_TitleBarMinButton:
            return Picture::TitleBarMinimize;
        case QStyle::SP_TitleBarMaxButton:
            return Picture::TitleBarMaximize;
        case QStyle::SP_TitleBarNormalButton:
            return Picture::TitleBarRestore;
        case QStyle::SP_TitleBarCloseButton:
            return Picture::TitleBarClose;
        case QStyle::SP_TitleBarShadeButton:
            return Picture::TitleBarShade;
        case QStyle::SP_TitleBarUnshadeButton:
            return Picture::TitleBarUnshade;
        case QStyle::SP_TitleBarContextHelpButton:
            return Picture::TitleBarHelp;
        case QStyle::SP_ToolBarHorizontalExtensionButton:
            return Picture::MoreHorizontal;
        case QStyle::SP_ToolBarVerticalExtensionButton:
            return Picture::MoreVertical;
        default:
            return std::nullopt;
    }
}

}  // namespace

// No base style given: QProxyStyle wraps the style the desktop would give.
ProgramStyle::ProgramStyle() = default;

QIcon ProgramStyle::standardIcon(StandardPixmap picture, const QStyleOption* option,
                                 const QWidget* widget) const {
    // The option and widget are not used for painted pictures, which take their colours from the
    // application palette.
    if (const auto painted = paintedPicture(picture))
        return PaintedIcon(*painted);
    return QProxyStyle::standardIcon(picture, option, widget);
}

void ProgramStyle::polish(QWidget* widget) {
    QProxyStyle::polish(widget);
    // Only an empty name is filled, so a name given before polishing is kept. The name follows the
    // orientation at this moment and is not updated if the bar is turned later.
    if (auto* bar = qobject_cast<QScrollBar*>(widget); bar && bar->accessibleName().isEmpty())
        bar->setAccessibleName(bar->orientation() == Qt::Vertical
                                   ? QStringLiteral("Vertical scroll bar")
                                   : QStringLiteral("Horizontal scroll bar"));
}

// Without a screen it passes 0 instead of a resolution.
void UseScreenTwips() {
    const QScreen* screen = QGuiApplication::primaryScreen();
    SetLogicalDpi(screen ? screen->logicalDotsPerInch() : 0);
}

void InstallProgramStyle() {
    UseScreenTwips();
    // QApplication takes ownership of the style, so it is not deleted here.
    QApplication::setStyle(new ProgramStyle);
    QApplication::setWindowIcon(ProgramWindowIcon());
    InstallAccessibleWidgets();
}
