// The project folder: reading it (TProject::LoadFromFile) and writing it (Save, SaveAs,
// WriteProjectFiles).
//
//   N.prj                        the main file: the sections [Series], [Interval], [StaticModel]
//                                and [DynamicModel], each ended by a line "*"
//   data/series/T.ls             one per series, T its title
//   data/staticmodels/M.sm       one per static model
//   data/dynamicmodels/M.dm      one per dynamic model
//
// A model's file is named after the model; a name that cannot be a file name ("/", ";", a control
// character, "." or "..", too long) or that another model of the list already uses for its file
// gets a file name of its own, which the main file lists; the reader takes the model's name from
// the model file. A save is crash-consistent: see the scratch names below.
//
// The texts are written in the files' one format (FileFormatSettings) whatever the machine's
// settings, and read as any machine wrote them (ProjectFiles.h), so a folder opens on every
// machine.

#include <algorithm>
#include <exception>
#include <filesystem>
#include <span>
#include <string>
#include <string_view>
#include <system_error>
#include <unordered_set>
#include <vector>

#include "core/base/Messages.h"
#include "core/concurrency/ParallelFor.h"
#include "core/concurrency/ProgressToken.h"
#include "core/project/ProjectFiles.h"
#include "core/project/classProject.h"
#include "core/text/DateTimeText.h"
#include "core/text/FileOperations.h"
#include "core/text/NumberText.h"
#include "core/text/TextFiles.h"
#include "core/text/TextUtils.h"

namespace fs = std::filesystem;

