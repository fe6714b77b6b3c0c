/*
 * Attaches a handler to one object's events through a filter object whose parent is the watched
 * object, so the hook is deleted together with it.
 */
#include "ui/widgets/EventHook.h"

#include <QKeyEvent>
#include <QObject>

#include <utility>

namespace {

class TEventHook final : public QObject {
 public:
  TEventHook(QObject* watched, std::function<bool(QEvent&)> handler)
      : QObject(watched), handler_(std::move(handler)) {
    watched->installEventFilter(this);
  }

 protected:
  // The watched argument is not needed: each hook watches only the object it was made for.
  bool eventFilter(QObject*, QEvent* event) override { return handler_(*event); }

 private:
  std::function<bool(QEvent&)> handler_;
};

}  // namespace

void InstallEventHook(QObject* watched, std::function<bool(QEvent& event)> handler) {
  new TEventHook(watched, std::move(handler));
}

bool IsTypedCharacter(const QEvent& event) {
  if (event.type() != QEvent::KeyPress) return false;
  const QString text = static_cast<const QKeyEvent&>(event).text();
  return !text.isEmpty() && text.at(0).isPrint();
}

void IgnoreTypedKeys(QObject* list) {
  // Returns true for printable key presses, which swallows them before the list sees them.
  InstallEventHook(list, [](QEvent& event) { return IsTypedCharacter(event); });
}
