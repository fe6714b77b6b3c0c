#pragma once
// The project: everything the engineer works on. It owns the time series, the fragments marked on
// the fragment chart, the work intervals committed from them, the part of every series inside
// every work interval, and the stored static and dynamic models. It keeps names unique within each
// list, reports every change of a list through its change event and knows whether it has a
// location on disk (a project folder, written and read by LoadFromFile, Save and SaveAs).
//
// Adding stores a copy; the caller keeps what it passed in. Every list is addressed by index
// 0 ... count - 1, and an index outside it changes nothing. The operations that take a notify flag
// fire their event only when it is set, so that a bulk load notifies once at its end.
//
// Events are called synchronously by the operation that changes the state; an event without a
// handler is skipped. The folder operations run on a worker thread of the program and fire their
// events there: the program's handlers pass them to the GUI thread. Nothing here shows a message
// of its own (the statistics computed for added series report gaps as they always do).

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/concurrency/ProgressToken.h"
#include "core/models/classDynamicModel.h"
#include "core/models/classModel.h"
#include "core/series/classFragment.h"
#include "core/series/classTimeSeries.h"

// How a write of the project folder ended that threw nothing.
enum class TSaveStatus {
  Saved,  // the new project is in the folder, and the disk confirmed every step of the write
  // The new project is in the folder (the rename of its main file, the commit, was done), but the
  // flush of the folder after it failed: the disk did not confirm the last renames, so a crash of
  // the system before it writes them may still bring back the previous project (the next load
  // finds exactly one of the two). The save has happened all the same.
  Unconfirmed,
  NoLocation,  // Save of a project without a location: nothing was written
};

struct TSaveResult {
  TSaveStatus Status = TSaveStatus::Saved;
  std::string Error;  // Unconfirmed: the failure of the flush, naming the folder
};

// How a reading of a project folder ended that was not cancelled.
struct TLoadResult {
  bool Complete = false;  // read whole: the project took the folder as its location
  // Otherwise where the reading stopped and why: the file, the line (from 1) of a text of it that
  // does not convert, and the error ("/p/data/series/A.ls, строка 7: ..."), or the file that
  // cannot be read with the error of the read.
  std::string Failure;
};

class TProject {
 public:
  using TNotifyEvent = std::function<void(TProject& sender)>;
  using TSeriesList = std::vector<std::unique_ptr<TStatisticSeries>>;

  TProject();
  ~TProject();
  TProject(const TProject&) = delete;
  TProject& operator=(const TProject&) = delete;

  TNotifyEvent OnSeriesChanged;         // the series list changed
  TNotifyEvent OnIntervalsChanged;      // the work-interval list changed
  TNotifyEvent OnStaticModelsChanged;   // the static model list changed
  TNotifyEvent OnDynamicModelsChanged;  // the dynamic model list changed
  // The location or the whole content changed: after a read, a write and Reset.
  TNotifyEvent OnProjectChanged;

  std::string Folder;  // the project folder, absolute, without a trailing separator
  std::string Name;    // the main file's name without its extension
  // The project was read from or written to Folder; Save needs it.
  bool HasLocation = false;

  TSeriesList Series;         // titles unique (case-sensitive)
  ArrayOfFragment Fragments;  // marked on the fragment chart; the project file stores these
  // The work intervals: good fragments minus bad ones, written by the fragments page.
  ArrayOfFragment Intervals;
  // IntervalSeries[k][m]: the points of series k inside work interval m, titled the series' title,
  // "_" and the interval's name (UpdateIntervalSeries).
  std::vector<TSeriesList> IntervalSeries;
  arrayOfStaticModel StaticModels;                            // names unique
  std::vector<std::unique_ptr<TDynamicModel>> DynamicModels;  // names unique