namespace {

constexpr std::size_t kMaxFileName = 255;  // bytes of one name in a folder
constexpr std::size_t kMaxStem = 200;      // bytes of a model file name made from its name

bool IsControl(char c) {
  const auto byte = static_cast<unsigned char>(c);
  return byte < 0x20 || byte == 0x7F;
}

// The name + extension is one name in a folder and the name one value of a line.
bool IsPlainFileName(std::string_view name, std::string_view extension) {
  if (name.size() + extension.size() > kMaxFileName) return false;
  for (char c : name)
    if (c == '/' || c == ';' || IsControl(c)) return false;
  return true;
}

// The file name (without extension) of a model named `name` that cannot be one.
std::string SafeStem(std::string_view name) {
  std::string stem;
  for (char c : name) stem += c == '/' || c == ';' || IsControl(c) ? '_' : c;
  if (stem == "." || stem == "..") stem = "_" + stem;
  return std::string(Utf8Prefix(stem, kMaxStem));
}

// The stem numbered n: base + "(n)", the base cut (UTF-8-safely) so that the stem and the
// extension stay one name in a folder.
std::string NumberedStem(std::string_view base, std::int64_t n, std::string_view extension) {
  const std::string number = "(" + IntegerText(n) + ")";
  return std::string(Utf8Prefix(base, kMaxFileName - extension.size() - number.size())) + number;
}

// The file names of a model list, unique within it.
template <class TModel>
std::vector<std::string> ModelStems(const std::vector<std::unique_ptr<TModel>>& models,
                                    std::string_view extension) {
  std::vector<std::string> stems;
  std::unordered_set<std::string> taken;
  for (const auto& model : models) {
    const std::string& name = model->Name;
    const bool plain = IsPlainFileName(name, extension) && name != "." && name != "..";
    const std::string base = plain ? name : SafeStem(name);
    std::string stem = base;
    for (std::int64_t n = 1; taken.contains(stem); ++n) stem = NumberedStem(base, n, extension);
    taken.insert(stem);
    stems.push_back(std::move(stem));
  }
  return stems;
}

constexpr const char* kCalendarText = "вне диапазона дат 01.01.0001 - 31.12.9999";

// Every time stamp the files would hold lies in the calendar, whose texts the reader reads back:
// a stamp outside it (or none, NaN) would leave a folder that does not open, or opens with other
// stamps. The series are checked on the cores; the first one in list order that fails is named.
void CheckTimeStamps(const TProject& project) {
  const TProject::TSeriesList& series = project.Series;
  ParallelForDynamic(
      series.size(),
      [&series](int, std::size_t k) {
        const std::span<const TSeriesPoint> points = series[k]->Points();
        for (std::size_t i = 0; i < points.size(); ++i)
          if (!IsCalendarTimeStamp(points[i].X))
            throw EInOutError("Время точки " + IntegerText(static_cast<std::int64_t>(i + 1)) +
                              " ряда «" + series[k]->Title + "» " + kCalendarText);
      },
      MemoryBoundWorkers());
  for (const TFragment& f : project.Fragments)
    if (!IsCalendarTimeStamp(static_cast<double>(f.StartTime)) ||
        !IsCalendarTimeStamp(static_cast<double>(f.EndTime)))
      throw EInOutError("Границы фрагмента «" + f.Name + "» " + kCalendarText);
}

// The names of the files to write, checked before anything is written.
struct TFolderPlan {
  std::vector<std::string> StaticStems;
  std::vector<std::string> DynamicStems;
};

TFolderPlan PlanFolder(const TProject& project, const std::string& name) {
  if (name.size() + 4 > kMaxFileName ||
      name.find_first_of(std::string("/\0", 2)) != std::string::npos)
    throw EInOutError("Имя проекта «" + name + "» не может быть именем файла");
  std::unordered_set<std::string_view> titles;
  for (const auto& series : project.Series) {
    const std::string& title = series->Title;
    if (!IsPlainFileName(title, ".ls"))
      throw EInOutError("Имя ряда «" + title + "» не может быть именем файла");
    if (!titles.insert(title).second)
      throw EInOutError("В проекте несколько рядов с именем «" + title + "»");
  }
  CheckTimeStamps(project);
  return {ModelStems(project.StaticModels, ".sm"), ModelStems(project.DynamicModels, ".dm")};
}

std::string MainFileText(const TProject& project, const TFolderPlan& plan,
                         const TFormatSettings& settings) {
  std::string text = "[Series]\n";
  for (const auto& series : project.Series) text += series->Title + ";\n";
  text += "*\n[Interval]\n";
  for (const TFragment& f : project.Fragments) {
    text += ListNameText(f.Name) + ";" +
            DateTimeTextWithMilliseconds(static_cast<double>(f.StartTime), settings) + ";" +
            DateTimeTextWithMilliseconds(static_cast<double>(f.EndTime), settings) + ";" +
            IntegerText(f.Kind()) + ";\n";
  }
  text += "*\n[StaticModel]\n";
  for (const std::string& stem : plan.StaticStems) text += stem + ";\n";
  text += "*\n[DynamicModel]\n";
  for (const std::string& stem : plan.DynamicStems) text += stem + ";\n";
  text += "*\n";
  return text;
}

[[noreturn]] void Fail(const std::string& what, const fs::path& path, const std::error_code& ec) {
  throw EInOutError(what + " " + path.string() + ": " + ec.message());
}

// A save writes the new data folder and main file beside the old ones under these scratch names,
// flushed to the disk, and then swaps them in:
//   1. data -> .data.old (when there is a data folder)
//   2. .data.new -> data
//   3. .project.new -> N.prj, which replaces the old main file in one step: the commit
//   4. .data.old is removed.
// So the scratch names found in a folder tell how far an interrupted save got (see
// FinishInterruptedSave), and the folder always holds exactly one project.
constexpr const char* kNewData = ".data.new";
constexpr const char* kOldData = ".data.old";
constexpr const char* kNewMain = ".project.new";

bool Exists(const fs::path& path) {
  std::error_code ec;
  return fs::exists(fs::symlink_status(path, ec));
}

// Finishes or undoes a save into `folder` that was interrupted (by a crash, or by a failure whose
// undoing failed too), so that the folder holds exactly the old or exactly the new project:
// - .project.new beside a data folder and without .data.new: the new data folder is in place,
//   and the new main file is committed;
// - .project.new with .data.new (or without any data folder): nothing was committed; the old
//   data folder is put back from .data.old if it was moved, and .project.new is removed (before
//   .data.new, so that an undo stopped half-way stays an undo);
// then whatever scratch is left (.data.new of a write that stopped before its swap, .data.old of
// a committed save) is removed, a failure to remove it harming nothing. Throws EInOutError when
// the folder cannot be made one project; the caller must not read or write it then.
void FinishInterruptedSave(const fs::path& given, const fs::path& mainFile) {
  const fs::path folder = given.empty() ? fs::path(".") : given;
  TFileOperations& ops = FileOperations();
  const fs::path data = folder / "data";
  const fs::path newData = folder / kNewData;
  const fs::path oldData = folder / kOldData;
  const fs::path newMain = folder / kNewMain;
  if (Exists(newMain)) {
    if (!Exists(newData) && Exists(data)) {
      ops.Rename(newMain.string(), mainFile.string());
    } else {
      if (!Exists(data) && Exists(oldData)) ops.Rename(oldData.string(), data.string());
      if (!ops.RemoveAll(newMain.string()))
        throw EInOutError("Не удалось удалить файл " + newMain.string());
    }
    ops.SyncFolder(folder.string());
  }
  ops.RemoveAll(newData.string());
  ops.RemoveAll(oldData.string());
}

// Every series file, the cores sharing the series; the first failure in list order is thrown.
void WriteSeriesFiles(const TProject::TSeriesList& series, const fs::path& folder,
                      const TFormatSettings& settings, TProgressToken* token) {
  TFileOperations& ops = FileOperations();
  ParallelFor(series.size(), 1, [&](int, std::size_t begin, std::size_t end) {
    TTimeStampWriter stamps(settings, TStampPrecision::Milliseconds);
    std::string text;
    for (std::size_t i = begin; i < end; ++i) {
      ThrowIfCancelled(token);
      text.clear();
      AppendSeriesFile(text, *series[i], stamps);
      ops.WriteFile((folder / (series[i]->Title + ".ls")).string(), text);
      AddProgressSteps(token);
    }
  });
}

// Removes the scratch of a save that did not reach its swap: .project.new first, .data.new only
// once it is gone (see FinishInterruptedSave).
void RemoveScratch(const fs::path& folder) {
  TFileOperations& ops = FileOperations();
  if (ops.RemoveAll((folder / kNewMain).string())) ops.RemoveAll((folder / kNewData).string());
}

// Swaps the new data folder and main file in (steps 1 to 4 above). A failure before the commit
// puts the old ones back and removes the new ones and is thrown; what an undo cannot do, the next
// load or save finishes (FinishInterruptedSave). After the commit the new project is in place and
// the save has happened: a failure to flush the folder then is returned (empty when the disk
// confirmed it), and the old data folder is removed all the same.
std::string SwapIn(const fs::path& folder, const fs::path& mainFile) {
  TFileOperations& ops = FileOperations();
  const std::string data = (folder / "data").string();
  const std::string newData = (folder / kNewData).string();
  const std::string oldData = (folder / kOldData).string();
  const bool hadData = Exists(data);
  int moved = 0;  // 1: the old data folder is .data.old; 2: the new one is data
  try {
    if (hadData) ops.Rename(data, oldData);
    moved = 1;
    ops.Rename(newData, data);
    moved = 2;
    ops.SyncFolder(folder.string());
    ops.Rename((folder / kNewMain).string(), mainFile.string());
  } catch (...) {
    try {
      if (moved == 2) ops.Rename(data, newData);
      if (moved >= 1 && hadData) ops.Rename(oldData, data);
      RemoveScratch(folder);
    } catch (...) {
    }
    throw;
  }
  std::string unconfirmed;
  try {
    ops.SyncFolder(folder.string());
  } catch (const EInOutError& e) {
    unconfirmed = e.what();
  }
  ops.RemoveAll(oldData);
  return unconfirmed;
}

// Writes the project into `folder` under the main file name + ".prj". `reachedMain` tells whether
// the main file was being written when it failed. A cancel (ECancelled) is seen before the main
// file is written; the scratch is removed then and the folder keeps the previous project.
TSaveResult WriteFolder(const TProject& project, const fs::path& folder, const std::string& name,
                        bool& reachedMain, TProgressToken* token) {
  const TFolderPlan plan = PlanFolder(project, name);
  SetProgressSteps(token, project.Series.size() + project.StaticModels.size() +
                              project.DynamicModels.size() + 1);
  // The files' one format, not the machine's: the folder opens on every machine.
  const TFormatSettings& settings = FileFormatSettings();
  const fs::path mainFile = folder / (name + ".prj");
  FinishInterruptedSave(folder, mainFile);
  TFileOperations& ops = FileOperations();
  const fs::path data = folder / kNewData;
  ops.CreateFolder(data.string());
  try {
    for (const char* sub : {"series", "staticmodels", "dynamicmodels"})
      ops.CreateFolder((data / sub).string());
    WriteSeriesFiles(project.Series, data / "series", settings, token);
    for (std::size_t i = 0; i < plan.StaticStems.size(); ++i) {
      ThrowIfCancelled(token);
      ops.WriteFile((data / "staticmodels" / (plan.StaticStems[i] + ".sm")).string(),
                    StaticModelFileText(*project.StaticModels[i]));
      AddProgressSteps(token);
    }
    for (std::size_t i = 0; i < plan.DynamicStems.size(); ++i) {
      ThrowIfCancelled(token);
      ops.WriteFile((data / "dynamicmodels" / (plan.DynamicStems[i] + ".dm")).string(),
                    DynamicModelFileText(*project.DynamicModels[i], true));
      AddProgressSteps(token);
    }
    for (const char* sub : {"series", "staticmodels", "dynamicmodels"})
      ops.SyncFolder((data / sub).string());
    ops.SyncFolder(data.string());
    ThrowIfCancelled(token);
    reachedMain = true;
    ops.WriteFile((folder / kNewMain).string(), MainFileText(project, plan, settings));
    ops.SyncFolder(folder.string());
  } catch (...) {
    RemoveScratch(folder);
    throw;
  }
  std::string unconfirmed = SwapIn(folder, mainFile);
  AddProgressSteps(token);
  if (unconfirmed.empty()) return {};
  return {TSaveStatus::Unconfirmed, std::move(unconfirmed)};
}

// The path made absolute against the current folder (the empty path is the current folder).
fs::path Absolute(const fs::path& path) {
  std::error_code ec;
  fs::path absolute = path.empty() ? fs::current_path(ec) : fs::absolute(path, ec);
  if (ec) Fail("Не удалось определить папку", path, ec);
  return absolute;
}

// A folder as the project keeps it: absolute, without a trailing separator (the root stays "/").
std::string FolderText(const fs::path& path) {
  std::string text = Absolute(path).lexically_normal().string();
  while (text.size() > 1 && text.back() == '/') text.pop_back();
  return text;
}

// The lengths of the lists a reading adds to, to take a cancelled reading back.
struct TProjectContents {
  std::size_t Series, Fragments, StaticModels, DynamicModels;
  bool IntervalSeriesDirty;
};

TProjectContents ContentsOf(const TProject& project) {
  return {project.Series.size(), project.Fragments.size(), project.StaticModels.size(),
          project.DynamicModels.size(), project.IntervalSeriesDirty()};
}

template <class TList>
void TruncateList(TList& list, std::size_t size) {
  list.erase(list.begin() + static_cast<std::ptrdiff_t>(size), list.end());
}

void TruncateTo(TProject& project, const TProjectContents& before) {
  TruncateList(project.Series, before.Series);
  TruncateList(project.Fragments, before.Fragments);
  TruncateList(project.StaticModels, before.StaticModels);
  TruncateList(project.DynamicModels, before.DynamicModels);
}

// The sections of the main file, by their header lines (each has two names).
enum class TSection { None, Series, Interval, StaticModels, DynamicModels };

TSection SectionOf(std::string_view line) {
  if (line == "[Series]" || line == "*series") return TSection::Series;
  if (line == "[Interval]" || line == "*interval") return TSection::Interval;
  if (line == "[StaticModel]" || line == "*staticmodel") return TSection::StaticModels;
  if (line == "[DynamicModel]" || line == "*dynamicmodel") return TSection::DynamicModels;
  return TSection::None;
}

bool HoldsSectionHeader(std::string_view text) {
  TLineCursor lines(text);
  std::string_view line;
  while (lines.Next(line))
    if (SectionOf(line) != TSection::None) return true;
  return false;
}

std::string NotAProjectText(const std::string& fileName) {
  return "Файл " + fileName + " не является файлом проекта";
}

// The lines of the main file, counted, so that a failure names its line.
class TCountedLines {
 public:
  explicit TCountedLines(std::string_view text) : lines_(text) {}
  bool Next(std::string_view& line) {
    if (!lines_.Next(line)) return false;
    ++number_;
    return true;
  }
  bool AtEnd() const { return lines_.AtEnd(); }
  std::size_t Number() const { return number_; }  // of the line taken last, from 1

