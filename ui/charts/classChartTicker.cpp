/*
 * Chooses where axis marks stand and what they read. TChartTicker keeps QCustomPlot's numeric
 * steps, optionally shifted by MarkOffset, draws no sub-ticks and passes every label through
 * DefaultMarkText and then the handler. TDateTimeTicker replaces the step choice: getTickStep
 * measures the axis in pixels, picks a calendar step from a fixed table and stores it in step_.
 * createTickVector and createLabelVector then read step_, so they rely on QCustomPlot calling
 * getTickStep first. Before the labels are made, the label format is narrowed to what each set of
 * marks needs.
 */
#include "ui/charts/classChartTicker.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "core/text/DateTimeText.h"
#include "core/text/FormatSettings.h"
#include "core/text/NumberText.h"

namespace {

// Values are days, so steps below a day are fractions of one.
constexpr double kSecond = 1.0 / 86400;
constexpr double kMinute = 1.0 / 1440;
constexpr double kHour = 1.0 / 24;
// Mean Gregorian month and year lengths, used only to compare calendar steps with the pixel
// spacing; the marks themselves come from CalendarMarks.
constexpr double kDaysPerMonth = 365.2425 / 12;
constexpr double kDaysPerYear = 365.2425;
// More marks than any axis can show: a guard against a range of absurd size.
constexpr int kMaxMarks = 2000;

using TStep = TDateTimeTicker::TStep;
using TStepUnit = TDateTimeTicker::TStepUnit;

// Sorted by increasing length; ChooseStep relies on this order and on index 6 being one minute.
constexpr std::array<TStep, 36> kSteps = {{
    {TStepUnit::Day, kSecond},
    {TStepUnit::Day, 2 * kSecond},
    {TStepUnit::Day, 5 * kSecond},
    {TStepUnit::Day, 10 * kSecond},
    {TStepUnit::Day, 15 * kSecond},
    {TStepUnit::Day, 30 * kSecond},
    {TStepUnit::Day, kMinute},
    {TStepUnit::Day, 2 * kMinute},
    {TStepUnit::Day, 5 * kMinute},
    {TStepUnit::Day, 10 * kMinute},
    {TStepUnit::Day, 15 * kMinute},
    {TStepUnit::Day, 30 * kMinute},
    {TStepUnit::Day, kHour},
    {TStepUnit::Day, 2 * kHour},
    {TStepUnit::Day, 3 * kHour},
    {TStepUnit::Day, 6 * kHour},
    {TStepUnit::Day, 12 * kHour},
    {TStepUnit::Day, 1},
    {TStepUnit::Day, 2},
    {TStepUnit::Day, 5},
    {TStepUnit::Day, 10},
    {TStepUnit::Month, 1},
    {TStepUnit::Month, 2},
    {TStepUnit::Month, 3},
    {TStepUnit::Month, 6},
    {TStepUnit::Year, 1},
    {TStepUnit::Year, 2},
    {TStepUnit::Year, 5},
    {TStepUnit::Year, 10},
    {TStepUnit::Year, 20},
    {TStepUnit::Year, 50},
    {TStepUnit::Year, 100},
    {TStepUnit::Year, 200},
    {TStepUnit::Year, 500},
    {TStepUnit::Year, 1000},
    {TStepUnit::Year, 2000},
}};

double StepDays(const TStep& step) {
  switch (step.Unit) {
    case TStepUnit::Day:
      return step.Count;
    case TStepUnit::Month:
      return step.Count * kDaysPerMonth;
    case TStepUnit::Year:
      return step.Count * kDaysPerYear;
  }
  return step.Count;
}

bool FormatShowsSeconds(const std::string& format) {
  // Any 's' or 'S' counts, including one inside literal text.
  return format.find_first_of("sS") != std::string::npos;
}

// Calendar marks: the first day of every count-th month (or January of every count-th year),
// from the last one at or before range.lower to the first one at or after range.upper.
QVector<double> CalendarMarks(const TStep& step, const QCPRange& range) {
  // Years become months, so one loop serves both: a 5-year step is 60 months.
  const int monthsPerStep = static_cast<int>(step.Count) * (step.Unit == TStepUnit::Year ? 12 : 1);
  const TDateTimeParts first = DecodeDateTime(range.lower);
  long month = static_cast<long>(first.Year) * 12 + (first.Month - 1);
  // Rounds down to a multiple of the step, also for negative counts where % gives a negative
  // remainder: month -7 with step 12 gives ((-7) + 12) % 12 = 5, so month becomes -12.
  month -= ((month % monthsPerStep) + monthsPerStep) % monthsPerStep;
  QVector<double> ticks;
  for (int n = 0; n < kMaxMarks; ++n, month += monthsPerStep) {
    TDateTime date = 0;
    // A date the encoder rejects ends the marks there.
    if (!TryEncodeDate(static_cast<int>(month / 12), static_cast<int>(month % 12) + 1, 1, date))
      break;
    ticks.push_back(date);
    // The first mark at or after range.upper is still kept, so the marks cover the whole range.
    if (date >= range.upper) break;
  }
  return ticks;
}

// The format's date part: what precedes its first blank when a time part (a field of hours,
// minutes, seconds or milliseconds) follows it and the part before it holds a date field; the
// whole format otherwise.
std::string DatePart(const std::string& format) {
  const std::size_t blank = format.find(' ');
  if (blank == std::string::npos) return format;
  // For "dd.mm.yy hh:nn" the blank is at 8, an 'h' follows it and a 'd' precedes it, so the date
  // part is "dd.mm.yy".
  const bool timeFollows = format.find_first_of("hHnNsSzZ", blank + 1) != std::string::npos;
  // With no date letter, find_first_of gives npos, which is never below blank.
  const bool dateBefore = format.find_first_of("dDmMyY") < blank;
  return timeFollows && dateBefore ? format.substr(0, blank) : format;
}

bool AtMidnight(double value) {
  const TDateTimeParts parts = DecodeDateTime(value);
  return parts.Hour == 0 && parts.Minute == 0 && parts.Second == 0 && parts.Millisecond == 0;
}

// The marks' years lie in more than one century (1999 and 2000 do).
bool SpansCenturies(const QVector<double>& ticks) {
  if (ticks.isEmpty()) return false;
  // Integer division by 100 gives the century: 1999 gives 19, 2000 gives 20.
  const int first = DecodeDateTime(ticks.front()).Year / 100;
  for (double tick : ticks)
    if (DecodeDateTime(tick).Year / 100 != first) return true;
  return false;
}

// What the labels of `ticks`, `step` apart, show of `format` (see the class).
std::string MarkFormatFor(const std::string& format, const TStep& step,
                          const QVector<double>& ticks) {
  if (ticks.isEmpty()) return format;
  // Year steps read "yyyy" whatever the format.
  if (step.Unit == TStepUnit::Year) return "yyyy";
  std::string marks = format;
  // The time part is dropped before the year is widened, so the widening acts on the shortened
  // format.
  if (std::all_of(ticks.begin(), ticks.end(), AtMidnight)) marks = DatePart(marks);
  if (SpansCenturies(ticks)) marks = FourDigitYearPattern(marks);
  return marks;
}

}  // namespace

