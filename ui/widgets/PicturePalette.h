#pragma once
// The colours that the program's drawn pictures share (the image lists and the tool pictures),
// so that a curve, a model or a warning has one colour wherever it is drawn.

#include <QColor>

namespace picture_palette {

inline constexpr QColor kBlue(0x2a, 0x6f, 0xc9);
inline constexpr QColor kGreen(0x2e, 0x9d, 0x4f);
inline constexpr QColor kOrange(0xe0, 0x8a, 0x1e);
inline constexpr QColor kRed(0xc9, 0x3a, 0x2a);
inline constexpr QColor kViolet(0x8a, 0x4f, 0xc9);
inline constexpr QColor kGrey(0x50, 0x50, 0x50);

}  // namespace picture_palette