 private:
  TLineCursor lines_;
  std::size_t number_ = 0;
};

// A text of the file `path` that does not convert, thrown again naming the file too.
EConvertError ConvertErrorInFile(const std::string& path, const EConvertError& e) {
  return EConvertError(path + ", " + e.what());
}

// What `parse` gives; a data file's text that does not convert (the parser names its line) is
// thrown again naming the file too.
template <class TParse>
auto InFile(const std::string& path, const TParse& parse) {
  try {
    return parse();
  } catch (const EConvertError& e) {
    throw ConvertErrorInFile(path, e);
  }
}

}  // namespace

bool IsProjectFile(const std::string& fileName, std::string* problem) {
  std::string reason;
  try {
    if (!HoldsSectionHeader(ReadTextFile(fileName))) reason = NotAProjectText(fileName);
  } catch (const EInOutError& e) {
    reason = e.what();
  }
  if (problem != nullptr) *problem = reason;
  return reason.empty();
}

// Reads a project folder into a project; any failure is thrown (EConvertError, EInOutError),
// naming the file and, for a text that does not convert, its line.
class TProjectFolderReader {
 public:
  // The texts as any machine wrote them (TryParseFileDateTime, ParseFileReal), those of this
  // machine's settings among them.
  TProjectFolderReader(TProject& project, const std::string& fileName, TProgressToken* token)
      : token_(token),
        project_(project),
        fileName_(fileName),
        data_(fs::path(fileName).parent_path() / "data"),
        settings_(FormatSettings()),
        stamps_(TTimeStampReader::ForFiles(settings_)) {}