TChartTicker::TChartTicker() = default;

QString TChartTicker::MarkText(double value) const {
  QString text = DefaultMarkText(value);
  // The handler sees the default text and may replace it.
  if (OnGetMarkText) OnGetMarkText(value, text);
  return text;
}

QString TChartTicker::DefaultMarkText(double value) const {
  // With labels set, an unlabelled value reads as empty text, which shows nothing.
  if (!MarkLabels.empty()) {
    const auto it = MarkLabels.find(value);
    return it == MarkLabels.end() ? QString() : it->second;
  }
  return QString::fromStdString(FormatGeneral(value, 15));
}

QString TChartTicker::getTickLabel(double tick, const QLocale&, QChar, int) {
  return MarkText(tick);
}

int TChartTicker::getSubTickCount(double) { return 0; }

QVector<double> TChartTicker::createTickVector(double tickStep, const QCPRange& range) {
  // Marks are placed at readable steps of the shifted range and shifted back: with an offset of 1
  // and a step of 5, they land on 1, 6, 11, and so on.
  if (MarkOffset == 0) return QCPAxisTicker::createTickVector(tickStep, range);
  QVector<double> ticks = QCPAxisTicker::createTickVector(
      tickStep, QCPRange(range.lower - MarkOffset, range.upper - MarkOffset));
  for (double& tick : ticks) tick += MarkOffset;
  return ticks;
}

