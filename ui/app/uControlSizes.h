#pragma once
// The fixed size constraints that the main window gives its page controls at the end of its
// creation.

#include <span>

class QWidget;

// Minimum and maximum height and width of a control; 0 means no limit.
void SetControlConstraints(QWidget* control, int minHeight, int maxHeight, int minWidth,
                           int maxWidth);

// One row of the size table: the control's name, its fixed height and fixed width (0: the width
// is not limited).
struct TControlSize {
  const char* Name;
  int Height;
  int Width;
};
std::span<const TControlSize> ControlSizeTable();

// The width a control of the table is given: its designed width (0: not limited), or, for a
// push button whose caption that width would cut, the width its caption needs in its font.
int ControlWidth(const QWidget& control, int designed);

// Gives every control of the table, found by name among the descendants of `form`, its fixed
// height and width (ControlWidth). A control the form does not hold is skipped.
void SetupControlSizes(QWidget& form);