  void Read() {
    const std::string text = ReadTextFile(fileName_);
    // A file without any section header is not a project; taking it as an empty one would give
    // the next save a location whose data it deletes.
    if (!HoldsSectionHeader(text)) throw EConvertError(NotAProjectText(fileName_));
    TCountedLines lines(text);
    std::string_view line;
    while (lines.Next(line)) {
      switch (SectionOf(line)) {
        case TSection::Series:
          ReadSeries(lines);
          break;
        case TSection::Interval:
          ReadIntervals(lines);
          break;
        case TSection::StaticModels:
          ReadModels(lines, project_.StaticModels, "staticmodels", ".sm", ParseStaticModelFile);
          break;
        case TSection::DynamicModels:
          ReadModels(lines, project_.DynamicModels, "dynamicmodels", ".dm", ParseDynamicModelFile);
          break;
        case TSection::None:
          break;
      }
    }
  }

 private:
  struct TReadSeries {
    bool Read = false;                         // not read: the reading failed here or before
    std::unique_ptr<TStatisticSeries> Series;  // none: the file has no line
    std::vector<TCollectedMessage> Messages;   // of its statistics, shown when it is stored
  };
  struct TReadAhead {
    std::vector<TReadSeries> Files;
    std::exception_ptr Failure;  // of the first file in list order that could not be read
  };

