/*
 * Computes rectangles from the inner size alone, touching no widget; a size below the margins
 * gives the text box zero width or height, never a negative one.
 */
#include "editor/TextWindowLayout.h"

#include <cmath>

TextWindowLayout TextWindowLayout::compute(QSize inner, bool editable) {
    TextWindowLayout l;
    const double w = inner.width();
    const double h = inner.height();
    const int textWidth = std::max(0, inner.width() - 225);
    if (editable) {
        l.text = QRect(120, 360, textWidth, std::max(0, inner.height() - 900));
        const int top = int(h - 435);
        // OK centred at a third of the width, Cancel at two thirds.
        const int okLeft = int(std::lround(w / 3 - kButtonWidth / 2.0));
        const int cancelLeft = int(std::lround(2 * w / 3 - kButtonWidth / 2.0));
        l.ok = QRect(okLeft, top, kButtonWidth, kButtonHeight);
        l.cancel = QRect(cancelLeft, top, kButtonWidth, kButtonHeight);
    } else {
        l.text = QRect(120, 360, textWidth, std::max(0, inner.height() - 480));
    }
    return l;
}
