/*
 * Ties QListWidget items to project series by storing the project index and the shown title in two
 * item data roles, and counts an item as naming a series only when NamedIndex finds that index in
 * range with the same title in the project. AppendListSeries and ReplaceListSeries add items
 * through AddItem, ListSeriesDeleted renumbers the stored indexes through
 * SeriesIndexAfterDeletion, and ListedSeries and ListedSeriesIndexes resolve the items back to
 * series in list order.
 */
#include "ui/pages/uSeriesLists.h"

#include <QListWidget>

#include "core/project/classProject.h"
#include "ui/pages/MainPage.h"

namespace {

// Both roles are set together in AddItem; an item lacking them reads index 0 and an empty title.
constexpr int kIndexRole = Qt::UserRole;
constexpr int kTitleRole = Qt::UserRole + 1;

int ItemIndex(const QListWidgetItem& item) { return item.data(kIndexRole).toInt(); }

// The project index the item names, -1 when the series there is not the one listed.
int NamedIndex(const QListWidgetItem& item, const TProject& project) {
  const int index = ItemIndex(item);
  // The range check comes before indexing Series, so a stale index yields -1 instead of reading
  // outside the list.
  if (index < 0 || index >= project.SeriesCount()) return -1;
  const std::string& title = project.Series[static_cast<std::size_t>(index)]->Title;
  return QString::fromStdString(title) == item.data(kTitleRole).toString() ? index : -1;
}

bool Listed(const QListWidget& list, const TProject& project, int index) {
  // A linear scan: appending n indexes to a list of m items compares up to n·m titles.
  for (int i = 0; i < list.count(); ++i)
    if (NamedIndex(*list.item(i), project) == index) return true;
  return false;
}

void AddItem(QListWidget& list, const TProject& project, int index) {
  const QString title =
      QString::fromStdString(project.Series[static_cast<std::size_t>(index)]->Title);
  auto* item = new QListWidgetItem(title, &list);
  item->setData(kIndexRole, index);
  item->setData(kTitleRole, title);
}

}  // namespace

void AppendListSeries(QListWidget& list, const TProject& project, const std::vector<int>& indexes) {
  for (int index : indexes) {
    // An index added earlier in the same call is already Listed, so duplicates in `indexes` give
    // one item.
    if (index < 0 || index >= project.SeriesCount() || Listed(list, project, index)) continue;
    AddItem(list, project, index);
  }
}

void ReplaceListSeries(QListWidget& list, const TProject& project, int index) {
  // An invalid index returns before the clear, so the list is left as it was.
  if (index < 0 || index >= project.SeriesCount()) return;
  list.clear();
  AddItem(list, project, index);
}

// Deleting a QListWidgetItem also takes it out of its list.
void RemoveSelectedListItems(QListWidget& list) { qDeleteAll(list.selectedItems()); }

void ListSeriesDeleted(QListWidget& list, int deleted) {
  // Walks from the end, so deleting item i leaves the items still to be visited at their places.
  for (int i = list.count() - 1; i >= 0; --i) {
    QListWidgetItem* item = list.item(i);
    // Uses the stored index as it stands, without the title check; a negative result drops the
    // item.
    const int index = SeriesIndexAfterDeletion(ItemIndex(*item), deleted);
    if (index < 0)
      delete item;
    else
      item->setData(kIndexRole, index);
  }
}

bool ListedSeries(const QListWidget& list, TProject& project, ArrayOfStatSeries& series) {
  series.clear();
  for (int index : ListedSeriesIndexes(list, project)) {
    // One item that names no series empties the output, so the caller never gets a partial list.
    if (index < 0) {
      series.clear();
      return false;
    }
    // Raw pointers: the project keeps owning its series.
    series.push_back(project.Series[static_cast<std::size_t>(index)].get());
  }
  return true;
}

std::vector<int> ListedSeriesIndexes(const QListWidget& list, const TProject& project) {
  std::vector<int> indexes;
  for (int i = 0; i < list.count(); ++i) indexes.push_back(NamedIndex(*list.item(i), project));
  return indexes;
}
