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
