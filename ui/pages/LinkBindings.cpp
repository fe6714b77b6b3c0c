/*
 * Keeps the undo steps of a page's bindings. Each Add stores a step, the bind helpers connect an
 * action and store its disconnection, and Undo runs the stored steps newest first and leaves the
 * list empty.
 */
#include "ui/pages/LinkBindings.h"

#include <QAction>
#include <QMenu>
#include <QObject>

#include <utility>

#include "ui/pages/uPageHelpers.h"
#include "ui/widgets/Guarded.h"

void TLinkBindings::Add(std::function<void()> undo) { undo_.push_back(std::move(undo)); }

void TLinkBindings::Add(QMetaObject::Connection connection) {
  // The connection handle is captured by value, so disconnecting later needs nothing else.
  Add([connection] { QObject::disconnect(connection); });
}

void TLinkBindings::BindTriggered(QAction* item, const QObject* context,
                                  std::function<void()> handler) {
  if (item == nullptr) return;
  Add(QObject::connect(item, &QAction::triggered, context, Guarded(std::move(handler))));
}

void TLinkBindings::BindMenuItems(
    const QMenu& menu, const QObject* context,
    std::initializer_list<std::pair<const char*, std::function<void()>>> items) {
  for (const auto& [name, handler] : items)
    BindTriggered(FindMenuItem(menu, name), context, handler);
}

void TLinkBindings::Undo() {
  // Taken out first: an undo step may bind again.
  std::vector<std::function<void()>> steps = std::move(undo_);
  undo_.clear();
  for (auto step = steps.rbegin(); step != steps.rend(); ++step) (*step)();
}
