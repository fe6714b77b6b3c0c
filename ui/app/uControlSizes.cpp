/*
 * Gives named controls of a form fixed sizes taken from a constant table. SetupControlSizes walks
 * the table, looks each name up with FindComponent, lets ControlWidth widen a captioned push
 * button its width would cut, and hands equal minimum and maximum to SetControlConstraints. A zero
 * in the table, and so a zero maximum, leaves that dimension unbounded.
 */
#include "ui/app/uControlSizes.h"

#include <QPushButton>
#include <QWidget>

#include <algorithm>
#include <array>

#include "ui/widgets/uComponents.h"

namespace {

constexpr TControlSize Row(const char* name, int height, int width) {
  return {name, height, width};
}

// Example: Row("Button1", 30, 120) makes a 30 px high, 120 px wide button, unless its caption
// needs more width.
constexpr auto kControlSizes = std::to_array<TControlSize>({
    // 30 px high, the width not limited
    Row("Edit1", 30, 0),
    Row("Label1", 30, 0),
    Row("DateTimePicker1", 30, 0),
    Row("DateTimePicker2", 30, 0),
    Row("Edit18", 30, 0),
    Row("DateTimePicker4", 30, 0),
    Row("Gauge1", 30, 0),
    Row("ComboBox5", 30, 0),
    Row("ComboBox6", 30, 0),
    Row("Edit17", 30, 0),
    Row("Edit6", 30, 0),
    Row("Edit7", 30, 0),
    Row("Edit8", 30, 0),
    Row("Label11", 30, 0),
    Row("Label12", 30, 0),
    Row("Label30", 30, 0),
    Row("Edit2", 30, 0),
    Row("Edit3", 30, 0),
    Row("Edit5", 30, 0),
    Row("Label9", 30, 0),
    Row("ComboBox2", 30, 0),
    Row("Edit4", 30, 0),
    Row("Edit10", 30, 0),
    Row("Edit11", 30, 0),
    Row("ComboBox1", 30, 0),
    Row("Button2", 30, 0),
    Row("Edit12", 30, 0),
    Row("Edit13", 30, 0),
    Row("ComboBox4", 30, 0),
    Row("ComboBox7", 30, 0),
    Row("ComboBox3", 30, 0),
    Row("Edit22", 30, 0),
    Row("Edit23", 30, 0),
    Row("Combobox11", 30, 0),
    Row("Label34", 30, 0),
    Row("Button27", 30, 0),
    // 30 x 120
    Row("Button1", 30, 120),
    Row("Button4", 30, 120),
    Row("Button8", 30, 120),
    Row("Button19", 30, 120),
    Row("Button20", 30, 120),
    Row("Button21", 30, 120),
    Row("Button9", 30, 120),
    Row("Button10", 30, 120),
    Row("Button11", 30, 120),
    Row("Button5", 30, 120),
    Row("Button6", 30, 120),
    Row("Button3", 30, 120),
    Row("Button7", 30, 120),
    Row("Button23", 30, 120),
    // 30 x 80
    Row("Button12", 30, 80),
    Row("Button13", 30, 80),
    Row("Edit19", 30, 80),
    Row("ComboBox8", 30, 80),
    Row("ComboBox9", 30, 80),
    Row("Edit25", 30, 80),
    Row("Button16", 30, 80),
    Row("Button18", 30, 80),
    Row("Button22", 30, 80),
    Row("Button25", 30, 80),
    // 30 x 160
    Row("Button26", 30, 160),
    // 40 x 40
    Row("BitBtn5", 40, 40),
    Row("BitBtn9", 40, 40),
    Row("BitBtn10", 40, 40),
    Row("BitBtn11", 40, 40),
    Row("BitBtn12", 40, 40),
    Row("BitBtn13", 40, 40),
    Row("SpeedButton1", 40, 40),
    Row("SpeedButton6", 40, 40),
    Row("SpeedButton7", 40, 40),
    Row("SpeedButton8", 40, 40),
    Row("SpeedButton9", 40, 40),
    Row("SpeedButton11", 40, 40),
});

}  // namespace

void SetControlConstraints(QWidget* control, int minHeight, int maxHeight, int minWidth,
                           int maxWidth) {
  // A zero maximum becomes QWIDGETSIZE_MAX, which removes the limit; a zero minimum is passed on
  // as no minimum.
  const auto limit = [](int value) { return value == 0 ? QWIDGETSIZE_MAX : value; };
  control->setMinimumSize(minWidth, minHeight);
  control->setMaximumSize(limit(maxWidth), limit(maxHeight));
}

std::span<const TControlSize> ControlSizeTable() { return kControlSizes; }

int ControlWidth(const QWidget& control, int designed) {
  // A zero width stays zero, so the control is neither widened nor narrowed, even if it is a
  // captioned button.
  if (designed == 0) return 0;
  const auto* button = qobject_cast<const QPushButton*>(&control);
  // qobject_cast yields nullptr for anything that is not a QPushButton; those controls, and
  // buttons without a caption, keep the width from the table.
  if (button == nullptr || button->text().isEmpty()) return designed;
  // Example: a designed width of 80 and a caption that needs 95 give 95, so the button is fixed at
  // 95 px.
  return std::max(designed, button->sizeHint().width());
}

void SetupControlSizes(QWidget& form) {
  for (const TControlSize& size : kControlSizes) {
    QWidget* control = FindComponent(form, QString::fromLatin1(size.Name));
    // A name the form does not hold is skipped without any error.
    if (control == nullptr) continue;
    const int width = ControlWidth(*control, size.Width);
    // Equal minimum and maximum fix the height, and also the width unless that width is 0.
    SetControlConstraints(control, size.Height, size.Height, width, width);
  }
}
