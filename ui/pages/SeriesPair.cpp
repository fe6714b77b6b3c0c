/*
 * Keeps line-edit fields in step with project series. Each field carries a reference to its index,
 * and ChooseSeries writes the index and the title together. ChooseInTurn rotates choices across a
 * pair, ShowChosenSeries checks a field again after the project changes, and BindSeriesFieldDrop
 * passes tree drops to a callback.
 */
#include "ui/pages/SeriesPair.h"

#include <QLineEdit>

#include <utility>

#include "core/project/classProject.h"
#include "ui/widgets/SeriesDrag.h"

namespace {

bool NamesSeries(const TProject& project, int index) {
  // This bounds check guards every index into project.Series; -1 fails it.
  return index >= 0 && index < project.SeriesCount();
}

}  // namespace

void ChooseSeries(const TProject& project, TSeriesField field, int series) {
  if (!NamesSeries(project, series)) return;
  field.Index = series;
  // TSeriesField holds references, so a copy passed by value still writes the caller's edit and
  // index.
  field.Field.setText(
      QString::fromStdString(project.Series[static_cast<std::size_t>(series)]->Title));
}

void ChooseInTurn(const TProject& project, TSeriesField a, TSeriesField b, int series) {
  if (!NamesSeries(project, series)) return;
  if (!b.Field.text().isEmpty()) {
    ChooseSeries(project, a, series);
    b.Field.clear();
    b.Index = -1;
  } else if (!a.Field.text().isEmpty()) {
    ChooseSeries(project, b, series);
  } else {
    ChooseSeries(project, a, series);
    b.Index = -1;
  }
}

bool ShowChosenSeries(const TProject& project, TSeriesField field) {
  if (NamesSeries(project, field.Index)) {
    ChooseSeries(project, field, field.Index);
    return true;
  }
  field.Index = -1;
  field.Field.clear();
  return false;
}

void BindSeriesFieldDrop(QLineEdit& field, const QTreeWidget* seriesTree,
                         std::function<void(int series)> dropped) {
  if (seriesTree == nullptr) {
    RemoveSeriesDropTarget(field);
    return;
  }
  InstallSeriesDropTarget(
      field, *seriesTree,
      [dropped = std::move(dropped)](const TSeriesDrop& drop) { dropped(drop.Focused); });
}
