#pragma once

#include <QFont>

// The fixed-pitch font of the program's text boxes: Courier New where it is
// installed, else the first installed font the platform reports as
// fixed-pitch (some "mono" fonts are not, to Qt).
QFont ProgramFixedFont(qreal pointSize = 9.75);
