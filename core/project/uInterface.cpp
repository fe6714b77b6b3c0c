#include "core/project/uInterface.h"

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <system_error>

#include "core/base/Messages.h"
#include "core/text/DateTimeText.h"
#include "core/text/NumberText.h"
#include "core/text/TextFiles.h"

namespace fs = std::filesystem;

namespace {

// The settings of the CSV texts. A CSV file is for the user's spreadsheets on this machine, which
// read dates and numbers by the machine's settings, so it keeps them: the decimal separator, the
// date's separator and field order, the time's separator, and a date pattern that ends in its
// separator keeps it ("04.03.2026. 16:00:00" under sr_RS), since that is how such a machine writes
// and recognises a date and the standard conversion reads it back. Only the year is widened to
// four digits: a two-digit year ("04.03.26" under uk_UA and en_GB) names no century, and a
// spreadsheet, like our own conversion, would place it in a window that moves with the clock.
TFormatSettings CsvFormatSettings() { return WithFourDigitYears(FormatSettings()); }

// One CSV file: its time stamps and values with the CSV settings.
class TCsvWriter {
 public:
  TCsvWriter(const fs::path& path, TTimeStampWriter& stamps)
      : file_(path.string()), stamps_(stamps), separator_(FormatSettings().DecimalSeparator) {}

  std::string& Text() { return file_.Text(); }
  void Stamp(double x) { stamps_.Append(x, file_.Text()); }
  void Value(double y) {
    if (!std::isnan(y)) AppendReal(file_.Text(), y, separator_);
  }
  void EndLine() {
    file_.Text() += '\n';
    file_.Flush();
  }
  void DropLastCharacter() { file_.Text().pop_back(); }
  void Close() { file_.Close(); }

 private:
  TTextFileWriter file_;
  TTimeStampWriter& stamps_;
  char separator_;
};

// A title or an interval name as a file or folder name.
std::string FileNamePart(std::string_view name) {
  std::string part;
  for (char c : name)
    if (c != '/' && c != '\0') part += c;
  return part;
}

// `base`, or base + "(n)" for n = first, first + 1, ...
std::string Numbered(const std::string& base, std::int64_t n) {
  return n == 0 ? base : base + "(" + IntegerText(n) + ")";
}

// Creates the folder `base`, numbered from `first` while the name is taken. None, reported to the
// user, when a folder cannot be created for another reason.
std::optional<fs::path> CreateNumberedFolder(const std::string& base, int first) {
  for (std::int64_t n = 0;; n = n == 0 ? first : n + 1) {
    const fs::path candidate = Numbered(base, n);
    std::error_code ec;
    if (fs::create_directory(candidate, ec)) return candidate;
    if (ec && ec != std::errc::file_exists) {
      ShowError("Не удалось создать папку " + candidate.string() + ": " + ec.message());
      return std::nullopt;
    }
  }
}

// The folder's file name + ".csv", numbered from `first` while a file of that name exists.
fs::path FreeCsvName(const fs::path& folder, const std::string& name, int first) {
  for (std::int64_t n = 0;; n = n == 0 ? first : n + 1) {
    fs::path candidate = folder / (Numbered(name, n) + ".csv");
    std::error_code ec;
    if (!fs::exists(fs::symlink_status(candidate, ec))) return candidate;
  }
}

// F: the chosen file name without its extension, in the chosen file's folder.
std::string FolderOfChosenFile(const std::string& fileName) {
  const fs::path chosen(fileName);
  return (chosen.parent_path() / std::string(WithoutExtension(chosen.filename().string())))
      .string();
}

// Layouts 1 and 3: the header and the merged rows of the columns, no line keeping its last ";".
void WriteMerged(const fs::path& path, const std::vector<const TStatisticSeries*>& columns,
                 TTimeStampWriter& stamps) {
  TCsvWriter csv(path, stamps);
  csv.Text() += "time;";
  for (const TStatisticSeries* s : columns) csv.Text() += s->Title + ";";
  csv.DropLastCharacter();
  csv.EndLine();

  // The read position of each column; a column past its last point takes no part.
  std::vector<std::size_t> at(columns.size(), 0);
  auto skipMissingStamps = [&](std::size_t j) {
    const std::span<const TSeriesPoint> points = columns[j]->Points();
    while (at[j] < points.size() && std::isnan(points[at[j]].X)) ++at[j];
  };
  for (std::size_t j = 0; j < columns.size(); ++j) skipMissingStamps(j);
  while (true) {
    std::optional<double> t;
    for (std::size_t j = 0; j < columns.size(); ++j) {
      const std::span<const TSeriesPoint> points = columns[j]->Points();
      if (at[j] < points.size() && (!t || points[at[j]].X < *t)) t = points[at[j]].X;
    }
    if (!t) break;
    csv.Stamp(*t);
    csv.Text() += ';';
    for (std::size_t j = 0; j < columns.size(); ++j) {
      const std::span<const TSeriesPoint> points = columns[j]->Points();
      if (at[j] < points.size() && points[at[j]].X == *t) {
        csv.Value(points[at[j]].Y);
        ++at[j];
        skipMissingStamps(j);
      }
      csv.Text() += ';';
    }
    csv.DropLastCharacter();
    csv.EndLine();
  }
  csv.Close();
}

// Layouts 2 and 4: "time;title;" and a line "time;value;" per point.
void WritePoints(const fs::path& path, const TStatisticSeries& series, TTimeStampWriter& stamps) {
  TCsvWriter csv(path, stamps);
  csv.Text() += "time;" + series.Title + ";";
  csv.EndLine();
  for (const TSeriesPoint& p : series.Points()) {
    if (std::isnan(p.X)) continue;
    csv.Stamp(p.X);
    csv.Text() += ';';
    csv.Value(p.Y);
    csv.Text() += ';';
    csv.EndLine();
  }
  csv.Close();
}

// The index of the series among the project's, by identity; -1 when the project does not hold it.
int ProjectIndex(const TProject& project, const TStatisticSeries* series) {
  for (int k = 0; k < project.SeriesCount(); ++k)
    if (project.Series[static_cast<std::size_t>(k)].get() == series) return k;
  return -1;
}

}  // namespace