  // The series section: the files it names up to its "*" are read, parsed and given their
  // statistics side by side beforehand, then taken in order; a file without any line ends the
  // section, so a failure after it is not one of the section's.
  void ReadSeries(TCountedLines& lines) {
    TReadAhead ahead = ReadSeriesFiles(TitlesAhead(lines));
    ThrowIfCancelled(token_);  // also when the failure it caused lies after the section's end
    std::size_t next = 0;
    std::string_view line, title;
    while (lines.Next(line)) {
      if (line == "*") return;
      if (!NextToken(line, title)) continue;
      TReadSeries& file = ahead.Files[next++];
      if (!file.Read) std::rethrow_exception(ahead.Failure);
      if (!file.Series) return;
      ShowCollectedMessages(file.Messages);
      const bool lab = file.Series->IsLab;
      project_.StoreSeries(std::move(file.Series), lab, false);
    }
  }

  static std::vector<std::string> TitlesAhead(TCountedLines lines) {
    std::vector<std::string> titles;
    std::string_view line, title;
    while (lines.Next(line) && line != "*")
      if (NextToken(line, title)) titles.emplace_back(title);
    return titles;
  }

  // Every file before the first failure in list order is read: the files are handed out one at
  // a time in list order to whichever core is free (not in fixed shares, which a core busy with
  // other work, the window's repainting during a load among them, would hold up), and none after
  // a failure is handed out.
  TReadAhead ReadSeriesFiles(const std::vector<std::string>& titles) const {
    SetProgressSteps(token_, titles.size());
    TReadAhead ahead;
    ahead.Files.resize(titles.size());
    // Each core's own time-stamp reader and file text, kept from file to file.
    const auto slots = static_cast<std::size_t>(WorkerCount(0, titles.size()));
    std::vector<TTimeStampReader> stamps(slots, TTimeStampReader::ForFiles(settings_));
    std::vector<std::string> texts(slots);
    try {
      ParallelForDynamic(titles.size(), [&](int slot, std::size_t i) {
        ThrowIfCancelled(token_);
        std::string& text = texts[static_cast<std::size_t>(slot)];
        const std::string path = (data_ / "series" / (titles[i] + ".ls")).string();
        ReadTextFile(path, text);
        auto series = std::make_unique<TStatisticSeries>();
        if (InFile(path, [&] {
              return ParseSeriesFile(text, *series, stamps[static_cast<std::size_t>(slot)]);
            })) {
          series->Title = titles[i];
          // On the cores too; its message waits for the series' turn in the list.
          TMessageCollector collector;
          CalcSeriesStatistics(*series);
          ahead.Files[i].Messages = collector.Take();
          ahead.Files[i].Series = std::move(series);
        }
        ahead.Files[i].Read = true;
        AddProgressSteps(token_);
      });
    } catch (...) {
      ahead.Failure = std::current_exception();
    }
    return ahead;
  }

