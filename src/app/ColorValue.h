#pragma once

#include <cstdint>

// Colours as the program stores them: 0x00BBGGRR for a plain colour, or
// 0x80000000 + an index for a system colour that follows the desktop's palette.
namespace SysColor {
inline constexpr std::uint32_t Flag = 0x80000000u;
inline constexpr std::uint32_t ScrollBar = Flag | 0;
inline constexpr std::uint32_t Desktop = Flag | 1;
inline constexpr std::uint32_t ActiveCaption = Flag | 2;
inline constexpr std::uint32_t InactiveCaption = Flag | 3;
inline constexpr std::uint32_t Menu = Flag | 4;
inline constexpr std::uint32_t WindowBackground = Flag | 5;
inline constexpr std::uint32_t WindowFrame = Flag | 6;
inline constexpr std::uint32_t MenuText = Flag | 7;
inline constexpr std::uint32_t WindowText = Flag | 8;
inline constexpr std::uint32_t CaptionText = Flag | 9;
inline constexpr std::uint32_t ActiveBorder = Flag | 10;
inline constexpr std::uint32_t InactiveBorder = Flag | 11;
inline constexpr std::uint32_t AppWorkspace = Flag | 12;
inline constexpr std::uint32_t Highlight = Flag | 13;
inline constexpr std::uint32_t HighlightText = Flag | 14;
inline constexpr std::uint32_t ButtonFace = Flag | 15;
inline constexpr std::uint32_t ButtonShadow = Flag | 16;
inline constexpr std::uint32_t GrayText = Flag | 17;
inline constexpr std::uint32_t ButtonText = Flag | 18;
inline constexpr std::uint32_t InactiveCaptionText = Flag | 19;
inline constexpr std::uint32_t ButtonHighlight = Flag | 20;
inline constexpr std::uint32_t DarkShadow3D = Flag | 21;
inline constexpr std::uint32_t Light3D = Flag | 22;
inline constexpr std::uint32_t InfoText = Flag | 23;
inline constexpr std::uint32_t InfoBackground = Flag | 24;
}  // namespace SysColor

// RGB(red, green, blue) as a stored colour value.
constexpr std::uint32_t RgbColor(int red, int green, int blue) {
    return std::uint32_t(red & 0xFF) | (std::uint32_t(green & 0xFF) << 8) |
           (std::uint32_t(blue & 0xFF) << 16);
}

constexpr int RedOf(std::uint32_t colour) {
    return int(colour & 0xFF);
}
constexpr int GreenOf(std::uint32_t colour) {
    return int((colour >> 8) & 0xFF);
}
constexpr int BlueOf(std::uint32_t colour) {
    return int((colour >> 16) & 0xFF);
}

constexpr bool IsSystemColor(std::uint32_t colour) {
    return (colour & SysColor::Flag) != 0;
}

// The system colour index of a system colour value.
constexpr int SystemColorIndex(std::uint32_t colour) {
    return int(colour & 0xFFFFFF);
}

// Background of an input field: window background when enabled, button face
// when disabled.
constexpr std::uint32_t FieldBackColor(bool enabled) {
    return enabled ? SysColor::WindowBackground : SysColor::ButtonFace;
}
