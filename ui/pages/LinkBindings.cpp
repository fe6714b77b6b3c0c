#include "ui/pages/LinkBindings.h"

#include <QObject>

#include <utility>

void TLinkBindings::Add(std::function<void()> undo) { undo_.push_back(std::move(undo)); }

void TLinkBindings::Add(QMetaObject::Connection connection) {
  Add([connection] { QObject::disconnect(connection); });
}

void TLinkBindings::Undo() {
  // Taken out first: an undo step may bind again.
  std::vector<std::function<void()>> steps = std::move(undo_);
  undo_.clear();
  for (auto step = steps.rbegin(); step != steps.rend(); ++step) (*step)();
}
