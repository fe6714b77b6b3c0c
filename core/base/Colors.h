#pragma once
// Colours as the data layer stores them: 32-bit integers $00BBGGRR (red in the low byte), the form
// that project files write as decimal text. Two special values stand for "no colour of its own".

#include <cstdint>

using TColor = std::uint32_t;

// Draw in the colour of the series the point belongs to.
inline constexpr TColor clDefault = 0x20000000;
// Draw nothing (a point emptied by the limit filter).
inline constexpr TColor clNone = 0x1FFFFFFF;

inline constexpr TColor clBlack = 0x00000000;
inline constexpr TColor clWhite = 0x00FFFFFF;
inline constexpr TColor clRed = 0x000000FF;
inline constexpr TColor clBlue = 0x00FF0000;
inline constexpr TColor clGray = 0x00808080;
inline constexpr TColor clPurple = 0x00800080;

// A system colour: $80 in the high byte, the system colour's index in the low byte. The chart
// adapter resolves it from the palette at drawing time.
inline constexpr TColor clHighlight = 0x8000000D;
