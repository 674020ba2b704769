#pragma once

#include <QRect>
#include <QSize>

// Where the Text window puts its text box and its OK and Cancel buttons for an
// inner size, all in twips. The button row at the top never moves.
struct TextWindowLayout {
    static constexpr int kMinOuterWidth = 4800;
    static constexpr int kMinOuterHeight = 1800;
    static constexpr int kButtonWidth = 1215;
    static constexpr int kButtonHeight = 375;

    QRect text;
    QRect ok;      // only meaningful when the window is editable
    QRect cancel;  // likewise

    static TextWindowLayout compute(QSize innerTwips, bool editable);
};
