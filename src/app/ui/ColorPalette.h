#pragma once

#include <QColor>
#include <QPalette>
#include <cstdint>
#include <optional>

// Where a system colour index (the low bits of 0x80000000 + index) comes from
// in Qt's palette.
struct PaletteEntry {
    QPalette::ColorGroup group = QPalette::Active;
    QPalette::ColorRole role = QPalette::Base;
};

// The palette entry of a system colour index; nullopt for an unknown index.
std::optional<PaletteEntry> SystemColorEntry(int index);

// A stored colour (0x00BBGGRR, or a system colour) as a QColor; a system colour
// is looked up in palette, an unknown system colour is black.
QColor ToQColor(std::uint32_t colour, const QPalette& palette);
QColor ToQColor(std::uint32_t colour);  // with the application's palette

// A QColor as a stored plain colour 0x00BBGGRR.
std::uint32_t FromQColor(const QColor& colour);

// Contrast of two colours as the web's accessibility guidelines measure it:
// (lighter + 0.05) / (darker + 0.05) of their relative luminances, from 1 (the
// same) to 21 (black and white).
double RelativeLuminance(const QColor& colour);
double ContrastRatio(const QColor& a, const QColor& b);

// Below this contrast, text is hard to read on its background.
inline constexpr double kReadableContrast = 3.0;

// Black or white, whichever reads better on background.
QColor BestTextOn(const QColor& background);

// A stored background and foreground as the colours to paint. Where one of
// them follows the palette, the pair was never chosen together (a dark desktop
// with a light background picked on a light one), so a foreground that does not
// read on its background becomes black or white. Two plain colours are the
// user's own pair and stay as they are.
struct PaintColours {
    QColor back;
    QColor fore;
};
PaintColours ReadableColours(std::uint32_t back, std::uint32_t fore, const QPalette& palette);
PaintColours ReadableColours(std::uint32_t back, std::uint32_t fore);  // application palette

// The text colour to use on background instead of text, when text does not
// read on it.
QColor ReadableOn(const QColor& background, const QColor& text);