  // Appends a copy of the series (points, appearance and title) with its statistics computed and
  // IsLab := lab. Its title: "Lab_" before a laboratory series' title, ";" and "/" removed,
  // control characters made blanks, and " (n)" appended, n counting from 1, while an earlier
  // series has that title. Sets IntervalSeriesDirty; fires OnSeriesChanged.
  void AddSeries(const TStatisticSeries& series, bool lab, bool notify);
  // Removes the series; later ones move down. Sets IntervalSeriesDirty; fires OnSeriesChanged.
  void DeleteSeries(int index, bool notify);
  // With series: removes them all, sets IntervalSeriesDirty, runs UpdateIntervalSeries and fires
  // OnSeriesChanged. Without series it does nothing at all.
  void ClearSeries();

  // Appends a copy (TStaticModel::Assign) named the model's name, or "name (n)" while an earlier
  // model has that name; fires OnStaticModelsChanged.
  void AddStaticModel(const TStaticModel& model, bool notify);
  void DeleteStaticModel(int index, bool notify);
  void ClearStaticModels();  // fires OnStaticModelsChanged
  // Appends a copy (CopyDynamicModel onto a new model) named the model's name, or "name(n)"
  // without a blank while an earlier model has that name; fires OnDynamicModelsChanged.
  void AddDynamicModel(const TDynamicModel& model, bool notify);
  void DeleteDynamicModel(int index, bool notify);
  void ClearDynamicModels();  // fires OnDynamicModelsChanged

  // Removes the work interval, sets IntervalSeriesDirty, fires OnIntervalsChanged.
  void DeleteInterval(int index);
  // With work intervals: removes them and fires OnIntervalsChanged.
  void ClearIntervals();

  // When the project has series and IntervalSeriesDirty is set: rebuilds IntervalSeries, one row
  // per series and one sub-series per work interval, holding in point order every point with
  // StartTime <= X <= EndTime (a NaN X never), its statistics computed when it has points. The
  // series are shared among the cores; the statistics' messages come afterwards, in series order.
  // Always clears IntervalSeriesDirty.
  void UpdateIntervalSeries();

  int SeriesCount() const { return static_cast<int>(Series.size()); }
  int StaticModelCount() const { return static_cast<int>(StaticModels.size()); }
  int DynamicModelCount() const { return static_cast<int>(DynamicModels.size()); }
  int IntervalCount() const { return static_cast<int>(Intervals.size()); }
  // IntervalSeries no longer matches the series and work intervals: the one stale flag of the
  // work intervals. Set by the series changes above, by DeleteInterval and, through
  // MarkIntervalSeriesDirty, by whatever else changes a series' points or the work intervals'
  // source (the fragments); cleared by UpdateIntervalSeries.
  bool IntervalSeriesDirty() const { return intervalSeriesDirty_; }
  void MarkIntervalSeriesDirty() { intervalSeriesDirty_ = true; }
  // IntervalSeries[series][interval]: the points of the project series at `series` inside the
  // work interval at `interval`; null when either index is outside the sub-series made.
  TStatisticSeries* IntervalSeriesAt(int series, int interval) const;
  // Removes the models at indexes count and above; fires nothing. The lists never grow here.
  void SetStaticModelCount(int count);
  void SetDynamicModelCount(int count);

  // Empties the project: no location, empty Folder and Name, no models, fragments, work
  // intervals, sub-series or series; then fires OnSeriesChanged, OnIntervalsChanged,
  // OnStaticModelsChanged and OnDynamicModelsChanged in this order. IntervalSeriesDirty stays.
  void Clear();
  // Clear, then OnProjectChanged.
  void Reset();

  void DoSeriesChanged();
  void DoIntervalsChanged();
  void DoStaticModelsChanged();
  void DoDynamicModelsChanged();
  void DoProjectChanged();

  // The title AddSeries would give a series titled `title` (the "Lab_" prefix already applied):
  // cleaned, and unique among the project's series other than `self`.
  std::string UniqueSeriesTitle(std::string_view title, const TStatisticSeries* self) const;

