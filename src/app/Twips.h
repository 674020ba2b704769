#pragma once

#include <cmath>

// Window geometry is given in twips (1440 an inch): 15 twips are one
// device-independent pixel.
inline constexpr int kTwipsPerPixel = 15;

inline int TwipsToPixels(double twips) {
    return int(std::lround(twips / kTwipsPerPixel));
}
inline int PixelsToTwips(int pixels) {
    return pixels * kTwipsPerPixel;
}
