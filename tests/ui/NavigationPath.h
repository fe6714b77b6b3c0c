#pragma once
// The navigation tree's nodes named by their captions from a root down, so that a test names a
// node wherever rows of the page table put it.

#include <QString>
#include <QStringList>
#include <QTreeWidget>

// The node reached from the root captioned path[0] through the child captioned path[1] and so
// on; null when there is none.
inline QTreeWidgetItem* NavigationNodeAt(const QTreeWidget& tree, const QStringList& path) {
  QTreeWidgetItem* node = nullptr;
  for (const QString& caption : path) {
    const int count = node != nullptr ? node->childCount() : tree.topLevelItemCount();
    QTreeWidgetItem* next = nullptr;
    for (int i = 0; i < count && next == nullptr; ++i) {
      QTreeWidgetItem* child = node != nullptr ? node->child(i) : tree.topLevelItem(i);
      if (child->text(0) == caption) next = child;
    }
    if (next == nullptr) return nullptr;
    node = next;
  }
  return node;
}
