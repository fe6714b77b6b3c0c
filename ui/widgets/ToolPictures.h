#pragma once
// The pictures of the small tool buttons, drawn by the program (no image files, no icon theme):
// each icon paints itself at the size and device pixel ratio it is asked for, its horizontal and
// vertical strokes on whole pixels, so that it stays crisp at 16, 24 px and on high-DPI screens.

#include <QIcon>
#include <QString>

class QAbstractButton;

enum class TToolPicture {
  StretchX,  // arrows pointing out to the left and right
  ShrinkX,   // arrows pointing in from the left and right
  StretchY,  // the same, up and down
  ShrinkY,
  AutoScaleX,  // a double arrow between two bars: fit to the data
  AutoScaleY,
  FullInterval,  // a curve over a good (green) band as wide as the picture
  ZoomMode,      // a magnifier
  MarkGood,      // a curve over a green band in the middle
  MarkBad,       // a curve over a red band in the middle
  AutoSplit,     // three equal green bands
  ClearChart,    // a chart's axes crossed out in red
  JumpToStart,   // a bar and a triangle pointing left
  PanLeft,       // a triangle pointing left
  PanRight,      // a triangle pointing right
  JumpToEnd,     // a triangle pointing right and a bar
  Save,          // a diskette
  Edit,          // a pencil
  ShowChart,     // a small chart with a curve
  Add,           // a green plus
  Close,         // a cross
};

// The icon size the tool buttons show their pictures at, in device-independent pixels.
inline constexpr int kToolIconSize = 24;

// The picture as an icon, painted on request at any size (a disabled button gets it greyed by
// the style). Never a null icon.
QIcon ToolIcon(TToolPicture picture);

// The button shows the picture instead of a text; `hint` becomes its tool tip and its accessible
// name, so that a screen reader and a mouse resting on it say what it does.
void ShowToolPicture(QAbstractButton& button, TToolPicture picture, const QString& hint);
