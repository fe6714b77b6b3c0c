#include "core/project/PreparationSource.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "core/concurrency/ProgressToken.h"
#include "core/expression/UnitStringExpression.h"
#include "core/text/DateTimeText.h"
#include "core/text/NumberText.h"
#include "tests/support/FloatCompare.h"
#include "tests/support/LoadDataRows.h"
#include "tests/support/ScopedFormatSettings.h"

namespace {

// The import's date and time formats as the main window starts with them.
TFormatSettings ImportSettings() {
  TFormatSettings settings;
  settings.DateSeparator = '.';
  settings.ShortDateFormat = "dd.mm.yyyy";
  settings.TimeSeparator = ':';
  settings.LongTimeFormat = "hh:mm:ss";
  return settings;
}

TPreparationSourceOptions OptionsFor(const TLoadData& table, int column) {
  TPreparationSourceOptions options;
  options.Table = &table;
  options.Column = column;
  options.TimeSettings = ImportSettings();
  options.DecimalSeparator = '.';
  return options;
}

TDateTime At(int day, int hour, int minute) {
  return EncodeDate(2023, 1, day) + (hour * 60 + minute) / 1440.0;
}

std::vector<double> YsOf(const TPreparationSourceResult& result) {
  std::vector<double> ys;
  for (const TSeriesPoint& p : result.Points) ys.push_back(p.Y);
  return ys;
}

bool SameValues(const std::vector<double>& a, const std::vector<double>& b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (!SameBits(a[i], b[i])) return false;
  return true;
}

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

}  // namespace

// A column read as numbers at its rows' time stamps: a cell that is no number becomes a gap at
// its time, a row whose time does not read is left out and reported.
TEST(PreparationSourceTest, ColumnCellsAtTheirTimeStamps) {
  TLoadData table;
  LoadRows(table, {{"Время", "T1"},
                   {"01.01.2023 08:00:00", "1.5"},
                   {"01.01.2023 08:01:00", "abc"},
                   {"not a time", "7"},
                   {"01.01.2023 08:03:00", ""},
                   {"02.01.2023", "-2"}});
  const TPreparationSourceResult read = ReadPreparationSource(OptionsFor(table, 2));
  EXPECT_TRUE(read.TimeUnreadable);
  ASSERT_EQ(read.Points.size(), 4u);
  EXPECT_TRUE(SameValues(YsOf(read), {1.5, kNaN, kNaN, -2}));
  const std::vector<TDateTime> times = {At(1, 8, 0), At(1, 8, 1), At(1, 8, 3), At(2, 0, 0)};
  for (std::size_t i = 0; i < times.size(); ++i)
    EXPECT_FLOAT_AGREE(read.Points[i].X, times[i], 1e-12, 1e-9) << i;
}

// Manual time stamps stand for every row, the unreadable time cells too: the start, then the
// previous stamp plus the step.
TEST(PreparationSourceTest, ManualTimeStampsByRepeatedAddition) {
  TLoadData table;
  LoadRows(table, {{"Время", "T1"}, {"x", "1"}, {"", "2"}, {"y", "3"}});
  TPreparationSourceOptions options = OptionsFor(table, 2);
  options.Manual.Enabled = true;
  options.Manual.StartDate = EncodeDate(2023, 1, 1);
  options.Manual.StartTime = 0;
  options.Manual.StepDaysText = "0";
  options.Manual.StepTime = 1.0 / 1440;
  const TPreparationSourceResult read = ReadPreparationSource(options);
  EXPECT_FALSE(read.TimeUnreadable);
  ASSERT_EQ(read.Points.size(), 3u);
  const double start = At(1, 0, 0);
  const double step = 1.0 / 1440;
  EXPECT_TRUE(SameBits(read.Points[0].X, start));
  EXPECT_TRUE(SameBits(read.Points[1].X, start + step));
  EXPECT_TRUE(SameBits(read.Points[2].X, start + step + step));
  EXPECT_FLOAT_AGREE(read.Points[2].X, At(1, 0, 2), 1e-12, 1e-9);

  // Stamps that run past 31.12.9999 stop the reading at the first row beyond it.
  options.Manual.StartDate = EncodeDate(9999, 12, 31);
  options.Manual.StartTime = 1439.0 / 1440;  // 23:59
  try {
    ReadPreparationSource(options);
    ADD_FAILURE() << "read";
  } catch (const EConvertError& e) {
    EXPECT_EQ(std::string(e.what()), kManualStampOutsideCalendarText + std::string("3)"));
  }

  // A step of days that is no whole number stops before any row is read.
  options.Manual.StepDaysText = "1,5";
  EXPECT_THROW(ReadPreparationSource(options), EConvertError);
}

// A checked formula over two columns, row by row; a row it cannot be evaluated on (a division by
// zero, a cell that is no number) is a gap.
TEST(PreparationSourceTest, FormulaOverTwoColumns) {
  ScopedFormatSettings settings;
  TLoadData table;
  LoadRows(table, {{"Время", "Flow", "Temp"},
                   {"01.01.2023 08:00:00", "10", "-4"},
                   {"01.01.2023 08:01:00", "3", "0"},
                   {"01.01.2023 08:02:00", "q", "1"}});
  TExpression formula;
  std::string message;
  formula.Check(message, "Flow/Temp+1", table);
  ASSERT_TRUE(formula.Valid()) << message;
  TPreparationSourceOptions options = OptionsFor(table, 0);
  options.Formula = &formula;
  const TPreparationSourceResult read = ReadPreparationSource(options);
  EXPECT_TRUE(SameValues(YsOf(read), {-1.5, kNaN, kNaN}));
}

// No data rows: no points; a cancel stops the reading.
TEST(PreparationSourceTest, EmptyTableAndCancel) {
  TLoadData empty;
  EXPECT_TRUE(ReadPreparationSource(OptionsFor(empty, 2)).Points.empty());

  std::vector<std::vector<std::string>> rows = {{"Время", "T1"}};
  for (int i = 0; i < 70000; ++i) rows.push_back({"01.01.2023 08:00:00", "1"});
  TLoadData table;
  LoadRows(table, rows);
  TProgressToken token;
  token.RequestCancel();
  TPreparationSourceOptions options = OptionsFor(table, 2);
  options.Token = &token;
  EXPECT_THROW(ReadPreparationSource(options), ECancelled);
}
