/*
 * Swallows user input across the whole application for as long as a TUserInputHold lives. The hold
 * filters every event of the application from construction to destruction and asks its predicate
 * about each input event's receiver. ActingWidget gives such a predicate the widget behind a
 * receiver that may be a shortcut or an action.
 */
#include "ui/widgets/UserInputHold.h"

#include <QAction>
#include <QCoreApplication>
#include <QEvent>
#include <QShortcut>
#include <QWidget>

#include <algorithm>
#include <array>
#include <utility>

namespace {

bool IsUserInput(const QEvent& event) {
  static constexpr std::array kInput{QEvent::MouseButtonPress,
                                     QEvent::MouseButtonRelease,
                                     QEvent::MouseButtonDblClick,
                                     QEvent::Wheel,
                                     QEvent::KeyPress,
                                     QEvent::KeyRelease,
                                     QEvent::Shortcut,
                                     QEvent::ContextMenu,
                                     QEvent::DragEnter,
                                     QEvent::DragMove,
                                     QEvent::Drop,
                                     QEvent::TouchBegin,
                                     QEvent::TouchUpdate,
                                     QEvent::TouchEnd,
                                     QEvent::TabletPress,
                                     QEvent::TabletRelease,
                                     QEvent::InputMethod};
  // Only a close coming from the window system counts as input; a close requested by code passes.
  if (event.type() == QEvent::Close) return event.spontaneous();
  return std::find(kInput.begin(), kInput.end(), event.type()) != kInput.end();
}

}  // namespace

TUserInputHold::TUserInputHold(std::function<bool(QObject& receiver)> held)
    : held_(std::move(held)) {
  // A QCoreApplication must already exist when the hold is made.
  QCoreApplication::instance()->installEventFilter(this);
}

TUserInputHold::~TUserInputHold() { QCoreApplication::instance()->removeEventFilter(this); }

bool TUserInputHold::eventFilter(QObject* receiver, QEvent* event) {
  // The predicate is asked only about input events with a receiver; everything else is delivered
  // as usual.
  if (receiver == nullptr || !IsUserInput(*event) || !held_(*receiver)) return false;
  if (event->type() == QEvent::Close) event->ignore();  // the window stays open
  return true;
}

const QWidget* ActingWidget(const QObject& receiver) {
  if (const auto* widget = qobject_cast<const QWidget*>(&receiver)) return widget;
  // A shortcut acts for its parent, giving null when that parent is not a widget.
  if (const auto* shortcut = qobject_cast<const QShortcut*>(&receiver))
    return qobject_cast<const QWidget*>(shortcut->parent());
  if (const auto* action = qobject_cast<const QAction*>(&receiver)) {
    // The first widget the action is shown on; an action shown on none gives null.
    for (const QObject* shown : action->associatedObjects())
      if (const auto* widget = qobject_cast<const QWidget*>(shown)) return widget;
  }
  return nullptr;
}
