#pragma once
// Holding back the user's input while the program is busy: every mouse button, wheel, key,
// shortcut, context menu, drag, touch and tablet event and every close asked for by the window
// system whose receiver the hold's rule names is dropped while the hold lives. Unlike disabling
// widgets it leaves the windows drawn as they are: a disabled widget is drawn again in its
// disabled look when the job starts and once more when it ends, so a job of a fraction of a
// second would flash the whole window grey and pay two redraws of it.

#include <QObject>

#include <functional>

class QEvent;
class QWidget;

class TUserInputHold final : public QObject {
 public:
  // `held` is asked about the receiver of each input event (a widget, a window, a shortcut or an
  // action) and says whether the event is dropped.
  explicit TUserInputHold(std::function<bool(QObject& receiver)> held);
  ~TUserInputHold() override;
  TUserInputHold(const TUserInputHold&) = delete;
  TUserInputHold& operator=(const TUserInputHold&) = delete;

 protected:
  bool eventFilter(QObject* receiver, QEvent* event) override;

 private:
  std::function<bool(QObject&)> held_;
};

// The widget an input event's receiver acts in: the widget itself, a shortcut's parent, the
// first widget that shows an action; null for anything else.
const QWidget* ActingWidget(const QObject& receiver);
