#pragma once
// What a page binds to the main window's run-time parts (the import table's followers, the
// handlers of the window's grids, the items of its pop-up menus) when its links are given
// (TMainPage::LinksSet), kept so that it is undone before other links are bound: with the empty
// links of the window's teardown, while the parts still exist.

#include <QMetaObject>

#include <functional>
#include <initializer_list>
#include <utility>
#include <vector>

class QAction;
class QMenu;
class QObject;

class TLinkBindings {
 public:
  TLinkBindings() = default;
  // Whatever is still bound is undone (the parts it names must still exist).
  ~TLinkBindings() { Undo(); }
  TLinkBindings(const TLinkBindings&) = delete;
  TLinkBindings& operator=(const TLinkBindings&) = delete;

  // `undo` takes one binding back.
  void Add(std::function<void()> undo);
  // A connection, taken back by disconnecting it.
  void Add(QMetaObject::Connection connection);
  // `item` (none: nothing) runs `handler` in `context`, wrapped in Guarded, when it is triggered.
  void BindTriggered(QAction* item, const QObject* context, std::function<void()> handler);
  // The items of `menu` named by their object names, each bound as BindTriggered binds; a name
  // the menu does not hold is skipped.
  void BindMenuItems(const QMenu& menu, const QObject* context,
                     std::initializer_list<std::pair<const char*, std::function<void()>>> items);
  // Every binding taken back, the last one first.
  void Undo();

 private:
  std::vector<std::function<void()>> undo_;
};
