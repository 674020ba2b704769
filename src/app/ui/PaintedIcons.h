#pragma once

#include <QIcon>
#include <functional>

class QPainter;

// The pictures of the program's own picture buttons. They are drawn, at
// whatever size and device pixel ratio a button asks for, in the colours of
// the application palette (greyed when the button is disabled): nothing is
// read from files, so creating a window with such buttons costs nothing until
// they are painted.
enum class Picture {
    Execute,   // a play triangle
    NewFile,   // a blank page with a folded corner
    OpenFile,  // an open folder
    SaveFile,  // a floppy disk
    WordWrap,  // three lines, the last one bent back
    Plus,
    Minus,
    // The program's own icon: a database drum.
    Program,
    // Window chrome: the child windows' title-bar buttons and system menu,
    // and the chevron of a menu bar too narrow for its menus.
    TitleBarMinimize,
    TitleBarMaximize,
    TitleBarRestore,
    TitleBarClose,
    TitleBarShade,
    TitleBarUnshade,
    TitleBarHelp,
    MoreHorizontal,
    MoreVertical,
};

QIcon PaintedIcon(Picture picture);

// The program's icon for its top-level windows. A drawn icon names no sizes,
// and the X platform then draws it for the window manager at 16, 32, 64 and
// 128 pixels whenever a window is created; this one names the two sizes
// window managers show in title bars and task lists (the desktop file's icon
// serves the larger places).
QIcon ProgramWindowIcon();

// An icon drawn by draw on a 16 by 16 grid, scaled to the square of the size
// asked for and centred in it, antialiased; draw is told the mode the icon is
// shown in to pick its colours.
using GridDrawing = std::function<void(QPainter&, QIcon::Mode)>;
QIcon GridPaintedIcon(GridDrawing draw);
