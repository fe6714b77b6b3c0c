#include "core/project/QuickLoad.h"

#include <cmath>
#include <exception>
#include <limits>
#include <optional>
#include <random>

#include "core/project/classProject.h"
#include "core/series/classFilteringObject.h"
#include "core/text/NumberText.h"
#include "core/xlsx/classGridExcelData.h"

namespace {

// The stamps of the data rows, read once for all columns: NaN where the time cell does not read.
std::vector<double> RowTimeStamps(const TLoadData& table, const TQuickLoadOptions& options,
                                  std::vector<TQuickLoadWarning>& warnings) {
  const int first = table.FirstDataRow();
  const int rows = table.RowCount();
  std::vector<double> stamps;
  if (first < 1 || first >= rows) return stamps;
  stamps.reserve(static_cast<std::size_t>(rows - first));
  if (options.Manual.Enabled) {
    TManualStampSequence manual(options.Manual);
    for (int r = first; r < rows; ++r) stamps.push_back(manual.Next(r));
    return stamps;
  }
  const int column = table.TimeColumn();
  TTimeStampReader reader(options.ImportSettings);
  for (int r = first; r < rows; ++r) {
    TDateTime stamp = 0;
    if (reader.TryParse(table.Cells(column, r), stamp)) {
      stamps.push_back(stamp);
    } else {
      stamps.push_back(std::numeric_limits<double>::quiet_NaN());
      warnings.push_back({r, column, kRowsLeftOutText});
    }
  }
  return stamps;
}

// The column's points into the pipeline's source stage; false when not one value reads.
bool FillSource(const TLoadData& table, int column, const std::vector<double>& stamps,
                TStatisticSeries& source) {
  const int first = table.FirstDataRow();
  const char decimal = FormatSettings().DecimalSeparator;
  source.Reserve(static_cast<int>(stamps.size()));
  bool anyValue = false;
  for (std::size_t i = 0; i < stamps.size(); ++i) {
    if (std::isnan(stamps[i])) continue;
    double value = 0;
    if (TryParseDouble(table.Cells(column, first + static_cast<int>(i)), decimal, value))
      anyValue = anyValue || !std::isnan(value);
    else
      value = std::numeric_limits<double>::quiet_NaN();
    source.AddXY(stamps[i], value);
  }
  return anyValue;
}

int DefaultRandomColorPart() {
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
  return static_cast<TColor>(red | green << 8 | blue << 16);
}

// The limits just outside the values, so that the filter removes nothing but computes the mean
// and the median.
void SetOpenLimits(TPrepareSeries& pipeline) {
  long double low = std::numeric_limits<long double>::infinity();
  long double high = -low;
  for (const TSeriesPoint& p : pipeline.Source.Points()) {
    if (std::isnan(p.Y)) continue;
    low = std::min<long double>(low, p.Y);
    high = std::max<long double>(high, p.Y);
  }
  pipeline.SetLimits(low - 1, high + 1);
}

// One column prepared and stored; throws when its preparation fails.
void LoadColumn(const TLoadData& table, int parameter, const std::vector<double>& stamps,
                TPrepareSeries& pipeline, TProject& project, const TQuickLoadOptions& options,
                int& window, TQuickLoadResult& result) {
  const std::string name = SeriesNameOfHeader(table.ParamNames()[parameter]);
  pipeline.Reset();
  pipeline.SourceLoaded = false;
  pipeline.SeriesName = name;
  if (!FillSource(table, table.ParamColumns()[parameter], stamps, pipeline.Source))
    throw ENoValuesLeftError("no readable value");
  SetOpenLimits(pipeline);
  if (options.FillMode == TGapFillMode::Previous)
    pipeline.FillGapsWithPrevious();
  else
    pipeline.FillGapsWithValue(options.FillMode == TGapFillMode::Median ? pipeline.Median
                                                                        : pipeline.Mean);
  const TColor color = RandomColor(options);
  if (pipeline.Filled.Count() < window) {
    window = 0;
    result.SmoothingCancelled = true;
  }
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
  const std::vector<double> stamps = RowTimeStamps(table, options, result.Warnings);
  int window = options.SmoothWindow;
  SetProgressSteps(options.Token, options.Parameters.size());
  int done = 0;
  for (int parameter : options.Parameters) {
    if (CancelRequested(options.Token)) {
      result.Status = TQuickLoadStatus::Cancelled;
      break;
    }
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
