#pragma once

#include <QProxyStyle>

// The desktop's widget style, with accessible names for scroll bars and the window-chrome pictures
// (title-bar buttons, system menu, menu-bar chevron) drawn by the program instead of read from
// image files. Every child window and the menu bar ask for those pictures when they are created;
// reading them loads every image-format plugin before the frame can first paint.
class ProgramStyle : public QProxyStyle {
public:
    ProgramStyle();

    QIcon standardIcon(StandardPixmap picture, const QStyleOption* option = nullptr,
                       const QWidget* widget = nullptr) const override;
    // Names the scroll bars that scroll areas make for themselves, which
    // a screen reader would otherwise announce without a name.
    void polish(QWidget* widget) override;
    using QProxyStyle::polish;
};

// Lays windows out in twips at the primary screen's logical resolution, so
// that they grow with text set larger than 96 dots an inch.
void UseScreenTwips();

// Gives the application the program's style, window icon and twips scale.
void InstallProgramStyle();