  // Name, start, end and kind per line up to "*"; the file's last line is not read as one.
  void ReadIntervals(TCountedLines& lines) {
    std::string_view line;
    if (!lines.Next(line)) return;
    while (line != "*" && !lines.AtEnd()) {
      try {
        ReadInterval(line);
      } catch (const EConvertError& e) {
        throw ConvertErrorInFile(fileName_, ConvertErrorAtLine(lines.Number(), e));
      }
      lines.Next(line);
    }
  }

  void ReadInterval(std::string_view line) {
    std::string_view name, start, end, kind;
    if (!NextToken(line, name) || !NextToken(line, start) || !NextToken(line, end) ||
        !NextToken(line, kind))
      throw EConvertError("в строке интервала меньше четырёх значений");
    const TDateTime startTime = stamps_.Parse(start);
    const TDateTime endTime = stamps_.Parse(end);
    TFragment fragment =
        TFragment::CreateKind(static_cast<std::uint8_t>(ParseInteger(kind)), startTime, endTime);
    fragment.Name.assign(name);
    project_.Fragments.push_back(std::move(fragment));
  }

  template <class TModel, class TParse>
  void ReadModels(TCountedLines& lines, std::vector<std::unique_ptr<TModel>>& list,
                  const char* folder, const char* extension, TParse parse) {
    std::string_view line, stem;
    while (lines.Next(line)) {
      if (line == "*") return;
      if (!NextToken(line, stem)) continue;
      ThrowIfCancelled(token_);
      const std::string path = (data_ / folder / (std::string(stem) + extension)).string();
      const std::string text = ReadTextFile(path);
      auto model = std::make_unique<TModel>();
      if (!InFile(path, [&] { return parse(text, *model); })) return;
      list.push_back(std::move(model));
    }
  }

