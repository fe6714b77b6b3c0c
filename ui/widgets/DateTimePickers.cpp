/*
 * Builds the time and date pickers and gives each one a click behaviour. A filter on the picker's
 * inner line edit waits for a left-button release. Once the picker has handled the click and moved
 * its cursor, the filter selects the section the cursor is in. Each factory names the picker, sets
 * its display format and installs that filter.
 */
#include "ui/widgets/DateTimePickers.h"

#include <QDateEdit>
#include <QEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPointer>
#include <QTimeEdit>
#include <QTimer>

#include "ui/widgets/uComponents.h"

namespace {

// Selects the picker's section under the mouse once the picker's own handling of a left click
// has placed its cursor there.
class TSectionOnClick final : public QObject {
 public:
  explicit TSectionOnClick(QDateTimeEdit& picker) : QObject(&picker), picker_(&picker) {}

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::MouseButtonRelease &&
        static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
      // A zero-delay timer runs after the current event has been delivered, so the picker's own
      // release handling places the cursor first; the QPointer and focus checks skip a picker
      // destroyed or left in the meantime.
      QTimer::singleShot(0, this, [picker = picker_] {
        if (!picker.isNull() && picker->hasFocus())
          picker->setSelectedSection(picker->currentSection());
      });
    }
    return QObject::eventFilter(watched, event);
  }

 private:
  QPointer<QDateTimeEdit> picker_;
};

}  // namespace

void TypeDigitsAtOnce(QDateTimeEdit& picker) {
  // Mouse events arrive at the inner line edit, so the filter is installed there; its parent is
  // the picker, which deletes it. A picker without a line edit gets no filter.
  if (auto* text = picker.findChild<QLineEdit*>())
    text->installEventFilter(new TSectionOnClick(picker));
}

QTimeEdit* MakeTimePicker(QWidget* parent, const char* name, const QTime& time) {
  auto* picker = Named(new QTimeEdit(time, parent), name);
  picker->setDisplayFormat(QStringLiteral("HH:mm:ss"));
  TypeDigitsAtOnce(*picker);
  return picker;
}

QDateEdit* MakeDatePicker(QWidget* parent, const char* name, const QString& format,
                          const QDate& date) {
  auto* picker = Named(new QDateEdit(date, parent), name);
  picker->setDisplayFormat(format);
  TypeDigitsAtOnce(*picker);
  return picker;
}
