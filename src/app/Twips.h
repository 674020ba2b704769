#pragma once

#include <cmath>

// Window geometry is given in twips, 1440 an inch. On a screen of 96 logical
// dots an inch, 15 twips are one device-independent pixel. A screen whose
// logical resolution differs (its text set larger or smaller than its pixels
// suggest) changes that, so that the layout grows and shrinks with its text.
// A scale factor (two physical pixels to one device-independent pixel) leaves
// the logical resolution, and so this, alone: the window system doubles both.
inline constexpr int kTwipsPerInch = 1440;
inline constexpr int kTwipsPerPixel = 15;  // at 96 dots an inch

namespace twips_detail {
inline double gTwipsPerPixel = kTwipsPerPixel;
}

inline double TwipsPerPixel() {
    return twips_detail::gTwipsPerPixel;
}

// Sets the scale from the screen's logical dots per inch; a resolution that
// is not positive (no screen) means 96.
inline void SetLogicalDpi(double dotsPerInch) {
    twips_detail::gTwipsPerPixel = dotsPerInch > 0 ? kTwipsPerInch / dotsPerInch : kTwipsPerPixel;
}

inline int TwipsToPixels(double twips) {
    return int(std::lround(twips / TwipsPerPixel()));
}
inline int PixelsToTwips(int pixels) {
    return int(std::lround(pixels * TwipsPerPixel()));
}
// A position between pixels (a mouse position) in twips, unrounded.
inline double PixelsToTwipsExact(double pixels) {
    return pixels * TwipsPerPixel();
}
