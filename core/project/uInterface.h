#pragma once
// Series as text files separated by ";" (CSV) in four layouts, the lag shift of one series, and
// the unfinished checks for an installed spreadsheet application.
//
// Every CSV file starts with a header "time;...". The texts keep the machine's settings (the
// user's spreadsheets read them), with a four-digit year (WithFourDigitYears). A time stamp is the
// files' time-stamp text under those settings (DateTimeTextWithMilliseconds: whole seconds, then
// "." and the milliseconds when it has any; the date alone at midnight), which the standard
// conversion under the same settings reads back; a value the general format with 15 significant
// digits and the system's decimal separator, an empty value (NaN) an empty field; a point without
// a time stamp (NaN X) is left out. Lines end with a line feed.
//   1 SaveSeriesToCsv: the chosen file; header "time;" and the titles separated by ";"; then the
//     series merged into rows (below); no line ends with ";" unless its last field is empty.
//   2 SaveSeriesToCsvFiles: folder F, one file per series named after its title; header
//     "time;title;", then "time;value;" per point.
//   3 SaveFragmentsToCsv: folder F, one file per work interval named after it; as layout 1 with
//     the series' sub-series for that interval.
//   4 SaveSeriesFragmentsToCsv: folder F, one sub-folder per series named after its title, in it
//     one file per work interval named after the sub-series' title; as layout 2.
// F is the chosen file name without its extension, in the chosen file's folder; a taken name is
// numbered "F(1)", "F(2)", ... (layout 4 from "(2)"), and so are taken file names ("name(1).csv";
// layout 4 from "(2)" for its files and sub-folders). "/" and NUL are left out of titles and
// interval names used as file or folder names.
//
// Merged rows: each series is read from its first point; a row holds the smallest time stamp t
// among the series' current points and, per series in order, the value of its current point when
// that point stands exactly at t (the series then moves on), otherwise an empty field.
//
// A folder that cannot be created for a reason other than a taken name is reported to the user
// and the export stops (false). A file that cannot be created or written throws EInOutError,
// ending the export; what was written before stays.

#include <string>

#include "core/project/classProject.h"
#include "core/series/classTimeSeries.h"

bool SaveSeriesToCsv(const std::string& fileName, const ArrayOfStatSeries& series);
bool SaveSeriesToCsvFiles(const std::string& fileName, const ArrayOfStatSeries& series);
// The chosen series are found among the project's series by identity; their sub-series are the
// project's IntervalSeries, which the caller has brought up to date. A chosen series the project
// does not hold has no column or sub-folder.
bool SaveFragmentsToCsv(const std::string& fileName, const ArrayOfStatSeries& series,
                        const TProject& project);
bool SaveSeriesFragmentsToCsv(const std::string& fileName, const ArrayOfStatSeries& series,
                              const TProject& project);

// Shifts the series' values by `lag` points (ShiftValuesByLag) and appends "_delay(lag)" to its
// title. With makeCopy a copy is shifted and added to the project (AddSeries with the copy's
// laboratory flag, notifying); otherwise the series itself changes, its title made unique among
// the project's other series, and the project's sub-series are marked stale; nobody is notified.
// Lag 0 changes nothing; |lag| >= the point count shows "Лаг не может быть больше колличества
// точек!" and changes nothing. Statistics are not recomputed here.
void ShiftSeriesByLag(TStatisticSeries& series, int lag, bool makeCopy, TProject& project);

// The check for an installed spreadsheet application was never finished: no application is found.
bool IsExcelInstalled();
// Shows "Приложение MS Excel не установлено на этом компьютере" in an error box; false.
bool CheckExcelInstalled();