TDateTimeTicker::TDateTimeTicker(QCPAxis* axis, std::string format)
    : axis_(axis), format_(std::move(format)), markFormat_(format_) {}

QString TDateTimeTicker::DefaultMarkText(double value) const {
  // markFormat_ is the format createLabelVector chose for the current set of marks.
  return QString::fromStdString(FormatDateTime(markFormat_, value, FormatSettings()));
}

TDateTimeTicker::TStep TDateTimeTicker::ChooseStep(const QCPRange& range, double pixels) const {
  // The max guards against an axis of zero pixels before layout.
  const double daysPerPixel = range.size() / std::max(pixels, 1.0);
  // A format without seconds would give several marks within one minute identical labels.
  const std::size_t firstUsable = FormatShowsSeconds(format_) ? 0 : 6;  // 6: one minute
  // The largest step whose marks stand at most MaxMarkSpacing apart; the next one up when that
  // crowds the marks closer than MinMarkSpacing.
  std::size_t chosen = firstUsable;
  // A one-day range on 500 pixels is 0.002 days per pixel: 2 hours is 41.7 px, 3 hours 62.5 px and
  // 6 hours 125 px, so 3 hours is chosen and, not being under 60, kept. When even the first usable
  // step exceeds MaxMarkSpacing, it is chosen anyway.
  for (std::size_t i = firstUsable; i < kSteps.size(); ++i)
    if (StepDays(kSteps[i]) / daysPerPixel <= MaxMarkSpacing) chosen = i;
  // The step is raised only when a larger one exists.
  if (StepDays(kSteps[chosen]) / daysPerPixel < MinMarkSpacing && chosen + 1 < kSteps.size())
    ++chosen;
  return kSteps[chosen];
}

double TDateTimeTicker::getTickStep(const QCPRange& range) {
  // Used when the axis is gone or has no axis rect yet.
  double pixels = 500;
  if (axis_ && axis_->axisRect() != nullptr)
    pixels = axis_->orientation() == Qt::Horizontal ? axis_->axisRect()->width()
                                                    : axis_->axisRect()->height();
  step_ = ChooseStep(range, pixels);
  return StepDays(step_);
}

QVector<double> TDateTimeTicker::createTickVector(double tickStep, const QCPRange& range) {
  // Calendar steps ignore tickStep, because months and years vary in length.
  if (step_.Unit != TStepUnit::Day) return CalendarMarks(step_, range);
  QVector<double> ticks;
  // Marks stand at whole multiples of tickStep counted from day 0, so a 6-hour step lands on 0:00,
  // 6:00, 12:00 and 18:00.
  const double first = std::floor(range.lower / tickStep);
  const double last = std::ceil(range.upper / tickStep);
  // The negated comparison also returns no marks when the bounds are NaN or infinite.
  if (!(last - first < kMaxMarks)) return ticks;
  for (double k = first; k <= last; ++k) ticks.push_back(k * tickStep);
  return ticks;
}

QVector<QString> TDateTimeTicker::createLabelVector(const QVector<double>& ticks,
                                                    const QLocale& locale, QChar formatChar,
                                                    int precision) {
  // Set before the base class labels the marks, since its getTickLabel reaches DefaultMarkText
  // through MarkText.
  markFormat_ = MarkFormatFor(format_, step_, ticks);
  return TChartTicker::createLabelVector(ticks, locale, formatChar, precision);
}
