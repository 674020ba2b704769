#pragma once

#include <QIcon>
#include <QStyle>

// A standard picture of style, read once and shared. The style reads its
// pictures from image files each time they are asked for (tens of
// milliseconds for a window's buttons when a group opens a hundred
// windows); the icons kept die with the style, so a new style reads its own.
QIcon SharedStandardIcon(QStyle* style, QStyle::StandardPixmap picture);