  TProgressToken* token_;
  TProject& project_;
  std::string fileName_;
  fs::path data_;
  TFormatSettings settings_;
  TTimeStampReader stamps_;
};

TLoadResult TProject::LoadFromFile(const std::string& fileName, TProgressToken* token) {
  TLoadResult result;
  std::string folder;
  const TProjectContents before = ContentsOf(*this);
  try {
    FinishInterruptedSave(fs::path(fileName).parent_path(), fileName);
    TProjectFolderReader(*this, fileName, token).Read();
    folder = FolderText(fs::path(fileName).parent_path());
    result.Complete = true;
  } catch (const EConvertError& e) {
    result.Failure = e.what();
  } catch (const EInOutError& e) {
    result.Failure = e.what();
  } catch (const ECancelled&) {
    TruncateTo(*this, before);
    intervalSeriesDirty_ = before.IntervalSeriesDirty;
    throw;
  }
  ReportProgress(token, 1);
  DoSeriesChanged();
  DoIntervalsChanged();
  DoStaticModelsChanged();
  DoDynamicModelsChanged();
  if (result.Complete) {
    Folder = folder;
    Name = WithoutExtension(fs::path(fileName).filename().string());
  }
  HasLocation = result.Complete;
  DoProjectChanged();
  return result;
}

TSaveResult TProject::Save(TProgressToken* token) {
  if (!HasLocation) return {TSaveStatus::NoLocation, {}};
  return WriteProjectFiles(token);
}

TSaveResult TProject::WriteProjectFiles(TProgressToken* token) {
  if (Folder.empty()) throw EInOutError("Папка проекта не задана");
  const std::string folder = FolderText(Folder);
  bool reachedMain = false;
  TSaveResult result;
  try {
    result = WriteFolder(*this, folder, Name, reachedMain, token);
  } catch (...) {
    if (reachedMain) DoProjectChanged();
    throw;
  }
  Folder = folder;
  HasLocation = true;
  DoProjectChanged();
  return result;
}

TSaveResult TProject::SaveAs(const std::string& fileName, TProgressToken* token) {
  const fs::path chosen(fileName);
  const std::string name(WithoutExtension(chosen.filename().string()));
  if (name.empty()) throw EInOutError("Не задано имя файла проекта: «" + fileName + "»");
  const std::string base = (Absolute(chosen.parent_path()) / name).string();
  fs::path created;
  for (std::int64_t n = 0; created.empty(); ++n) {
    fs::path candidate = n == 0 ? base : base + "(" + IntegerText(n) + ")";
    std::error_code ec;
    if (fs::create_directory(candidate, ec))
      created = candidate;
    else if (ec && ec != std::errc::file_exists)
      Fail("Не удалось создать папку", candidate, ec);
  }
  bool reachedMain = false;
  TSaveResult result;
  try {
    result = WriteFolder(*this, created, name, reachedMain, token);
  } catch (...) {
    std::error_code ignored;
    fs::remove(created, ignored);  // only while it is empty: nothing of ours stays in it
    if (reachedMain) DoProjectChanged();
    throw;
  }
  Folder = FolderText(created);
  Name = name;
  HasLocation = true;
  DoProjectChanged();
  return result;
}
