#pragma once

#include <QRect>

// Where the frame first appears: about four fifths of the screen's available
// area (the desktop less its panels), centred in it, so that the window
// fits a small laptop screen and does not sit in a corner of a large one.
// The frame is never smaller than minimum, nor larger than the area. The
// layout is kept for the run only, so this is where every run starts.
QRect FirstFrameGeometry(const QRect& available, const QSize& minimum);
