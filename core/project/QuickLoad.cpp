/*
 * Imports chosen table columns as project series in one pass. RowTimeStamps reads the row stamps
 * once, and every column shares them. FillSource feeds one column into the shared pipeline's
 * source, and LoadColumn runs the pipeline (open limits, gap fill, optional smoothing), colours
 * the result and adds it to the project. QuickLoadSeries drives the columns in order and catches
 * each column's failure so that the rest continue. It carries the smoothing window across columns,
 * so once the window is dropped it stays dropped.
 */
#include "core/project/QuickLoad.h"

#include <cmath>
#include <exception>
#include <limits>
#include <optional>
#include <random>

#include "core/project/classProject.h"
#include "core/series/classFilteringObject.h"
#include "core/text/NumberText.h"
#include "core/xlsx/ImportRows.h"
#include "core/xlsx/classGridExcelData.h"

namespace {

// The stamps of the data rows, read once for all columns: NaN where the time cell does not read.
struct TRowStamps {
  int FirstRow = 0;
  std::vector<double> Stamps;  // of the rows FirstRow, FirstRow + 1, ...
};

// A failed row keeps a NaN slot instead of being dropped, so index i always means row FirstRow + i
// in FillSource.
TRowStamps RowTimeStamps(const TLoadData& table, const TQuickLoadOptions& options,
                         std::vector<TQuickLoadWarning>& warnings) {
  TImportRowReader rows(table, options.Manual, options.ImportSettings);
  TRowStamps read{rows.FirstRow(), {}};
  std::vector<double>& stamps = read.Stamps;
  stamps.reserve(static_cast<std::size_t>(rows.RowCount()));
  for (int r = rows.FirstRow(); r <= rows.LastRow(); ++r) {
    TDateTime stamp = 0;
    if (rows.Time(r, stamp)) {
      stamps.push_back(stamp);
    } else {
      stamps.push_back(std::numeric_limits<double>::quiet_NaN());
      warnings.push_back({r, table.TimeColumn(), kRowsLeftOutText});
    }
  }
  return read;
}

// The column's points into the pipeline's source stage; false when not one value reads.
bool FillSource(const TLoadData& table, int column, const TRowStamps& rows,
                TStatisticSeries& source) {
  const std::vector<double>& stamps = rows.Stamps;
  const char decimal = FormatSettings().DecimalSeparator;
  source.Reserve(static_cast<int>(stamps.size()));
  bool anyValue = false;
  for (std::size_t i = 0; i < stamps.size(); ++i) {
    if (std::isnan(stamps[i])) continue;
    const double value =
        ImportCellValue(table, column, rows.FirstRow + static_cast<int>(i), decimal);
    // A point is added even when its value is NaN; only a column in which every value is NaN
    // fails.
    anyValue = anyValue || !std::isnan(value);
    source.AddXY(stamps[i], value);
  }
  return anyValue;
}

int DefaultRandomColorPart() {
  // The engine is seeded once on first use and shared by every later call.
  static std::minstd_rand engine(std::random_device{}());
  return std::uniform_int_distribution<int>(0, 254)(engine);
}

TColor RandomColor(const TQuickLoadOptions& options) {
  auto part = [&options] {
    return options.RandomColorPart ? options.RandomColorPart() : DefaultRandomColorPart();
  };
  const int red = part();
  const int green = part();
  const int blue = part();
  // Red sits in the low byte and blue in bits 16 to 23, so parts 10, 20 and 30 give 10 + 20·256 +
  // 30·65536 = 1971210.
  return static_cast<TColor>(red | green << 8 | blue << 16);
}

// One column prepared and stored; throws when its preparation fails.
void LoadColumn(const TLoadData& table, int parameter, const TRowStamps& stamps,
                TPrepareSeries& pipeline, TProject& project, const TQuickLoadOptions& options,
                int& window, TQuickLoadResult& result) {
  const std::string name = SeriesNameOfHeader(table.ParamNames()[parameter]);
  pipeline.Reset();
  pipeline.SourceLoaded = false;
  pipeline.SeriesName = name;
  if (!FillSource(table, table.ParamColumns()[parameter], stamps, pipeline.Source))
    throw ENoValuesLeftError("no readable value");
  pipeline.SetOpenLimits();
  if (options.FillMode == TGapFillMode::Previous)
    pipeline.FillGapsWithPrevious();
  else
    pipeline.FillGapsWithValue(options.FillMode == TGapFillMode::Median ? pipeline.Median
                                                                        : pipeline.Mean);
  const TColor color = RandomColor(options);
  // window is the caller's variable. With window 5 and a column of 3 filled points it becomes 0
  // here, so this column and every later one stay unsmoothed.
  if (pipeline.Filled.Count() < window) {
    window = 0;
    result.SmoothingCancelled = true;
  }
  // Without smoothing, the filled series is stored under the plain name; with window 5, the
  // smoothed series is stored as name_av5.
  TStatisticSeries* stored = &pipeline.Filled;
  stored->Title = pipeline.SeriesName;
  if (window >= 2) {
    pipeline.SetSmoothWindow(window);
    stored = &pipeline.Final;
    stored->Title = pipeline.SeriesName + "_av" + IntegerText(window);
  }
  stored->Appearance.SeriesColor = color;
  project.AddSeries(*stored, false, false);
  ++result.AddedSeries;
}

}  // namespace

std::string SeriesNameOfHeader(std::string_view header) {
  std::string name(header);
  for (char& c : name) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte < 0x20 || byte == 0x7F) c = ' ';
  }
  return name;
}

std::vector<std::string> TQuickLoadResult::Messages() const {
  std::vector<std::string> messages;
  std::string failed;
  for (const std::string& name : FailedColumns) {
    std::string line = kColumnNotLoadedText;
    // Only the first %s is replaced by the column's name.
    line.replace(line.find("%s"), 2, name);
    failed += (failed.empty() ? "" : "\n") + line;
  }
  if (!failed.empty()) messages.push_back(failed);
  if (!Warnings.empty()) messages.push_back(kRowsLeftOutText);
  if (SmoothingCancelled) messages.push_back(kSmoothingCancelledText);
  return messages;
}

TQuickLoadResult QuickLoadSeries(const TLoadData& table, TPrepareSeries& pipeline,
                                 TProject& project, const TQuickLoadOptions& options) {
  TQuickLoadResult result;
  if (!table.Loaded()) return result;
  // This call is outside the per-column try, so an error from reading the stamps leaves
  // QuickLoadSeries before any series is added.
  const TRowStamps stamps = RowTimeStamps(table, options, result.Warnings);
  int window = options.SmoothWindow;
  SetProgressSteps(options.Token, options.Parameters.size());
  int done = 0;
  for (int parameter : options.Parameters) {
    if (CancelRequested(options.Token)) {
      result.Status = TQuickLoadStatus::Cancelled;
      break;
    }
    // An out-of-range index is skipped without a failure entry, a progress step or an OnColumnDone
    // call.
    if (parameter < 0 || parameter >= table.ParamCount()) continue;
    try {
      LoadColumn(table, parameter, stamps, pipeline, project, options, window, result);
    } catch (const std::exception&) {
      result.FailedColumns.push_back(SeriesNameOfHeader(table.ParamNames()[parameter]));
    }
    AddProgressSteps(options.Token);
    if (options.OnColumnDone) options.OnColumnDone(++done);
  }
  if (result.AddedSeries > 0) project.DoSeriesChanged();
  return result;
}
