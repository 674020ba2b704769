/*
 * Translates stored colours to and from Qt's, and keeps text legible when the palette has a say in
 * the pair. A stored value is either plain red, green and blue or an index that SystemColorEntry
 * maps to a palette entry. ReadableColours resolves both values first and then, if either was a
 * system colour, lets ReadableOn measure the contrast and replace the foreground where it is too
 * low.
 */
#include "app/ui/ColorPalette.h"

#include "app/ColorValue.h"

#include <QGuiApplication>

#include <algorithm>
#include <cmath>

std::optional<PaletteEntry> SystemColorEntry(int index) {
    using P = QPalette;
    switch (index) {
        case 0:
            return PaletteEntry{P::Active, P::Button};  // scroll bar
        case 1:
            return PaletteEntry{P::Active, P::Window};  // desktop
        case 2:
            return PaletteEntry{P::Active, P::Highlight};  // active caption
        case 3:
            return PaletteEntry{P::Inactive, P::Highlight};  // inactive caption
        case 4:
            return PaletteEntry{P::Active, P::Window};  // menu
        case 5:
            return PaletteEntry{P::Active, P::Base};  // window background
        case 6:
            return PaletteEntry{P::Active, P::Shadow};  // window frame
        case 7:
            return PaletteEntry{P::Active, P::WindowText};  // menu text
        case 8:
            return PaletteEntry{P::Active, P::Text};  // window text
        case 9:
            return PaletteEntry{P::Active, P::HighlightedText};  // caption text
        case 10:
            return PaletteEntry{P::Active, P::Button};  // active border
        case 11:
            return PaletteEntry{P::Inactive, P::Button};  // inactive border
        case 12:
            return PaletteEntry{P::Active, P::Dark};  // application workspace
        case 13:
            return PaletteEntry{P::Active, P::Highlight};  // selection
        case 14:
            return PaletteEntry{P::Active, P::HighlightedText};  // selected text
        case 15:
            return PaletteEntry{P::Active, P::Button};  // button face
        case 16:
            return PaletteEntry{P::Active, P::Dark};  // button shadow
        case 17:
            return PaletteEntry{P::Disabled, P::Text};  // grey (disabled) text
        case 18:
            return PaletteEntry{P::Active, P::ButtonText};  // button text
        case 19:
            return PaletteEntry{P::Inactive, P::HighlightedText};  // inactive caption text
        case 20:
            return PaletteEntry{P::Active, P::Light};  // button highlight
        case 21:
            return PaletteEntry{P::Active, P::Shadow};  // 3-D dark shadow
        case 22:
            return PaletteEntry{P::Active, P::Midlight};  // 3-D light
        case 23:
            return PaletteEntry{P::Active, P::ToolTipText};  // tooltip text
        case 24:
            return PaletteEntry{P::Active, P::ToolTipBase};  // tooltip background
        case 26:
            return PaletteEntry{P::Active, P::Link};  // hot-tracked item
        case 27:
            return PaletteEntry{P::Active, P::Highlight};  // active caption gradient
        case 28:
            return PaletteEntry{P::Inactive, P::Highlight};  // inactive caption gradient
        case 29:
            return PaletteEntry{P::Active, P::Highlight};  // menu highlight
        case 30:
            return PaletteEntry{P::Active, P::Window};  // menu bar
        // Index 25 has no entry and ends up here, as do negative indexes and those above 30.
        default:
            return std::nullopt;
    }
}

QColor ToQColor(std::uint32_t colour, const QPalette& palette) {
    if (IsSystemColor(colour)) {
        const std::optional<PaletteEntry> e = SystemColorEntry(SystemColorIndex(colour));
        return e ? palette.color(e->group, e->role) : QColor(Qt::black);
    }
    // Red is in the lowest byte: 0x000000FF is red here, while Qt's own 0xRRGGBB order would make
    // it blue, so the value cannot be passed to QColor whole.
    return QColor(RedOf(colour), GreenOf(colour), BlueOf(colour));
}

QColor ToQColor(std::uint32_t colour) {
    // The palette is fetched at each call, so a changed desktop theme shows at the next one.
    return ToQColor(colour, QGuiApplication::palette());
}

std::uint32_t FromQColor(const QColor& colour) {
    const QColor rgb = colour.toRgb();
    // Only the three channels are passed on; any transparency is dropped.
    return RgbColor(rgb.red(), rgb.green(), rgb.blue());
}

namespace {

// One sRGB channel (0 to 255) as linear light.
double linearChannel(int value) {
    const double c = value / 255.0;
    // The sRGB curve is a straight line near black and a power above it: 10 (0.039) takes the
    // first branch, 11 (0.043) the second. 0 gives 0 and 255 gives 1.
    return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

}  // namespace

double RelativeLuminance(const QColor& colour) {
    const QColor rgb = colour.toRgb();
    // The weights add up to 1, so black has luminance 0 and white 1.
    return 0.2126 * linearChannel(rgb.red()) + 0.7152 * linearChannel(rgb.green()) +
           0.0722 * linearChannel(rgb.blue());
}

double ContrastRatio(const QColor& a, const QColor& b) {
    const double la = RelativeLuminance(a);
    const double lb = RelativeLuminance(b);
    // Taking the larger and the smaller makes the order of the arguments irrelevant, and 0.05
    // keeps the divisor above zero for black.
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

QColor BestTextOn(const QColor& background) {
    const QColor black(Qt::black);
    const QColor white(Qt::white);
    // The two ratios multiply to 21, so the better one is at least about 4.58 and clears
    // kReadableContrast on any background. Mid grey (128) has about 5.3 with black and 3.9 with
    // white, so it gets black; a tie would too.
    return ContrastRatio(background, black) >= ContrastRatio(background, white) ? black : white;
}

QColor ReadableOn(const QColor& background, const QColor& text) {
    return ContrastRatio(background, text) >= kReadableContrast ? text : BestTextOn(background);
}

PaintColours ReadableColours(std::uint32_t back, std::uint32_t fore, const QPalette& palette) {
    PaintColours c{ToQColor(back, palette), ToQColor(fore, palette)};
    // The stored values are tested, because once resolved a system colour looks like any other.
    // Only the foreground may change; the background stays as resolved.
    if (IsSystemColor(back) || IsSystemColor(fore))
        c.fore = ReadableOn(c.back, c.fore);
    return c;
}

PaintColours ReadableColours(std::uint32_t back, std::uint32_t fore) {
    return ReadableColours(back, fore, QGuiApplication::palette());
}
