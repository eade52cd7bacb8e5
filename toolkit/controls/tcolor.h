#pragma once

#include <QColor>
#include <cstdint>

// Colours as the program stores them: a plain colour is 0x00BBGGRR, a value
// whose high byte is 0xFF names a system colour by its low byte.
using TColor = std::uint32_t;

inline constexpr TColor clBtnFace = 0xFF00000F;
inline constexpr TColor clBlue = 0x00FF0000;
inline constexpr TColor clYellow = 0x0000FFFF;

// The colour to paint with; system colours come from the desktop palette.
QColor ColorToQColor(TColor color);
