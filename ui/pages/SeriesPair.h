#pragma once
// The fields of the correlation, fragment-correlation and X-Y pages that show a chosen project
// series: a field and its index in the analysis root (-1 = none), alone or as a pair filled in
// turn.

#include <cstdint>
#include <functional>

class QLineEdit;
class QTreeWidget;
class TProject;

// One field and the index it shows.
struct TSeriesField {
  QLineEdit& Field;
  std::int32_t& Index;
};

// The series becomes the field's (its index, its title); nothing for an index that names no
// project series.
void ChooseSeries(const TProject& project, TSeriesField field, int series);

// Successive choices fill A, then B, then A again: if B shows a title, the series becomes A and
// B is cleared (index -1); else if A shows a title, it becomes B; else it becomes A and B's index
// is set to -1. Nothing for an index that names no project series.
void ChooseInTurn(const TProject& project, TSeriesField a, TSeriesField b, int series);

// The field shows its series' title; an index that no longer names a project series becomes -1
// and the field is cleared (false).
bool ShowChosenSeries(const TProject& project, TSeriesField field);

// The field a drop target of `seriesTree` whose drop hands the focused series to `dropped`; a
// null tree (the links taken back) takes the target off.
void BindSeriesFieldDrop(QLineEdit& field, const QTreeWidget* seriesTree,
                         std::function<void(int series)> dropped);