bool SaveSeriesToCsv(const std::string& fileName, const ArrayOfStatSeries& series) {
  TTimeStampWriter stamps(CsvFormatSettings(), TStampPrecision::Milliseconds);
  WriteMerged(fileName, std::vector<const TStatisticSeries*>(series.begin(), series.end()), stamps);
  return true;
}

bool SaveSeriesToCsvFiles(const std::string& fileName, const ArrayOfStatSeries& series) {
  const std::optional<fs::path> folder = CreateNumberedFolder(FolderOfChosenFile(fileName), 1);
  if (!folder) return false;
  TTimeStampWriter stamps(CsvFormatSettings(), TStampPrecision::Milliseconds);
  for (const TStatisticSeries* s : series)
    WritePoints(FreeCsvName(*folder, FileNamePart(s->Title), 1), *s, stamps);
  return true;
}

bool SaveFragmentsToCsv(const std::string& fileName, const ArrayOfStatSeries& series,
                        const TProject& project) {
  const std::optional<fs::path> folder = CreateNumberedFolder(FolderOfChosenFile(fileName), 1);
  if (!folder) return false;
  TTimeStampWriter stamps(CsvFormatSettings(), TStampPrecision::Milliseconds);
  std::vector<int> indexes;
  for (const TStatisticSeries* s : series) indexes.push_back(ProjectIndex(project, s));
  for (std::size_t m = 0; m < project.Intervals.size(); ++m) {
    std::vector<const TStatisticSeries*> columns;
    for (int k : indexes)
      if (const TStatisticSeries* sub = project.IntervalSeriesAt(k, static_cast<int>(m)))
        columns.push_back(sub);
    WriteMerged(FreeCsvName(*folder, FileNamePart(project.Intervals[m].Name), 1), columns, stamps);
  }
  return true;
}

bool SaveSeriesFragmentsToCsv(const std::string& fileName, const ArrayOfStatSeries& series,
                              const TProject& project) {
  const std::optional<fs::path> folder = CreateNumberedFolder(FolderOfChosenFile(fileName), 2);
  if (!folder) return false;
  TTimeStampWriter stamps(CsvFormatSettings(), TStampPrecision::Milliseconds);
  for (const TStatisticSeries* s : series) {
    const int k = ProjectIndex(project, s);
    if (k < 0) continue;
    const std::optional<fs::path> sub =
        CreateNumberedFolder((*folder / FileNamePart(s->Title)).string(), 2);
    if (!sub) return false;
    for (std::size_t m = 0; m < project.Intervals.size(); ++m)
      if (const TStatisticSeries* part = project.IntervalSeriesAt(k, static_cast<int>(m)))
        WritePoints(FreeCsvName(*sub, FileNamePart(part->Title), 2), *part, stamps);
  }
  return true;
}

void ShiftSeriesByLag(TStatisticSeries& series, int lag, bool makeCopy, TProject& project) {
  const std::int64_t magnitude = lag < 0 ? -static_cast<std::int64_t>(lag) : lag;
  if (magnitude >= series.Count()) {
    ShowMessage("Лаг не может быть больше колличества точек!");
    return;
  }
  if (lag == 0) return;
  TStatisticSeries copy;
  if (makeCopy) CopyStatisticSeries(copy, series);
  TStatisticSeries& target = makeCopy ? copy : series;
  ShiftValuesByLag(target, lag);
  target.Title += "_delay(" + IntegerText(lag) + ")";
  if (makeCopy) {
    project.AddSeries(target, target.IsLab, true);
  } else {
    // A title another series has would make a later save write one file over the other.
    target.Title = project.UniqueSeriesTitle(target.Title, &series);
    project.MarkIntervalSeriesDirty();
  }
}

bool IsExcelInstalled() { return false; }

bool CheckExcelInstalled() {
  ShowError("Приложение MS Excel не установлено на этом компьютере");
  return false;
}
