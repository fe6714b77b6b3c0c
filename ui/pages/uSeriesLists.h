#pragma once
// The pages' lists of project series (the output and input lists, the factor list): each item
// shows a series' title and carries its index in the project's series list.
//
// A series dropped from the series tree is named by its index; an item keeps that index and the
// title it showed, and names the series only while the project's series at that index still has
// that title (titles are unique in a project). So an item never reaches another series after the
// list of series changed behind the page; SeriesDeleted keeps the indexes in step with deletions.

#include <string>
#include <vector>

#include "core/series/classTimeSeries.h"

class QListWidget;
class TProject;

// Appends the series at `indexes`, in order, each unless it is listed already or is no series of
// the project.
void AppendListSeries(QListWidget& list, const TProject& project, const std::vector<int>& indexes);
// The list holds exactly the series at `index` afterwards (nothing when it is no series).
void ReplaceListSeries(QListWidget& list, const TProject& project, int index);
// Removes the selected items.
void RemoveSelectedListItems(QListWidget& list);
// The project series at `deleted` went: its items go, the indexes above it move down.
void ListSeriesDeleted(QListWidget& list, int deleted);

// The project series of every item, in list order; false (and `series` empty) when an item no
// longer names one.
bool ListedSeries(const QListWidget& list, TProject& project, ArrayOfStatSeries& series);
// The project index of every item, in list order (-1 for an item that names none).
std::vector<int> ListedSeriesIndexes(const QListWidget& list, const TProject& project);