  // The project folder (classProjectFolder.cpp) ------------------------------------------------

  // Reads the project whose main file is `fileName` into this project, adding to what it holds
  // (the caller has emptied it). A save into the folder that was interrupted is first finished or
  // undone from the scratch names it left. At the first file that cannot be read (a missing one,
  // a folder, FIFO or device in its place), text that does not convert, or a main file without
  // any section header (not a project, IsProjectFile), reading stops and what was read stays; the
  // result names the file and the line. LF, CR LF and CR line ends read alike. Then
  // OnSeriesChanged, OnIntervalsChanged, OnStaticModelsChanged and OnDynamicModelsChanged fire;
  // only a complete read sets Folder, Name and HasLocation; OnProjectChanged fires last.
  // With a token: progress over the series files, and on a cancel ECancelled with the project as
  // it was before (nothing added, no event).
  TLoadResult LoadFromFile(const std::string& fileName, TProgressToken* token = nullptr);
  // NoLocation without a location, writing nothing. Otherwise writes the project into Folder
  // (WriteProjectFiles) and returns how that ended; throws EInOutError when it fails.
  TSaveResult Save(TProgressToken* token = nullptr);
  // Creates the folder named after the chosen file (without its extension) beside it, or that
  // name with "(n)", n = 1, 2, ..., while the name is taken, and writes the project into it under
  // the main file name + ".prj"; the project then has that folder, name and location, also when
  // the disk did not confirm the write after its commit (Unconfirmed). Throws EInOutError,
  // leaving the project's name, folder and location as they were and removing the new folder,
  // when the folder cannot be created or the project cannot be written (or on a cancel,
  // ECancelled).
  TSaveResult SaveAs(const std::string& fileName, TProgressToken* token = nullptr);
  // Writes every data file and the main file into Folder. Every file name is checked before
  // anything is written; the new files are written beside the old ones under scratch names,
  // flushed to the disk, and swapped in by renames of which the last (the main file's) commits, so
  // that on any failure before it (EInOutError) the folder holds the previous project as it was,
  // and after a crash at any point the next load or save finds exactly the old or the new one.
  // Names are written so that they read back as written (control characters made blanks, a ";"
  // in a list of names made ","). On success the folder holds exactly the new data folder and
  // main file (beside whatever else the user keeps there), HasLocation is set, and
  // OnProjectChanged fires (also when writing the main file failed). A failure of the flush after
  // the commit is no failure of the write: it returns Unconfirmed with the project in place and
  // HasLocation set. With a token: progress over the files; a cancel, seen before the main file
  // is written, throws ECancelled with the folder and the project as they were and no event.
  TSaveResult WriteProjectFiles(TProgressToken* token = nullptr);

 private:
  friend class TProjectFolderReader;  // stores the series it reads without copying them

  // Stores the series as AddSeries stores its copy, without the "Lab_" prefix; its statistics
  // have been computed (CalcSeriesStatistics) by the caller.
  void StoreSeries(std::unique_ptr<TStatisticSeries> series, bool lab, bool notify);

  bool intervalSeriesDirty_ = false;
};

// Whether `fileName` is a project's main file as LoadFromFile takes one: a regular file that can
// be read and that holds a section header line ("[Series]", "*series", ...: the reader's own
// test). Reads the file and changes nothing; false with the reason, naming the file, in
// `problem`.
bool IsProjectFile(const std::string& fileName, std::string* problem);

// Splits the line at its first ";": false when it has none (token empty, line unchanged);
// otherwise the token is the text before it and the line loses everything up to and including it.
bool NextToken(std::string& line, std::string& token);
bool NextToken(std::string_view& line, std::string_view& token);

// A series title as the project stores it: without ";" and "/" (they would break the project's
// files), control characters (line breaks of spreadsheet headers) made blanks.
std::string CleanSeriesTitle(std::string_view title);
